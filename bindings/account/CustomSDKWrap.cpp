/*
 * Binds the account facade and the store product record as script classes. Each Register opens a
 * class, adds its functions and variables, and closes it again, so entries belong to the class
 * opened last. Scripts can reach the shared facade through Instance, and can create objects of
 * both classes with New.
 */
#include "bindings/account/AccountWraps.h"
#include "services/CustomProduct.h"
#include "services/account/CustomSDK.h"
#include "services/account/SdkContext.h"

namespace club::bindings {

namespace {
using Settings = std::shared_ptr<YQSettings>;
using System::Action_YQResult;
}  // namespace

void CustomSDKWrap::Register(bridge::LuaState& L) {
  using bridge::Case;
  using bridge::Fixed;
  L.BeginClass<CustomSDK>("CustomSDK", "CustomSDK");
  // Fixed suits methods with a single form. Init has three, so each is wrapped in a lambda that
  // settles which overload is called.
  L.Function("SetGameInfo", Fixed<&CustomSDK::SetGameInfo>);
  // The count alone chooses the form.
  L.Function("Init", bridge::Overloads<Case<[](CustomSDK* sdk) { sdk->Init(); }>,
                                       Case<[](CustomSDK* sdk, Settings settings) { sdk->Init(settings); }>,
                                       Case<[](CustomSDK* sdk, Settings settings, Action_YQResult callback) {
                                         // The callback form also needs the settings argument
                                         // before it, as two arguments are what selects it.
                                         sdk->Init(settings, callback);
                                       }>>);
  L.Function("Version", Fixed<&CustomSDK::Version>);
  L.Function("initDeviceFinger", Fixed<&CustomSDK::initDeviceFinger>);
  L.Function("Exit", Fixed<&CustomSDK::Exit>);
  L.Function("AddExitHandler", Fixed<&CustomSDK::AddExitHandler>);
  L.Function("RestoreAccount", Fixed<&CustomSDK::RestoreAccount>);
  L.Function("OpenAccountDelete", Fixed<&CustomSDK::OpenAccountDelete>);
  L.Function("New", bridge::New<CustomSDK>);
  L.Function("__tostring", &bridge::ObjectToString);
  // The shared facade lives for the whole run: its proxy needs no ownership.
  L.Variable("Instance", bridge::Get<[] { return &CustomSDK::Instance(); }>, nullptr);
  L.EndClass();
}

void CustomProductWrap::Register(bridge::LuaState& L) {
  L.BeginClass<CustomProduct>("CustomProduct", "CustomProduct");
  L.Function("New", bridge::New<CustomProduct>);
  L.Function("__tostring", &bridge::ObjectToString);
  // Field makes the three values readable and writable, unlike Instance above, whose setter is
  // null.
  L.Variable("ProductId", bridge::Field<&CustomProduct::ProductId>);
  L.Variable("Currency", bridge::Field<&CustomProduct::Currency>);
  L.Variable("Price", bridge::Field<&CustomProduct::Price>);
  L.EndClass();
}

}  // namespace club::bindings
