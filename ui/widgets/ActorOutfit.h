#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace club {

// The body slots an avatar wears pieces in; Actor_Count is the number of slots, Actor_None included.
enum class ActorSlot {
  Actor_None = 0,
  Actor_Up = 1,
  Actor_Down = 2,
  Actor_Shoes = 3,
  Actor_Hair = 4,
  Actor_Face = 5,
  Actor_Neck = 6,
  Actor_Earings = 7,
  Actor_Glasses = 8,
  Actor_Wrist = 9,
  Actor_Wing = 10,
  Actor_Mount = 11,
  Actor_Weapon = 12,
  Actor_Count = 13,
};

// One text naming an outfit entry.
class OutfitKey {
 public:
  OutfitKey() = default;
  explicit OutfitKey(std::string value) : value_(std::move(value)) {}

  const std::string& GetValue() const noexcept { return value_; }
  void SetValue(std::string value) { value_ = std::move(value); }
  bool Equals(std::string_view text) const noexcept { return value_ == text; }

 private:
  std::string value_;
};

// A worn piece, named by two texts.
class OutfitPiece {
 public:
  OutfitPiece(std::string first, std::string second) : first_(std::move(first)), second_(std::move(second)) {}

  const std::string& GetFirst() const noexcept { return first_; }
  const std::string& GetSecond() const noexcept { return second_; }
  bool Equals(std::string_view first, std::string_view second) const noexcept {
    return first_ == first && second_ == second;
  }

 private:
  std::string first_;
  std::string second_;
};

// What one avatar wears, slot by slot.
class ActorOutfit {
 public:
  const std::string& GetName() const noexcept { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& GetSecondText() const noexcept { return secondText_; }
  void SetSecondText(std::string text) { secondText_ = std::move(text); }

  // Stores the piece under the slot, replacing what it held.
  void SetPiece(ActorSlot slot, OutfitPiece piece);
  // The piece of the slot; none for an empty slot.
  std::optional<OutfitPiece> GetPiece(ActorSlot slot) const;
  // False (and nothing changes) when the slot already holds (first, second); otherwise the slot
  // takes a new piece and the answer is true.
  bool ChangePiece(ActorSlot slot, std::string first, std::string second);
  // False for an empty name.
  bool TrySetName(std::string name);

 private:
  std::string name_;
  std::map<ActorSlot, OutfitPiece> pieces_;
  std::string secondText_;
};

}  // namespace club
