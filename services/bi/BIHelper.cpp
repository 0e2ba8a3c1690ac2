/*
 * Builds one protobuf record per event and passes it to Send, which puts the current role and
 * server values beside it and forwards both to BIBase::Send. The role values are static state
 * filled by InitRoleInfo and the setters. They are read when an event is sent, so a changed name
 * or level shows from the next event on, and an event sent before InitRoleInfo carries the empty
 * or zero defaults.
 */
#include "services/bi/BIHelper.h"

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "config/records/Records.pb.h"
#include "services/account/CustomSDK.h"
#include "services/account/CustomSDK_Event.h"
#include "services/bi/BIBase.h"
#include "services/bi/BISingleValuePayload.h"

namespace club {
namespace {

// The pointer refers into attrs and is valid only while that dictionary lives unchanged. A missing
// key and a value that is not a text both give null.
const std::string* TextOf(const CustomSDK_Event::Dictionary& attrs, const char* key) {
  const auto it = attrs.items.find(key);
  return it == attrs.items.end() ? nullptr : it->second.GetIf<std::string>();
}

// The JSON form of a detail value: a payload record's own form, a text as it is, numbers as JSON.
std::string JsonOf(const std::any& value) {
  // any_cast matches the exact stored type, with no conversion: an int 5 gives 5, but a 64-bit 5
  // or a char pointer falls through to the empty object. A text comes out quoted and escaped, so
  // ab becomes "ab" with its quotes.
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
  // The local shared pointer keeps the dictionary alive while TextOf's pointers into it are copied
  // to the record. An attribute that is absent leaves its field unset.
  const std::shared_ptr<CustomSDK_Event::Dictionary> attrs = CustomSDK_Event::BIAttrs(&CustomSDK::Instance());
  if (const std::string* device = TextOf(*attrs, "device_id")) record->set_device_id(*device);
  if (const std::string* android = TextOf(*attrs, "android_id")) record->set_android_id(*android);
  Send("login_process", std::shared_ptr<const google::protobuf::Message>(std::move(record)));
}

void BIHelper::LogLoginProcessJson(const std::string& action, const std::vector<std::any>& values) {
  LogLoginProcess(action, values.empty() ? std::string() : JsonOf(values.front()));
}

namespace {

// Converts to the pointer-to-const-Message type before the value enters std::any. A receiver can
// only cast back to the exact stored type, so a pointer to the concrete record would not be
// recognised.
std::any Record(std::shared_ptr<google::protobuf::Message> record) {
  return std::shared_ptr<const google::protobuf::Message>(std::move(record));
}

}  // namespace

void BIHelper::LogMapTask(std::uint32_t mapId, const std::string& taskId, std::uint32_t action,
                          const std::string& reward) {
  auto record = std::make_shared<PBBIMapTask>();
  record->set_map_id(mapId);
  record->set_task_id(taskId);
  record->set_action(action);
  record->set_reward(reward);
  Send("map_task", Record(std::move(record)));
}

void BIHelper::LogPlot(std::uint32_t plotId, bool skipped) {
  auto record = std::make_shared<PBBIPlot>();
  record->set_plot_id(std::to_string(plotId));
  record->set_action(skipped ? "Skip" : "Next");
  Send("plot", Record(std::move(record)));
}

void BIHelper::LogGuide(std::uint32_t groupId, std::uint32_t guideId) {
  // The pair is kept before sending, so the getters give the new ids even when BIBase drops the
  // event.
  guideGroupId_ = groupId;
  guideId_ = guideId;
  auto record = std::make_shared<PBBIGuid>();
  record->set_guid_id(std::to_string(guideId));
  record->set_group_id(std::to_string(groupId));
  Send("guid", Record(std::move(record)));
}

void BIHelper::LogNaming(const std::string& name, std::int32_t gender, const std::string& result) {
  auto record = std::make_shared<PBBINaming>();
  record->set_name(name);
  record->set_gender(gender);
  record->set_result(result);
  Send("naming", Record(std::move(record)));
}

void BIHelper::LogLoading(const std::string& scene, float seconds) {
  auto record = std::make_shared<PBBILoading>();
  record->set_scene(scene);
  // Truncated toward zero; a time beyond the field's range is held at its ends (NaN gives 0).
  const double milliseconds = static_cast<double>(seconds) * 1000.0;
  // The limits are tested before the cast because converting an out-of-range double to an integer
  // is undefined. 2.0006 seconds gives 2000, and 3,000,000 seconds (3e9 ms) gives INT32_MAX. NaN
  // fails both limit tests and the self-comparison, so the initial 0 stays.
  std::int32_t useTime = 0;
  if (milliseconds >= 2147483647.0) {
    useTime = INT32_MAX;
  } else if (milliseconds <= -2147483648.0) {
    useTime = INT32_MIN;
  } else if (milliseconds == milliseconds) {
    useTime = static_cast<std::int32_t>(milliseconds);
  }
  record->set_use_time(useTime);
  Send("loading", Record(std::move(record)));
}

void BIHelper::LogPushMessage(const std::string& type, const std::string& title, const std::string& subTitle,
                              const std::string& content) {
  auto record = std::make_shared<PBBIPushMessage>();
  record->set_message_type(type);
  record->set_title(title);
  record->set_sub_title(subTitle);
  record->set_content(content);
  Send("loading", Record(std::move(record)));
}

void BIHelper::LogInterface(const std::string& panelName, bool opened) {
  // The name must match a watch list entry exactly. The test comes first, so an unwatched panel
  // costs no record.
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
  guideGroupId_ = 0;
  guideId_ = 0;
  InterfaceWatchList.clear();
}

}  // namespace club
