#pragma once

#include <functional>
#include <utility>

#include "core/app/IManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace club {

// Stands in the manager container for a manager component whose start-up or shutdown needs work
// outside the component; that work is carried as callbacks.
class ManagerWrapperBase : public IManager {
 public:
  // Absent until the container attaches one.
  engine::Component* GetComponent() const { return component_.Get(); }
  void SetComponent(engine::Component* component) {
    component_ = component;
    attached_ = component != nullptr;
  }
  // True once a component was attached, also when it has since been destroyed.
  bool HasAttachedComponent() const { return attached_; }

  void Shutdown() override {
    if (shutdown_) shutdown_();
  }

 protected:
  ManagerWrapperBase() = default;
  explicit ManagerWrapperBase(std::function<void()> shutdown) : shutdown_(std::move(shutdown)) {}

 private:
  std::function<void()> shutdown_;
  engine::Ref<engine::Component> component_;
  bool attached_ = false;
};

// A wrapper whose start-up is a step-wise task.
class ManagerWrapper : public ManagerWrapperBase {
 public:
  using StartUpCallback = std::function<engine::Task()>;

  ManagerWrapper() = default;
  ManagerWrapper(StartUpCallback startUp, std::function<void()> shutdown)
      : ManagerWrapperBase(std::move(shutdown)), startUp_(std::move(startUp)) {}

  // Runs the task the start-up callback returns, to its end; ends at once without a callback.
  engine::Task StartUp() override;

 private:
  StartUpCallback startUp_;
};

// A wrapper whose start-up runs at once.
class SyncManagerWrapper : public ManagerWrapperBase {
 public:
  SyncManagerWrapper() = default;
  SyncManagerWrapper(std::function<void()> startUp, std::function<void()> shutdown)
      : ManagerWrapperBase(std::move(shutdown)), startUp_(std::move(startUp)) {}

  void StartUpSync() {
    if (startUp_) startUp_();
  }
  // A programming error: throws std::logic_error.
  engine::Task StartUp() override;

 private:
  std::function<void()> startUp_;
};

}  // namespace club
