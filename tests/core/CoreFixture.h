#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "assets/loaders/ResourcesSetting.h"
#include "core/app/AppConfig.h"
#include "core/events/ClientEventManager.h"
#include "startup/CoreStartUp.h"
#include "core/log/LogManager.h"
#include "core/log/LogUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LaunchSettings.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace club::test {

// Runs every case in UTC, so that local times in expectations are the wall clock's.
class UtcZone {
 public:
  UtcZone() {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  ~UtcZone() {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> saved_;
};

// A deterministic player with the core started on a fresh data folder, and a capturing console.
// The process-wide singletons start afresh in every case.
class CoreFixture : public ::testing::Test {
 protected:
  CoreFixture() {
    engine::LaunchSettings::SetDataDir(dataDir.Path());
    engine::LaunchSettings::SetSettings(nlohmann::json::object());
    AppConfig::ResetToDefaults();
    ResourcesSetting::ResetForTests();
    LogUtils::ResetForTests();
    LogManager::ResetForTests();
    TessorEngine::ClientEvents::ClientEventManager::ResetForTests();
  }
  void SetUp() override { CoreStartUp::Run(); }
  void TearDown() override { CoreStartUp::Stop(); }

  UtcZone zone;
  test_support::TempDir dataDir;
  engine::Player player;
  test_support::ConsoleCapture console{false};
};

}  // namespace club::test
