#include "services/bi/BIHelper.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "config/records/Records.pb.h"
#include "services/account/CustomSDK_Event.h"
#include "services/bi/BIBase.h"
#include "services/bi/BISingleValuePayload.h"

namespace club {
namespace {

const std::string* TextOf(const CustomSDK_Event::Dictionary& attrs, const char* key) {
  const auto it = attrs.find(key);
  return it == attrs.end() ? nullptr : std::any_cast<std::string>(&it->second);
}

// The JSON form of a detail value: a payload record's own form, a text as it is, numbers as JSON.
std::string JsonOf(const std::any& value) {
  if (const auto* payload = std::any_cast<BISingleValuePayload>(&value)) return payload->ToJson();
  if (const auto* text = std::any_cast<std::string>(&value)) return nlohmann::json(*text).dump();
  if (const auto* number = std::any_cast<int>(&value)) return std::to_string(*number);
  if (const auto* json = std::any_cast<nlohmann::ordered_json>(&value)) return json->dump();
  return "{}";
}

}  // namespace

void BIHelper::LogLoginProcess(const std::string& action, const std::string& detail) {
  auto record = std::make_shared<PBBILoginProcess>();
  record->set_action(action);
  if (!detail.empty()) record->set_detail(detail);
  const CustomSDK_Event::Dictionary attrs = CustomSDK_Event::BIAttrs();
  if (const std::string* device = TextOf(attrs, "device_id")) record->set_device_id(*device);
  if (const std::string* android = TextOf(attrs, "android_id")) record->set_android_id(*android);
  Send("login_process", std::shared_ptr<const google::protobuf::Message>(std::move(record)));
}

void BIHelper::LogLoginProcessJson(const std::string& action, const std::vector<std::any>& values) {
  LogLoginProcess(action, values.empty() ? std::string() : JsonOf(values.front()));
}

void BIHelper::LogInterface(const std::string& panelName, bool opened) {
  if (!InterfaceWatchList.contains(panelName)) return;
  auto record = std::make_shared<PBBIInterface>();
  record->set_interface_id(panelName);
  record->set_action(opened ? "Open" : "Close");
  Send("interface", std::shared_ptr<const google::protobuf::Message>(std::move(record)));
}

void BIHelper::InitRoleInfo(const std::string& key, const std::string& roleId, const std::string& roleName,
                            std::int32_t serverId, std::int32_t roleLevel) {
  key_ = key;
  roleId_ = roleId;
  roleName_ = roleName;
  serverId_ = serverId;
  roleLevel_ = roleLevel;
}

void BIHelper::Send(const std::string& kind, std::any payload) {
  BIBase::Dictionary base;
  base.emplace_back("role_id", roleId_);
  base.emplace_back("role_name", roleName_);
  base.emplace_back("role_level", roleLevel_);
  base.emplace_back("server_id", serverId_);
  base.emplace_back("server_ip", serverIp_);
  BIBase::Send(kind, std::move(payload), std::move(base));
}

void BIHelper::ResetForTests() {
  roleId_.clear();
  roleName_.clear();
  roleLevel_ = 0;
  serverId_ = 0;
  serverIp_.clear();
  key_.clear();
  InterfaceWatchList.clear();
}

}  // namespace club
