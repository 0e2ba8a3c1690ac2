// The language switch through the application's own local store and client event hub.
#include <gtest/gtest.h>

#include "config/LanguageManager.h"
#include "core/events/ClientEventManager.h"
#include "core/app/LocalDatabaseManager.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/core/CoreFixture.h"
#include "tests/core/FreshSingleton.h"

namespace club::test {
namespace {

using TessorEngine::ClientEvents::ClientEvent;
using TessorEngine::ClientEvents::ClientEventManager;

// Keeps the ids in order of arrival, so one comparison checks both how many events came and which
// they were.
struct EventCounter {
  void OnLanguageChanged(ClientEvent& event) { ids.push_back(event.eventId()); }
  std::vector<std::int32_t> ids;
};

class LanguageCoreTest : public CoreFixture {
 protected:
  LanguageCoreTest() { engine::PlayerPrefs::Unload(); }
  ~LanguageCoreTest() override {
    engine::PlayerPrefs::Unload();
    // The event id is static and would otherwise carry over into the next test.
    LanguageManager::SetLanguageChangedEvent(std::nullopt);
  }
};

TEST_F(LanguageCoreTest, SwitchStoresTheNameAndRaisesEvent5001Once) {
  EventCounter counter;
  ClientEventManager::GetInstance()->AddListener(
      5001, ClientEventManager::EventDelegate{&counter, &EventCounter::OnLanguageChanged});
  std::vector<std::string> sheets;
  // Only the device language and the sheet loader are replaced; the store and the event push stay
  // unset, which leaves them to the real local store and hub.
  LanguageManager::Services services;
  services.deviceLanguage = [] { return std::string("th-TH"); };
  services.loadLanguageSheet = [&sheets](std::string_view language) { sheets.emplace_back(language); };
  LanguageManager* manager = FreshSingleton<LanguageManager>();
  manager->SetServices(services);
  LanguageManager::SetLanguageChangedEvent(5001);

  manager->Init();
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("UserLangSave"), "Thai");
  EXPECT_TRUE(manager->SetCurrentLanguage("Korean"));
  EXPECT_TRUE(manager->SetCurrentLanguage("Korean"));
  EXPECT_FALSE(manager->SetCurrentLanguage("Klingon"));
  // One event for four calls: Init raises none, the repeated Korean returns true without a second
  // one, and Klingon is refused.
  EXPECT_EQ(counter.ids, std::vector<std::int32_t>{5001});
  EXPECT_EQ(sheets, (std::vector<std::string>{"Thai", "Korean"}));

  // The choice outlives the run and wins over the device.
  engine::PlayerPrefs::Unload();
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("UserLangSave"), "Korean");
  LanguageManager* nextRun = FreshSingleton<LanguageManager>();
  nextRun->SetServices(services);
  // The device still reports th-TH, so Korean can come only from the store.
  nextRun->Init();
  EXPECT_EQ(nextRun->CurrentLanguage(), "Korean");
}

}  // namespace
}  // namespace club::test
