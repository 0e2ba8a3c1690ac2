#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace club {

// The message ids that the networking layer handles or posts itself. Every other id belongs to
// the scripts.
struct NetMsgID {
  static constexpr std::int32_t MSG_Error = -1;
  static constexpr std::int32_t MSG_Ping = -2;
  // Local notice: the connection is up (the network manager's connected id).
  static constexpr std::int32_t MSG_SocketConnect = -3;
  static constexpr std::int32_t SC_MSG_Login_Response = 0x00A00102;
  static constexpr std::int32_t SC_MSG_KickoutPlayerPush = 0x00B00124;
  static constexpr std::int32_t SC_MSG_Purchase_Report_Request = 20007001;
  static constexpr std::int32_t SC_MSG_Purchase_Report_Response = 21007001;
  // Local notices of a failed connect and of a lost connection.
  static constexpr std::int32_t MSG_NetConnectFail_Notice = 0x0F000001;
  static constexpr std::int32_t MSG_NetDisconnected_Notice = 0x0F000002;
  static constexpr std::int32_t MSG_TimeSync_Request = 0x10020004;
  static constexpr std::int32_t MSG_TimeSync_Response = 0x10021004;
  static constexpr std::int32_t SC_MSG_ChangeServerNode_Notify = 0x20000101;

  // Requests that expect a reply, watched for an answer: the ping and 0x00A00002..0x00AFFFFF.
  static constexpr std::int32_t FirstReplyRequest = 0x00A00002;
  static constexpr std::int32_t LastReplyRequest = 0x00AFFFFF;
  static constexpr bool ExpectsReply(std::int32_t id) {
    return id == MSG_Ping || (id >= FirstReplyRequest && id <= LastReplyRequest);
  }

  // The id's name in this table, or nothing.
  static constexpr std::optional<std::string_view> Name(std::int32_t id) {
    switch (id) {
      case MSG_Error: return "MSG_Error";
      case MSG_Ping: return "MSG_Ping";
      case MSG_SocketConnect: return "MSG_SocketConnect";
      case SC_MSG_Login_Response: return "SC_MSG_Login_Response";
      case SC_MSG_KickoutPlayerPush: return "SC_MSG_KickoutPlayerPush";
      case SC_MSG_Purchase_Report_Request: return "SC_MSG_Purchase_Report_Request";
      case SC_MSG_Purchase_Report_Response: return "SC_MSG_Purchase_Report_Response";
      case MSG_NetConnectFail_Notice: return "MSG_NetConnectFail_Notice";
      case MSG_NetDisconnected_Notice: return "MSG_NetDisconnected_Notice";
      case MSG_TimeSync_Request: return "MSG_TimeSync_Request";
      case MSG_TimeSync_Response: return "MSG_TimeSync_Response";
      case SC_MSG_ChangeServerNode_Notify: return "SC_MSG_ChangeServerNode_Notify";
      default: return std::nullopt;
    }
  }
};

}  // namespace club
