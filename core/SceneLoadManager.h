#pragma once

#include "core/MonoBehaviourSingle.h"

namespace club {

// Switches the app to another scene by name with a smooth progress on the client event hub (single
// instance); released at quit. The loading grows here.
class SceneLoadManager : public TessorEngine::Utility::MonoBehaviourSingle<SceneLoadManager> {};

}  // namespace club
