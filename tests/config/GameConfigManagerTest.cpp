// The configuration manager: files and load modes, the registry, raw and cached typed reads, the
// language switch, and the streams it opens.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/ConfigTableError.h"
#include "config/GameConfigManager.h"
#include "config/SheetConfigStore.h"
#include "config/XmlConfigStore.h"
#include "config/records/RecordCodec.h"
#include "config/records/Records.pb.h"
#include "tests/config/GroupFileWriter.h"
#include "tests/core/FreshSingleton.h"
#include "tests/core/LogCapture.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/TempDir.h"

namespace club::test {
namespace {

std::string Encode(const google::protobuf::Message& record) {
  return RecordCodec::Encode(record);
}

std::string Lang(const std::string& id, const std::string& text) {
  ConfLang record;
  record.set_id(id);
  record.set_text(text);
  return Encode(record);
}

std::string LocalText(int id, const std::string& text) {
  PBLocalText record;
  record.set_text_id(id);
  record.set_text(text);
  return Encode(record);
}

// Each record pairs an index into the type name list with its bytes, and the second argument of
// Text is the record's position. "pair" is listed twice, for records 1 and 2, so that key holds a
// list while "hello" holds one record. The texts name the language, which shows which file a read
// came from.
std::string LanguageGroup(const std::string& language) {
  SheetGroupLayout layout{
      "xmlsheet_" + language + ".dat",
      {{"sheet_name_" + language + "_key_string",
        true,
        {Text("hello", 0), Text("pair", 1), Text("pair", 2)}}},
      {"ConfLang"},
      {{0, Lang("hello", "hello in " + language)}, {0, Lang("pair", "1")}, {0, Lang("pair", "2")}}};
  return WriteSheetGroup(layout).bytes;
}

// Two names in one group point to records of different types: "atlas_group_config" leads to record
// 1, whose type index 1 selects PBAtlasGroupConfig.
std::string XmlGroup() {
  ConfUIInfo panels;
  panels.set_canvas_count(3);
  panels.mutable_panel_list()->add_panel_info()->set_name("p_loginPanel");
  PBAtlasGroupConfig atlases;
  atlases.set_name("atlases");
  XmlGroupLayout layout{"xml_group.dat",
                    {Text("panel_config", 0), Text("atlas_group_config", 1)},
                    {"ConfUIInfo", "PBAtlasGroupConfig"},
                    {{0, Encode(panels)}, {1, Encode(atlases)}}};
  return WriteXmlGroup(layout).bytes;
}

// Both number-key sheets draw on one record list. Key 10001 leads to record 2 and stands only in
// the message code sheet, so a hit on it proves which sheet was read.
std::string SheetGroup() {
  SheetGroupLayout layout{"xmlsheet_group.dat",
                      {{"sheet_name_default_key_int", false, {Key(1, 0), Key(2, 1)}},
                       {"sheet_name_message_code", false, {Key(10001, 2)}}},
                      {"PBLocalText"},
                      {{0, LocalText(1, "one")}, {0, LocalText(2, "two")}, {0, LocalText(10001, "code")}}};
  return WriteSheetGroup(layout).bytes;
}

using test_support::WriteFile;

// Each test starts with a complete bundle directory on disk and a manager that knows where it is
// but has loaded nothing. The tests call Init or pass in streams themselves.
class GameConfigManagerTest : public ::testing::Test {
 protected:
  GameConfigManagerTest() {
    conf = temp.Path() / "bundle" / "conf";
    WriteFile(conf / "xml_group.dat", XmlGroup());
    WriteFile(conf / "xmlsheet_group.dat", SheetGroup());
    for (const char* language : {"English", "French"}) {
      WriteFile(conf / ("xmlsheet_" + std::string(language) + ".dat"), LanguageGroup(language));
    }
    // The bundle path needs its closing slash: "conf/" is appended to it directly. This must come
    // before Init, which finds its files through the location.
    manager->SetLocation(
        {GameConfigManager::LoaderMode::AssetBundle, (temp.Path() / "bundle").string() + "/", ""});
  }

  // The keys are the names written inside the groups, not paths on disk. The order of the registry
  // is kept, so the tests can compare it too.
  std::vector<std::string> RegistryKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : manager->Registry()) keys.push_back(key);
    return keys;
  }

  // Members are built in this order, so the player exists before FreshSingleton runs, and all of
  // them are ready when the constructor body uses the manager. The directory is declared first and
  // so is removed last.
  test_support::TempDir temp;
  std::filesystem::path conf;
  test_support::ConsoleCapture console{false};
  LogCapture log;
  engine::Player player;
  GameConfigManager* manager = FreshSingleton<GameConfigManager>();
};

TEST_F(GameConfigManagerTest, PathsByLoadMode) {
  const std::string bundle = (temp.Path() / "bundle").string() + "/";
  EXPECT_EQ(manager->GetConfigPath("xml_group.dat"), bundle + "conf/xml_group.dat");
  // In Local mode the third field is the base: the path steps out of "/app/Data" and into
  // conf/data_dat. The second field plays no part.
  manager->SetLocation({GameConfigManager::LoaderMode::Local, "", "/app/Data"});
  EXPECT_EQ(manager->GetConfigPath("xml_group.dat"), "/app/Data/../conf/data_dat/xml_group.dat");
  // Www mode has no file path, even with a bundle path set. Init therefore throws, and it leaves
  // the registry empty.
  manager->SetLocation({GameConfigManager::LoaderMode::Www, bundle, "/app/Data"});
  EXPECT_EQ(manager->GetConfigPath("xml_group.dat"), "");
  EXPECT_THROW(manager->Init(), ConfigTableError);
  EXPECT_TRUE(manager->Registry().empty());
}

TEST_F(GameConfigManagerTest, InitLoadsTheDefaultGroupsAndServesRawAndTypedReads) {
  manager->Init({{"xml_group.dat"}}, {{"xmlsheet_group.dat"}});
  EXPECT_EQ(RegistryKeys(), (std::vector<std::string>{"xml_group.dat", "xmlsheet_group.dat"}));
  EXPECT_EQ(manager->LoadedSheetFiles(), std::vector<std::string>{"xmlsheet_group.dat"});

  auto panels = manager->GetXmlData<ConfUIInfo>("panel_config");
  ASSERT_NE(panels, nullptr);
  EXPECT_EQ(panels->panel_list().panel_info(0).name(), "p_loginPanel");
  // This compares pointers, not contents: the second read must hand back the very same object
  // instead of decoding the record again.
  EXPECT_EQ(manager->GetXmlData<ConfUIInfo>("panel_config"), panels);  // cached
  EXPECT_EQ(manager->GetXmlData<PBAtlasGroupConfig>("atlas_group_config")->name(), "atlases");
  EXPECT_EQ(manager->GetXmlData<ConfUIInfo>("questionnaire"), nullptr);
  EXPECT_THROW(manager->GetXmlData<ConfLang>("panel_config"), ConfigTableError);  // cached as another type
  // Neither the unknown name nor the type conflict above wrote to the log. Sheet reads differ:
  // their typed misses below are logged.
  EXPECT_TRUE(log.Lines().empty());

  // The old value shows that the out parameter is written on each outcome: a hit sets the type
  // name, a miss clears it.
  std::string typeName = "stale";
  EXPECT_EQ(manager->GetISheetData(2, typeName), LocalText(2, "two"));
  EXPECT_EQ(typeName, "PBLocalText");
  EXPECT_FALSE(manager->GetISheetData(3, typeName));
  EXPECT_EQ(typeName, "");
  EXPECT_EQ(manager->GetMessageCodeData(10001, typeName), LocalText(10001, "code"));

  EXPECT_EQ(manager->GetTplData<PBLocalText>(3u), nullptr);
  EXPECT_TRUE(log.AnyContains("Miss id:3,PBLocalText"));
  // Signed and unsigned ids share one cache entry: the record read with 2 comes back as the same
  // object for 2u.
  auto two = manager->GetTplData<PBLocalText>(2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(manager->GetTplData<PBLocalText>(2u), two);
  // Record 2 exists but is a PBLocalText. Asking for another type counts as a logged miss here,
  // where GetXmlData throws for a cached record.
  EXPECT_EQ(manager->GetTplData<ConfLang>(2u), nullptr);
  EXPECT_TRUE(log.AnyContains("Miss id:2,ConfLang"));
  EXPECT_EQ(manager->GetMessageCodeRecord<PBLocalText>(10001)->text(), "code");
  EXPECT_EQ(manager->GetMessageCodeRecord<PBLocalText>(10002), nullptr);
  EXPECT_TRUE(log.AnyContains("Miss MessageCode:10002,PBLocalText"));
}

TEST_F(GameConfigManagerTest, LanguageSwitchLoadsEachSheetOnceAndServesFromTheCache) {
  manager->Init();
  manager->LoadLanguageSheet("English");
  EXPECT_EQ(manager->CurrentLanguage(), "English");
  std::string typeName;
  EXPECT_EQ(manager->GetSSheetData("English", "hello", typeName), Lang("hello", "hello in English"));
  EXPECT_FALSE(manager->GetSSheetData("French", "hello", typeName));  // raw reads load nothing

  // A localized read loads the sheet of its language on demand and makes that language the current
  // one, with no call to LoadLanguageSheet.
  auto french = manager->GetLocalizedData<ConfLang>("hello", "French");
  ASSERT_NE(french, nullptr);
  EXPECT_EQ(french->text(), "hello in French");
  EXPECT_EQ(manager->CurrentLanguage(), "French");
  EXPECT_EQ(manager->GetLocalizedData<ConfLang>("hello", "French"), french);
  // Both iterators must belong to the same vector, so this needs LoadedSheetFiles() to return a
  // reference.
  EXPECT_EQ(std::count(manager->LoadedSheetFiles().begin(), manager->LoadedSheetFiles().end(),
                       "xmlsheet_French.dat"),
            1);

  EXPECT_EQ(manager->GetLocalizedData<ConfLang>("hello", "English")->text(), "hello in English");
  EXPECT_EQ(manager->GetLocalizedData<ConfLang>("hello", "French")->text(), "hello in French");
  // The three files are the default sheet group, English and French. Switching back and forth
  // above added no further entry.
  EXPECT_EQ(manager->LoadedSheetFiles().size(), 3u);

  auto pair = manager->GetLocalizedDataList<ConfLang>("pair", "French");
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_EQ(pair[1]->text(), "2");
  // List reads are cached too: the second call returns the same record objects.
  EXPECT_EQ(manager->GetLocalizedDataList<ConfLang>("pair", "French")[0], pair[0]);
  EXPECT_EQ(manager->GetLocalizedData<ConfLang>("pair", "French"), nullptr);  // the key holds a list
  EXPECT_TRUE(log.AnyContains("Miss id:pair,ConfLang"));

  // A language without a file: logged, nothing; the file is not tried again until the next Init.
  EXPECT_EQ(manager->GetLocalizedData<ConfLang>("hello", "Klingon"), nullptr);
  EXPECT_TRUE(log.AnyContains("xmlsheet_Klingon.dat"));
  // The failed attempt above is remembered, so this call does not throw. LoadSheetGroup below does
  // not consult that memory: it tries the file and throws.
  EXPECT_NO_THROW(manager->LoadLanguageSheet("Klingon"));
  EXPECT_THROW(manager->LoadSheetGroup("xmlsheet_Klingon.dat"), ConfigTableError);
}

// A FIFO in place of a group file or a language sheet, or a link to a device, is refused at once
// with the file's usual failure and the reason; nothing blocks.
TEST_F(GameConfigManagerTest, GroupFilesThatAreNoRegularFilesAreRefusedWithoutBlocking) {
  const test_support::HangGuard guard(30);
  std::filesystem::remove(conf / "xml_group.dat");
  // Opening a FIFO for reading normally waits until a writer appears, and none does here. The file
  // type has to be checked without such a wait.
  test_support::PlantFifo(conf / "xml_group.dat");
  try {
    manager->Init();
    ADD_FAILURE() << "a FIFO was read as the xml group";
  } catch (const ConfigTableError& error) {
    EXPECT_EQ(std::string(error.what()), "cannot open the configuration file '" +
                                             (conf / "xml_group.dat").string() +
                                             "': it is a FIFO, not a regular file");
  }
  // The FIFO has to go before the file is written again, since opening it for writing would wait
  // for a reader.
  std::filesystem::remove(conf / "xml_group.dat");
  WriteFile(conf / "xml_group.dat", XmlGroup());
  manager->Init();
  // Swapping the sheet after Init still takes effect, because French is not read until the first
  // localized read asks for it.
  std::filesystem::remove(conf / "xmlsheet_French.dat");
  test_support::PlantFifo(conf / "xmlsheet_French.dat");
  EXPECT_EQ(manager->GetLocalizedData<ConfLang>("hello", "French"), nullptr);
  EXPECT_TRUE(log.AnyContains("xmlsheet_French.dat': it is a FIFO, not a regular file"));
  // A device such as /dev/zero opens at once but never ends, so reading it to the end would not
  // return.
  test_support::PlantLink(conf / "xmlsheet_Zero.dat", "/dev/zero");
  EXPECT_EQ(manager->GetLocalizedData<ConfLang>("hello", "Zero"), nullptr);
  EXPECT_TRUE(log.AnyContains("xmlsheet_Zero.dat': it is a character device, not a regular file"));
}

TEST_F(GameConfigManagerTest, InitTwiceAndInitKeepsTheLanguageSheet) {
  manager->Init();
  manager->LoadLanguageSheet("English");
  manager->Init();
  // The second Init registers the same keys again. No error means the old entries were gone by
  // then and did not clash.
  EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
  // The language sheet comes last although it was loaded before the second Init. A sorted registry
  // would put "xmlsheet_English.dat" ahead of "xmlsheet_group.dat".
  EXPECT_EQ(RegistryKeys(),
            (std::vector<std::string>{"xml_group.dat", "xmlsheet_group.dat", "xmlsheet_English.dat"}));
  std::string typeName;
  EXPECT_TRUE(manager->GetSSheetData("English", "hello", typeName));
  EXPECT_EQ(manager->CurrentLanguage(), "English");
}

TEST_F(GameConfigManagerTest, ResetSheetDataByBlockName) {
  manager->Init();
  std::string typeName;
  // An empty or unknown block name leaves the sheets alone.
  manager->ResetSheetDataByBlockName("");
  manager->ResetSheetDataByBlockName("sheet_name_unknown");
  EXPECT_TRUE(manager->GetISheetData(1, typeName));
  manager->ResetSheetDataByBlockName("sheet_name_default_key_int");
  EXPECT_FALSE(manager->GetISheetData(1, typeName));
  // Key 1 has had no typed read in this test, so the null comes from the missing sheet and not
  // from the cache.
  EXPECT_EQ(manager->GetTplData<PBLocalText>(1u), nullptr);
  // Only the named sheet goes; the other sheet of the same group still answers.
  EXPECT_TRUE(manager->GetMessageCodeData(10001, typeName));
}

TEST_F(GameConfigManagerTest, ReloadFromStreamsAndRegistryConflicts) {
  auto xml = std::make_shared<std::istringstream>(XmlGroup());
  auto sheets = std::make_shared<std::istringstream>(SheetGroup());
  // "A" and "B" become the listed file names, while the registry keys still come from the names
  // inside the streams.
  manager->ReloadFromStreams({{"A", xml}}, {{"B", sheets}});
  EXPECT_EQ(manager->XmlGroupFiles(), std::vector<std::string>{"A"});
  EXPECT_EQ(manager->SheetGroupFiles(), std::vector<std::string>{"B"});
  EXPECT_EQ(RegistryKeys(), (std::vector<std::string>{"xml_group.dat", "xmlsheet_group.dat"}));

  // A sheet group registered under a key that an xml group holds: logged, not registered.
  SheetGroupLayout clash{
      "xml_group.dat", {{"clash", false, {Key(1, 0)}}}, {"PBLocalText"}, {{0, LocalText(1, "c")}}};
  auto clashing = std::make_shared<std::istringstream>(WriteSheetGroup(clash).bytes);
  std::vector<std::shared_ptr<std::istream>> list{clashing};
  // A null list skips that kind of group, so only the clashing sheet group is loaded.
  manager->LoadGroupStreams(nullptr, &list);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "fail to add same path >>xml_group.dat"), 1u);
  EXPECT_EQ(manager->Registry().size(), 2u);
  // The same file twice: its store refuses it, nothing is registered.
  const std::vector<std::shared_ptr<std::istream>> again{xml};
  EXPECT_THROW(manager->LoadGroupStreams(&again, nullptr), ConfigTableError);
}

TEST_F(GameConfigManagerTest, StreamsCloseWhenTheirGroupsGo) {
  std::weak_ptr<std::istream> first;
  {
    // The inner block ends the test's own hold on the stream. After it, only the manager's side
    // can keep the stream open.
    auto xml = std::make_shared<std::istringstream>(XmlGroup());
    first = xml;
    manager->ReloadFromStreams({{"A", xml}}, {});
  }
  EXPECT_FALSE(first.expired());
  manager->Init({{"xml_group.dat"}}, {{"xmlsheet_group.dat"}});  // empties everything
  EXPECT_TRUE(first.expired());

  // A stream its store refuses, and one that fails to load.
  std::weak_ptr<std::istream> refused, broken;
  {
    // The names in this copy were already loaded by Init, so the store refuses it. The other
    // stream stops after 9 bytes and fails while loading.
    auto again = std::make_shared<std::istringstream>(XmlGroup());
    auto truncated = std::make_shared<std::istringstream>(XmlGroup().substr(0, 9));
    refused = again;
    broken = truncated;
    std::vector<std::shared_ptr<std::istream>> a{again}, b{truncated};
    EXPECT_THROW(manager->LoadGroupStreams(&a, nullptr), ConfigTableError);
    EXPECT_THROW(manager->LoadGroupStreams(&b, nullptr), ConfigTableError);
  }
  EXPECT_TRUE(refused.expired());
  EXPECT_TRUE(broken.expired());

  // Releasing the singleton removes every group from its store and closes its file.
  manager->LoadLanguageSheet("English");
  ASSERT_EQ(manager->Registry().size(), 3u);
  // Weak pointers are needed here, as shared ones would keep the streams open and the checks below
  // would fail.
  std::vector<std::weak_ptr<std::istream>> open;
  for (const auto& [key, entry] : manager->Registry()) open.push_back(entry.stream);
  GameConfigManager::ReleaseSingle();
  EXPECT_TRUE(GameConfigManager::IsReleased());
  EXPECT_EQ(GameConfigManager::Instance(), nullptr);
  for (const auto& stream : open) EXPECT_TRUE(stream.expired());
  std::string typeName;
  // The stores are singletons of their own and outlive the manager, so they can be asked whether
  // its groups are gone.
  EXPECT_FALSE(XmlConfigStore::Instance().GetRecordBytes("panel_config", typeName));
  EXPECT_FALSE(
      SheetConfigStore::Instance().GetRecordBytes("sheet_name_English_key_string", "hello", typeName));
}

TEST_F(GameConfigManagerTest, TheInstanceOutlivesScenesAndClosesItsFilesWhenDestroyed) {
  EXPECT_EQ(manager->GetGameObject()->GetName(), "!_GameConfigManager");
  EXPECT_EQ(manager->GetGameObject()->GetScene(), player.GetScenes().GetDontDestroyOnLoadScene());
  EXPECT_EQ(GameConfigManager::Instance(), manager);
  manager->Init();
  std::vector<std::weak_ptr<std::istream>> open;
  for (const auto& [key, entry] : manager->Registry()) open.push_back(entry.stream);
  // Without this check an empty registry would let the final loop pass without testing a stream.
  ASSERT_EQ(open.size(), 2u);
  // Destroying the game object must have the same effect as ReleaseSingle. The streams were
  // collected beforehand because the manager is gone afterwards.
  engine::DestroyImmediate(manager->GetGameObject());
  EXPECT_TRUE(GameConfigManager::IsReleased());
  for (const auto& stream : open) EXPECT_TRUE(stream.expired());
}

TEST_F(GameConfigManagerTest, RecordsFromXmlText) {
  auto record = manager->FromXmlText<ConfLang>(R"(<ConfLang id="a" text="b"/>)");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->text(), "b");
  // Well-formed text whose root element names another type gives null, while text that cannot be
  // parsed throws.
  EXPECT_EQ(manager->FromXmlText<ConfLang>(R"(<PBLocalText text_id="1"/>)"), nullptr);
  EXPECT_THROW(manager->FromXmlText<ConfLang>("<ConfLang id="), ConfigTableError);
}

}  // namespace
}  // namespace club::test
