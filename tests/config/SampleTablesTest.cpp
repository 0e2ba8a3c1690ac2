// The sample game's tables, packed from content/sample at build time, as the start-up reads them.
#include <gtest/gtest.h>

#include "config/GameConfigManager.h"
#include "config/SystemLanguage.h"
#include "config/records/Records.pb.h"
#include "tests/core/FreshSingleton.h"
#include "tests/core/LogCapture.h"
#include "tests/support/ConsoleCapture.h"

namespace club::test {
namespace {

// One pass over the tables: settings records first, then templates and message codes, then the
// localized sheets. The case ends by requiring that none of it wrote to the log or the console.
TEST(SampleTablesTest, StartUpRecordsAndEveryLanguageSheet) {
  // Both captures stand before the manager is made, so what it writes while being created and
  // initialized counts as well.
  test_support::ConsoleCapture console(false);
  LogCapture log;
  engine::Player player;
  GameConfigManager& manager = *FreshSingleton<GameConfigManager>();
  // The sample's conf folder plays the installed content folder.
  manager.SetLocation({GameConfigManager::LoaderMode::AssetBundle, CLUB_SAMPLE_CONTENT_DIR "/", ""});
  manager.Init({{"xml_group.dat"}}, {{"xmlsheet_group.dat"}});

  auto panels = manager.GetXmlData<ConfUIInfo>("panel_config");
  ASSERT_NE(panels, nullptr);
  ASSERT_EQ(panels->panel_list().panel_info_size(), 6);  // login, wait, lobby, connection-loss, table and news panels
  EXPECT_EQ(panels->panel_list().panel_info(0).name(), "p_loginPanel");
  EXPECT_FLOAT_EQ(panels->panel_list().panel_info(0).delete_time(), 10.0f);  // the field's default
  EXPECT_EQ(panels->panel_list().panel_info(1).loadingpriority(), 1000);
  auto atlases = manager.GetXmlData<PBAtlasGroupConfig>("atlas_group_config");
  ASSERT_NE(atlases, nullptr);
  // The second group's first level; both indexes start at zero.
  EXPECT_EQ(atlases->atlas_groups(1).level(0).atlaswidth(), 2048);
  EXPECT_NE(manager.GetXmlData<PBQuestionnaire>("questionnaire"), nullptr);

  auto item = manager.GetTplData<PBItem>(1002u);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->type(), EItemType::EIT_Resource);
  EXPECT_EQ(manager.GetTplData<PBItem>(1001u)->type(), EItemType::EIT_Common);
  EXPECT_EQ(manager.GetMessageCodeRecord<ConfMsgCode>(10002)->output(), "Not enough coins");

  // Reads one key through the typed getter and another through the raw one, whose arguments come
  // in the opposite order: language first, then key. The trace puts the language into any failure
  // message.
  for (std::string_view language : SystemLanguage::Languages()) {
    SCOPED_TRACE(language);
    auto hello = manager.GetLocalizedData<ConfLang>("hello", language);
    ASSERT_NE(hello, nullptr);
    EXPECT_FALSE(hello->text().empty());
    std::string typeName;
    EXPECT_TRUE(manager.GetSSheetData(language, "login_button", typeName));
    EXPECT_EQ(typeName, "ConfLang");
  }
  EXPECT_EQ(manager.GetLocalizedData<ConfLang>("hello", "Thai")->text(), "สวัสดี");
  // Checked last, so that it covers the lookups above and not just Init.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(console.Count(), 0u);
}

}  // namespace
}  // namespace club::test
