/*
 * Fills the open module with one script table per manager type by running the same template
 * registration nine times. The types differ in just one choice: whether a Lua function may become
 * the callback that Create takes. The manager headers are included because the template needs each
 * type complete.
 */
#include "assets/web/LoadWebImageMgr.h"
#include "assets/video/LoadWebVideoMgr.h"
#include "assets/objects/ObjectManager.h"
#include "bindings/framework/MonoBehaviourSingleWrap.h"
#include "panels/PanelManager.h"
#include "services/AdManager.h"
#include "services/AgoraManager.h"
#include "services/FaceUnityManager.h"
#include "services/IAPManager.h"
#include "services/PermissionManager.h"

namespace club::bindings {

void TessorEngine_Utility_MonoBehaviourSingleWraps::Register(bridge::LuaState& L) {
  using enum CreateCallbackFromLua;
  // Only the panel manager's scripts hand Create a Lua function.
  MonoBehaviourSingleWrap<ClubFramework::PanelManager>::Register(L, Allowed);
  // Refused arrives at RegisterDelegate as false: the callback type still gets its name, and
  // Create keeps both overloads.
  MonoBehaviourSingleWrap<FaceUnityManager>::Register(L, Refused);
  MonoBehaviourSingleWrap<AgoraManager>::Register(L, Refused);
  MonoBehaviourSingleWrap<Tessor::Common::ObjectManager>::Register(L, Refused);
  MonoBehaviourSingleWrap<AdManager>::Register(L, Refused);
  MonoBehaviourSingleWrap<PermissionManager>::Register(L, Refused);
  MonoBehaviourSingleWrap<LoadWebImageMgr>::Register(L, Refused);
  MonoBehaviourSingleWrap<LoadWebVideoMgr>::Register(L, Refused);
  MonoBehaviourSingleWrap<IAPManager>::Register(L, Refused);
}

}  // namespace club::bindings
