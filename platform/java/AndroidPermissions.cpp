/*
 * Keeps two layers of permission answers: run-time grants and revocations in a map and, beneath
 * them, the names listed in the settings, which are searched whenever the map has no entry.
 */
#include "platform/java/AndroidPermissions.h"

#include <map>

#include "platform/engine/LaunchSettings.h"

namespace java {
namespace {

// Changes made at run time, over the setting.
std::map<std::string, bool>& Changes() {
  static std::map<std::string, bool> changes;
  return changes;
}

bool GrantedBySetting(const std::string& name) {
  const auto& settings = engine::LaunchSettings::GetSettings();
  auto it = settings.find("GrantedPermissions");
  if (it == settings.end() || !it->is_array()) return false;
  for (const auto& entry : *it) {
    if (entry.is_string() && entry.get_ref<const std::string&>() == name) return true;
  }
  return false;
}

}  // namespace

bool AndroidPermissions::HasUserAuthorizedPermission(const std::string& name) {
  auto it = Changes().find(name);
  return it != Changes().end() ? it->second : GrantedBySetting(name);
}

void AndroidPermissions::Grant(const std::string& name) {
  Changes()[name] = true;
}
void AndroidPermissions::Revoke(const std::string& name) {
  // Stored as false, not erased: without an entry the query would fall back to the setting, which
  // may grant the name.
  Changes()[name] = false;
}
void AndroidPermissions::Reset() {
  Changes().clear();
}

}  // namespace java
