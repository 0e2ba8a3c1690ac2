#pragma once

#include "platform/bridge/Bridge.h"

// The tables of the number, layer, effect, atlas-font and wheel components and of the number
// converter, registered by the binder in the global module.
namespace club::bindings {

struct SpinRootWrap {
  static void Register(bridge::LuaState& L);
  // The wheel's callback constructor once more, in the top-level module of the class's name.
  static void RegisterDelegates(bridge::LuaState& L);
};
struct SpineFontComponentWrap {
  static void Register(bridge::LuaState& L);
};
struct OrvaneScrollNumberAnimationScriptWrap {
  static void Register(bridge::LuaState& L);
};
struct OrvaneNumberConverterWrap {
  static void Register(bridge::LuaState& L);
};
struct OrvaneAniFinishHandlerWrap {
  static void Register(bridge::LuaState& L);
  static void RegisterDelegates(bridge::LuaState& L);
};
struct LayerOrderWrap {
  static void Register(bridge::LuaState& L);
};
struct ParticleSystemPlayerWrap {
  static void Register(bridge::LuaState& L);
};
struct OrvaneDynamicLayerWrap {
  static void Register(bridge::LuaState& L);
};
// The newcomer guide's overlay, which the sample game's first-run guide drives.
struct MaskImageWrap {
  static void Register(bridge::LuaState& L);
};
// The host lists that these tables hand out and take (numbers, curves, 32-bit integers, the atlas
// font's character map).
struct UIComponentListsWrap {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
