#pragma once

#include <cstdint>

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
};

}  // namespace club
