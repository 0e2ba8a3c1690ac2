// The packed table files: index layout, lookups, typed reads and broken or hostile files.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "config/ConfigTableError.h"
#include "config/SheetConfigStore.h"
#include "config/XmlConfigStore.h"
#include "config/records/RecordCodec.h"
#include "config/records/Records.pb.h"
#include "core/log/LogHook.h"
#include "tests/config/GroupFileWriter.h"
#include "tests/core/LogCapture.h"
#include "tests/support/ConsoleCapture.h"

namespace club::test {
namespace {

// The stream is shared because a store keeps it after Load, reads record bodies from it on demand
// and gives it back in RemoveGroup.
std::shared_ptr<std::istream> StreamOf(std::string bytes) {
  return std::make_shared<std::istringstream>(std::move(bytes), std::ios::binary);
}

// The encoded bytes serve twice: as the body written into a group file and as the expected result
// of GetRecordBytes.
std::string LangBody(const std::string& id, const std::string& text) {
  ConfLang record;
  record.set_id(id);
  record.set_text(text);
  return RecordCodec::Encode(record);
}

std::string LocalTextBody(int id) {
  PBLocalText record;
  record.set_text_id(id);
  return RecordCodec::Encode(record);
}

// Type names: 0 ConfLang, 1 PBLocalText, 2 a name that no record type has.
const std::vector<std::string> kTypes = {"ConfLang", "PBLocalText", "RetiredRecord"};

// Two channels are watched. The console receives the store's own warnings and errors about names
// and key order, while log collects the read failures that ReadRecord catches instead of passing
// on.
class SheetStoreTest : public ::testing::Test {
 protected:
  SheetConfigStore store;
  test_support::ConsoleCapture console{false};
  LogCapture log;
};

// Key 5 has three entries in a row, for records 1 to 3, and the first of them is of another type
// than the other two.
TEST_F(SheetStoreTest, DuplicateKeyRunKeepsFileOrderAndTypedReadsPickTheirType) {
  SheetGroupLayout layout{"xmlsheet_group.dat",
                      {{"numbers", false, {Key(1, 0), Key(5, 1), Key(5, 2), Key(5, 3), Key(9, 4)}}},
                      kTypes,
                      {{0, LangBody("one", "1")},
                       {1, LocalTextBody(51)},
                       {0, LangBody("five-b", "5b")},
                       {0, LangBody("five-c", "5c")},
                       {0, LangBody("nine", "9")}}};
  const WrittenGroup written = WriteSheetGroup(layout);
  ASSERT_EQ(store.Load(StreamOf(written.bytes)), "xmlsheet_group.dat");

  const IntKeySheet* sheet = store.FindIntSheet("numbers");
  ASSERT_NE(sheet, nullptr);
  std::vector<std::int32_t> offsets;
  ASSERT_TRUE(sheet->FindOffsets(5, offsets));
  // A lookup must return the whole run in file order, not just the entry that a search happens to
  // hit.
  EXPECT_EQ(offsets, (std::vector<std::int32_t>{written.recordOffsets[1], written.recordOffsets[2],
                                                written.recordOffsets[3]}));

  std::string typeName;
  // The untyped read takes the first entry of the run and reports the type it finds there.
  EXPECT_EQ(store.GetRecordBytes("numbers", 5u, typeName), LocalTextBody(51));
  EXPECT_EQ(typeName, "PBLocalText");

  // Record 1 is a PBLocalText, so the typed read passes over it and returns record 2, the first
  // ConfLang of the run.
  auto lang = store.ReadRecord<ConfLang>("numbers", 5u);
  ASSERT_NE(lang, nullptr);
  EXPECT_EQ(lang->id(), "five-b");
  auto local = store.ReadRecord<PBLocalText>("numbers", 5);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->text_id(), 51);

  // The list keeps the two ConfLang records of the run and leaves out the PBLocalText.
  auto list = store.ReadRecordList(ConfLang::default_instance(), "numbers", 5);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(static_cast<ConfLang&>(*list[1]).id(), "five-c");
  // An unknown key or sheet is an ordinary miss: the list is empty and nothing is thrown.
  EXPECT_TRUE(store.ReadRecordList(ConfLang::default_instance(), "numbers", 4).empty());
  EXPECT_TRUE(store.ReadRecordList(ConfLang::default_instance(), "no such sheet", 5).empty());
  // Keys are listed once per entry, so a caller that wants distinct keys has to drop the repeats.
  EXPECT_EQ(store.EnumerateIntKeys("numbers"), (std::vector<std::uint32_t>{1, 5, 5, 5, 9}));
  EXPECT_EQ(console.Count(engine::LogType::Warning), 0u);
}

// -1 and 0xFFFFFFFF are the same 32 bits. Compared as signed numbers, the last key would sort
// before 0, and the sheet would look out of order and bring a warning.
TEST_F(SheetStoreTest, HighestKeySortsLastAndSignedMinusOneFindsIt) {
  SheetGroupLayout layout{"g",
                      {{"numbers", false, {Key(0, 0), Key(0x7FFFFFFF, 1), Key(0xFFFFFFFFu, 2)}}},
                      kTypes,
                      {{0, LangBody("a", "")}, {0, LangBody("b", "")}, {0, LangBody("max", "")}}};
  ASSERT_TRUE(store.Load(StreamOf(WriteSheetGroup(layout).bytes)));
  std::string typeName;
  EXPECT_EQ(store.GetRecordBytes("numbers", -1, typeName), LangBody("max", ""));
  EXPECT_EQ(store.ReadRecord<ConfLang>("numbers", 0xFFFFFFFFu)->id(), "max");
  EXPECT_EQ(console.Count(engine::LogType::Warning), 0u);  // unsigned order, as written
}

TEST_F(SheetStoreTest, EmptySheetsOfBothKindsFindNothing) {
  SheetGroupLayout layout{"g", {{"empty_text", true, {}}, {"empty_number", false, {}}}, kTypes, {}};
  const WrittenGroup written = WriteSheetGroup(layout);
  std::vector<std::string> names;
  ASSERT_TRUE(store.Load(StreamOf(written.bytes), &names));
  EXPECT_EQ(names, (std::vector<std::string>{"empty_text", "empty_number"}));
  ASSERT_NE(store.FindStringSheet("empty_text"), nullptr);
  ASSERT_NE(store.FindIntSheet("empty_number"), nullptr);
  // The stale text shows that a miss clears the type name and does not leave the caller with the
  // one from an earlier read.
  std::string typeName = "stale";
  EXPECT_FALSE(store.GetRecordBytes("empty_text", std::string_view("k"), typeName));
  EXPECT_EQ(typeName, "");
  EXPECT_FALSE(store.GetRecordBytes("empty_number", 0u, typeName));
  EXPECT_EQ(store.ReadRecord<ConfLang>("empty_text", std::string_view("")), nullptr);
  // Not finding a key is no failure, so nothing may reach the log.
  EXPECT_TRUE(log.Lines().empty());
}

// kTypes has indexes 0 to 2, so 3 is the first one past the table, while 2 is a valid index whose
// name fits no known record.
TEST_F(SheetStoreTest, TypeIndexOutOfRangeAndUnknownTypeNames) {
  SheetGroupLayout layout{"g",
                      {{"numbers", false, {Key(1, 0), Key(2, 1)}}},
                      kTypes,
                      {{3, LangBody("past the table", "")}, {2, LangBody("retired", "x")}}};
  ASSERT_TRUE(store.Load(StreamOf(WriteSheetGroup(layout).bytes)));
  std::string typeName = "stale";
  // The raw bytes do not depend on the type, so they are still returned, with an empty type name.
  EXPECT_EQ(store.GetRecordBytes("numbers", 1u, typeName), LangBody("past the table", ""));
  EXPECT_EQ(typeName, "");
  // The same broken entry is reported in two ways: ReadRecord logs the error and returns null,
  // while ReadRecordList further down lets it out as an exception.
  EXPECT_EQ(store.ReadRecord<ConfLang>("numbers", 1u), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogHook::Level::Exception);
  EXPECT_NE(log.Lines()[0].text.find("type index 3"), std::string::npos);
  EXPECT_THROW(store.ReadRecordList(ConfLang::default_instance(), "numbers", 1), ConfigTableError);

  // A type name that no record type has: read as the type asked for.
  auto retired = store.ReadRecord<ConfLang>("numbers", 2u);
  ASSERT_NE(retired, nullptr);
  EXPECT_EQ(retired->text(), "x");
  EXPECT_EQ(store.GetRecordBytes("numbers", 2u, typeName), LangBody("retired", "x"));
  EXPECT_EQ(typeName, "RetiredRecord");
}

// The first holder of a name wins. A repeated group name refuses the whole file, but a repeated
// sheet name costs only that sheet.
TEST_F(SheetStoreTest, DuplicateGroupAndSheetNames) {
  SheetGroupLayout first{"g1", {{"shared", false, {Key(1, 0)}}}, kTypes, {{0, LangBody("first", "")}}};
  SheetGroupLayout second{"g2",
                        {{"shared", true, {Text("a", 0)}}, {"own", false, {Key(1, 0)}}},
                        kTypes,
                        {{0, LangBody("second", "")}}};
  ASSERT_TRUE(store.Load(StreamOf(WriteSheetGroup(first).bytes)));
  EXPECT_EQ(store.Load(StreamOf(WriteSheetGroup(first).bytes)), std::nullopt);
  std::vector<std::string> names;
  ASSERT_EQ(store.Load(StreamOf(WriteSheetGroup(second).bytes), &names), "g2");
  // Only the sheets really added are named, so shared is missing although the file contains it.
  EXPECT_EQ(names, std::vector<std::string>{"own"});
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Sheet 'shared' is already existed !"), 1u);
  EXPECT_EQ(store.ReadRecord<ConfLang>("shared", 1u)->id(), "first");
  // Sheet names are unique across both kinds of key: the text-keyed sheet must not slip in beside
  // the number-keyed one of the same name.
  EXPECT_EQ(store.FindStringSheet("shared"), nullptr);
}

TEST_F(SheetStoreTest, RemoveSheetThenGroupHandsBackTheStream) {
  SheetGroupLayout layout{
      "g", {{"a", false, {Key(1, 0)}}, {"b", true, {Text("k", 0)}}}, kTypes, {{0, LangBody("x", "")}}};
  auto stream = StreamOf(WriteSheetGroup(layout).bytes);
  // The weak pointer lets the end of the test see whether the store still holds the stream,
  // without keeping it alive itself.
  std::weak_ptr<std::istream> watch = stream;
  ASSERT_TRUE(store.Load(stream));
  store.RemoveSheet("g", "a");
  // An empty sheet name and an unknown group are ignored, as the still readable sheet b shows
  // below.
  store.RemoveSheet("g", "");
  store.RemoveSheet("unknown group", "b");
  std::string typeName;
  EXPECT_FALSE(store.GetRecordBytes("a", 1u, typeName));
  // Removing one sheet leaves the group's stream open for the others.
  EXPECT_TRUE(store.GetRecordBytes("b", std::string_view("k"), typeName));

  // The very stream passed to Load comes back, so the caller decides when it is closed. A second
  // removal finds no group and returns null.
  EXPECT_EQ(store.RemoveGroup("g"), stream);
  EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
  EXPECT_FALSE(store.GetRecordBytes("b", std::string_view("k"), typeName));
  EXPECT_EQ(store.RemoveGroup("g"), nullptr);

  // A later file may take a removed name; removing the first group then leaves that sheet alone.
  ASSERT_TRUE(store.Load(StreamOf(WriteSheetGroup(layout).bytes)));
  store.RemoveSheet("g", "a");
  SheetGroupLayout other{"h", {{"a", false, {Key(7, 0)}}}, kTypes, {{0, LangBody("other", "")}}};
  ASSERT_TRUE(store.Load(StreamOf(WriteSheetGroup(other).bytes)));
  // Sheet a now belongs to group h. Removing g has to check the owner, or it would take away a
  // sheet that h still serves.
  EXPECT_TRUE(store.RemoveGroup("g"));
  EXPECT_EQ(
      console.CountContaining(engine::LogType::Error, "Multi group files contains the same group key 'g' !"),
      1u);
  EXPECT_EQ(store.ReadRecord<ConfLang>("a", 7u)->id(), "other");
  // With the test's own pointer gone, an expired watch proves that the store dropped its reference
  // when the group was removed.
  stream.reset();
  EXPECT_TRUE(watch.expired());
}

// The first two sheets follow a byte order and a caseless order, and both pass without a warning.
// Only the third, where b stands on both sides of a, is reported, and it must still be searched
// completely.
TEST_F(SheetStoreTest, TextKeysMatchExactlyWhateverTheOrder) {
  // Ordinal order (upper case first) and an order no exporter writes, with a split duplicate run.
  SheetGroupLayout layout{
      "g",
      {{"ordinal", true, {Text("B", 0), Text("a", 1), Text("a", 2), Text("\xc3\xa9t\xc3\xa9", 3)}},
       {"caseless", true, {Text("a", 0), Text("B", 1), Text("c", 2)}},
       {"shuffled", true, {Text("b", 0), Text("a", 1), Text("b", 2)}}},
      kTypes,
      {{0, LangBody("0", "")}, {0, LangBody("1", "")}, {0, LangBody("2", "")}, {0, LangBody("3", "")}}};
  ASSERT_TRUE(store.Load(StreamOf(WriteSheetGroup(layout).bytes)));
  EXPECT_EQ(console.Count(engine::LogType::Warning), 1u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "Sheet 'shuffled'"), 1u);

  // Collects the ids of all records under a key, which shows both how many entries match and in
  // what order.
  auto ids = [&](std::string_view sheet, std::string_view key) {
    std::vector<std::string> found;
    for (auto& record : store.ReadRecordList(ConfLang::default_instance(), sheet, key)) {
      found.push_back(static_cast<ConfLang&>(*record).id());
    }
    return found;
  };
  EXPECT_EQ(ids("ordinal", "a"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(ids("ordinal", "\xc3\xa9t\xc3\xa9"), std::vector<std::string>{"3"});
  // Only the exact bytes match: A does not find a, and b does not find B.
  EXPECT_TRUE(ids("ordinal", "A").empty());
  EXPECT_TRUE(ids("ordinal", "b").empty());
  EXPECT_EQ(ids("caseless", "B"), std::vector<std::string>{"1"});
  // The two entries for b are not neighbours. A search that stopped at the end of the first run
  // would return only record 0.
  EXPECT_EQ(ids("shuffled", "b"), (std::vector<std::string>{"0", "2"}));
  EXPECT_TRUE(store.FindStringSheet("shuffled")->TryGetOffset("a"));
  EXPECT_FALSE(store.FindStringSheet("shuffled")->TryGetOffset("c"));
  // Enumeration gives the keys as they stand in the file, unsorted and with repeats.
  EXPECT_EQ(store.EnumerateStringKeys("shuffled"), (std::vector<std::string>{"b", "a", "b"}));
}

// Cuts the file at each possible length. Below indexEnd the load itself must fail; from there on
// the index is whole, and only the reading of records can run short.
TEST_F(SheetStoreTest, EveryTruncationFailsCleanlyOrLeavesOnlyRecordsShort) {
  SheetGroupLayout layout{"group",
                      {{"numbers", false, {Key(1, 0), Key(2, 1)}}, {"texts", true, {Text("k", 1)}}},
                      kTypes,
                      {{0, LangBody("one", "1")}, {1, LocalTextBody(2)}}};
  const WrittenGroup written = WriteSheetGroup(layout);
  for (std::size_t size = 0; size < written.bytes.size(); ++size) {
    SCOPED_TRACE(size);
    SheetConfigStore fresh;
    if (size < written.indexEnd) {
      EXPECT_THROW(fresh.Load(StreamOf(written.bytes.substr(0, size))), ConfigTableError);
      EXPECT_EQ(fresh.FindIntSheet("numbers"), nullptr);  // nothing of a broken file is added
      continue;
    }
    ASSERT_TRUE(fresh.Load(StreamOf(written.bytes.substr(0, size))));
    std::string typeName;
    // The first body ends where the second record starts, so with fewer bytes than that it cannot
    // be complete.
    if (size < static_cast<std::size_t>(written.recordOffsets[1])) {
      EXPECT_THROW(fresh.GetRecordBytes("numbers", 1u, typeName), ConfigTableError);
    }
    // The second record is the last thing in the file, so any cut at all makes it unreadable.
    EXPECT_THROW(fresh.GetRecordBytes("numbers", 2u, typeName), ConfigTableError);
    // The text-keyed lookup of that same record reports failure by returning nothing, where the
    // number-keyed one throws.
    EXPECT_FALSE(fresh.GetRecordBytes("texts", std::string_view("k"), typeName));
    EXPECT_EQ(fresh.ReadRecord<PBLocalText>("texts", std::string_view("k")), nullptr);
  }
}

// The patch spoils a valid layout before it is written. Its lambdas capture nothing, so they fit a
// plain function pointer.
struct HostileCase {
  const char* name;
  void (*patch)(SheetGroupLayout&);
};

TEST_F(SheetStoreTest, HostileIndexesAreLoadErrors) {
  const HostileCase cases[] = {
      {"count word claims 2^31-1 entries", [](SheetGroupLayout& s) { s.sheets[0].countWord = 0x7FFFFFFF; }},
      {"text count word claims 2^31-1 entries",
       [](SheetGroupLayout& s) {
         // The top bit of the count word marks text keys and the other 31 bits hold the count, so
         // 0xFFFFFFFF claims 0x7FFFFFFF text entries. A reader that reserved room for them first
         // would ask for gigabytes.
         s.sheets[0].stringKeyed = true;
         s.sheets[0].countWord = 0xFFFFFFFF;
       }},
      {"more entries than written", [](SheetGroupLayout& s) { s.sheets[0].countWord = 3; }},
  };
  for (const HostileCase& hostile : cases) {
    SCOPED_TRACE(hostile.name);
    // Built anew in each round, since the patch changes it and must not carry over into the next
    // case.
    SheetGroupLayout layout{"g", {{"numbers", false, {Key(1, 0)}}}, kTypes, {{0, LangBody("x", "")}}};
    hostile.patch(layout);
    SheetConfigStore fresh;
    EXPECT_THROW(fresh.Load(StreamOf(WriteSheetGroup(layout).bytes)), ConfigTableError);
  }
  // Sheet offsets outside the file, negative or past its end.
  for (const std::int32_t offset : {-1, std::numeric_limits<std::int32_t>::min(), 1 << 30}) {
    SheetGroupLayout layout{"g", {{"numbers", false, {Key(1, 0)}}}, kTypes, {{0, LangBody("x", "")}}};
    std::string bytes = WriteSheetGroup(layout).bytes;
    // The first sheet's offset is at byte 5 because the group name is the single letter g; a
    // longer name would move it.
    PutInt32(bytes, 2 + 1 + 2, offset);
    SheetConfigStore fresh;
    EXPECT_THROW(fresh.Load(StreamOf(bytes)), ConfigTableError) << offset;
  }
  // A type-name count past the end.
  SheetGroupLayout layout{"g", {}, {}, {}};
  std::string bytes = WriteSheetGroup(layout).bytes;
  PutUInt16(bytes, bytes.size() - 2, 0xFFFF);
  EXPECT_THROW(store.Load(StreamOf(bytes)), ConfigTableError);
}

TEST_F(SheetStoreTest, HostileRecordsAreReadErrors) {
  // These entries point at no record: 1 << 30 lies far beyond the end of the file, and -8 before
  // its start.
  TestEntry outside{3, {}, 1 << 30, true};
  TestEntry negative{4, {}, -8, true};
  SheetGroupLayout layout{
      "g",
      {{"numbers", false, {Key(1, 0), Key(2, 1), outside, negative}},
       {"texts", true, {Text("negative", 0), Text("long", 1), {0, "outside", 1 << 30, true}}}},
      kTypes,
      {{0, LangBody("x", ""), -5}, {0, LangBody("y", ""), 0x7FFFFFFF}}};
  // Loading succeeds because only the index is read here. Record offsets and lengths are checked
  // when a record is fetched.
  ASSERT_TRUE(store.Load(StreamOf(WriteSheetGroup(layout).bytes)));
  std::string typeName;
  for (std::uint32_t key : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(key);
    // For number keys the raw read and the list throw, and only the typed single read turns the
    // error into null.
    EXPECT_THROW(store.GetRecordBytes("numbers", key, typeName), ConfigTableError);
    EXPECT_EQ(store.ReadRecord<ConfLang>("numbers", key), nullptr);
    EXPECT_THROW(
        store.ReadRecordList(ConfLang::default_instance(), "numbers", static_cast<std::int32_t>(key)),
        ConfigTableError);
  }
  for (std::string_view key : {"negative", "long", "outside"}) {
    SCOPED_TRACE(key);
    // For text keys the raw read catches the error too, so it returns nothing and leaves a log
    // line instead.
    EXPECT_FALSE(store.GetRecordBytes("texts", key, typeName));
    EXPECT_EQ(store.ReadRecord<ConfLang>("texts", key), nullptr);
  }
  // The four number keys log once each, in ReadRecord. The three text keys log twice each, in
  // GetRecordBytes and in ReadRecord. Calls that throw write no line.
  EXPECT_EQ(log.Lines().size(), 4u + 6u);
}

// The body holds field 1 with the varint 8f 4e, which is 15 + 78 * 128 = 9999.
TEST_F(SheetStoreTest, RecordsThatBreakTheirContractAreNotDecoded) {
  // ConfStoryAction.type is a closed enumeration: 9999 is none of its values.
  SheetGroupLayout layout{
      "g", {{"numbers", false, {Key(1, 0)}}}, {"ConfStoryAction"}, {{0, std::string("\x08\x8f\x4e")}}};
  ASSERT_TRUE(store.Load(StreamOf(WriteSheetGroup(layout).bytes)));
  // The file still loads, since bodies are not decoded until they are asked for. The typed read
  // then gives null and logs the name of the enumeration.
  EXPECT_EQ(store.ReadRecord<ConfStoryAction>("numbers", 1u), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("EStoryType"), std::string::npos);
}

// Derives from the sheet fixture to share its console and log captures; the sheet tests are not
// run again for it.
class XmlStoreTest : public SheetStoreTest {
 protected:
  XmlConfigStore xml;
};

// The names lang and unread share record 1, so the read counts must belong to the names and not to
// the record.
TEST_F(XmlStoreTest, NamedRecordsReadCountsAndRemoval) {
  XmlGroupLayout layout{"xml_group.dat",
                    {Text("panel_config", 0), Text("lang", 1), Text("unread", 1)},
                    kTypes,
                    {{1, LocalTextBody(7)}, {0, LangBody("hello", "Hello")}}};
  auto stream = StreamOf(WriteXmlGroup(layout).bytes);
  std::vector<std::string> names;
  ASSERT_EQ(xml.Load(stream, &names), "xml_group.dat");
  EXPECT_EQ(names, (std::vector<std::string>{"panel_config", "lang", "unread"}));
  EXPECT_EQ(xml.Load(stream), std::nullopt);

  std::string typeName;
  EXPECT_EQ(xml.GetRecordBytes("panel_config", typeName), LocalTextBody(7));
  EXPECT_EQ(typeName, "PBLocalText");
  EXPECT_FALSE(xml.GetRecordBytes("", typeName));
  EXPECT_FALSE(xml.GetRecordBytes("missing", typeName));
  EXPECT_EQ(typeName, "");
  EXPECT_EQ(xml.ReadRecord<ConfLang>("lang")->text(), "Hello");
  // A single named record has no run to search, so a type mismatch simply gives null.
  EXPECT_EQ(xml.ReadRecord<ConfLang>("panel_config"), nullptr);  // stored as another type
  // The raw read and the mismatched typed read both count, which makes two.
  EXPECT_EQ(xml.Find("panel_config")->readCount, 2);

  std::vector<std::string> groupNames;
  EXPECT_TRUE(xml.GetGroupRecordNames("xml_group.dat", groupNames));
  EXPECT_FALSE(xml.GetGroupRecordNames("other", groupNames));
  std::vector<std::string> removed, neverRead;
  // Besides the stream, removal reports the names it dropped and those whose read count was still
  // zero. Reading lang does not count for unread, although both point at the same body.
  EXPECT_EQ(xml.RemoveGroup("xml_group.dat", &removed, &neverRead), stream);
  EXPECT_EQ(removed, names);
  EXPECT_EQ(neverRead, std::vector<std::string>{"unread"});
  EXPECT_EQ(xml.Find("lang"), nullptr);
}

TEST_F(XmlStoreTest, EmptyDirectoryDuplicatesAndErrors) {
  XmlGroupLayout empty{"empty", {}, {"ConfLang"}, {}};
  auto stream = StreamOf(WriteXmlGroup(empty).bytes);
  ASSERT_EQ(xml.Load(stream), "empty");
  EXPECT_EQ(xml.RemoveGroup("empty"), stream);  // even a group without records gives its stream back

  // The record bad has a length of -5, and wide has type index 5 in a table of three types.
  // Neither hinders loading.
  XmlGroupLayout a{"a",
                 {Text("one", 0), Text("bad", 1), Text("wide", 2)},
                 kTypes,
                 {{0, LangBody("a", "")}, {0, LangBody("b", ""), -5}, {5, LangBody("c", "")}}};
  XmlGroupLayout b{"b", {Text("one", 0)}, kTypes, {{0, LangBody("b", "")}}};
  ASSERT_TRUE(xml.Load(StreamOf(WriteXmlGroup(a).bytes)));
  // Group b loads although its only name is taken. The clash is logged, and one keeps pointing
  // into group a.
  ASSERT_TRUE(xml.Load(StreamOf(WriteXmlGroup(b).bytes)));
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Xml 'one' is already existed !"), 1u);
  EXPECT_EQ(xml.ReadRecord<ConfLang>("one")->id(), "a");
  std::string typeName;
  EXPECT_THROW(xml.GetRecordBytes("bad", typeName), ConfigTableError);
  // Unlike the sheet store's ReadRecord, this one lets read errors out, so callers have to be
  // ready for the exception.
  EXPECT_THROW(xml.ReadRecord<ConfLang>("bad"), ConfigTableError);
  EXPECT_THROW(xml.ReadRecord<ConfLang>("wide"), ConfigTableError);

  // Names past the 1024-byte limit, and truncations of a good file.
  XmlGroupLayout longName{"x", {Text(std::string(1025, 'n'), 0)}, kTypes, {{0, LangBody("x", "")}}};
  // One name that is a byte too long fails the whole load; the record is not merely skipped.
  EXPECT_THROW(XmlConfigStore().Load(StreamOf(WriteXmlGroup(longName).bytes)), ConfigTableError);
  const WrittenGroup good = WriteXmlGroup(a);
  for (std::size_t size = 0; size < good.indexEnd; ++size) {
    XmlConfigStore fresh;
    EXPECT_THROW(fresh.Load(StreamOf(good.bytes.substr(0, size))), ConfigTableError) << size;
    // A load that throws must leave no names behind, even when the cut comes after the entry for
    // one.
    EXPECT_EQ(fresh.Find("one"), nullptr);
  }
}

}  // namespace
}  // namespace club::test
