#pragma once

#include <any>
#include <set>
#include <cstdint>
#include <string>
#include <vector>

namespace club {

// The role and server context of BI events and the builders of their payload records, one per
// event kind. Main thread only.
class BIHelper {
 public:
  // "map_task" with a PBBIMapTask {map_id, task_id, action, reward}.
  static void LogMapTask(std::uint32_t mapId, const std::string& taskId, std::uint32_t action,
                         const std::string& reward);
  // "plot" with a PBBIPlot {the id as text, "Skip" or "Next"}.
  static void LogPlot(std::uint32_t plotId, bool skipped);
  // "guid" with a PBBIGuid {guide id, group id, as texts}; both ids are kept in the context.
  static void LogGuide(std::uint32_t groupId, std::uint32_t guideId);
  // "naming" with a PBBINaming {name, gender, result}.
  static void LogNaming(const std::string& name, std::int32_t gender, const std::string& result);
  // "loading" with a PBBILoading {scene, the seconds as whole milliseconds, truncated}.
  static void LogLoading(const std::string& scene, float seconds);
  // A push message, sent under the kind "loading" (the event pipeline knows it so).
  static void LogPushMessage(const std::string& type, const std::string& title, const std::string& subTitle,
                             const std::string& content);

  // "login_process" with a PBBILoginProcess {action, detail (when not empty), device_id, android_id}.
  static void LogLoginProcess(const std::string& action, const std::string& detail = {});
  // The same with the JSON form of the first value as detail (none when there is no value).
  static void LogLoginProcessJson(const std::string& action, const std::vector<std::any>& values);
  // The panel-activity reporter: "interface" with a PBBIInterface {the name, "Open" or "Close"}, only
  // for names on the watch list (empty unless a game adds names).
  static void LogInterface(const std::string& panelName, bool opened);
  static inline std::set<std::string> InterfaceWatchList;

  static void InitRoleInfo(const std::string& key, const std::string& roleId, const std::string& roleName,
                           std::int32_t serverId, std::int32_t roleLevel);
  // Replace one value of the role context.
  static void SetRoleName(const std::string& roleName) { roleName_ = roleName; }
  static void SetRoleLevel(std::int32_t roleLevel) { roleLevel_ = roleLevel; }
  static const std::string& GetRoleName() { return roleName_; }
  static std::int32_t GetRoleLevel() { return roleLevel_; }
  // The first text given to InitRoleInfo (no event carries it; the questionnaire pages use it).
  static const std::string& GetKey() { return key_; }
  static const std::string& GetRoleId() { return roleId_; }
  // The guide pair of the last LogGuide.
  static std::uint32_t GetGuideGroupId() { return guideGroupId_; }
  static std::uint32_t GetGuideId() { return guideId_; }
  // The payload is a record (std::shared_ptr<const google::protobuf::Message>) or a text.
  static void Send(const std::string& kind, std::any payload);
  static void ResetForTests();

 private:
  static inline std::string roleId_;
  static inline std::string roleName_;
  static inline std::int32_t roleLevel_ = 0;
  static inline std::int32_t serverId_ = 0;
  static inline std::string serverIp_;
  static inline std::string key_;
  static inline std::uint32_t guideGroupId_ = 0;
  static inline std::uint32_t guideId_ = 0;
};

}  // namespace club
