#pragma once

#include "core/MonoBehaviourSingle.h"

namespace Tessor::Common {

// The manager of object instances (single instance). Its loading and pooling grow here.
class ObjectManager : public TessorEngine::Utility::MonoBehaviourSingle<ObjectManager> {};

}  // namespace Tessor::Common
