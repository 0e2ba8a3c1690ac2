/*
 * Builds small update_control documents, reads them through UpdateControl::Parse and checks the
 * versions, paths, upgrade kind and store address the result gives. Further cases take the readme
 * and the control through XmlHelper as text, bytes and files, and compare what comes back. Failed
 * reads have two forms here: an empty optional from Parse, FromXmlBytes and FromXmlFile, a
 * std::runtime_error from FromXmlText. Cases that count log lines take a count or clear the
 * console first, since it gathers lines through a whole test. The last case loads a control
 * through the service manager instead, with a reply queued in the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/log/DebugLog.h"
#include "tests/update/UpdateFixture.h"
#include "update/ResVersionWarner.h"
#include "update/UpdateControl.h"
#include "update/XmlHelper.h"

namespace club::test {
namespace {

using Tessor::Common::ReadMeFile;
using Tessor::Common::UpdateControl;
using Tessor::Common::XmlHelper;
using Kind = UpdateControl::UpgradeKind;

class UpdateControlTest : public UpdateFixture {};

// A document that fails to parse is reported together with its text, and the test goes on with a
// default control. The checks after it still run without reading an empty optional.
UpdateControl Parsed(const std::string& xml) {
  auto control = UpdateControl::Parse(xml);
  EXPECT_TRUE(control.has_value()) << xml;
  return control.value_or(UpdateControl{});
}

// App version 114 is asked for in every row. It goes free only when its first entry says
// is_force="0"; an absent entry and an entry without the attribute both force the upgrade.
TEST_F(UpdateControlTest, UpgradeKindByIsForce) {
  struct Case {
    std::string entries;
    Kind kind;
  } cases[] = {
      {"", Kind::CC_AppForceUpgrade},  // 114 not listed
      {R"(<version_info client_version="113" is_force="0"/>)", Kind::CC_AppForceUpgrade},
      {R"(<version_info client_version="114" is_force="0"/>)", Kind::CC_None},
      {R"(<version_info client_version="114" is_force="1"/>)", Kind::CC_AppForceUpgrade},
      {R"(<version_info client_version="114"/>)", Kind::CC_AppForceUpgrade},
      // the first entry of a version wins
      {R"(<version_info client_version="114" is_force="0"/><version_info client_version="114" is_force="1"/>)",
       Kind::CC_None},
  };
  for (const Case& c : cases) {
    const UpdateControl control = Parsed("<update_control version=\"1\"><version_control><available>" +
                                         c.entries + "</available></version_control></update_control>");
    EXPECT_EQ(control.GetUpgradeKind(114), c.kind) << c.entries;
  }
  // No version_control at all is not the same as an empty list: the first row above has an empty
  // available element and forces the upgrade, while this document gives CC_None.
  EXPECT_EQ(Parsed("<update_control version=\"1\"/>").GetUpgradeKind(114), Kind::CC_None);
}

TEST_F(UpdateControlTest, PathsWithAndWithoutTrailingSlash) {
  for (const std::string addr : {"https://cdn.example/c", "https://cdn.example/c/"}) {
    const UpdateControl control = Parsed(ControlXml(addr, 5, {{3, 5}}));
    // The folder is the address, one slash and the target of the step from the given resource
    // version, here 3 to 5. The data version is 5 as well, so it is the lookup from 4 below,
    // ending in -1, that shows the step is used.
    EXPECT_EQ(control.GetZipDataFoldPath(114, 3), "https://cdn.example/c/5");
    EXPECT_EQ(control.GetZipDataPath(114, 3), "https://cdn.example/c/5/androidBundle.7z");
    EXPECT_EQ(control.GetReadmeFilePath(114, 3), "https://cdn.example/c/5/readme.xml");
    EXPECT_EQ(control.GetDataPath(114), "https://cdn.example/c/5/androidBundle/androidBundle");
    EXPECT_EQ(control.GetResTargetVersion(3), 5);
    EXPECT_EQ(control.GetDataVersion(114), 5);
  }
  const UpdateControl control = Parsed(ControlXml("https://cdn.example/c", 5, {{3, 5}}));
  EXPECT_EQ(control.GetZipDataFoldPath(114, 4), "https://cdn.example/c/-1");  // no step from 4
  EXPECT_EQ(control.GetResTargetVersion(4), -1);
  // Version 3 has a step to 5 in resource_version, yet this gives -1: the CDN target is not
  // answered from that step.
  EXPECT_EQ(control.GetCdnTargetVersion(3), -1);
  EXPECT_EQ(control.GetDataVersion(113), -1);
  EXPECT_EQ(control.GetDataAddr(113), "");
  // App 113 is not listed and has no address, but the step from 3 is found without regard to the
  // app version. The result is "5" and not "/5", as no slash is put after an empty address.
  EXPECT_EQ(control.GetZipDataFoldPath(113, 3), "5");  // an empty address stays empty
}

TEST_F(UpdateControlTest, MissingPartsGiveTheirEmptyValues) {
  UpdateControl control = Parsed(R"(<update_control version="3"/>)");
  EXPECT_EQ(control.version, 3);
  EXPECT_EQ(control.GetDataVersion(114), -1);
  EXPECT_EQ(control.GetResTargetVersion(0), -1);
  EXPECT_EQ(control.DefaultPlatform(), nullptr);
  EXPECT_EQ(control.GetUpgradeAddr(), "");
}

TEST_F(UpdateControlTest, BadDocumentsGiveNoneAndNumbersThatDoNotReadAreZero) {
  EXPECT_FALSE(UpdateControl::Parse(""));
  // The version of the root element must read as a number, or the whole document is refused.
  // Numbers further down are treated more mildly, as the end of this test shows.
  EXPECT_FALSE(UpdateControl::Parse("<update_control version=\"x\"/>"));
  EXPECT_FALSE(UpdateControl::Parse("<update_control"));
  EXPECT_FALSE(UpdateControl::Parse("<other/>"));
  EXPECT_TRUE(console.Contains("Load update_control failed ! "));
  UpdateControl control = Parsed(
      R"(<update_control version="1"><version_control><available><version_info client_version="114" data_version="abc"/></available>)"
      R"(<resource_version><res_info from_version="" to_version="9"/></resource_version></version_control></update_control>)");
  // The entry for 114 exists, so its unreadable "abc" counts as 0; -1 is the answer for an entry
  // that is not there.
  EXPECT_EQ(control.GetDataVersion(114), 0);
  // The empty from_version reads as 0 too, which makes this a step from 0 to 9.
  EXPECT_EQ(control.GetResTargetVersion(0), 9);
}

TEST_F(UpdateControlTest, FindPlatformFormatsACopy) {
  const UpdateControl control = Parsed(
      R"(<update_control version="1"><client_download><platform key="default" addr="old/{0}"/><platform key="android" addr="play"/>)"
      R"(<platform key="default" addr="store/{0}"/></client_download></update_control>)");
  const auto& download = *control.client_download;
  EXPECT_EQ(download.FindPlatform("ios")->addr, "store/ios");  // the last default is the fallback
  // This second lookup is what proves the copy: had the first one filled in the stored address,
  // "web" would get "store/ios".
  EXPECT_EQ(download.FindPlatform("web")->addr, "store/web");  // not the first key's address
  EXPECT_EQ(download.FindPlatform("android")->addr, "play");
  EXPECT_EQ(download.platform[2].addr, "store/{0}");
  UpdateControl copy = control;
  // Unlike FindPlatform, this leaves the {0} in place.
  EXPECT_EQ(copy.GetUpgradeAddr(), "old/{0}");  // the first entry
}

TEST_F(UpdateControlTest, BytesToTextDropsOnlyALeadingMarkBeforeText) {
  const std::vector<std::uint8_t> markOnly = {0xEF, 0xBB, 0xBF};
  // With nothing after the mark, the three bytes are kept as text; they are dropped once at least
  // one byte follows.
  EXPECT_EQ(XmlHelper::BytesToText(markOnly), "\xEF\xBB\xBF");
  const std::vector<std::uint8_t> withText = {0xEF, 0xBB, 0xBF, 'a', 'b'};
  EXPECT_EQ(XmlHelper::BytesToText(withText), "ab");
  // Parse copes with the mark by itself. The hex escape ends at '<'; a letter from a to f right
  // after it would be read as part of the escape.
  EXPECT_TRUE(UpdateControl::Parse("\xEF\xBB\xBF<update_control version=\"2\"/>"));
}

TEST_F(UpdateControlTest, ReadmeRoundTripAndBadNumbers) {
  // 4294967295 is the largest 32-bit unsigned value, so a trip through a signed 32-bit number
  // would show up here.
  ReadMeFile readme{"2026-12-30", 4294967295u, 123456789u, 10140002u};
  const ReadMeFile back = XmlHelper::FromXmlText<ReadMeFile>(XmlHelper::ToXmlText(readme));
  EXPECT_EQ(back.packageTime, readme.packageTime);
  EXPECT_EQ(back.packageSize, readme.packageSize);
  EXPECT_EQ(back.packageCrc, readme.packageCrc);
  EXPECT_EQ(back.version, readme.version);
  // The readme is stricter than the control: a number that does not read throws and never becomes
  // 0.
  EXPECT_THROW(XmlHelper::FromXmlText<ReadMeFile>("<ReadMeFile><packageSize>-1</packageSize></ReadMeFile>"),
               std::runtime_error);
  EXPECT_THROW(XmlHelper::FromXmlText<ReadMeFile>("<ReadMeFile><packageSize>"), std::runtime_error);
  // A whole number that does not fit names itself and the range; anything else is no number.
  const std::pair<const char*, const char*> bad[] = {
      {"4294967296", "'packageSize' is 4294967296, outside 0 to 4294967295"},
      {"-1", "'packageSize' is -1, outside 0 to 4294967295"},
      {" 99999999999999999999999 ", "'packageSize' is 99999999999999999999999, outside 0 to 4294967295"},
      {"12ab", "'packageSize' is not a number"},
      {"-", "'packageSize' is not a number"},
      {"", "'packageSize' is not a number"},
  };
  for (const auto& [text, reason] : bad) {
    try {
      XmlHelper::FromXmlText<ReadMeFile>(std::string("<ReadMeFile><packageSize>") + text +
                                         "</packageSize></ReadMeFile>");
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& error) {
      // The whole message is compared. The row with spaces around its digits shows that they are
      // trimmed before the value is quoted, and that a number too long even for 64 bits is still
      // named in full.
      EXPECT_EQ(std::string(error.what()), std::string("There is an error in XML document: ") + reason)
          << text;
    }
  }
}

// A version the 32-bit fields cannot hold turns its step off; the load says so in every build.
TEST_F(UpdateControlTest, AVersionBeyond32BitsIsLoggedWhenTheControlLoads) {
  struct Case {
    std::string entry;
    const char* logged;  // nullptr: nothing to say
  } cases[] = {
      {R"(<res_info from_version="10140000" to_version="4294967296"/>)", R"(to_version="4294967296")"},
      {R"(<res_info from_version="99999999999" to_version="10140001"/>)", R"(from_version="99999999999")"},
      {R"(<res_info from_version="10140000" to_version="10140001"/>)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The console keeps the lines of earlier rows, so each row is judged by the growth of this
    // count: one more for the first two, none for the third.
    const std::size_t before = console.CountContaining(engine::LogType::Warning, "is not a 32-bit whole number");
    const UpdateControl control = Parsed("<update_control version=\"1\"><version_control><resource_version>" +
                                         c.entry + "</resource_version></version_control></update_control>");
    EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "is not a 32-bit whole number"),
              before + (c.logged != nullptr ? 1 : 0));
    if (c.logged != nullptr) {
      EXPECT_TRUE(console.Contains(c.logged));
      // The second row does lead to 10140001, but from a version that does not fit, so a lookup
      // from 10140000 must not find it.
      EXPECT_NE(control.GetResTargetVersion(10140000), 10140001);
    }
  }
}

TEST_F(UpdateControlTest, ControlWritesAndReadsBackThroughTextBytesAndFiles) {
  UpdateControl control = Parsed(ControlXml("https://cdn.example/c", 5, {{3, 5}, {5, 7}}));
  const std::string text = XmlHelper::ToXmlText(control);
  ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF<?xml")) << text;
  EXPECT_EQ(text.find("xmlns"), std::string::npos);
  const std::filesystem::path file = dataDir.Path() / "conf" / "update_control.xml";
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(XmlHelper::ToXmlFile(control, file));
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  // The three ways in, text, bytes and file, must give the same control. The span does not own its
  // bytes, so the vector above has to outlive the read.
  for (const auto& back : {XmlHelper::FromXmlText<UpdateControl>(text),
                           *XmlHelper::FromXmlBytes<UpdateControl>(std::span<const std::uint8_t>(bytes)),
                           *XmlHelper::FromXmlFile<UpdateControl>(file)}) {
    EXPECT_EQ(back.version, control.version);
    EXPECT_EQ(back.GetZipDataPath(114, 3), "https://cdn.example/c/5/androidBundle.7z");
    EXPECT_EQ(back.GetResTargetVersion(5), 7);
    EXPECT_EQ(back.GetUpgradeKind(114), control.GetUpgradeKind(114));
    UpdateControl copy = back;
    EXPECT_EQ(copy.GetUpgradeAddr(), "https://store.example/{0}");
  }
  // Only whole files are ever seen: no temporary file stays beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);

  EXPECT_FALSE(XmlHelper::FromXmlBytes<UpdateControl>(std::nullopt));
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read. The document breaks off at "<oops", on its third line.
  std::ofstream(dataDir.Path() / "bad.xml") << "<update_control version=\"1\">\n<version_control>\n<oops";
  console.Clear();
  EXPECT_FALSE(XmlHelper::FromXmlFile<UpdateControl>(dataDir.Path() / "bad.xml"));
  // Where the document breaks is a debug error: on line 3, and only while the debug switch is on.
  EXPECT_EQ(console.CountContaining(engine::LogType::Exception,
                                    "Xml Parse Error At '" + (dataDir.Path() / "bad.xml").string() + ":3,"),
            DebugLog::Enabled() ? 1u : 0u);
  // Counting over every log type gives the same number as counting exceptions, so the line is not
  // also written as another type.
  EXPECT_EQ(console.CountContaining("Xml Parse Error At"), DebugLog::Enabled() ? 1u : 0u);
  EXPECT_FALSE(XmlHelper::FromXmlFile<ReadMeFile>(dataDir.Path() / "missing.xml"));
  // bad.xml is a regular file, so no folder can exist below it and the write has to report
  // failure.
  EXPECT_FALSE(XmlHelper::ToXmlFile(control, dataDir.Path() / "bad.xml" / "below a file.xml"));
}

TEST_F(UpdateControlTest, ResVersionWarnerWarnsForAnOlderControl) {
  ResVersionWarner* warner = ResVersionWarner::Create();
  EXPECT_TRUE(warner->CheckResVersion(1)) << "no control reads as version 0";
  EXPECT_FALSE(warner->CheckResVersion(0));
  // The reply must be queued before the load starts. The fixture answers inside the request
  // itself, which is why the version can be read below without ticking a frame.
  replies = {Good(ControlXml("https://cdn.example/c", 5, {{3, 5}}))};
  ServiceManager::GetInstance()->FirstLoadServerAddr();
  ServiceManager::GetInstance()->StartLoadServiceConf([](int) {});
  const std::int32_t loaded = ServiceManager::GetInstance()->UpdateControlVersion();
  ASSERT_GT(loaded, 0);
  EXPECT_FALSE(warner->CheckResVersion(loaded));
  // The warner compares with the loaded version: an equal number is fine, one higher means the
  // control is older than what is asked for.
  EXPECT_TRUE(warner->CheckResVersion(loaded + 1));
}

}  // namespace
}  // namespace club::test
