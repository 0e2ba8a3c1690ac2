#pragma once

#include "core/MonoBehaviourSingle.h"

namespace club {

// The run-time permission manager (single instance); permissions are granted by the desktop side.
class PermissionManager : public TessorEngine::Utility::MonoBehaviourSingle<PermissionManager> {};

}  // namespace club
