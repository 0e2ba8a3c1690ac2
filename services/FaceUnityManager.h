#pragma once

#include "core/MonoBehaviourSingle.h"

namespace club {

// The beauty-filter manager (single instance); no filter SDK is loaded in this build.
class FaceUnityManager : public TessorEngine::Utility::MonoBehaviourSingle<FaceUnityManager> {};

}  // namespace club
