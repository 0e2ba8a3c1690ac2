#pragma once

#include <memory>

#include "services/account/YQResult.h"
#include "services/account/YQUser.h"

namespace club {

// The answer of a sign-in: the result code and message, and the signed-in user (absent on failure).
class YQPassportResult : public YQResult {
 public:
  using YQResult::YQResult;

  std::shared_ptr<YQUser> User;

 protected:
  void AppendKeyValues(Dictionary& values) const override {
    if (User) values["user"] = User->KeyValues();
    YQResult::AppendKeyValues(values);
  }
};

}  // namespace club
