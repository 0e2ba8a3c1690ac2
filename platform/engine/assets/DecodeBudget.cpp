/*
 * Counts reserved bytes against a limit; each hold shares ownership of the budget, which therefore
 * outlives it.
 */
#include "platform/engine/assets/DecodeBudget.h"

#include <utility>

namespace engine {

DecodeBudget::Hold::Hold(Hold&& other) noexcept
    : budget_(std::move(other.budget_)), bytes_(std::exchange(other.bytes_, 0)) {}

DecodeBudget::Hold& DecodeBudget::Hold::operator=(Hold&& other) noexcept {
  if (this != &other) {
    Release();
    budget_ = std::move(other.budget_);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

void DecodeBudget::Hold::Release() noexcept {
  if (budget_) budget_->inUse_ -= bytes_;
  budget_.reset();
  bytes_ = 0;
}

DecodeBudget::Hold DecodeBudget::TryReserve(std::uint64_t bytes) {
  // inUse_ never exceeds limit_, so this cannot wrap as inUse_ + bytes could. With 70 of 100 in
  // use, 30 fits and 31 is refused.
  if (bytes > limit_ - inUse_) return {};
  inUse_ += bytes;
  if (inUse_ > peak_) peak_ = inUse_;
  return Hold(shared_from_this(), bytes);
}

}  // namespace engine
