#pragma once

#include <cstdint>

#include "assets/caches/AssetRef.h"

namespace club {

enum class AssetLoadStatus : std::int32_t { Succeed = 0, NotExist = 1, WaitDownload = 2 };

// The answer of a load: the loaded object's reference and a status. A small value, copied.
class AssetLoadResult {
 public:
  AssetLoadResult() = default;
  // NotExist when the reference is absent or its object is gone, else Succeed.
  explicit AssetLoadResult(AssetRefPtr ref);
  AssetLoadResult(AssetRefPtr ref, AssetLoadStatus status) : ref_(std::move(ref)), status_(status) {}

  static AssetLoadResult Invalid() { return {}; }
  static AssetLoadResult WaitDownload() { return {nullptr, AssetLoadStatus::WaitDownload}; }

  // A managed reference whose object still exists.
  bool IsValid() const;
  // The object while the reference is managed, else null.
  engine::Object* Asset() const;
  template <class T>
  T* AssetAs() const {
    return dynamic_cast<T*>(Asset());
  }
  // One hold along the reference chain, when valid.
  void AddRef() const;
  // Drops one hold when valid and gives the remaining count; else 0.
  std::int32_t Release() const;

  const AssetRefPtr& Ref() const { return ref_; }
  AssetLoadStatus Status() const { return status_; }
  void SetStatus(AssetLoadStatus status) { status_ = status; }

 private:
  AssetRefPtr ref_;
  AssetLoadStatus status_ = AssetLoadStatus::NotExist;
};

}  // namespace club
