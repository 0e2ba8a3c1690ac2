#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace club {

// The single-instance base of plain managers: T derives from SingletonBase<T> and has a public
// parameterless constructor. GetInstance makes the one instance on first use, at most once, from any
// thread (a per-type lock with a second test inside it); later calls take no lock. The instance
// lives until the process ends. Objects made with the constructor are not the shared instance.
template <class T>
class SingletonBase {
 public:
  static T* GetInstance() {
    T* instance = instance_.load(std::memory_order_acquire);
    if (instance != nullptr) return instance;
    const std::lock_guard lock(mutex_);
    instance = instance_.load(std::memory_order_relaxed);
    if (instance == nullptr) {
      owner_ = std::make_unique<T>();
      instance = owner_.get();
      instance_.store(instance, std::memory_order_release);
    }
    return instance;
  }

  // A bare object, not the shared instance.
  SingletonBase() = default;

 private:
  static inline std::atomic<T*> instance_{nullptr};
  static inline std::mutex mutex_;
  static inline std::unique_ptr<T> owner_;
};

}  // namespace club
