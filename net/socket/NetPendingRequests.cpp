/*
 * Keeps the unanswered requests in a ring, so adding at the tail and dropping at the head move no
 * other record. Add grows the ring when it is full, RemoveOldest advances its head, and the
 * listings walk it from the oldest on. Grow and At take no lock themselves and expect the caller
 * to hold it.
 */
#include "net/socket/NetPendingRequests.h"

#include <algorithm>
#include <utility>

#include "net/socket/NetMsgID.h"

namespace QVNetwork {

std::string NetPendingRequests::NameOf(std::int32_t id) {
  const auto name = club::NetMsgID::Name(id);
  if (!name) return std::to_string(id);
  std::string text(*name);
  constexpr std::string_view request = "Request";
  // The search goes on from the cut, so adjacent matches go too: "RequestRequestA" becomes "A".
  for (std::size_t at = text.find(request); at != std::string::npos; at = text.find(request, at)) {
    text.erase(at, request.size());
  }
  return text;
}

void NetPendingRequests::Grow() {
  // The capacity goes from 0 to 32, then 64, 128 and so on.
  const std::size_t capacity = std::max<std::size_t>(32, records_.size() * 2);
  std::vector<Record> grown;
  grown.reserve(capacity);
  // Moved out oldest first, so head_ can restart at 0. On the first growth count_ is 0, so the
  // modulo by an empty size is never reached.
  for (std::size_t i = 0; i < count_; ++i)
    grown.push_back(std::move(records_[(head_ + i) % records_.size()]));
  grown.resize(capacity);
  records_ = std::move(grown);
  head_ = 0;
}

void NetPendingRequests::Add(std::int32_t id, float time, bool isWait) {
  const std::lock_guard lock(mutex_);
  if (count_ == records_.size()) Grow();
  // With 32 slots, head_ at 30 and count_ at 5, the new record lands in slot 35 % 32 = 3.
  Record& record = records_[(head_ + count_) % records_.size()];
  record.id = id;
  record.time = time;
  record.isWait = isWait;
  ++count_;
}

void NetPendingRequests::RemoveOldest() {
  const std::lock_guard lock(mutex_);
  if (count_ == 0) return;
  head_ = (head_ + 1) % records_.size();
  --count_;
}

std::optional<float> NetPendingRequests::OldestTime() const {
  const std::lock_guard lock(mutex_);
  // Also keeps At from taking a modulo by zero before the first Add.
  if (count_ == 0) return std::nullopt;
  return At(0).time;
}

std::optional<std::string> NetPendingRequests::TakeReport() {
  const std::lock_guard lock(mutex_);
  if (count_ == 0) return std::nullopt;
  std::string text = "Following request have no response:\r\n";
  for (std::size_t i = 0; i < count_; ++i) text += NameOf(At(i).id) + "\r\n";
  head_ = 0;
  count_ = 0;
  return text;
}

void NetPendingRequests::Clear() {
  const std::lock_guard lock(mutex_);
  head_ = 0;
  count_ = 0;
}

std::size_t NetPendingRequests::Count() const {
  const std::lock_guard lock(mutex_);
  return count_;
}

std::vector<std::string> NetPendingRequests::Names() const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  names.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) names.push_back(NameOf(At(i).id));
  return names;
}

}  // namespace QVNetwork
