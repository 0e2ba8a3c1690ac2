#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace QVNetwork {

// The requests sent to the game server that still wait for a reply, oldest first. Replies are
// matched to requests in order, not by id. Guarded by its own lock.
class NetPendingRequests {
 public:
  struct Record {
    // Named only when listed: a send does no text work.
    std::int32_t id = 0;
    // Uptime (seconds since start-up) when the request was queued.
    float time = 0.0f;
    bool isWait = true;
  };

  // The name a request is listed under: the id's name in the id table with every "Request"
  // removed, or its decimal text.
  static std::string NameOf(std::int32_t id);

  void Add(std::int32_t id, float time, bool isWait);
  // Removes the oldest record, if any.
  void RemoveOldest();
  // Queue time of the oldest record.
  std::optional<float> OldestTime() const;
  // "Following request have no response:\r\n" and one "{name}\r\n" per record, and empties the
  // list; nothing when it is empty.
  std::optional<std::string> TakeReport();
  void Clear();

  std::size_t Count() const;
  std::vector<std::string> Names() const;

 private:
  mutable std::mutex mutex_;
  // Array-backed ring: records_[(head_ + i) % capacity] for i < count_; clearing keeps the storage.
  std::vector<Record> records_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;

  const Record& At(std::size_t i) const { return records_[(head_ + i) % records_.size()]; }
  void Grow();
};

}  // namespace QVNetwork
