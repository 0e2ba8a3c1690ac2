#pragma once

#include "core/MonoBehaviourSingle.h"

namespace club {

// The analytics manager (single instance); no analytics SDK is loaded in this build.
class TdManager : public TessorEngine::Utility::MonoBehaviourSingle<TdManager> {};

}  // namespace club
