/*
 * Publishes static variables of AppConfig in the type registry as named properties, each with a
 * getter and a setter. The type is registered first, because every property is added to the
 * TypeInfo that this returns.
 */
#include "core/app/ReflectionTypes.h"

#include <string>

#include "core/app/AppConfig.h"
#include "platform/engine/TypeRegistry.h"

namespace club {

namespace {

// Both lambdas capture the variable's address, not its value: a read gives the current setting and
// a write changes it for all code that uses AppConfig. The variable must therefore outlive the
// registry entry, as a static member does. V is deduced from the pointer, so the property has the
// variable's own type.
template <class V>
void Setting(const engine::TypeInfo& type, const char* name, V* variable) {
  engine::TypeRegistry::Instance().AddMember(
      type, engine::MemberInfo::StaticProperty<V>(
                name, [variable] { return *variable; }, [variable](V value) { *variable = std::move(value); }));
}

}  // namespace

void RegisterReflectionTypes() {
  const engine::TypeInfo& config = engine::TypeRegistry::Instance().Register<AppConfig>("AppConfig", "club");
  Setting(config, "LuaBundlesByBitness", &AppConfig::LuaBundlesByBitness);
  Setting(config, "LuaBundleMode", &AppConfig::LuaBundleMode);
  Setting(config, "BundleEncrypted", &AppConfig::BundleEncrypted);
  Setting(config, "ServiceHost", &AppConfig::ServiceHost);
  Setting(config, "ServicePort", &AppConfig::ServicePort);
  Setting(config, "SocketHost", &AppConfig::SocketHost);
  Setting(config, "SocketPort", &AppConfig::SocketPort);
  Setting(config, "ServerAddrUrl", &AppConfig::ServerAddrUrl);
  Setting(config, "StoreUrl", &AppConfig::StoreUrl);
  Setting(config, "GameId", &AppConfig::GameId);
  Setting(config, "GameToken", &AppConfig::GameToken);
  Setting(config, "LogServerUrl", &AppConfig::LogServerUrl);
  Setting(config, "LogServerAppId", &AppConfig::LogServerAppId);
  Setting(config, "AnalyticsAppId", &AppConfig::AnalyticsAppId);
  Setting(config, "AnalyticsReceiverUrl", &AppConfig::AnalyticsReceiverUrl);
}

}  // namespace club
