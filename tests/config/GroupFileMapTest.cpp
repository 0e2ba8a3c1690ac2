// Group files read through a file stream are mapped: reads from the map agree with reads from a
// stream of the same bytes, a file truncated under the map fails as the stream does, and the map
// goes with the group. Also the number-key lookup against a plain scan.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "config/ConfigTableError.h"
#include "config/GroupFileStream.h"
#include "config/SheetConfigStore.h"
#include "config/XmlConfigStore.h"
#include "tests/config/GroupFileWriter.h"
#include "tests/core/LogCapture.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace club::test {
namespace {

const std::vector<std::string> kTypes = {"ConfLang", "PBLocalText"};

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::shared_ptr<std::istream> OpenFile(const std::filesystem::path& path) {
  return GroupFileStream::Open(path.string());
}

// A raw read's outcome, errors included, for comparing two stores.
std::string Outcome(SheetConfigStore& store, std::string_view sheet, std::uint32_t key) {
  std::string typeName;
  try {
    const std::optional<std::string> body = store.GetRecordBytes(sheet, key, typeName);
    return body ? typeName + ":" + *body : "none";
  } catch (const std::exception& error) {
    return std::string("error: ") + error.what();
  }
}

bool MapsFile(const std::filesystem::path& path) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(path.filename().string()) != std::string::npos) return true;
  }
  return false;
}

class GroupFileMapTest : public ::testing::Test {
 protected:
  test_support::TempDir temp;
  test_support::ConsoleCapture console{false};
  LogCapture log;
};

TEST_F(GroupFileMapTest, MappedReadsAgreeWithStreamReadsEvenOnHostileRecords) {
  const TestEntry outside{5, {}, 1 << 30, true};
  const TestEntry negative{6, {}, -8, true};
  const TestEntry inTheIndex{7, {}, 3, true};
  SheetGroupLayout layout{"g",
                          {{"numbers",
                            false,
                            {Key(1, 0), Key(2, 1), Key(2, 2), Key(3, 3), Key(4, 4), outside, negative,
                             inTheIndex, Key(0xFFFFFFFFu, 5)}}},
                          kTypes,
                          {{0, "first"},
                           {1, ""},
                           {0, "second of a repeated key"},
                           {0, "negative length", -5},
                           {0, "longer than the file", 0x7FFFFFFF},
                           {1, std::string(10000, 'x')}}};
  const WrittenGroup written = WriteSheetGroup(layout);
  const auto path = temp.Path() / "mapped_group.dat";
  WriteFile(path, written.bytes);

  SheetConfigStore mapped;
  SheetConfigStore streamed;
  ASSERT_TRUE(mapped.Load(OpenFile(path)));
  ASSERT_TRUE(streamed.Load(std::make_shared<std::istringstream>(written.bytes)));
  EXPECT_TRUE(mapped.FindIntSheet("numbers")->File()->ReadsFromMap());
  EXPECT_FALSE(streamed.FindIntSheet("numbers")->File()->ReadsFromMap());
  for (const std::uint32_t key : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Outcome(mapped, "numbers", key), Outcome(streamed, "numbers", key));
  }
  EXPECT_EQ(Outcome(mapped, "numbers", 1), "ConfLang:first");
  EXPECT_EQ(Outcome(mapped, "numbers", 2), "PBLocalText:");
  EXPECT_TRUE(mapped.FindIntSheet("numbers")->File()->ReadsFromMap());  // bad records do not drop the map

  // The named groups read through the same file class.
  XmlGroupLayout xml{"x", {{0, "a", 0, false}, {0, "b", 1, false}}, kTypes, {{0, "alpha"}, {1, "beta"}}};
  const auto xmlPath = temp.Path() / "mapped_xml.dat";
  WriteFile(xmlPath, WriteXmlGroup(xml).bytes);
  XmlConfigStore xmlStore;
  ASSERT_TRUE(xmlStore.Load(OpenFile(xmlPath)));
  std::string typeName;
  EXPECT_EQ(xmlStore.GetRecordBytes("b", typeName), "beta");
  EXPECT_EQ(typeName, "PBLocalText");
}

TEST_F(GroupFileMapTest, FileTruncatedUnderTheMapFailsAsTheStreamDoes) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Record 0 starts in the first page and runs on into the second; the others lie past it.
  SheetGroupLayout layout{"g",
                          {{"numbers", false, {Key(1, 0), Key(2, 1), Key(3, 2)}}},
                          kTypes,
                          {{0, std::string(2 * page, 'a')}, {0, "b"}, {1, std::string(3 * page, 'c')}}};
  const WrittenGroup written = WriteSheetGroup(layout);
  ASSERT_LT(written.indexEnd, page);
  const auto path = temp.Path() / "shrinking_group.dat";
  WriteFile(path, written.bytes);

  SheetConfigStore store;
  ASSERT_TRUE(store.Load(OpenFile(path)));
  const std::string expected = std::string("ConfLang:") + std::string(2 * page, 'a');
  ASSERT_EQ(Outcome(store, "numbers", 1), expected);
  const std::shared_ptr<ConfigGroupFile> file = store.FindIntSheet("numbers")->File();
  ASSERT_TRUE(file->ReadsFromMap());

  // Another program cuts the file to its first page in place.
  std::filesystem::resize_file(path, page);
  // As through the stream alone: the record that runs into the lost page, then those past it.
  for (const std::uint32_t key : {1u, 3u, 2u}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Outcome(store, "numbers", key).rfind("error: ", 0), 0u) << Outcome(store, "numbers", key);
  }
  EXPECT_NE(Outcome(store, "numbers", 1).find("the stream ended early"), std::string::npos);
  EXPECT_FALSE(file->ReadsFromMap());

  // The stream sees the file as it is from then on, grown back included.
  WriteFile(path, written.bytes);
  EXPECT_EQ(Outcome(store, "numbers", 1), expected);
}

TEST_F(GroupFileMapTest, TheMapGoesWithItsGroup) {
  SheetGroupLayout layout{"g", {{"numbers", false, {Key(1, 0)}}}, kTypes, {{0, "one"}}};
  const auto path = temp.Path() / "unloaded_group.dat";
  WriteFile(path, WriteSheetGroup(layout).bytes);

  SheetConfigStore store;
  auto stream = OpenFile(path);
  ASSERT_TRUE(store.Load(stream));
  EXPECT_TRUE(MapsFile(path));
  // Closing the stream early leaves reads of a loaded group working.
  static_cast<GroupFileStream&>(*stream).Close();
  EXPECT_EQ(Outcome(store, "numbers", 1), "ConfLang:one");
  EXPECT_EQ(store.RemoveGroup("g"), stream);
  EXPECT_FALSE(MapsFile(path));
  EXPECT_EQ(Outcome(store, "numbers", 1), "none");

  ASSERT_TRUE(store.Load(OpenFile(path)));
  EXPECT_TRUE(MapsFile(path));
  store.Clear();
  EXPECT_FALSE(MapsFile(path));
}

TEST(IntKeySheetTest, LookupsMatchAScanOfTheKeys) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> keys;
  };
  std::mt19937 random(11);
  auto randomKeys = [&](std::size_t count, std::uint32_t range) {
    std::vector<std::uint32_t> keys(count);
    for (auto& key : keys) key = range == 0 ? random() : random() % range;
    return keys;
  };
  std::vector<std::uint32_t> everyValue(300);
  for (std::uint32_t i = 0; i < everyValue.size(); ++i) everyValue[i] = i;  // 0..n-1: no gap below n
  std::vector<std::uint32_t> sortedRepeats = randomKeys(500, 100);
  std::sort(sortedRepeats.begin(), sortedRepeats.end());
  const Case cases[] = {
      {"one key", {42}},
      {"every value from 0", everyValue},
      {"extremes", {0xFFFFFFFFu, 0, 1, 0xFFFFFFFEu, 0x80000000u}},
      {"unsorted, many repeats", randomKeys(500, 100)},
      {"sorted, many repeats", sortedRepeats},
      {"whole range", randomKeys(2000, 0)},
      {"one repeat among unique keys", {9, 3, 7, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::int32_t> offsets(c.keys.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) offsets[i] = static_cast<std::int32_t>(i * 7) - 20;
    const IntKeySheet sheet(nullptr, c.keys, offsets);
    std::vector<std::uint32_t> probes = c.keys;
    for (const std::uint32_t extra : {0u, 1u, 2u, 99u, 100u, 300u, 0xFFFFFFFFu, 0x7FFFFFFFu})
      probes.push_back(extra);
    for (const std::uint32_t key : probes) {
      std::vector<std::int32_t> expected;
      for (std::size_t i = 0; i < c.keys.size(); ++i) {
        if (c.keys[i] == key) expected.push_back(offsets[i]);
      }
      std::vector<std::int32_t> found{-1};  // results are appended
      EXPECT_EQ(sheet.FindOffsets(key, found), !expected.empty()) << key;
      expected.insert(expected.begin(), -1);
      EXPECT_EQ(found, expected) << key;
    }
  }
}

}  // namespace
}  // namespace club::test
