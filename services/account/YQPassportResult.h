#pragma once

#include <memory>
#include <tuple>

#include "services/account/YQResult.h"
#include "services/account/YQUser.h"

namespace club {

// The answer of a sign-in: the result code and message, and the signed-in user (absent on failure).
class YQPassportResult : public YQRecord<YQPassportResult, YQResult> {
 public:
  using YQRecord::YQRecord;

  std::shared_ptr<YQUser> User;

  static constexpr auto Properties() { return std::tuple{Property<&YQPassportResult::User>("User")}; }
};

}  // namespace club
