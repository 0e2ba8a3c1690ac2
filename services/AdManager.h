#pragma once

#include "core/MonoBehaviourSingle.h"

namespace club {

// The advert manager (single instance). No advert network is loaded in this build.
class AdManager : public TessorEngine::Utility::MonoBehaviourSingle<AdManager> {
 public:
  // True when a rewarded advert is loaded; the answer is written to the engine log.
  bool IsRewardedVideoReady();
};

}  // namespace club
