#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <vector>

namespace club {

// The states the content update reports to the update screen; the same values name the screen's
// current state.
enum class UpdateCtrlState : std::int32_t {
  CC_LoadConf = 1,
  CC_LoadSrvList = 2,
  CC_Install = 3,
  CC_CheckRes = 4,
  CC_UpdateRes = 5,
  CC_ForceUpgrade = 6,
  CC_CanUpgrade = 7,
  CC_CopyLocalRes = 8,
  CC_UpdateEnd = 9,
  CC_ResSizeMore = 10,
  CC_NotNetwork = 11,
  CC_LoadConfEnd = 12,
  CC_DownloadFile = 13,
  CC_UnzipFile = 14,
  CC_DownloadFileError = 15,
  CC_StopServiceUpdate = 16,
  CC_None = 17,
};

// The kind of a message box; also the index of its title text.
enum class MsgBoxKind : std::int32_t {
  E_Error = 0,
  E_Update = 1,
  E_Warning = 2,
  E_Notice = 3,
  E_NoConnect = 4,
  E_StopService = 5,
};

// A box button's action.
using UpdateAction = std::function<void()>;
// The argument array of an update state: ints, MsgBoxKind, texts (std::string), UpdateAction, or an
// empty slot for "none".
using UpdateArgs = std::vector<std::any>;

// The message codes of the update's progress lines and button labels.
struct UpdateTextCodes {
  static constexpr int None = 0;
  static constexpr int Start = 10000;
  static constexpr int LoadSrvList = 10001;
  static constexpr int LoadConfEnd = 10002;
  static constexpr int CheckInstall = 10003;
  static constexpr int Install = 10004;
  static constexpr int CheckAppVersion = 10005;
  static constexpr int CheckResVersion = 10006;
  static constexpr int UpdateRes = 10007;
  static constexpr int UpdateEnd = 10008;
  static constexpr int Download = 10009;
  static constexpr int Unzip = 10010;
  // "Connect failed!" and "Reconnect failed!": the network's texts in the same table.
  static constexpr int ConnectFailed = 10011;
  static constexpr int ReconnectFailed = 10012;
  static constexpr int Reconnect = 10013;
  static constexpr int Ok = 10014;
};

// Update codes: negative codes that name failures and box texts.
struct UpdateCodes {
  static constexpr int NoService = -22530;
  static constexpr int UpdateEnd = -22528;
  static constexpr int ForceUpgrade = -22525;
  static constexpr int CanUpgrade = -22526;
  static constexpr int UpdateResAnnounce = -22524;
  static constexpr int CheckRes = -22523;
  static constexpr int NoPackage = -22512;
  static constexpr int NoBundle = -22509;
  static constexpr int BadFileList = -22508;
};

}  // namespace club
