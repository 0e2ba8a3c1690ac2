#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace club {

// A fixed-length set of bits. A copy made from another set shares that set's bits; equality is
// identity.
class BitFlags {
 public:
  // No bits at all.
  BitFlags() = default;
  // length bits, all false.
  explicit BitFlags(int length);
  // Shares the other's bits.
  BitFlags(const BitFlags& other) = default;
  BitFlags& operator=(const BitFlags& other) = default;

  int Length() const { return bits_ ? static_cast<int>(bits_->size()) : 0; }
  // False outside 0 to Length - 1.
  bool GetBit(int index) const;
  // Ignored outside 0 to Length - 1.
  void SetBit(int index, bool value);
  void ClearBit(int index) { SetBit(index, false); }
  void ClearAll();
  // Bit start + i takes bit i of value (false for i >= 32), for i below count. Nothing unless
  // count >= 1, start >= 0 and start + count <= Length.
  void SetRange(std::uint32_t value, int start, int count);
  // A new bit array of the new length, every bit `fill`, then the old bits below the smaller length.
  void Resize(int length, bool fill);
  // At least one bit, none set.
  bool NoneSet() const;

  // a's bits OR-ed with b's; returns a. Throws std::invalid_argument for sets of different lengths.
  static BitFlags& Or(BitFlags& a, const BitFlags& b);
  // Some bit differs within the shorter length; false when either set is empty.
  static bool Differs(const BitFlags& a, const BitFlags& b);
  // No bit differs within the shorter length; true when either set is empty.
  static bool SameAs(const BitFlags& a, const BitFlags& b);
  // That bit of value; false for index >= 32 (or below 0).
  static bool BitOf(std::uint32_t value, int index);

  bool operator==(const BitFlags& other) const { return this == &other; }

 private:
  std::shared_ptr<std::vector<bool>> bits_;
};

}  // namespace club
