#pragma once

#include <optional>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace club {

// The persistent object "__AsyncInstantiateWorker__" on which the instantiate queue runs its
// drain, made on first use. Main thread only.
class AsyncInstantiateWorker : public engine::MonoBehaviour {
 public:
  static AsyncInstantiateWorker* Instance();
  // The started task; none once the app is quitting.
  static std::optional<engine::Task> Run(engine::Task task);
  static bool IsQuitting() noexcept { return quitting_; }

  void OnApplicationQuit() override { quitting_ = true; }

  static void ResetForTests() {
    instance_ = nullptr;
    quitting_ = false;
  }

 private:
  static inline engine::Ref<AsyncInstantiateWorker> instance_;
  static inline bool quitting_ = false;
};

}  // namespace club
