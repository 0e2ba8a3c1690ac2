#pragma once

#include "platform/bridge/Bridge.h"

// The recycling list package's classes, registered by the binder inside the module
// "RecycleScrollView".
namespace club::bindings {

struct RecycleScrollView_OrvaneListViewTwoWrap {
  static void Register(bridge::LuaState& L);
};
struct RecycleScrollView_OrvanelistVItem2Wrap {
  static void Register(bridge::LuaState& L);
};
struct RecycleScrollView_OrvaneItemPrefabConfInfoWrap {
  static void Register(bridge::LuaState& L);
};
struct RecycleScrollView_OrvaneLVInitParamWrap {
  static void Register(bridge::LuaState& L);
};
// The click relay of an item's object.
struct RecycleScrollView_ClickEventListenerWrap {
  static void Register(bridge::LuaState& L);
};
struct RecycleScrollView_ListArrangementWrap {
  static void Register(bridge::LuaState& L);
};
struct RecycleScrollView_ItemCornerWrap {
  static void Register(bridge::LuaState& L);
};
// The host lists that the list view's table hands out (its items, its template records).
struct RecycleScrollView_ListsWrap {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
