#pragma once

#include <memory>

#include "platform/bridge/Callback.h"
#include "platform/bridge/Containers.h"
#include "core/events/SystemDelegates.h"
#include "services/account/AccountTypes.h"
#include "services/account/YQGameParams.h"
#include "services/account/YQPassportResult.h"
#include "services/account/YQResult.h"

namespace club {
// The settings the account SDK's facade takes: text keys and any values, in the order given.
using YQSettings = bridge::ObjectDictionary;
}  // namespace club

// The account SDK's callback shapes among the host's general callback types (module System).
namespace System {

struct Action_YQResult : bridge::Callback<void(std::shared_ptr<club::YQResult>)> {
  using Callback::Callback;
};
// The passport handler: what a sign-in answers, and its result.
struct Action_YQPassportHandlerType_YQPassportResult
    : bridge::Callback<void(club::PassportAction, std::shared_ptr<club::YQPassportResult>)> {
  using Callback::Callback;
};
// A screen-size change.
struct Action_YQSize : bridge::Callback<void(std::shared_ptr<club::YQScreenInfo>)> {
  using Callback::Callback;
};

}  // namespace System
