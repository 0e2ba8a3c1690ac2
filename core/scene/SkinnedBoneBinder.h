#pragma once

#include <string>

#include "platform/engine/MonoBehaviour.h"

namespace club {

// Binds the skinned mesh renderer of its object to bones found by name below the object's parent
// when it starts.
class SkinnedBoneBinder : public engine::MonoBehaviour {
 public:
  // The bone names, separated by ",".
  std::string boneindex;
  // The name of the root bone.
  std::string Root_Bone;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Start() override;
};

}  // namespace club
