/*
 * Fills a Lua state with the host's binding tables in one pass. A module opened by BeginModule
 * stays current until its EndModule, so each registration lands in the innermost open module and
 * nesting decides the path under which scripts find a class. Register adds class tables, and
 * RegisterDelegates adds constructors for callback types. The Lua manager reaches Bind through the
 * hook that SubsystemHooks fills.
 */
#include "startup/LuaBinder.h"

#include <fmt/format.h>

#include "bindings/SystemDelegatesWrap.h"
#include "bindings/account/AccountWraps.h"
#include "bindings/assets/ObjectWraps.h"
#include "bindings/engine/EngineWraps.h"
#include "bindings/engine/JavaWraps.h"
#include "bindings/engine/UIWraps.h"
#include "bindings/events/ClientEventWraps.h"
#include "bindings/framework/FrameworkWraps.h"
#include "bindings/framework/MonoBehaviourSingleWrap.h"
#include "bindings/framework/PanelWraps.h"
#include "bindings/listview/ListViewWraps.h"
#include "bindings/media/MediaWraps.h"
#include "bindings/net/NetWraps.h"
#include "bindings/services/ServiceWraps.h"
#include "bindings/services/StoreWraps.h"
#include "bindings/ui/DragScrollWraps.h"
#include "bindings/ui/ListWraps.h"
#include "bindings/ui/UIComponentWraps.h"
#include "bindings/update/UpdateWraps.h"
#include "platform/engine/Console.h"
#include "platform/engine/Time.h"

namespace ClubFramework {

// Each BeginModule must be matched by one EndModule. A missing one would leave the modules after
// it nested a level too deep, and scripts would no longer find them under their expected paths.
void LuaBinder::Bind(bridge::LuaState& L) {
  using namespace club::bindings;
  // Realtime is used because the whole binding runs within one call; a clock that advances once
  // per frame would give the same value at both ends.
  const float start = engine::Time::GetRealtimeSinceStartup();

  // This outermost module stays open until the last EndModule, so the named modules below are all
  // opened inside it.
  L.BeginModule("");
  UtilWrap::Register(L);
  Lua2CsBridgeWrap::Register(L);
  NetManagertoLuaWrap::Register(L);
  LocalDatabaseManagerWrap::Register(L);
  OrvaneCoinParticleSystemWrap::Register(L);
  LogUtilsWrap::Register(L);
  FaceUnityManagerWrap::Register(L);
  AgoraManagerWrap::Register(L);
  // The SDK types are bound here beside the manager, in the outermost module; the engine and video
  // surface tables go into agora_gaming_rtc further down.
  AgoraManagerWrap::RegisterSdkTypes(L);
  CustomSDKWrap::Register(L);
  YQPassportResultWrap::Register(L);
  YQUserWrap::Register(L);
  YQSocialUserWrap::Register(L);
  AccountSdkEnumWrap::Register(L);
  SpinRootWrap::Register(L);
  OrvaneScrollNumberAnimationScriptWrap::Register(L);
  OrvaneNumberConverterWrap::Register(L);
  OrvaneAniFinishHandlerWrap::Register(L);
  OrvaneUIGameObjectHandlerWrap::Register(L);
  CustomSDK_UtilsWrap::Register(L);
  PigIconWrap::Register(L);
  PigVedioWrap::Register(L);
  CustomSDK_PassportWrap::Register(L);
  YQPlayerWrap::Register(L);
  UIListViewWrap::Register(L);
  UIPageDotMgrWrap::Register(L);
  VibrationWrap::Register(L);
  UIRecycleScrollViewAssisterWrap::Register(L);
  QGradBlurAnimWrap::Register(L);
  CoinAnimationCSMonoBehaviourWrap::Register(L);
  OrvaneScrollViewHasJunpScriptWrap::Register(L);
  UIPageViewWrap::Register(L);
  YQKVObjectWrap::Register(L);
  OrvanePressAndDragScriptWrap::Register(L);
  YQResultWrap::Register(L);
  AdManagerWrap::Register(L);
  PermissionManagerWrap::Register(L);
  RobotVideoWrap::Register(L);
  CustomSDK_PushWrap::Register(L);
  AppTrackingTransparencyRequestWrap::Register(L);
  OrvaneAVComponentScriptWrap::Register(L);
  SpineFontComponentWrap::Register(L);
  SystemShareManagerWrap::Register(L);
  LayerOrderWrap::Register(L);
  OrvaneUIDragerScriptWrap::Register(L);
  PlatformManagerWrap::Register(L);
  ServiceManagerWrap::Register(L);
  CustomSDK_EventWrap::Register(L);
  ParticleSystemPlayerWrap::Register(L);
  LoadWebImageMgrWrap::Register(L);
  LoadWebVideoMgrWrap::Register(L);
  CustomSDK_facebookWrap::Register(L);
  IAPManagerWrap::Register(L);
  CustomProductWrap::Register(L);
  // A nested module for a single table: ProductWrap is reached through sdk, while
  // CustomProductWrap just above sits in the outermost module.
  L.BeginModule("sdk");
  ProductWrap::Register(L);
  L.EndModule();
  // Registration is back in the outermost module from here. Moving this line above the EndModule
  // would change the path by which scripts find the class.
  OrvaneDynamicLayerWrap::Register(L);
  SingletonBase_SystemShareManagerWrap::Register(L);
  MaskImageWrap::Register(L);
  UIComponentListsWrap::Register(L);

  L.BeginModule("engine");
  // The list runs from base to derived: Object, then GameObject and Component, then Transform
  // before RectTransform, and Behaviour before MonoBehaviour. A new class belongs after its base.
  engine_ObjectWrap::Register(L);
  engine_GameObjectWrap::Register(L);
  engine_ComponentWrap::Register(L);
  engine_TransformWrap::Register(L);
  engine_RectTransformWrap::Register(L);
  engine_BehaviourWrap::Register(L);
  engine_MonoBehaviourWrap::Register(L);
  engine_TimeWrap::Register(L);
  engine_ApplicationWrap::Register(L);
  engine_ScreenWrap::Register(L);
  engine_DebugWrap::Register(L);
  engine_PlayerPrefsWrap::Register(L);
  engine_LogTypeWrap::Register(L);
  engine_TextAnchorWrap::Register(L);
  engine_WebFormWrap::Register(L);
  engine_JavaClassWrap::Register(L);
  engine_JavaObjectWrap::Register(L);
  // Opened while engine is still current, so a table such as engine_UI_TextWrap ends up under
  // engine.UI.
  L.BeginModule("UI");
  engine_UI_GraphicWrap::Register(L);
  engine_UI_MaskableGraphicWrap::Register(L);
  engine_UI_TextWrap::Register(L);
  engine_UI_ImageWrap::Register(L);
  engine_UI_RawImageWrap::Register(L);
  engine_UI_SelectableWrap::Register(L);
  engine_UI_ButtonWrap::Register(L);
  engine_UI_ToggleWrap::Register(L);
  engine_UI_CanvasGroupWrap::Register(L);
  // The first call closes UI and the second closes engine. With only one of them, ClubFramework
  // would be opened inside engine.
  L.EndModule();
  L.EndModule();

  L.BeginModule("ClubFramework");
  ClubFramework_LuaBehaviourWrap::Register(L);
  ClubFramework_GameManagerWrap::Register(L);
  ClubFramework_LuaManagerWrap::Register(L);
  ClubFramework_PanelManagerWrap::Register(L);
  L.EndModule();

  // Not the same module as Tessor.Engine.QVNetwork below: the network manager is bound here and
  // the socket client there, so scripts need the full path to tell them apart.
  L.BeginModule("QVNetwork");
  QVNetwork_NetManagerWrap::Register(L);
  // Called before EndModule, so the callback constructors share the module of the class that uses
  // them.
  QVNetwork_NetManagerWrap::RegisterDelegates(L);
  L.EndModule();

  // A dotted path is passed in one call and closed by one EndModule, unlike engine and UI, which
  // are nested by two separate calls.
  L.BeginModule("TessorEngine.ClientEvents");
  TessorEngine_ClientEvents_ClientEventWrap::Register(L);
  TessorEngine_ClientEvents_ClientEventHelperWrap::Register(L);
  // For the event manager only callback types are bound here; the event and its helper get class
  // tables.
  TessorEngine_ClientEvents_ClientEventManagerWrap::RegisterDelegates(L);
  L.EndModule();

  L.BeginModule("TessorEngine.Http");
  TessorEngine_Http_HttpAccessorManagerWrap::Register(L);
  TessorEngine_Http_HttpAccessorManagerWrap::RegisterDelegates(L);
  L.EndModule();

  L.BeginModule("TessorEngine.Utility");
  TessorEngine_Utility_MonoBehaviourSingleWraps::Register(L);
  L.EndModule();

  L.BeginModule("agora_gaming_rtc");
  agora_gaming_rtc_IRtcEngineWrap::Register(L);
  agora_gaming_rtc_VideoSurfaceWrap::Register(L);
  agora_gaming_rtc_VideoSurfaceWrap::RegisterDelegates(L);
  L.EndModule();

  L.BeginModule("Tessor.Common");
  Tessor_Common_ObjectInstanceWrap::Register(L);
  Tessor_Common_ObjectManagerWrap::Register(L);
  Tessor_Common_ObjectInstanceWrap::RegisterDelegates(L);
  L.EndModule();

  L.BeginModule("Tessor.Engine.QVNetwork");
  Tessor_Engine_QVNetwork_GameSocketClientWrap::Register(L);
  L.EndModule();

  L.BeginModule("System");
  SystemDelegatesWrap::Register(L);
  SystemCollectionsWrap::Register(L);
  L.EndModule();

  L.BeginModule("video");
  VideoWraps::Register(L);
  L.EndModule();

  L.BeginModule("RecycleScrollView");
  RecycleScrollView_OrvaneListViewTwoWrap::Register(L);
  RecycleScrollView_OrvanelistVItem2Wrap::Register(L);
  RecycleScrollView_OrvaneItemPrefabConfInfoWrap::Register(L);
  RecycleScrollView_OrvaneLVInitParamWrap::Register(L);
  RecycleScrollView_ClickEventListenerWrap::Register(L);
  RecycleScrollView_ListArrangementWrap::Register(L);
  RecycleScrollView_ItemCornerWrap::Register(L);
  RecycleScrollView_ListsWrap::Register(L);
  L.EndModule();

  L.BeginModule("com.Tarvos.plugin.tools");
  com_Tarvos_plugin_tools_UnityPluginToolsWrap::Register(L);
  L.EndModule();

  // Top-level modules named after classes, with the constructors of their callback types.
  WarpContentDelegatesWrap::Register(L);
  // This class and the three after it got their tables in the first block. The outermost module
  // must still be open here, so that their callback constructors join them at the same level.
  SpinRootWrap::RegisterDelegates(L);
  OrvaneAniFinishHandlerWrap::RegisterDelegates(L);
  OrvanePressAndDragScriptWrap::RegisterDelegates(L);
  ServiceManagerWrap::RegisterDelegates(L);

  L.EndModule();
  // Taken before the message is formatted, so the logging itself is not counted.
  const float elapsed = engine::Time::GetRealtimeSinceStartup() - start;
  engine::Console::Log(fmt::format("Register lua type cost time: {0}", elapsed));
}

}  // namespace ClubFramework
