#pragma once

#include <optional>
#include <string>

namespace club {

// One product of the store as scripts read it: filled by the purchase manager when the store is
// ready. All three fields are unset until then.
class CustomProduct {
 public:
  std::optional<std::string> ProductId;
  // The ISO code of the price's currency.
  std::optional<std::string> Currency;
  // The price as the store's localised text.
  std::optional<std::string> Price;
};

}  // namespace club
