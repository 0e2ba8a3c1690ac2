#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "services/account/YQRecord.h"

namespace club {

enum class PushMessageKind : std::int32_t { System = 0, Custom = 1 };

// A local notification as the push service takes it: three texts and a number that the caller
// gives, the data text, the sound file and the kind.
class LocalPushMessage : public YQRecord<LocalPushMessage> {
 public:
  std::optional<std::string> Title;
  std::optional<std::string> Subtitle;
  std::optional<std::string> Body;
  std::optional<std::string> Data;
  std::optional<std::string> Sound;
  std::int32_t Delay = 0;
  PushMessageKind Kind = PushMessageKind::System;

  static constexpr auto Properties() {
    return std::tuple{Property<&LocalPushMessage::Title>("Title"), Property<&LocalPushMessage::Subtitle>("Subtitle"),
                      Property<&LocalPushMessage::Body>("Body"),   Property<&LocalPushMessage::Data>("Data"),
                      Property<&LocalPushMessage::Sound>("Sound"), Property<&LocalPushMessage::Delay>("Delay"),
                      Property<&LocalPushMessage::Kind>("Kind")};
  }
};

}  // namespace club
