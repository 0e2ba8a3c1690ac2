#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// A budget of decoded image bytes in flight: a decode reserves the bytes of its pixels before it
// starts, and the hold gives them back when it ends (the owner has taken the image, or dropped
// it). A reservation that would pass the limit is refused, so no burst of downloads can make the
// client decode more than the limit at once. Main thread only; made with std::make_shared.
class DecodeBudget : public std::enable_shared_from_this<DecodeBudget> {
 public:
  // Bytes reserved until destroyed (or Release); an empty hold reserved nothing.
  class Hold {
   public:
    Hold() = default;
    Hold(Hold&& other) noexcept;
    Hold& operator=(Hold&& other) noexcept;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() { Release(); }

    explicit operator bool() const noexcept { return budget_ != nullptr; }
    std::uint64_t GetBytes() const noexcept { return bytes_; }
    void Release() noexcept;

   private:
    friend class DecodeBudget;
    Hold(std::shared_ptr<DecodeBudget> budget, std::uint64_t bytes)
        : budget_(std::move(budget)), bytes_(bytes) {}

    std::shared_ptr<DecodeBudget> budget_;
    std::uint64_t bytes_ = 0;
  };

  explicit DecodeBudget(std::uint64_t limit) : limit_(limit) {}

  // A hold of `bytes`, or an empty one when they do not fit beside the bytes in use.
  Hold TryReserve(std::uint64_t bytes);

  std::uint64_t GetLimit() const noexcept { return limit_; }
  std::uint64_t GetInUse() const noexcept { return inUse_; }
  // The most ever in use at once.
  std::uint64_t GetPeak() const noexcept { return peak_; }

 private:
  std::uint64_t limit_;
  std::uint64_t inUse_ = 0;
  std::uint64_t peak_ = 0;
};

}  // namespace engine
