#pragma once

#include <cstdint>
#include <string>

#include "core/app/IManager.h"
#include "platform/engine/MonoBehaviour.h"

namespace club {

// The local key-value store of texts, integers and flags that survive restarts, over the engine's
// stored preferences. Registered in the manager container as "LocalDatabaseManager"; its
// operations are static and keep no state of their own. Setters save at once (DeleteKey does
// not). An empty key is ignored by the setters and reads as the default. Main thread only.
class LocalDatabaseManager : public engine::MonoBehaviour, public IManager {
 public:
  static void SetStringDatabase(const std::string& key, const std::string& value);
  static std::string GetStringDatabase(const std::string& key);
  static void GetStringDatabase(const std::string& key, std::string& value) {
    value = GetStringDatabase(key);
  }

  static void SetIntDatabase(const std::string& key, std::int32_t value);
  static std::int32_t GetIntDatabase(const std::string& key);
  static void GetIntDatabase(const std::string& key, std::int32_t& value) { value = GetIntDatabase(key); }

  // Stored as the integers 1 and 0.
  static void SetBoolDatabase(const std::string& key, bool value);
  static bool GetBoolDatabase(const std::string& key);
  static void GetBoolDatabase(const std::string& key, bool& value) { value = GetBoolDatabase(key); }

  static bool ExistKey(const std::string& key);
  // Written at the next save.
  static void DeleteKey(const std::string& key);

  engine::Task StartUp() override;
  void Shutdown() override {}
};

}  // namespace club
