#pragma once

#include "platform/bridge/Bridge.h"

// The tables of the web image and video caches, the video components, the pig icon, the blur
// fade and the coin bursts (global module), and the video player's enumerations (module "video").
namespace club::bindings {

struct LoadWebImageMgrWrap {
  static void Register(bridge::LuaState& L);
};
struct LoadWebVideoMgrWrap {
  static void Register(bridge::LuaState& L);
};
struct PigIconWrap {
  static void Register(bridge::LuaState& L);
};
struct PigVedioWrap {
  static void Register(bridge::LuaState& L);
};
struct RobotVideoWrap {
  static void Register(bridge::LuaState& L);
};
struct QGradBlurAnimWrap {
  static void Register(bridge::LuaState& L);
};
struct OrvaneAVComponentScriptWrap {
  static void Register(bridge::LuaState& L);
};
struct OrvaneCoinParticleSystemWrap {
  static void Register(bridge::LuaState& L);
};
struct CoinAnimationCSMonoBehaviourWrap {
  static void Register(bridge::LuaState& L);
};
// The event kinds and error codes of a player event, with the player's class, in the open module.
struct VideoWraps {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
