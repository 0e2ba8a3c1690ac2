/*
 * Stores shared descriptions in a map whose std::less<> lets Get search by string_view without
 * building a string.
 */
#include "ui/widgets/OutfitDescTable.h"

namespace club {

void OutfitDescTable::Add(const std::string& name, std::shared_ptr<const OutfitDesc> desc) {
  if (name.empty() || !desc) return;
  descs_.insert_or_assign(name, std::move(desc));
}

const OutfitDesc* OutfitDescTable::Get(std::string_view name) const {
  auto it = descs_.find(name);
  // The pointer is borrowed; replacing or clearing the entry can end it.
  return it == descs_.end() ? nullptr : it->second.get();
}

}  // namespace club
