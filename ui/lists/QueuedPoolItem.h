#pragma once

namespace club {

// What a QueuedComponentPool's items do when they are handed back.
class QueuedPoolItem {
 public:
  virtual void Clear() = 0;

 protected:
  ~QueuedPoolItem() = default;
};

}  // namespace club
