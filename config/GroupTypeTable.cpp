/*
 * Resolves record types on demand: ResolveType looks a name up once and keeps the pointer at the
 * same index, so names and pointers must be replaced together.
 */
#include "config/GroupTypeTable.h"

#include "config/ConfigTableError.h"

namespace club {

void GroupTypeTable::SetTypeNames(std::vector<std::string> names) {
  names_ = std::move(names);
  resolved_.assign(names_.size(), nullptr);
}

const std::string& GroupTypeTable::None() {
  static const std::string kNone;
  return kNone;
}

const RecordRegistry::Record* GroupTypeTable::ResolveType(std::size_t index) {
  if (index >= names_.size()) {
    throw ConfigTableError("type index " + std::to_string(index) + " is outside the type-name table of '" +
                           groupKey_ + "' (" + std::to_string(names_.size()) + " names)");
  }
  // An unknown name stays null and is looked up again at the next call.
  if (resolved_[index] == nullptr) resolved_[index] = RecordRegistry::Instance().Find(names_[index]);
  return resolved_[index];
}

}  // namespace club
