/*
 * Keeps the bits in a shared vector, so a write through one copy shows in the others until Resize
 * gives its own object a new vector. Single-bit reads outside the set give false and writes there
 * do nothing, while a negative length, or unequal lengths in Or, throw.
 */
#include "net/socket/BitFlags.h"

#include <algorithm>
#include <stdexcept>

namespace club {

BitFlags::BitFlags(int length) {
  if (length < 0) throw std::invalid_argument("bit set length must not be negative");
  bits_ = std::make_shared<std::vector<bool>>(static_cast<std::size_t>(length), false);
}

bool BitFlags::GetBit(int index) const {
  if (index < 0 || index >= Length()) return false;
  return (*bits_)[static_cast<std::size_t>(index)];
}

void BitFlags::SetBit(int index, bool value) {
  if (index < 0 || index >= Length()) return;
  (*bits_)[static_cast<std::size_t>(index)] = value;
}

void BitFlags::ClearAll() {
  if (bits_) std::fill(bits_->begin(), bits_->end(), false);
}

void BitFlags::SetRange(std::uint32_t value, int start, int count) {
  // Added in 64 bits, so a start near the int maximum cannot overflow past the check.
  if (count < 1 || start < 0 || static_cast<std::int64_t>(start) + count > Length()) return;
  // With value 5, start 4 and count 3, bits 4 and 6 become true and bit 5 false.
  for (int i = 0; i < count; ++i) {
    (*bits_)[static_cast<std::size_t>(start + i)] = BitOf(value, i);
  }
}

void BitFlags::Resize(int length, bool fill) {
  if (length < 0) throw std::invalid_argument("bit set length must not be negative");
  auto grown = std::make_shared<std::vector<bool>>(static_cast<std::size_t>(length), fill);
  const int keep = std::min(length, Length());
  for (int i = 0; i < keep; ++i)
    (*grown)[static_cast<std::size_t>(i)] = (*bits_)[static_cast<std::size_t>(i)];
  // Copies that shared the old vector keep it, with its old length.
  bits_ = std::move(grown);
}

bool BitFlags::NoneSet() const {
  if (Length() == 0) return false;
  return std::none_of(bits_->begin(), bits_->end(), [](bool bit) { return bit; });
}

BitFlags& BitFlags::Or(BitFlags& a, const BitFlags& b) {
  if (a.Length() != b.Length()) throw std::invalid_argument("bit sets of different lengths");
  for (int i = 0; i < a.Length(); ++i) {
    if (b.GetBit(i)) a.SetBit(i, true);
  }
  return a;
}

bool BitFlags::Differs(const BitFlags& a, const BitFlags& b) {
  const int length = std::min(a.Length(), b.Length());
  for (int i = 0; i < length; ++i) {
    if (a.GetBit(i) != b.GetBit(i)) return true;
  }
  return false;
}

bool BitFlags::SameAs(const BitFlags& a, const BitFlags& b) {
  return !Differs(a, b);
}

bool BitFlags::BitOf(std::uint32_t value, int index) {
  // Shifting a 32-bit value by 32 or more is undefined, hence the bound.
  if (index < 0 || index >= 32) return false;
  return ((value >> index) & 1u) != 0;
}

}  // namespace club
