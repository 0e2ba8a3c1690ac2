#pragma once

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace club {

namespace detail {
// The map the calling thread is reading, for the bus-error handler; empty between reads.
struct MapReadState {
  const char* begin = nullptr;
  const char* end = nullptr;
  volatile std::sig_atomic_t pageLost = 0;
};
inline thread_local MapReadState t_mapRead;
}  // namespace detail

// A read-only map of a group file read through a `GroupFileStream`, so that a record is copied out of
// memory instead of costing a seek and a buffer refill. Should the file shrink under the map (a
// program truncating it in place), the read of a lost page does not bring the process down: the
// copy fails, the map is never used again, and the caller reads through its stream, which sees the
// file as it now is. The map lives as long as its group file object, independent of the stream.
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
  bool Lost() const { return lost_; }

  // While one lives, the calling thread reads the map's bytes (from Data()) under the bus-error
  // guard: a page the file lost reads as zeros, and Intact() then tells so and drops the map for
  // good. Only the map's own bytes are guarded, on this thread. A guard taken while another lives
  // (a reader whose consumer reads another record) guards its own map until it goes, and then
  // hands the guard back to the outer one.
  class ReadGuard {
   public:
    explicit ReadGuard(GroupFileMap& map)
        : map_(map), outer_{detail::t_mapRead.begin, detail::t_mapRead.end, detail::t_mapRead.pageLost} {
      detail::t_mapRead.begin = map.data_;
      detail::t_mapRead.end = map.data_ + map.size_;
      detail::t_mapRead.pageLost = 0;
      std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;
    ~ReadGuard() {
      std::atomic_signal_fence(std::memory_order_seq_cst);
      // Also when the reader leaves by an exception: a lost page now reads zeros, never trust it.
      if (detail::t_mapRead.pageLost != 0) map_.lost_ = true;
      detail::t_mapRead.begin = outer_.begin;
      detail::t_mapRead.end = outer_.end;
      detail::t_mapRead.pageLost = outer_.pageLost;
      std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    // Whether every byte read so far under the guard was the file's.
    bool Intact() {
      std::atomic_signal_fence(std::memory_order_seq_cst);
      if (detail::t_mapRead.pageLost != 0) map_.lost_ = true;
      return !map_.lost_;
    }

   private:
    struct Outer {
      const char* begin;
      const char* end;
      std::sig_atomic_t pageLost;
    };
    GroupFileMap& map_;
    Outer outer_;
  };
  // The mapped bytes; read them only under a ReadGuard, and only while the map is not Lost().
  const char* Data() const { return data_; }

 private:
  GroupFileMap(const char* data, std::uint64_t size) : data_(data), size_(size) {}

  const char* data_;
  std::uint64_t size_;
  bool lost_ = false;
};

}  // namespace club
