#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/assets/Mesh.h"
#include "ui/text/SpriteTextRecords.h"

namespace club {

// Draws the pictures of every active InlieSpriteText of the loaded scenes in one mesh, handed to
// the SpriteGraphic on its own object. Animates them together: every 0.1 s it steps one shared frame
// counter through an 8-frame cycle (a tag with fewer frames shows its first one meanwhile).
class SpriteMeshManager : public engine::MonoBehaviour {
 public:
  SpriteMeshManager() = default;
  // Copies start without frames.
  SpriteMeshManager(const SpriteMeshManager& other) : MonoBehaviour(other), m_frameCount(other.m_frameCount) {}

  std::vector<SpriteMeshInfo> m_currentFrames;
  std::int32_t m_frameCount = 8;
  // Empty until the first Rebuild.
  std::optional<std::vector<std::vector<SpriteMeshInfo>>> m_allFrames;
  float m_frameTimer = 0;
  std::int32_t m_frameIndex = 0;

  // Gathers the frames of every text again (each text's quads follow its current position).
  void Rebuild();
  // Fills the mesh from the current frames and hands it to the sprite graphic.
  void BuildMesh();
  const engine::Mesh& GetMesh() const { return mesh_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void Update() override;

 private:
  engine::Mesh mesh_;
};

}  // namespace club
