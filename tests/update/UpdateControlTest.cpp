#include <gtest/gtest.h>

#include "tests/update/UpdateFixture.h"
#include "update/UpdateControl.h"
#include "update/XmlHelper.h"

namespace club::test {
namespace {

using Tessor::Common::ReadMeFile;
using Tessor::Common::UpdateControl;
using Tessor::Common::XmlHelper;
using Kind = UpdateControl::UpgradeKind;

class UpdateControlTest : public UpdateFixture {};

UpdateControl Parsed(const std::string& xml) {
  auto control = UpdateControl::Parse(xml);
  EXPECT_TRUE(control.has_value()) << xml;
  return control.value_or(UpdateControl{});
}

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
  EXPECT_EQ(Parsed("<update_control version=\"1\"/>").GetUpgradeKind(114), Kind::CC_None);
}

TEST_F(UpdateControlTest, PathsWithAndWithoutTrailingSlash) {
  for (const std::string addr : {"https://cdn.example/c", "https://cdn.example/c/"}) {
    const UpdateControl control = Parsed(ControlXml(addr, 5, {{3, 5}}));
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
  EXPECT_EQ(control.GetCdnTargetVersion(3), -1);
  EXPECT_EQ(control.GetDataVersion(113), -1);
  EXPECT_EQ(control.GetDataAddr(113), "");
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
  EXPECT_FALSE(UpdateControl::Parse("<update_control version=\"x\"/>"));
  EXPECT_FALSE(UpdateControl::Parse("<update_control"));
  EXPECT_FALSE(UpdateControl::Parse("<other/>"));
  EXPECT_TRUE(console.Contains("Load update_control failed ! "));
  UpdateControl control = Parsed(
      R"(<update_control version="1"><version_control><available><version_info client_version="114" data_version="abc"/></available>)"
      R"(<resource_version><res_info from_version="" to_version="9"/></resource_version></version_control></update_control>)");
  EXPECT_EQ(control.GetDataVersion(114), 0);
  EXPECT_EQ(control.GetResTargetVersion(0), 9);
}

TEST_F(UpdateControlTest, FindPlatformFormatsACopy) {
  const UpdateControl control = Parsed(
      R"(<update_control version="1"><client_download><platform key="default" addr="old/{0}"/><platform key="android" addr="play"/>)"
      R"(<platform key="default" addr="store/{0}"/></client_download></update_control>)");
  const auto& download = *control.client_download;
  EXPECT_EQ(download.FindPlatform("ios")->addr, "store/ios");  // the last default is the fallback
  EXPECT_EQ(download.FindPlatform("web")->addr, "store/web");  // not the first key's address
  EXPECT_EQ(download.FindPlatform("android")->addr, "play");
  EXPECT_EQ(download.platform[2].addr, "store/{0}");
  UpdateControl copy = control;
  EXPECT_EQ(copy.GetUpgradeAddr(), "old/{0}");  // the first entry
}

TEST_F(UpdateControlTest, BytesToTextDropsOnlyALeadingMarkBeforeText) {
  const std::vector<std::uint8_t> markOnly = {0xEF, 0xBB, 0xBF};
  EXPECT_EQ(XmlHelper::BytesToText(markOnly), "\xEF\xBB\xBF");
  const std::vector<std::uint8_t> withText = {0xEF, 0xBB, 0xBF, 'a', 'b'};
  EXPECT_EQ(XmlHelper::BytesToText(withText), "ab");
  EXPECT_TRUE(UpdateControl::Parse("\xEF\xBB\xBF<update_control version=\"2\"/>"));
}

TEST_F(UpdateControlTest, ReadmeRoundTripAndBadNumbers) {
  ReadMeFile readme{"2026-12-30", 4294967295u, 123456789u, 10140002u};
  const ReadMeFile back = XmlHelper::FromXmlText<ReadMeFile>(XmlHelper::ToXmlText(readme));
  EXPECT_EQ(back.packageTime, readme.packageTime);
  EXPECT_EQ(back.packageSize, readme.packageSize);
  EXPECT_EQ(back.packageCrc, readme.packageCrc);
  EXPECT_EQ(back.version, readme.version);
  EXPECT_THROW(XmlHelper::FromXmlText<ReadMeFile>("<ReadMeFile><packageSize>-1</packageSize></ReadMeFile>"),
               std::runtime_error);
  EXPECT_THROW(XmlHelper::FromXmlText<ReadMeFile>("<ReadMeFile><packageSize>"), std::runtime_error);
}

}  // namespace
}  // namespace club::test
