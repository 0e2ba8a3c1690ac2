# Platform services: the Android native bridges over the app's Java side.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/NetStateWatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdManager.cpp)
list(APPEND CLUB_LINK_LIBS platform_java)
# Permissions and the face mode, deep links, the system share and the platform queries.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AppTrackingTransparencyRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FaceUnityManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OrvaneAppLinkObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PermissionManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemShareManager.cpp)
# Analytics and the account SDK over the outside services' stand-ins.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AgoraEventHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AgoraManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnalyticsFacade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirebaseManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IAPManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TdManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/AccountTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/CustomSDK_Passport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/CustomSDK_facebook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/AppleSignInManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/YQUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/YQNetwork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account/YQHttpResult.h)
list(APPEND CLUB_LINK_LIBS platform_sdk)
# BI events: the run context and sender, and the payload builders.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bi/BIBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bi/BIHelper.cpp)
