/*
 * Enters the package's two components in the engine's type registry by name, after the engine's
 * own types, since both name MonoBehaviour as their base.
 */
#include "platform/tween/TweenTypes.h"

#include "platform/engine/EngineTypes.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenPath.h"

namespace tween {

void RegisterTweenTypes() {
  engine::RegisterEngineTypes();
  engine::TypeRegistry::Instance().Register<TweenAnimation, engine::MonoBehaviour>("tween.TweenAnimation");
  engine::TypeRegistry::Instance().Register<TweenPath, engine::MonoBehaviour>("tween.TweenPath");
}

}  // namespace tween
