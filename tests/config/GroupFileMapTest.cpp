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
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace club::test {
namespace {

const std::vector<std::string> kTypes = {"ConfLang", "PBLocalText"};

using test_support::WriteFile;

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

// What a view read handed over, call by call, or its error.
struct ViewOutcome {
  bool found = false;
  std::vector<std::string> calls;  // "type:body" of each call of the sink
  std::string error;
};

template <class Key>
ViewOutcome ViewRead(SheetConfigStore& store, std::string_view sheet, const Key& key) {
  ViewOutcome outcome;
  try {
    outcome.found = store.ReadRecordBytes(sheet, key, [&](std::string_view body, std::string_view typeName) {
      outcome.calls.push_back(std::string(typeName) + ":" + std::string(body));
    });
  } catch (const std::exception& error) {
    outcome.error = std::string("error: ") + error.what();
  }
  return outcome;
}

// The address ranges of the mappings of the file in this process.
std::vector<std::pair<std::uintptr_t, std::uintptr_t>> MappingsOf(const std::filesystem::path& path) {
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(path.filename().string()) == std::string::npos) continue;
    std::istringstream fields(line);
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    fields >> std::hex >> begin >> dash >> end;
    ranges.emplace_back(begin, end);
  }
  return ranges;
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
  // Writes the group as `fileName` into `path` and loads it twice: mapped from the file, and from a
  // stream of the same bytes.
  void LoadMappedAndStreamed(const SheetGroupLayout& layout, const char* fileName, std::filesystem::path& path) {
    const WrittenGroup written = WriteSheetGroup(layout);
    path = temp.Path() / fileName;
    WriteFile(path, written.bytes);
    ASSERT_TRUE(mapped.Load(OpenFile(path)));
    ASSERT_TRUE(streamed.Load(std::make_shared<std::istringstream>(written.bytes)));
  }

  test_support::TempDir temp;
  test_support::ConsoleCapture console{false};
  LogCapture log;
  SheetConfigStore mapped;
  SheetConfigStore streamed;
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
  std::filesystem::path path;
  ASSERT_NO_FATAL_FAILURE(LoadMappedAndStreamed(layout, "mapped_group.dat", path));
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

TEST_F(GroupFileMapTest, ViewReadsHandOverWhatTheCopyingReadsReturn) {
  const TestEntry outside{5, {}, 1 << 30, true};
  const TestEntry negative{6, {}, -8, true};
  SheetGroupLayout layout{
      "g",
      {{"numbers", false, {Key(1, 0), Key(2, 1), Key(2, 2), Key(3, 3), outside, negative}},
       {"texts", true, {Text("a", 0), Text("b", 4), TestEntry{0, "bad", 1 << 30, true}}}},
      kTypes,
      {{0, "first"},
       {1, ""},
       {0, "second of a repeated key"},
       {5, "type index past the table"},
       {1, std::string("with\0zero", 9)}}};
  std::filesystem::path path;
  ASSERT_NO_FATAL_FAILURE(LoadMappedAndStreamed(layout, "viewed_group.dat", path));
  for (SheetConfigStore* store : {&mapped, &streamed}) {
    SCOPED_TRACE(store == &mapped ? "mapped" : "streamed");
    for (const std::uint32_t key : {0u, 1u, 2u, 3u, 5u, 6u}) {
      SCOPED_TRACE(key);
      const ViewOutcome viewed = ViewRead(*store, "numbers", key);
      const std::string copied = Outcome(*store, "numbers", key);
      if (copied.rfind("error: ", 0) == 0) {
        EXPECT_EQ(viewed.error, copied);
        EXPECT_TRUE(viewed.calls.empty());
      } else if (copied == "none") {
        EXPECT_FALSE(viewed.found);
        EXPECT_TRUE(viewed.calls.empty());
      } else {
        EXPECT_TRUE(viewed.found);
        EXPECT_EQ(viewed.calls, std::vector<std::string>{copied});
      }
    }
    EXPECT_EQ(ViewRead(*store, "numbers", 2).calls, std::vector<std::string>{"PBLocalText:"});
    EXPECT_EQ(ViewRead(*store, "numbers", std::int32_t{3}).calls,
              std::vector<std::string>{":type index past the table"});
    EXPECT_EQ(ViewRead(*store, "texts", std::string_view("b")).calls,
              std::vector<std::string>{"PBLocalText:" + std::string("with\0zero", 9)});
    EXPECT_FALSE(ViewRead(*store, "texts", std::string_view("c")).found);
    EXPECT_FALSE(ViewRead(*store, "missing", 1u).found);
    // The text form logs its read errors and reads nothing.
    log.Take();
    const ViewOutcome bad = ViewRead(*store, "texts", std::string_view("bad"));
    EXPECT_FALSE(bad.found);
    EXPECT_TRUE(bad.error.empty());
    EXPECT_FALSE(log.Lines().empty());
  }

  // Read from the map, the body is the file's own bytes in place, not a copy.
  const auto mappings = MappingsOf(path);
  ASSERT_FALSE(mappings.empty());
  std::uintptr_t where = 0;
  ASSERT_TRUE(mapped.ReadRecordBytes("numbers", 1u, [&](std::string_view body, std::string_view) {
    where = reinterpret_cast<std::uintptr_t>(body.data());
  }));
  EXPECT_TRUE(std::any_of(mappings.begin(), mappings.end(),
                          [&](const auto& range) { return where >= range.first && where < range.second; }));
}

TEST_F(GroupFileMapTest, AViewReadHandsOverTheRecordOfTheStoreAsItIsNow) {
  const auto path = temp.Path() / "reloaded_group.dat";
  auto write = [&](const std::string& body) {
    WriteFile(path, WriteSheetGroup({"g", {{"numbers", false, {Key(1, 0)}}}, kTypes, {{0, body}}}).bytes);
  };
  write("before");
  SheetConfigStore store;
  ASSERT_TRUE(store.Load(OpenFile(path)));
  std::string kept;
  ASSERT_TRUE(
      store.ReadRecordBytes("numbers", 1u, [&](std::string_view body, std::string_view) { kept = body; }));
  // What the sink copied outlives the map; the next read after a reload reads the new file.
  store.RemoveGroup("g");
  write("after, and longer");
  EXPECT_FALSE(ViewRead(store, "numbers", 1u).found);
  ASSERT_TRUE(store.Load(OpenFile(path)));
  EXPECT_EQ(kept, "before");
  EXPECT_EQ(ViewRead(store, "numbers", 1u).calls, std::vector<std::string>{"ConfLang:after, and longer"});
  store.Clear();
  EXPECT_FALSE(ViewRead(store, "numbers", 1u).found);
}

TEST_F(GroupFileMapTest, AFileCutWhileTheSinkReadsTheViewIsReadAgainThroughTheStream) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // The record starts in the first page and runs on into the second and third.
  SheetGroupLayout layout{"g",
                          {{"numbers", false, {Key(1, 0)}}, {"texts", true, {Text("t", 0)}}},
                          kTypes,
                          {{1, std::string(2 * page, 'a')}}};
  const WrittenGroup written = WriteSheetGroup(layout);
  ASSERT_LT(written.indexEnd, page);
  const auto path = temp.Path() / "cut_while_read.dat";
  const std::string whole = std::string("PBLocalText:") + std::string(2 * page, 'a');

  struct Case {
    const char* name;
    bool restored;  // the file is whole again before the read goes on
  };
  for (const Case& c : {Case{"cut and written back", true}, Case{"left cut", false}}) {
    SCOPED_TRACE(c.name);
    for (const bool textKey : {false, true}) {
      SCOPED_TRACE(textKey ? "text key" : "number key");
      WriteFile(path, written.bytes);
      SheetConfigStore store;
      ASSERT_TRUE(store.Load(OpenFile(path)));
      const std::shared_ptr<ConfigGroupFile> file = store.FindIntSheet("numbers")->File();
      ASSERT_TRUE(file->ReadsFromMap());
      std::vector<std::string> calls;
      auto sink = [&](std::string_view body, std::string_view typeName) {
        if (calls.empty()) std::filesystem::resize_file(path, page);  // another program cuts the file
        calls.push_back(std::string(typeName) + ":" + std::string(body));
        if (calls.size() == 1 && c.restored) WriteFile(path, written.bytes);
      };
      bool found = false;
      std::string error;
      log.Take();
      try {
        found = textKey ? store.ReadRecordBytes("texts", std::string_view("t"), sink)
                        : store.ReadRecordBytes("numbers", 1u, sink);
      } catch (const ConfigTableError& e) {
        error = e.what();
      }
      EXPECT_FALSE(file->ReadsFromMap());
      ASSERT_FALSE(calls.empty());
      EXPECT_NE(calls.front(), whole);  // the lost pages read as zeros
      if (c.restored) {
        EXPECT_TRUE(found);
        EXPECT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls.back(), whole);
      } else {
        // As a read through the stream alone fails: an error of the number form, logged by the text form.
        EXPECT_FALSE(found);
        EXPECT_EQ(calls.size(), 1u);
        if (textKey) {
          EXPECT_TRUE(error.empty());
          EXPECT_FALSE(log.Lines().empty());
        } else {
          EXPECT_NE(error.find("the stream ended early"), std::string::npos) << error;
        }
        std::string typeName = "stale";
        EXPECT_FALSE(store.GetRecordBytes("texts", std::string_view("t"), typeName));
        EXPECT_EQ(typeName, "");
      }
    }
  }
}

TEST_F(GroupFileMapTest, PastTheMapsTheHandlerKnowsGroupsAreReadThroughTheirStreams) {
  const auto path = temp.Path() / "many_times.dat";
  WriteFile(path, WriteSheetGroup({"g", {{"numbers", false, {Key(1, 0)}}}, kTypes, {{0, "one"}}}).bytes);
  std::vector<std::unique_ptr<SheetConfigStore>> stores;
  std::size_t mapped = 0;
  for (int i = 0; i < 300; ++i) {
    stores.push_back(std::make_unique<SheetConfigStore>());
    ASSERT_TRUE(stores.back()->Load(OpenFile(path)));
    if (stores.back()->FindIntSheet("numbers")->File()->ReadsFromMap()) ++mapped;
  }
  EXPECT_GT(mapped, 0u);
  EXPECT_LT(mapped, stores.size());
  for (const auto& store : stores) EXPECT_EQ(Outcome(*store, "numbers", 1), "ConfLang:one");
  // A group read through its stream is safe from a cut file like a mapped one.
  std::filesystem::resize_file(path, 0);
  for (const auto& store : stores) EXPECT_EQ(Outcome(*store, "numbers", 1).rfind("error: ", 0), 0u);
  // Maps that go make room again.
  WriteFile(path, WriteSheetGroup({"g", {{"numbers", false, {Key(1, 0)}}}, kTypes, {{0, "one"}}}).bytes);
  stores.clear();
  SheetConfigStore again;
  ASSERT_TRUE(again.Load(OpenFile(path)));
  EXPECT_TRUE(again.FindIntSheet("numbers")->File()->ReadsFromMap());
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
      std::int32_t first = -1;
      EXPECT_EQ(sheet.FindFirstOffset(key, first), !expected.empty()) << key;
      EXPECT_EQ(first, expected.empty() ? -1 : expected.front()) << key;
      std::vector<std::int32_t> found{-1};  // results are appended
      EXPECT_EQ(sheet.FindOffsets(key, found), !expected.empty()) << key;
      expected.insert(expected.begin(), -1);
      EXPECT_EQ(found, expected) << key;
    }
  }
}

}  // namespace
}  // namespace club::test
