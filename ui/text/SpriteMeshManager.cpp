/*
 * Merges the picture quads of the live texts into one mesh and plays their frames. Update idles
 * until a caller has run Rebuild once; from then on each tick gathers the quads again, swaps in
 * the current frame and fills the mesh a second time. m_allFrames and m_currentFrames run in
 * parallel: entry i of both is the same tag.
 */
#include "ui/text/SpriteMeshManager.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "ui/text/InlieSpriteText.h"
#include "ui/text/InlineTextSupport.h"
#include "ui/text/SpriteGraphic.h"

namespace club {

void SpriteMeshManager::Rebuild() {
  m_currentFrames.clear();
  std::vector<std::vector<SpriteMeshInfo>> all;
  for (InlieSpriteText* text : engine::FindObjectsOfType<InlieSpriteText>()) {
    if (!text->IsEnabled() || !text->m_AnimSpriteInfor) continue;
    if (text->m_lastVerts) text->BuildSpriteInfo(*text->m_lastVerts);
    for (const std::vector<SpriteMeshInfo>& frames : *text->m_AnimSpriteInfor) {
      // Skipped for both lists, which keeps their indexes matched and lets front() be called on
      // every stored entry, here and in Update.
      if (frames.empty()) continue;
      all.push_back(frames);
      m_currentFrames.push_back(frames.front());
    }
  }
  m_allFrames = std::move(all);
  BuildMesh();
}

void SpriteMeshManager::BuildMesh() {
  inline_text::FillSpriteMesh(m_currentFrames, mesh_);
  if (SpriteGraphic* graphic = GetComponent<SpriteGraphic>()) {
    graphic->SetExternalMesh(mesh_);
    graphic->UpdateMaterial();
  }
}

void SpriteMeshManager::Update() {
  if (!m_allFrames) return;
  m_frameTimer += engine::Time::GetDeltaTime();
  if (m_frameTimer < 0.1f) return;
  Rebuild();
  // Taken after Rebuild, which replaces m_allFrames and resets m_currentFrames to first frames.
  // With 3 frames a tag shows 0, 1 and 2, then its first again for counters 3 to 7.
  const std::vector<std::vector<SpriteMeshInfo>>& all = *m_allFrames;
  for (std::size_t i = 0; i < all.size() && i < m_currentFrames.size(); ++i) {
    const auto frame = static_cast<std::size_t>(m_frameIndex);
    m_currentFrames[i] = m_frameIndex >= 0 && all[i].size() > frame ? all[i][frame] : all[i].front();
  }
  BuildMesh();
  m_frameTimer = 0;
  ++m_frameIndex;
  if (m_frameIndex >= m_frameCount) m_frameIndex = 0;
}

void SpriteMeshManager::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  fields["sprites"] = m_currentFrames.size();
  fields["frameIndex"] = m_frameIndex;
}

}  // namespace club
