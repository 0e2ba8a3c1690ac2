#pragma once

#include "platform/bridge/Bridge.h"

// The simple list, page dots, page view and recycling list assister, registered by the binder in
// the global module (the collections of scene objects their fields hold stand in
// System.Collections.Generic).
namespace club::bindings {

struct UIListViewWrap {
  static void Register(bridge::LuaState& L);
};
struct UIPageDotMgrWrap {
  static void Register(bridge::LuaState& L);
};
struct UIRecycleScrollViewAssisterWrap {
  static void Register(bridge::LuaState& L);
};
struct UIPageViewWrap {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
