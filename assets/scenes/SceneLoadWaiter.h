#pragma once

#include "assets/loaders/AssetLoadResult.h"
#include "assets/pools/IRecyclable.h"

namespace club {

// The answer of a root's scene load; a step-wise task waits on it until done.
class SceneLoadWaiter : public IRecyclable {
 public:
  AssetLoadResult Result;
  bool Done = false;

  bool KeepWaiting() const { return !Done; }
  void Reset() override {
    Done = false;
    Result = AssetLoadResult::Invalid();
  }
};

}  // namespace club
