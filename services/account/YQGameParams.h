#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "services/account/YQRecord.h"

namespace club {

// The game's parameters of an account. Nothing in the host reads or fills them; scripts see the
// record only through its dictionary form.
class YQGameParams : public YQRecord<YQGameParams> {
 public:
  std::optional<std::string> GameId;
  std::optional<std::string> Channel;
  std::int32_t ServerIndex = 0;

  static constexpr auto Properties() {
    return std::tuple{Property<&YQGameParams::GameId>("GameId"), Property<&YQGameParams::Channel>("Channel"),
                      Property<&YQGameParams::ServerIndex>("ServerIndex")};
  }
};

// A screen size as the account SDK reports it.
class YQScreenInfo : public YQRecord<YQScreenInfo> {
 public:
  std::int32_t Width = 0;
  std::int32_t Height = 0;

  static constexpr auto Properties() {
    return std::tuple{Property<&YQScreenInfo::Width>("Width"), Property<&YQScreenInfo::Height>("Height")};
  }
};

}  // namespace club
