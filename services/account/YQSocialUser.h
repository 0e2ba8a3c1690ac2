#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "services/account/AccountTypes.h"
#include "services/account/YQRecord.h"

namespace club {

// A player's account on an outside platform, as linked to the game account.
class YQSocialUser : public YQRecord<YQSocialUser> {
 public:
  // The platform's user id.
  std::optional<std::string> OpenId;
  std::optional<std::string> Token;
  std::optional<std::string> Nickname;
  std::optional<std::string> AvatarUrl;
  std::optional<std::string> Email;
  // 0 (no named platform) until a sign-in sets it.
  SocialType Type{};

  static constexpr auto Properties() {
    return std::tuple{Property<&YQSocialUser::OpenId>("OpenId"),       Property<&YQSocialUser::Token>("Token"),
                      Property<&YQSocialUser::Nickname>("Nickname"),   Property<&YQSocialUser::AvatarUrl>("AvatarUrl"),
                      Property<&YQSocialUser::Email>("Email"),         Property<&YQSocialUser::Type>("Type")};
  }
};

}  // namespace club
