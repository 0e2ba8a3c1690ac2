/*
 * Keeps at most one piece per slot in a map; ChangePiece compares before it stores, so its answer
 * tells whether the outfit really changed.
 */
#include "ui/widgets/ActorOutfit.h"

namespace club {

void ActorOutfit::SetPiece(ActorSlot slot, OutfitPiece piece) {
  pieces_.insert_or_assign(slot, std::move(piece));
}

std::optional<OutfitPiece> ActorOutfit::GetPiece(ActorSlot slot) const {
  auto it = pieces_.find(slot);
  if (it == pieces_.end()) return std::nullopt;
  return it->second;
}

bool ActorOutfit::ChangePiece(ActorSlot slot, std::string first, std::string second) {
  auto it = pieces_.find(slot);
  // Equals takes views, so both strings are still intact for the moves below.
  if (it != pieces_.end() && it->second.Equals(first, second)) return false;
  SetPiece(slot, OutfitPiece(std::move(first), std::move(second)));
  return true;
}

bool ActorOutfit::TrySetName(std::string name) {
  if (name.empty()) return false;
  name_ = std::move(name);
  return true;
}

}  // namespace club
