#pragma once

namespace club {

// The tuning that a list view assister hands its list view at the first initialisation: the
// recycle and new-item distances at both ends, the snap smoothing and thresholds, and the default
// item size with its gap. Scripts only pass it around; the defaults are the list view's own.
struct ListViewInitParam {
  float mDistanceForRecycle0 = 300;
  float mDistanceForNew0 = 200;
  float mDistanceForRecycle1 = 300;
  float mDistanceForNew1 = 200;
  float mSmoothDumpRate = 0.3f;
  float mSnapFinishThreshold = 0.01f;
  float mSnapVecThreshold = 145;
  float mItemDefaultWithPaddingSize = 20;
};

}  // namespace club
