// Data paths, record files, and the list helpers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/records/RecordText.h"
#include "config/records/Records.pb.h"
#include "core/app/DataPathUtil.h"
#include "core/containers/ListCache.h"
#include "core/containers/ListUtil.h"
#include "core/app/PlatformTypes.h"
#include "config/SerializeUtil.h"
#include "platform/engine/Engine.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace club::test {
namespace {

using test_support::ReadFile;

// The stream is a temporary, closed and flushed at the end of the statement, so the bytes are on
// disk before the caller reads them. Binary mode keeps them unchanged.
void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The text holds characters that XML has to escape, and the id is negative, so the round trip
// tests more than plain values.
PBConfErrCode SampleErrCode() {
  PBConfErrCode code;
  code.set_id(-7);
  code.set_output("table <full> & \"closed\"");
  code.set_type(3);
  return code;
}

TEST(DataPathUtilTest, PathsBelowTheConfRoot) {
  RegisterPlatformTypes();
  const std::string& root = DataPathUtil::ConfRoot();
  EXPECT_TRUE(root.ends_with("/../conf"));
  EXPECT_EQ(DataPathUtil::ConfPath("a.txt"), root + "/a.txt");
  EXPECT_EQ(DataPathUtil::XmlDataPath("items"), root + "/data_xml/items.xml");
  EXPECT_TRUE(DataPathUtil::EnemyFormationFile().ends_with("/../enemy_formation.xml"));
  EXPECT_TRUE(DataPathUtil::ObstacleFormationFile().ends_with("/../obstacle_formation.xml"));
  EXPECT_EQ(DataPathUtil::LanguageXmlPath(static_cast<int>(engine::SystemLanguage::German)),
            root + "/data_language/German/German.xml");
  // Numbers that name no language, below or above the range, fall back to the English file. Its
  // name carries a prefix that German.xml does not have.
  for (int notALanguage : {-1, 43, 1000}) {
    EXPECT_EQ(DataPathUtil::LanguageXmlPath(notALanguage), root + "/data_language/English/xmlsheet_English.xml");
  }
}

TEST(SerializeUtilTest, RecordsRoundTripThroughXmlAndProtobufFiles) {
  test_support::TempDir dir;
  const PBConfErrCode code = SampleErrCode();
  EXPECT_EQ(RecordText::ToText(code), "[PBConfErrCode]{id:-7, output:table <full> & \"closed\", type:3}");

  const auto xml = dir.Path() / "code.xml";
  SerializeUtil::SaveXml(xml, code);
  const std::string written = ReadFile(xml);
  // The file opens with the UTF-8 byte order mark, directly followed by the XML declaration.
  EXPECT_TRUE(written.starts_with("\xEF\xBB\xBF<?xml")) << written;
  EXPECT_EQ(written.find("xmlns"), std::string::npos);
  EXPECT_NE(written.find("<PBConfErrCode id=\"-7\""), std::string::npos) << written;
  const std::optional<PBConfErrCode> fromXml = SerializeUtil::LoadXml<PBConfErrCode>(xml);
  ASSERT_TRUE(fromXml);
  // Comparing the serialized bytes covers all the set fields at once.
  EXPECT_EQ(fromXml->SerializeAsString(), code.SerializeAsString());
  // A file of another record type is no PBConfErrCode.
  EXPECT_FALSE(SerializeUtil::LoadXml<ConfMsgCode>(xml));

  const auto bin = dir.Path() / "code.bin";
  SerializeUtil::SaveProto(code, bin);
  // The file is the bare protobuf encoding, with no header or length in front.
  EXPECT_EQ(ReadFile(bin), code.SerializeAsString());
  EXPECT_EQ(SerializeUtil::LoadProto<PBConfErrCode>(bin).output(), code.output());
  // Replacing a file leaves no temporary beside it.
  SerializeUtil::SaveProto(PBConfErrCode(), bin);
  // The two entries are code.xml and code.bin; a leftover temporary would make three.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 2);

  PBPosition position;
  position.set_x(1);
  position.set_y(-2);
  position.set_z(3.5f);
  EXPECT_EQ(SerializeUtil::ToVector(position), (engine::Vector3{1, -2, 3.5f}));
}

TEST(SerializeUtilTest, BadFilesRaiseClearErrors) {
  test_support::TempDir dir;
  WriteFile(dir.Path() / "broken.xml", "<PBConfErrCode id=\"1\"");
  WriteFile(dir.Path() / "wrongvalue.xml", "<PBConfErrCode id=\"one\"/>");
  // The literal is split because "a" and "b" are hex digits and would otherwise be taken into the
  // escape before them. The length byte promises five bytes and only two follow.
  WriteFile(dir.Path() / "broken.bin", "\x0A\x05" "ab");  // a text field cut short
  struct Case {
    const char* name;
    std::function<void()> load;
  };
  // The lambdas refer to the folder by reference and run in the loop below, while it still exists.
  // The cases cover absent files, bad content, a target in a folder that was not made, and a
  // record type that has no XML form.
  const std::vector<Case> cases = {
      {"missing xml", [&] { SerializeUtil::LoadXml<PBConfErrCode>(dir.Path() / "none.xml"); }},
      {"malformed xml", [&] { SerializeUtil::LoadXml<PBConfErrCode>(dir.Path() / "broken.xml"); }},
      {"bad attribute", [&] { SerializeUtil::LoadXml<PBConfErrCode>(dir.Path() / "wrongvalue.xml"); }},
      {"missing proto", [&] { SerializeUtil::LoadProto<PBConfErrCode>(dir.Path() / "none.bin"); }},
      {"truncated proto", [&] { SerializeUtil::LoadProto<PBConfErrCode>(dir.Path() / "broken.bin"); }},
      {"unwritable", [&] { SerializeUtil::SaveXml(dir.Path() / "no" / "dir.xml", SampleErrCode()); }},
      {"no xml form", [&] { SerializeUtil::SaveXml(dir.Path() / "p.xml", PBPosition()); }},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(c.load(), std::runtime_error) << c.name;
  }
  // The refused save must not leave an empty or partial file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "p.xml"));
}

TEST(ListUtilTest, DuplicatesCapacityAndShuffle) {
  std::vector<int> numbers = {3, 1, 3, 2, 1};
  ListUtil::RemoveDuplicates(numbers);
  // The first of each value stays and the order is kept: 3, 1, 3, 2, 1 becomes 3, 1, 2.
  EXPECT_EQ(numbers, (std::vector<int>{3, 1, 2}));
  // Has equality but neither a hash nor an ordering, so RemoveDuplicates must also compile and
  // work for types that can only be compared with ==.
  struct Plain {
    int v;
    bool operator==(const Plain&) const = default;
  };
  std::vector<Plain> plain = {{2}, {2}, {5}};
  ListUtil::RemoveDuplicates(plain);
  EXPECT_EQ(plain, (std::vector<Plain>{{2}, {5}}));

  std::vector<int> list;
  ListUtil::EnsureCapacity(list, 40);
  EXPECT_GE(list.capacity(), 40u);
  // A smaller or negative request leaves the list alone; it neither shrinks it nor fails.
  ListUtil::EnsureCapacity(list, 4);
  ListUtil::EnsureCapacity(list, -1);
  EXPECT_GE(list.capacity(), 40u);

  // A fixed seed makes the shuffle repeatable.
  engine::Random::InitState(7);
  std::vector<int> shuffled = {1, 2, 3, 4, 5, 6, 7, 8};
  ListUtil::Shuffle(shuffled);
  std::vector<int> sorted = shuffled;
  std::sort(sorted.begin(), sorted.end());
  // Only the set of values is checked, not their new order: a shuffle may neither lose nor double
  // an element.
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  std::vector<int> empty;
  ListUtil::Shuffle(empty);
}

TEST(ListCacheTest, OneSpareListPerType) {
  // Two lists are out at once, so neither call may depend on the other's list having been put
  // back.
  std::vector<std::string> first = ListCache<std::string>::Get();
  std::vector<std::string> second = ListCache<std::string>::Get();
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(second.empty());
  first = {"kept", "items"};
  ListCache<std::string>::Put(std::move(first));
  ListCache<std::string>::Put({"dropped"});  // the slot is taken
  // The list comes back with its items still in it: neither Put nor Get clears it, so whoever puts
  // a list back has to empty it first.
  EXPECT_EQ(ListCache<std::string>::Get(), (std::vector<std::string>{"kept", "items"}));
  // The Get above took the spare and left the slot free, so this one yields a new list.
  EXPECT_TRUE(ListCache<std::string>::Get().empty());
}

}  // namespace
}  // namespace club::test
