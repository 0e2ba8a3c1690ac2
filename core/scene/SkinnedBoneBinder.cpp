/*
 * Rebuilds a skinned mesh renderer's bone list from names when the component starts. The
 * comma-separated names are split, each is searched among the transforms listed from the parent,
 * and the matches and the root bone are handed to the renderer. A missing parent or renderer is
 * logged and leaves the bones untouched.
 */
#include "core/scene/SkinnedBoneBinder.h"

#include <string_view>
#include <vector>

#include "core/log/LogHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/MeshRenderers.h"

namespace club {

namespace {

// Split at every "," (empty names kept, as they match nothing).
std::vector<std::string_view> SplitNames(std::string_view text) {
  // The pieces are views into the text, which must outlive them. "a,,b" gives "a", "" and "b", and
  // an empty text still gives one empty name.
  std::vector<std::string_view> names;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    names.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return names;
    start = comma + 1;
  }
}

}  // namespace

void SkinnedBoneBinder::Start() {
  const std::vector<std::string_view> names = SplitNames(boneindex);
  engine::Transform* parent = GetTransform()->GetParent();
  if (parent == nullptr) {
    LogHelper::Warning("root tansform is null");
    return;
  }
  auto* renderer = GetComponent<engine::SkinnedMeshRenderer>();
  if (renderer == nullptr) {
    LogHelper::Warning("SkinnedBoneBinder: " + GetGameObject()->GetName() + " has no skinned mesh renderer");
    return;
  }
  const std::vector<engine::Transform*> listed = parent->GetGameObject()->GetComponentsInChildren<engine::Transform>();
  std::vector<engine::Transform*> bones;
  engine::Transform* root = nullptr;
  // The names form the outer loop so that the bones follow the order of the names, not of the
  // hierarchy. A name without a match adds no entry, and a name shared by several transforms adds
  // them all.
  for (std::string_view name : names) {
    for (engine::Transform* transform : listed) {
      if (transform->GetName() == name) {
        bones.push_back(transform);
      } else if (transform->GetName() == Root_Bone) {
        root = transform;
      }
    }
  }
  renderer->SetBones(bones);
  // Null when no root was found.
  renderer->SetRootBone(root);
}

}  // namespace club
