#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "services/account/YQKVObject.h"
#include "services/account/YQSocialUser.h"

namespace club {

// The game account of a signed-in player with its linked outside accounts (absent when not linked).
class YQUser : public YQKVObject {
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

 protected:
  void AppendKeyValues(Dictionary& values) const override {
    Put(values, "clientId", ClientId);
    Put(values, "kelmId", KelmId);
    Put(values, "sessionKey", SessionKey);
    values["createTime"] = CreateTime;
    values["isNew"] = IsNew;
    PutUser(values, "facebook", Facebook);
    PutUser(values, "vk", Vk);
    PutUser(values, "google", Google);
    PutUser(values, "gamecenter", Gamecenter);
    PutUser(values, "twitter", Twitter);
    PutUser(values, "siwa", Siwa);
    PutUser(values, "other", Other);
    YQKVObject::AppendKeyValues(values);
  }

 private:
  static void PutUser(Dictionary& values, const char* key, const std::shared_ptr<YQSocialUser>& user) {
    if (user) values[key] = user->KeyValues();
  }
};

}  // namespace club
