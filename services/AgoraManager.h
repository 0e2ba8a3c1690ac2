#pragma once

#include "core/MonoBehaviourSingle.h"

namespace club {

// The voice and video call manager (single instance); no call SDK is loaded in this build.
class AgoraManager : public TessorEngine::Utility::MonoBehaviourSingle<AgoraManager> {
 public:
  // True from joining a call channel until leaving it (the sound manager raises effects meanwhile).
  bool InRoom = false;
};

}  // namespace club
