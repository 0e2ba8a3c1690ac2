#pragma once

#include <any>
#include <set>
#include <cstdint>
#include <string>
#include <vector>

namespace club {

// The role and server context of BI events and the builders of their payload records. Only the
// login-process events of the update and the panel-activity reporter are here yet. Main thread only.
class BIHelper {
 public:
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
  static void Send(const std::string& kind, std::any payload);
  static void ResetForTests();

 private:
  static inline std::string roleId_;
  static inline std::string roleName_;
  static inline std::int32_t roleLevel_ = 0;
  static inline std::int32_t serverId_ = 0;
  static inline std::string serverIp_;
  static inline std::string key_;
};

}  // namespace club
