/*
 * Registers the delegate types of the three warp content classes and gives scripts constructors
 * for them, without opening the classes themselves. Each class gets a static library of its own
 * name.
 */
#include "bindings/ui/DragScrollWraps.h"
#include "ui/lists/UIWarpContent.h"
#include "ui/lists/UIWarpLoopContent.h"
#include "ui/lists/UIWarpMultiContent.h"

namespace club::bindings {

void WarpContentDelegatesWrap::Register(bridge::LuaState& L) {
  using bridge::DelegateConstructor;
  L.RegisterDelegate<UIWarpContent::InitializeItemHandler>("UIWarpContent.InitializeItemHandler");
  L.RegisterDelegate<UIWarpMultiContent::InitializeItemHandler>("UIWarpMultiContent.InitializeItemHandler");
  L.RegisterDelegate<UIWarpLoopContent::InitializeItemHandler>("UIWarpLoopContent.InitializeItemHandler");
  L.RegisterDelegate<UIWarpLoopContent::SelectIndexHandler>("UIWarpLoopContent.SelectIndexHandler");
  L.BeginStaticLibrary("UIWarpContent");
  // The script name is OnInitializeItem, while the C++ type is InitializeItemHandler. Each of the
  // three classes names its own handler type, so a library must use the constructor of its own
  // class.
  L.Function("OnInitializeItem", DelegateConstructor<UIWarpContent::InitializeItemHandler>);
  L.EndStaticLibrary();
  L.BeginStaticLibrary("UIWarpMultiContent");
  L.Function("OnInitializeItem", DelegateConstructor<UIWarpMultiContent::InitializeItemHandler>);
  L.EndStaticLibrary();
  L.BeginStaticLibrary("UIWarpLoopContent");
  L.Function("OnInitializeItem", DelegateConstructor<UIWarpLoopContent::InitializeItemHandler>);
  L.Function("OnSelectIndex", DelegateConstructor<UIWarpLoopContent::SelectIndexHandler>);
  L.EndStaticLibrary();
}

}  // namespace club::bindings
