#pragma once

#include "core/MonoBehaviourSingle.h"

namespace club {

// The web image cache (single instance); released at quit. Its downloads grow here.
class LoadWebImageMgr : public TessorEngine::Utility::MonoBehaviourSingle<LoadWebImageMgr> {};

}  // namespace club
