#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "services/account/YQGameParams.h"
#include "services/account/YQRecord.h"
#include "services/account/YQSocialUser.h"

namespace club {

// The game account of a signed-in player with its linked outside accounts (absent when not
// linked). Its dictionary form carries the session key and the social users' tokens: host code
// never logs it.
class YQUser : public YQRecord<YQUser> {
 public:
  std::optional<std::string> ClientId;
  // The game account id; a guest's is the device id.
  std::optional<std::string> KelmId;
  std::optional<std::string> SessionKey;
  std::int64_t CreateTime = 0;
  bool IsNew = false;
  std::shared_ptr<YQSocialUser> Facebook;
  std::shared_ptr<YQSocialUser> Vk;
  std::shared_ptr<YQSocialUser> Google;
  std::shared_ptr<YQSocialUser> Gamecenter;
  std::shared_ptr<YQSocialUser> Twitter;
  std::shared_ptr<YQSocialUser> Siwa;
  std::shared_ptr<YQSocialUser> Other;
  std::shared_ptr<YQGameParams> GameParams;

  static constexpr auto Properties() {
    return std::tuple{Property<&YQUser::ClientId>("ClientId"),     Property<&YQUser::KelmId>("KelmId"),
                      Property<&YQUser::SessionKey>("SessionKey"), Property<&YQUser::CreateTime>("CreateTime"),
                      Property<&YQUser::IsNew>("IsNew"),           Property<&YQUser::Facebook>("Facebook"),
                      Property<&YQUser::Vk>("Vk"),                 Property<&YQUser::Google>("Google"),
                      Property<&YQUser::Gamecenter>("Gamecenter"), Property<&YQUser::Twitter>("Twitter"),
                      Property<&YQUser::Siwa>("Siwa"),             Property<&YQUser::Other>("Other"),
                      Property<&YQUser::GameParams>("GameParams")};
  }
};

}  // namespace club
