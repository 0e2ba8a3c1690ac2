#pragma once

#include "core/MonoBehaviourSingle.h"

namespace club {

// The analytics, messaging and crash-report manager (single instance); no such SDK is loaded in this build.
class FirebaseManager : public TessorEngine::Utility::MonoBehaviourSingle<FirebaseManager> {};

}  // namespace club
