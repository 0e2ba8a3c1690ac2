#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace club {

// A read-only map of a group file read through a `GroupFileStream`, so that a record is copied out of
// memory instead of costing a seek and a buffer refill. Should the file shrink under the map (a
// program truncating it in place), the read of a lost page does not bring the process down: the
// copy fails, the map is never used again, and the caller reads through its stream, which sees the
// file as it now is. The map lives as long as its group file object, independent of the stream.
// Every live map is known to the bus-error handler, so that a read in place costs no setup; a map
// is made only while there is room in that list (a few hundred maps).
class GroupFileMap {
 public:
  // A map of the file behind `stream`; nullptr unless the stream is an open `GroupFileStream` of a
  // regular file that still holds exactly `size` bytes.
  static std::unique_ptr<GroupFileMap> Open(std::istream& stream, std::uint64_t size);

  GroupFileMap(const GroupFileMap&) = delete;
  GroupFileMap& operator=(const GroupFileMap&) = delete;
  ~GroupFileMap();

  std::uint64_t Size() const { return size_; }
  // Copies `count` bytes from `offset` (which the caller has checked lie inside the map); false
  // when the file no longer holds them, and from then on for every copy.
  bool Copy(std::uint64_t offset, void* out, std::size_t count);
  // The same into `out`, replacing its content.
  bool CopyInto(std::uint64_t offset, std::size_t count, std::string& out);
  // The file lost bytes under the map (a read met a page it no longer holds): the map is not to
  // be read again. Reads before this call are ordered before it.
  bool Lost() const {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return lost_.load(std::memory_order_relaxed);
  }

  // The mapped bytes, for reading in place while the map is not Lost(): a reader checks Lost()
  // again after its reads and drops what it read if the map was lost meanwhile.
  const char* Data() const { return data_; }

 private:
  GroupFileMap(const char* data, std::uint64_t size) : data_(data), size_(size) {}

  const char* data_;
  std::uint64_t size_;
  // Set by the bus-error handler, on the thread that met the lost page.
  std::atomic<bool> lost_{false};
};

}  // namespace club
