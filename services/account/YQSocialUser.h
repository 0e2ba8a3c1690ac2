#pragma once

#include <optional>
#include <string>

#include "services/account/AccountTypes.h"
#include "services/account/YQKVObject.h"

namespace club {

// A player's account on an outside platform, as linked to the game account.
class YQSocialUser : public YQKVObject {
 public:
  // The platform's user id.
  std::optional<std::string> OpenId;
  std::optional<std::string> Token;
  std::optional<std::string> Nickname;
  std::optional<std::string> AvatarUrl;
  std::optional<std::string> Email;
  SocialType Type = SocialType::FB;

 protected:
  void AppendKeyValues(Dictionary& values) const override {
    Put(values, "openId", OpenId);
    Put(values, "token", Token);
    Put(values, "nickname", Nickname);
    Put(values, "avatarUrl", AvatarUrl);
    Put(values, "email", Email);
    values["type"] = static_cast<std::int32_t>(Type);
    YQKVObject::AppendKeyValues(values);
  }
};

}  // namespace club
