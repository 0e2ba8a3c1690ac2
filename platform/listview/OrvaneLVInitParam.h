#pragma once

namespace RecycleScrollView {

// The tuning of one list: how far outside the viewport items are recycled and made, and the snap.
struct OrvaneLVInitParam {
  float mDistanceForRecycle0 = 300;  // beyond the leading edge
  float mDistanceForNew0 = 200;
  float mDistanceForRecycle1 = 300;  // beyond the trailing edge
  float mDistanceForNew1 = 200;
  float mSmoothDumpRate = 0.3f;
  float mSnapFinishThreshold = 0.01f;
  float mSnapVecThreshold = 145;
  float mItemDefaultWithPaddingSize = 20;

  static OrvaneLVInitParam CopyDefaultInitParam() { return {}; }
};

}  // namespace RecycleScrollView
