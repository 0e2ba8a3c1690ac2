#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "config/records/RecordRegistry.h"

namespace club {

// The type-name table of one loaded group file, with the record types resolved from it so far.
class GroupTypeTable {
 public:
  explicit GroupTypeTable(std::string groupKey) : groupKey_(std::move(groupKey)) {}

  const std::string& GroupKey() const { return groupKey_; }
  void SetTypeNames(std::vector<std::string> names);
  std::size_t Count() const { return names_.size(); }
  // The empty text for an index outside the table.
  const std::string& GetTypeName(std::size_t index) const {
    return index < names_.size() ? names_[index] : None();
  }
  // The record type named at `index`, or nullptr when no record type has that name. An index outside
  // the table is a ConfigTableError.
  const RecordRegistry::Record* ResolveType(std::size_t index);

 private:
  static const std::string& None();

  std::string groupKey_;
  std::vector<std::string> names_;
  std::vector<const RecordRegistry::Record*> resolved_;
};

}  // namespace club
