#pragma once

#include <cstdint>

#include "platform/bridge/Bridge.h"

// The call SDK's callback of a video surface whose texture changes size: the user id, the new
// width and height.
namespace agora_gaming_rtc {
struct OnTextureSizeModifyHandler : bridge::Callback<void(std::uint32_t, std::int32_t, std::int32_t)> {
  using Callback::Callback;
};
}  // namespace agora_gaming_rtc

// The binding tables of the platform services' permission, face-mode, share and platform-query
// classes, of the Android tools and of the rewarded-advert and voice-call managers (one
// registration per class, called by the binder while the class's module is open).
namespace club::bindings {

// "FaceUnityManager" and "PermissionManager" in the global module; their bases are the family
// tables MonoBehaviourSingle_<T> of module TessorEngine.Utility.
struct FaceUnityManagerWrap {
  static void Register(bridge::LuaState& L);
};
struct PermissionManagerWrap {
  static void Register(bridge::LuaState& L);
};
// The global module's "AppTrackingTransparencyRequest", "SystemShareManager", "PlatformManager"
// and "SingletonBase_SystemShareManager".
struct AppTrackingTransparencyRequestWrap {
  static void Register(bridge::LuaState& L);
};
struct SystemShareManagerWrap {
  static void Register(bridge::LuaState& L);
};
struct PlatformManagerWrap {
  static void Register(bridge::LuaState& L);
};
struct SingletonBase_SystemShareManagerWrap {
  static void Register(bridge::LuaState& L);
};
// "AdManager" and "AgoraManager" in the global module; their bases are their family tables.
struct AdManagerWrap {
  static void Register(bridge::LuaState& L);
};
struct AgoraManagerWrap {
  static void Register(bridge::LuaState& L);
  // The call SDK's values that scripts are handed (no script table of their own).
  static void RegisterSdkTypes(bridge::LuaState& L);
};
// The call SDK's own classes in module agora_gaming_rtc, over the SDK's stand-in: "IRtcEngine" (the
// SDK's last engine and its preview and mute calls), "VideoSurface" (the channel id every surface
// reads) and the constructor "OnTextureSizeModifyHandler".
struct agora_gaming_rtc_IRtcEngineWrap {
  static void Register(bridge::LuaState& L);
};
struct agora_gaming_rtc_VideoSurfaceWrap {
  static void Register(bridge::LuaState& L);
  static void RegisterDelegates(bridge::LuaState& L);
};
// "UnityPluginTools" in module com.Tarvos.plugin.tools.
struct com_Tarvos_plugin_tools_UnityPluginToolsWrap {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
