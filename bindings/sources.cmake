# The binding tables, one per bound class: the framework's and the engine classes scripts use.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/framework/SpyConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framework/Util.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemDelegatesWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/EngineWraps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/UIWraps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framework/ClubFramework_LuaManagerWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framework/Lua2CsBridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framework/Lua2CsBridgeWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framework/LogUtilsWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framework/UtilWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framework/ClubFramework_LuaBehaviourWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framework/ClubFramework_PanelManagerWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framework/TessorEngine_Utility_MonoBehaviourSingleWraps.cpp)
# The client events' tables.
list(APPEND CLUB_SOURCES ${CMAKE_CURRENT_LIST_DIR}/events/ClientEventWraps.cpp)
# The account SDK's facade, faces, records and the store product record.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/account/CustomSDKWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/CustomSDK_EventWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/CustomSDK_PassportWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/CustomSDK_PushWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/CustomSDK_UtilsWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/CustomSDK_facebookWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/YQKVObjectWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/YQPassportResultWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/YQPlayerWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/YQResultWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/YQSocialUserWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/YQUserWrap.cpp)
# The recycling list package's tables.
list(APPEND CLUB_SOURCES ${CMAKE_CURRENT_LIST_DIR}/listview/ListViewWraps.cpp)
# The lists, page dots, page views and the list view assister.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ui/UIListViewWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/UIPageDotMgrWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/UIPageViewWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/UIRecycleScrollViewAssisterWrap.cpp)
# The drag relays, the scroll helper, the object lookup and the recycling lists' callbacks.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ui/OrvanePressAndDragScriptWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/OrvaneScrollViewHasJunpScriptWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/OrvaneUIDragerScriptWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/OrvaneUIGameObjectHandlerWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/WarpContentDelegatesWrap.cpp)
# The networking classes' tables.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/net/NetManagertoLua.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net/NetManagertoLuaWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net/QVNetwork_NetManagerWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net/TessorEngine_Http_HttpAccessorManagerWrap.cpp)
# The UI components' and the number converter's tables.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ui/MaskImageWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/OrvaneNumberConverterWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/UIComponentWraps.cpp)
# The loaded-object instances' and their manager's tables.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/assets/ObjectInstanceList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assets/Tessor_Common_ObjectInstanceWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assets/Tessor_Common_ObjectManagerWrap.cpp)
# The permission, face-mode, share and platform-query tables, the Android tools and the Java handles.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/engine/JavaWraps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/FaceUnityManagerWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/PermissionManagerWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/PlatformQueryWraps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/UnityPluginToolsWrap.cpp)
# The content update's tables.
list(APPEND CLUB_SOURCES ${CMAKE_CURRENT_LIST_DIR}/update/ServiceManagerWrap.cpp)
# The web caches', video components', pig icon's, blur fade's and coin bursts' tables.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/media/EffectWraps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media/VideoWraps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media/WebCacheWraps.cpp)
list(APPEND CLUB_LINK_LIBS platform_bridge platform_listview)
# The rewarded-advert and voice-call managers.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/services/AdManagerWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/AgoraManagerWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/CallSdkWraps.cpp)
# The purchase manager with the store's product, and the local store.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/services/IAPManagerWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/ProductWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/LocalDatabaseManagerWrap.cpp)
