#pragma once

#include "core/MonoBehaviourSingle.h"

namespace club {

// The cinema template loader (single instance); released at quit. Its loads grow here.
class CinemaLoader : public TessorEngine::Utility::MonoBehaviourSingle<CinemaLoader> {};

}  // namespace club
