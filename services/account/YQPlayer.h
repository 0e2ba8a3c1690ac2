#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "services/account/YQRecord.h"

namespace club {

// The player record that scripts hand to the passport's EnterGame; nothing in the host reads it.
class YQPlayer : public YQRecord<YQPlayer> {
 public:
  // The one shared record, made on the first request (a function-local static is made once under
  // the runtime's lock); further records come from the constructor.
  static const std::shared_ptr<YQPlayer>& Instance() {
    static const std::shared_ptr<YQPlayer> instance = std::make_shared<YQPlayer>();
    return instance;
  }

  std::optional<std::string> PlayerId;
  std::optional<std::string> PlayerName;
  std::optional<std::string> ServerId;
  std::optional<std::string> Level;
  std::optional<std::string> VipLevel;
  std::int64_t CreateTime = 0;

  static constexpr auto Properties() {
    return std::tuple{Property<&YQPlayer::PlayerId>("PlayerId"), Property<&YQPlayer::PlayerName>("PlayerName"),
                      Property<&YQPlayer::ServerId>("ServerId"), Property<&YQPlayer::Level>("Level"),
                      Property<&YQPlayer::VipLevel>("VipLevel"), Property<&YQPlayer::CreateTime>("CreateTime")};
  }
};

}  // namespace club
