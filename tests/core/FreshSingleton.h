#pragma once

#include "platform/engine/Engine.h"

namespace club::test {

// A new instance of the single-instance component T, as on the next start of the app: the current
// one goes with its object, and the type's released state is forgotten. Needs a running Player.
template <class T>
T* FreshSingleton() {
  if (T::HasInstance() && !T::IsReleased()) engine::DestroyImmediate(T::Instance()->GetGameObject());
  T::ResetForTests();
  return T::Instance();
}

}  // namespace club::test
