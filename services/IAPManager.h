#pragma once

#include "core/MonoBehaviourSingle.h"

namespace club {

// The purchase manager (single instance). The store flow grows here.
class IAPManager : public TessorEngine::Utility::MonoBehaviourSingle<IAPManager> {};

}  // namespace club
