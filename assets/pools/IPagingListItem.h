#pragma once

#include <cstdint>

#include "platform/bridge/Variant.h"

namespace club {

// What a paged list asks of each of its items: to show a data object at a list index, and to take
// the focus.
class IPagingListItem {
 public:
  virtual ~IPagingListItem() = default;
  virtual void ItemRefresh(const bridge::Variant& data, std::int32_t index) = 0;
  virtual void Focus() = 0;
};

}  // namespace club
