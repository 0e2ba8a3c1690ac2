#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace club {

// The description of an outfit entry: two texts, the first empty unless given.
struct OutfitDesc {
  std::string first;
  std::string second;
};

// Outfit descriptions by name.
class OutfitDescTable {
 public:
  // Stores the desc under the name (replacing); an empty name or a missing desc adds nothing.
  void Add(const std::string& name, std::shared_ptr<const OutfitDesc> desc);
  // The desc stored under the name, or null.
  const OutfitDesc* Get(std::string_view name) const;
  void Clear() { descs_.clear(); }
  std::size_t Count() const noexcept { return descs_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const OutfitDesc>, std::less<>> descs_;
};

}  // namespace club
