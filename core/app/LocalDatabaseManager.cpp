/*
 * Passes each operation to the engine's preferences after turning away empty keys. Flags have no
 * storage of their own: they go through the integer functions, which also do their key check.
 */
#include "core/app/LocalDatabaseManager.h"

#include "platform/engine/PlayerPrefs.h"

namespace club {

void LocalDatabaseManager::SetStringDatabase(const std::string& key, const std::string& value) {
  if (key.empty()) return;
  engine::PlayerPrefs::SetString(key, value);
  engine::PlayerPrefs::Save();
}

// A missing key and a stored empty text read the same; ExistKey tells them apart.
std::string LocalDatabaseManager::GetStringDatabase(const std::string& key) {
  if (key.empty()) return {};
  return engine::PlayerPrefs::GetString(key, {});
}

void LocalDatabaseManager::SetIntDatabase(const std::string& key, std::int32_t value) {
  if (key.empty()) return;
  engine::PlayerPrefs::SetInt(key, value);
  engine::PlayerPrefs::Save();
}

std::int32_t LocalDatabaseManager::GetIntDatabase(const std::string& key) {
  if (key.empty()) return 0;
  return engine::PlayerPrefs::GetInt(key, 0);
}

void LocalDatabaseManager::SetBoolDatabase(const std::string& key, bool value) {
  SetIntDatabase(key, value ? 1 : 0);
}

// Any nonzero integer reads as true, so a 2 stored through SetIntDatabase does too.
bool LocalDatabaseManager::GetBoolDatabase(const std::string& key) {
  return GetIntDatabase(key) != 0;
}

bool LocalDatabaseManager::ExistKey(const std::string& key) {
  return !key.empty() && engine::PlayerPrefs::HasKey(key);
}

void LocalDatabaseManager::DeleteKey(const std::string& key) {
  if (!key.empty()) engine::PlayerPrefs::DeleteKey(key);
}

// The store needs no preparation; co_return makes this a task that ends without waiting.
engine::Task LocalDatabaseManager::StartUp() {
  co_return;
}

}  // namespace club
