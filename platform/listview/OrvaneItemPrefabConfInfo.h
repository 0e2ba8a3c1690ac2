#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace RecycleScrollView {

// One item template of a list, set with the scene.
struct OrvaneItemPrefabConfInfo {
  engine::Ref<engine::GameObject> mItemPrefab;
  float mPadding = 0;
  int mInitCreateCount = 0;
  float mStartPosOffset = 0;
};

}  // namespace RecycleScrollView
