#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "net/socket/BitMemStream.h"
#include "net/socket/ByteMemStream.h"

namespace club {

// A fixed-size ring of streams holding at most capacity - 1 of them. A taken item stays referenced
// by its slot until the slot is written again. Not locked.
template <typename Stream>
class StreamRing {
 public:
  using Item = std::shared_ptr<Stream>;

  explicit StreamRing(int capacity) : slots_(CheckedCapacity(capacity)) {}

  int Count() const {
    const int n = Capacity();
    return ((tail_ - head_) % n + n) % n;
  }

  bool TryEnqueue(Item item) {
    if (IsFull()) return false;
    slots_[static_cast<std::size_t>(tail_)] = std::move(item);
    tail_ = (tail_ + 1) % Capacity();
    return true;
  }

  // False when empty, leaving item untouched.
  bool TryDequeue(Item& item) {
    if (head_ == tail_) return false;
    item = slots_[static_cast<std::size_t>(head_)];
    head_ = (head_ + 1) % Capacity();
    return true;
  }

  // Every item, oldest first; false (and an empty array) when the ring is empty.
  bool DequeueAll(std::vector<Item>& items) {
    items.clear();
    if (head_ == tail_) return false;
    while (head_ != tail_) {
      items.push_back(slots_[static_cast<std::size_t>(head_)]);
      head_ = (head_ + 1) % Capacity();
    }
    return true;
  }

 protected:
  bool IsFull() const { return head_ - tail_ == 1 || tail_ - head_ >= Capacity() - 1; }

 private:
  static std::size_t CheckedCapacity(int capacity) {
    if (capacity < 1) throw std::invalid_argument("ring capacity must be at least 1");
    return static_cast<std::size_t>(capacity);
  }
  int Capacity() const { return static_cast<int>(slots_.size()); }

  std::vector<Item> slots_;
  int head_ = 0;
  int tail_ = 0;
};

class ByteStreamRing : public StreamRing<ByteMemStream> {
 public:
  using StreamRing::StreamRing;
};

class BitStreamRing : public StreamRing<BitMemStream> {
 public:
  using StreamRing::StreamRing;
  bool CanEnqueue() const { return !IsFull(); }
};

}  // namespace club
