/*
 * Lets Lua scripts trace events and set user, session and crash properties through
 * CustomSDK_Event. Register first makes the channel enum known, then opens a static library, adds
 * the functions while it is open and closes it. No adapter stands between script and service:
 * arguments are converted straight to the C++ parameters, so a changed signature changes what
 * scripts must pass.
 */
#include "bindings/account/AccountWraps.h"
#include "services/account/CustomSDK.h"
#include "services/account/CustomSDK_Event.h"

namespace club::bindings {

void CustomSDK_EventWrap::Register(bridge::LuaState& L) {
  using bridge::Fixed;
  // Scripts cannot make channels: they trace events through the sign-in manager.
  L.RegisterEnum<EventChannel>("EventChannel", {{"FB", EventChannel::FB},
                                                {"FIR", EventChannel::FIR},
                                                {"MBI", EventChannel::MBI},
                                                {"SKAN", EventChannel::SKAN}});
  L.BeginStaticLibrary("CustomSDK_Event");
  // Taking a member's address compiles only while its name has one overload; a second would need a
  // Case for each.
  L.Function("TraceEvent", Fixed<&CustomSDK_Event::TraceEvent>);
  L.Function("TraceCompleteTutorial", Fixed<&CustomSDK_Event::TraceCompleteTutorial>);
  L.Function("SetMBIProperty", Fixed<&CustomSDK_Event::SetMBIProperty>);
  L.Function("SetUserProperties", Fixed<&CustomSDK_Event::SetUserProperties>);
  L.Function("SetSessionTimeout", Fixed<&CustomSDK_Event::SetSessionTimeout>);
  L.Function("SetTracerUserId", Fixed<&CustomSDK_Event::SetTracerUserId>);
  L.Function("SetCrashlyticsProperties", Fixed<&CustomSDK_Event::SetCrashlyticsProperties>);
  L.Function("TraceRTBIEvent", Fixed<&CustomSDK_Event::TraceRTBIEvent>);
  L.Function("BIAttrs", Fixed<&CustomSDK_Event::BIAttrs>);
  L.Function("MBIBasics", Fixed<&CustomSDK_Event::MBIBasics>);
  L.Function("MBIProperties", Fixed<&CustomSDK_Event::MBIProperties>);
  L.Function("ADJAttribution", Fixed<&CustomSDK_Event::ADJAttribution>);
  L.Function("AFAttrs", Fixed<&CustomSDK_Event::AFAttrs>);
  L.EndStaticLibrary();
}

}  // namespace club::bindings
