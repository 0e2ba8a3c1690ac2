/*
 * Exposes ServiceManager to Lua together with an upgrade-state enum and a delegate type. Register
 * registers those two first, then opens the class and adds the loading methods, the settings and
 * the read-only versions and paths. Static members are read through lambdas without parameters,
 * instance members through a ServiceManager reference or a member pointer. RegisterDelegates puts
 * the delegate constructor in a static library of the class's name.
 */
#include "bindings/update/UpdateWraps.h"
#include "core/events/SystemDelegates.h"
#include "update/ServiceManager.h"
#include "update/UpdateControl.h"

namespace club::bindings {

namespace {

using UpgradeKind = Tessor::Common::UpdateControl::UpgradeKind;

// Adapts the script's System::Action to the Continuation that the manager takes. A null action
// leaves done empty, so the manager receives an empty continuation and not one that would call a
// null action.
void LoadServerAddr(ServiceManager* manager, const System::Action& onDone) {
  ServiceManager::Continuation done;
  // Captured by copy because onDone is only a reference, and the continuation may run after this
  // function has returned.
  if (onDone) done = [onDone] { onDone(); };
  manager->LoadServerAddr(std::move(done));
}

}  // namespace

void ServiceManagerWrap::Register(bridge::LuaState& L) {
  using bridge::Fixed;
  using bridge::Get;
  using bridge::Set;
  // Scripts meet the upgrade state only as the values of AppForceUpgrade.
  L.RegisterEnum<UpgradeKind>("Tessor.Common.UpdateControl.UpgradeState",
                              {{"CC_UpdateList", UpgradeKind::CC_UpdateList},
                               {"CC_AppCanUpgrade", UpgradeKind::CC_AppCanUpgrade},
                               {"CC_AppForceUpgrade", UpgradeKind::CC_AppForceUpgrade},
                               {"CC_None", UpgradeKind::CC_None}});
  L.RegisterDelegate<ServiceManager::ServiceDelegate>("ServiceManager.ServiceDelegate");
  L.BeginClass<ServiceManager>("ServiceManager", "ServiceManager");
  L.Function("GetInstance", Fixed<&ServiceManager::GetInstance>);
  L.Function("StartLoadServiceConf", Fixed<&ServiceManager::StartLoadServiceConf>);
  L.Function("FirstLoadServerAddr", Fixed<&ServiceManager::FirstLoadServerAddr>);
  // Binds the adapter above and not the member of the same name, since scripts pass an action
  // where the member wants a Continuation.
  L.Function("LoadServerAddr", Fixed<&LoadServerAddr>);
  L.Function("New", bridge::New<ServiceManager>);
  L.Function("__tostring", &bridge::ObjectToString);
  // The key is turned into a std::string on each read, and the null setter keeps it read-only.
  L.Variable("FirstInstall", Get<[] { return std::string(ServiceManager::FirstInstall); }>, nullptr);
  L.Variable("m_OnServiceConfLoaded", bridge::Field<&ServiceManager::m_OnServiceConfLoaded>);
  // One overloaded static function serves both ways: without an argument it reads, with a bool it
  // writes.
  L.Variable("isUseMobile", Get<[] { return ServiceManager::isUseMobile(); }>,
             Set<[](bool value) { ServiceManager::isUseMobile(value); }>);
  L.Variable("isFirstInstall", Get<[] { return ServiceManager::isFirstInstall(); }>,
             Set<[](bool value) { ServiceManager::isFirstInstall(value); }>);
  L.Variable("ClientVersionKey", Get<[] { return std::string(ServiceManager::ClientVersionKey); }>, nullptr);
  L.Variable("ResVersionKey", Get<[] { return std::string(ServiceManager::ResVersionKey); }>, nullptr);
  L.Variable("CdnVersionKey", Get<[] { return std::string(ServiceManager::CdnVersionKey); }>, nullptr);
  L.Variable("LocalResVersion", Get<[] { return ServiceManager::LocalResVersion(); }>, nullptr);
  L.Variable("LocalAppVersion", Get<[] { return ServiceManager::LocalAppVersion(); }>, nullptr);
  // This getter yields the address of the static object, while StartUpdate further down yields a
  // value.
  L.Variable("PackResVersion", Get<[] { return &ServiceManager::PackResVersion; }>, nullptr);
  L.Variable("AppVersion", Get<[] { return ServiceManager::AppVersion(); }>, nullptr);
  L.Variable("UpdateControlUrl", Get<[] { return ServiceManager::UpdateControlUrl(); }>, nullptr);
  // The cast turns the returned state into the enum registered above, so scripts can compare it
  // with those names.
  L.Variable("AppForceUpgrade",
             Get<[](ServiceManager& sm) { return static_cast<UpgradeKind>(sm.AppForceUpgrade()); }>, nullptr);
  L.Variable("DataPath", Get<[](ServiceManager& sm) { return sm.DataPath(); }>, nullptr);
  L.Variable("ZipDataPath", Get<[](ServiceManager& sm) { return sm.ZipDataPath(); }>, nullptr);
  L.Variable("CdnDataPath", Get<[](ServiceManager& sm) { return sm.CdnDataPath(); }>, nullptr);
  // Registered as a variable despite its verb, so scripts read it without call parentheses.
  L.Variable("GetCdnDataVersion", Get<&ServiceManager::GetCdnDataVersion>, nullptr);
  L.Variable("ReadmeFilePath", Get<&ServiceManager::ReadmeFilePath>, nullptr);
  L.Variable("ZipDataFoldPath", Get<&ServiceManager::ZipDataFoldPath>, nullptr);
  L.Variable("ZipUpgradeVersion", Get<&ServiceManager::ZipUpgradeVersion>, nullptr);
  L.Variable("UpdateControlVersion", Get<&ServiceManager::UpdateControlVersion>, nullptr);
  L.Variable("ResVersionInt32", Get<&ServiceManager::ResVersionInt32>, nullptr);
  L.Variable("IsUpgradeZip", Get<&ServiceManager::IsUpgradeZip>, nullptr);
  L.Variable("ResVersionString", Get<&ServiceManager::ResVersionString>, nullptr);
  L.Variable("AppUpgradeAddr", Get<[](ServiceManager& sm) { return sm.AppUpgradeAddr(); }>, nullptr);
  // Evaluated on every access, so scripts see the current value and not the one at registration.
  L.Variable("StartUpdate", Get<[] { return ServiceManager::StartUpdate; }>, nullptr);
  L.Variable("HasInstallState", Get<[] { return ServiceManager::HasInstallState; }>, nullptr);
  L.Variable("HasUpdateAppState", Get<[] { return ServiceManager::HasUpdateAppState; }>, nullptr);
  L.Function("ServiceDelegate", bridge::DelegateConstructor<ServiceManager::ServiceDelegate>);
  L.EndClass();
}

void ServiceManagerWrap::RegisterDelegates(bridge::LuaState& L) {
  L.BeginStaticLibrary("ServiceManager");
  L.Function("ServiceDelegate", bridge::DelegateConstructor<ServiceManager::ServiceDelegate>);
  L.EndStaticLibrary();
}

}  // namespace club::bindings
