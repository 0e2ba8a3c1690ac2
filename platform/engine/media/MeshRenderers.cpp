/*
 * Handles the bone references of a skinned renderer: reading and replacing them, redirecting them
 * after a copy, and dumping them by name.
 */
#include "platform/engine/media/MeshRenderers.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Instantiate.h"

namespace engine {

std::vector<Transform*> SkinnedMeshRenderer::GetBones() const {
  std::vector<Transform*> result;
  result.reserve(bones_.size());
  // A lost bone yields null instead of being skipped, so each index still matches its slot in
  // bones_.
  for (const Ref<Transform>& bone : bones_) result.push_back(bone.Get());
  return result;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
  bones_.assign(bones.begin(), bones.end());
}

void SkinnedMeshRenderer::RemapReferences(const CloneMap& map) {
  // Rewrites this renderer's own references in place; the mesh is left alone.
  for (Ref<Transform>& bone : bones_) bone = map.Remap(bone);
  rootBone_ = map.Remap(rootBone_);
}

void SkinnedMeshRenderer::DumpFields(nlohmann::json& fields) const {
  Renderer::DumpFields(fields);
  nlohmann::json bones = nlohmann::json::array();
  // Null entries keep the dumped array as long as bones_.
  for (const Ref<Transform>& bone : bones_)
    bones.push_back(bone ? nlohmann::json(bone->GetName()) : nlohmann::json(nullptr));
  fields["bones"] = std::move(bones);
  fields["rootBone"] = rootBone_ ? nlohmann::json(rootBone_->GetName()) : nlohmann::json(nullptr);
}

}  // namespace engine
