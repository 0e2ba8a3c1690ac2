#pragma once

#include <cstdint>
#include <string>

#include "config/RecordBytesSink.h"
#include "platform/bridge/Bridge.h"
#include "platform/engine/Component.h"
#include "core/events/SystemDelegates.h"

namespace Tessor::Common {
class ObjectManager;
}
namespace engine {
class Animation;
}

namespace club {

class IAPManager;
class LocalDatabaseManager;

// The one place from which scripts reach the host's managers and a few host services without a
// binding of their own. Every member is a thin pass-through. Main thread only.
class Lua2CsBridge {
 public:
  static IAPManager* GetIapManger();
  static Tessor::Common::ObjectManager* ClubObjectMgr();
  // The bound class of that full name ("ClubFramework.PanelManager") as scripts see types (its
  // class table), or nothing.
  static bridge::TableHolder GetType(bridge::LuaState& state, const std::string& fullName);
  // The components registered under "PanelManager" and "NetManagertoLua", or null.
  static engine::Component* GetPanelManager();
  static engine::Component* GetNetManager();
  static LocalDatabaseManager* GetLocalDatabaseMgrManager();

  // Data and text may not be nil (the binding passes null for nil); a nil function is skipped.
  static void OnCallLuaFunc(const bridge::Bytes* data, const bridge::FunctionHolder& function);
  static void OnJsonCallFunc(const bridge::NullableString& text, const bridge::FunctionHolder& function);
  static void SetNoticeGranted();
  static void InitLocalPushMessage(const std::string& a, const std::string& b, const std::string& c,
                                   std::int32_t d);
  static void CancelAllNotifications();

  // The record's type name and bytes (empty when there is no record), as out values.
  static void GetXMLData(const std::string& name, std::string& typeName, bridge::Bytes& bytes);
  static void GetISheetData(std::uint32_t key, bool flag, std::string& typeName, bridge::Bytes& bytes);
  static void GetSSheetData(const std::string& key, std::string& typeName, bridge::Bytes& bytes);
  static void GetMessageCodeData(std::int32_t code, std::string& typeName, bridge::Bytes& bytes);
  // The same reads handing the record to `sink` in place (views valid only during the call, see
  // RecordBytesSink), for the binding that pushes them straight into Lua strings. True when the
  // record was read: after false, what the sink may have got is to be dropped.
  static bool ReadXMLData(const std::string& name, RecordBytesSink sink);
  static bool ReadISheetData(std::uint32_t key, bool flag, RecordBytesSink sink);
  static bool ReadSSheetData(const std::string& key, RecordBytesSink sink);
  static bool ReadMessageCodeData(std::int32_t code, RecordBytesSink sink);
  // The localised text of the key in the current language, or the key itself.
  static void GetLocalizationText(const std::string& key, std::string& text);
  static void RestSheetDataByBlockName(const std::string& blockName);
  // Shows the clip's first frame and holds it there; a nil animation is a null reference.
  static void ResetAni(engine::Animation* animation, const std::string& clipName);

  static void Push(std::int32_t eventId);
  static std::int32_t GetPlatform() { return 2; }
  static void TraceEvent(const std::string& /*name*/, const bridge::TableHolder& /*table*/) {}
  static void TraceBIEvent(const std::string& name, const bridge::TableHolder& table);
  static void TraceTDEvent(const std::string& name, const bridge::TableHolder& table);
  static void TraceTDUserSetEvent(const bridge::TableHolder& table);
  static void AddDeepLinkHandler(const System::Action_string& handler);
  static void EscapeURL(const std::string& text, const System::Action_string& callback);
  static bool HasAd();

  static bool IsDebug();
  // The local resource version (the service manager's), as text.
  static std::string ResVersion();
  static std::string DeleteAccountUrl();
  static std::string ServerId();
  static std::string AFConversionData();
  static const std::string& GetGameToken();
  static void SetGameToken(const bridge::NullableString& token);
  static std::int64_t GetTicks();
  static void SetTicks(std::int64_t ticks);
};

}  // namespace club
