/*
 * Wraps a BI payload in a nested event dictionary and passes it to the installed sender, using one
 * process-wide run context. Init has to run first, since Send drops everything until then. Init
 * takes the session id from the wall clock in milliseconds, so a second Init starts a new session
 * id.
 */
#include "services/bi/BIBase.h"

#include <chrono>

#include "core/log/LogHelper.h"

namespace club {

void BIBase::Init(const std::string& version, const std::string& /*unused*/, Sender sender,
                  std::optional<std::int32_t> eventType) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  sid_ = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  gameVersion_ = version;
  resVersion_ = version;
  sender_ = std::move(sender);
  initialised_ = true;
  eventType_ = eventType;
}

void BIBase::Send(std::string_view kind, std::any payload, Dictionary base) {
  if (!initialised_) return;
  base.emplace_back("kelmid", kelmid_ ? std::any(*kelmid_) : std::any());
  base.emplace_back("sid", sid_);
  base.emplace_back("game_version", gameVersion_);
  base.emplace_back("res_version", resVersion_);
  Dictionary event;
  event.emplace_back("msg_type", std::string(kind));
  event.emplace_back("payload", std::move(payload));
  event.emplace_back("base", std::move(base));
  if (!sender_) return;
  // The missing sender is checked first, so the fallback type is chosen and logged only for an
  // event that really goes out. The fallback is stored, so the error appears once until Init or
  // ResetForTests clears the type.
  if (!eventType_) {
    eventType_ = DefaultEventType;
    LogHelper::Error("BIBase.eventType not has value return Default " + std::to_string(DefaultEventType));
  }
  sender_(*eventType_, "custom", event);
}

void BIBase::ResetForTests() {
  eventType_.reset();
  kelmid_.reset();
  sid_.clear();
  gameVersion_.clear();
  resVersion_.clear();
  connectedAddress_.clear();
  initialised_ = false;
  sender_ = nullptr;
}

}  // namespace club
