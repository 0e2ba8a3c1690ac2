/*
 * Lets Lua scripts register for push notifications, send local ones, clear or cancel them, and
 * listen for device tokens and arrivals. Everything goes into one static library, between its
 * Begin and End calls, bound by address to the CustomSDK_Push member of the same name.
 */
#include "bindings/account/AccountWraps.h"
#include "services/account/CustomSDK.h"
#include "services/account/CustomSDK_Push.h"

namespace club::bindings {

void CustomSDK_PushWrap::Register(bridge::LuaState& L) {
  using bridge::Fixed;
  L.BeginStaticLibrary("CustomSDK_Push");
  L.Function("AddPushDeviceTokenHandler", Fixed<&CustomSDK_Push::AddPushDeviceTokenHandler>);
  L.Function("AddRecvNotificationHandler", Fixed<&CustomSDK_Push::AddRecvNotificationHandler>);
  L.Function("RegistNotifications", Fixed<&CustomSDK_Push::RegistNotifications>);
  L.Function("ClearAllNotifications", Fixed<&CustomSDK_Push::ClearAllNotifications>);
  L.Function("CancelAllNotifications", Fixed<&CustomSDK_Push::CancelAllNotifications>);
  L.Function("SendLocalNotification", Fixed<&CustomSDK_Push::SendLocalNotification>);
  L.Function("PushDeviceAttrs", Fixed<&CustomSDK_Push::PushDeviceAttrs>);
  L.EndStaticLibrary();
}

}  // namespace club::bindings
