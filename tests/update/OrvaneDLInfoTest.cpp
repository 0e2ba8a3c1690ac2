/*
 * Checks the file list that an update compares, edits and stores: what Diff marks for download or
 * removal, how edits and totals treat repeated paths and large sizes, which JSON texts are
 * refused, and how files are looked up on disk. The fixture supplies a bundle folder and a
 * packaged folder, and in Diff an entry's StreamFile flag decides which of the two must hold the
 * file. Null entries are put into several lists on purpose, since the operations have to step over
 * them.
 */
#include <gtest/gtest.h>

#include "tests/update/UpdateFixture.h"
#include "update/OrvaneDLInfo.h"

namespace club::test {
namespace {

class OrvaneDLInfoTest : public UpdateFixture {};

// Dereferences each entry, so the list must hold no null; a null left in a result of Diff would
// crash here.
std::vector<std::string> Paths(const OrvaneDataList& list) {
  std::vector<std::string> paths;
  for (const auto& entry : list) paths.push_back(entry->DataPath);
  return paths;
}

TEST_F(OrvaneDLInfoTest, DiffDownloadsNewChangedAndMissingAndListsRemoved) {
  OrvaneDLInfo local;
  local.AddOrUpdate("same.bundle", 1, 10);
  local.AddOrUpdate("changed.bundle", 2, 10);
  local.AddOrUpdate("gone.bundle", 3, 10);  // file present, CRC matches
  local.AddOrUpdate("old.bundle", 4, 10);   // not in the new list
  local.AddOrUpdate("packaged.bundle", 5, 10)->StreamFile = true;
  local.AddOrUpdate("packaged-missing.bundle", 6, 10)->StreamFile = true;
  // gone.bundle gets no file, so it must be downloaded although its CRC of 3 matches. same.bundle
  // is skipped although its file has 1 byte and its entry says 10: Diff compares the two lists and
  // the file's presence, not its bytes.
  WriteFile(BundleDir() + "same.bundle", "x");
  WriteFile(BundleDir() + "changed.bundle", "x");
  WriteFile(BundleDir() + "old.bundle", "x");
  WriteFile(packagedDir / "packaged.bundle", "x");
  WriteFile(BundleDir() + "packaged-missing.bundle", "x");  // in the wrong place for a packaged file

  OrvaneDLInfo fresh;
  fresh.AddOrUpdate("same.bundle", 1, 10);
  fresh.AddOrUpdate("changed.bundle", 22, 10);
  fresh.AddOrUpdate("gone.bundle", 3, 10);
  fresh.AddOrUpdate("packaged.bundle", 5, 10);
  fresh.AddOrUpdate("packaged-missing.bundle", 6, 10);
  fresh.AddOrUpdate("new.bundle", 7, 10);
  fresh.FileList.push_back(nullptr);

  // Both outputs start with a null entry, so the exact results below also show that Diff empties
  // them first.
  OrvaneDataList download{nullptr}, removed{nullptr};
  OrvaneDLInfo::Diff(&download, &removed, &local, &fresh);
  // The order is that of the new list. changed.bundle is here because its CRC went from 2 to 22,
  // packaged-missing.bundle because its file is not in the packaged folder.
  EXPECT_EQ(Paths(download), (std::vector<std::string>{"changed.bundle", "gone.bundle",
                                                       "packaged-missing.bundle", "new.bundle"}));
  EXPECT_EQ(Paths(removed), (std::vector<std::string>{"old.bundle"}));
  // With one output null, Diff returns before it clears the other, so the four entries remain.
  OrvaneDLInfo::Diff(&download, nullptr, &local, &fresh);  // nothing happens
  EXPECT_EQ(download.size(), 4u);
}

TEST_F(OrvaneDLInfoTest, EditingOperations) {
  OrvaneDLInfo list;
  list.AddOrUpdate("a", 1, 1);
  // The same path again overwrites CRC and size in place instead of adding a second entry.
  list.AddOrUpdate("a", 2, 3);
  ASSERT_EQ(list.FileList.size(), 1u);
  EXPECT_EQ(list.FindFile("a")->CRC, 2u);
  EXPECT_EQ(list.FindFile("a")->Size, 3u);
  // An unknown path gives null and adds nothing, which the empty list after Remove confirms.
  EXPECT_EQ(list.SetCrc("b", 9), nullptr);
  auto other = std::make_shared<OrvaneDataInfo>();
  other->DataPath = "a";
  EXPECT_TRUE(list.Remove(other));  // another object of the same path
  EXPECT_TRUE(list.FileList.empty());
  EXPECT_FALSE(list.Remove(nullptr));
  // The two sizes add up to 8589934590, more than 32 bits can hold, so the sum must be kept in 64
  // bits. The null entry adds nothing.
  list.AddOrUpdate("big1", 0, 0xFFFFFFFFu);
  list.AddOrUpdate("big2", 0, 0xFFFFFFFFu);
  list.FileList.push_back(nullptr);
  EXPECT_EQ(list.TotalSize(), 2ull * 0xFFFFFFFFull);  // no wrap at 4 GiB
  EXPECT_EQ(OrvaneDLInfo::TotalSize(nullptr), 0u);
}

TEST_F(OrvaneDLInfoTest, JsonFormAndBadLists) {
  // 4294967295 is the largest 32-bit value and must be accepted. The null is kept as an entry, and
  // the empty object becomes an entry with default fields.
  auto list =
      OrvaneDLInfo::FromJson(R"({"FileList":[{"DataPath":"a.bundle","CRC":4294967295,"Size":12},null,{}]})");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->FileList.size(), 3u);
  EXPECT_FALSE(list->FileList[0]->StreamFile);
  EXPECT_EQ(list->FileList[0]->CRC, 4294967295u);
  EXPECT_EQ(list->FileList[2]->DataPath, "");
  const auto back = OrvaneDLInfo::FromJson(list->ToJson());
  ASSERT_TRUE(back);
  // Three entries become two, because ToJson leaves out the null one.
  EXPECT_EQ(back->FileList.size(), 2u);
  std::string error;
  // Empty text, a wrong top-level type, a list that is no array, CRCs just below and just above
  // the 32-bit range, fields of the wrong type and cut-off text must each refuse the whole list.
  for (const char* bad : {"", "[1]", R"({"FileList":5})", R"({"FileList":[{"CRC":-1}]})",
                          R"({"FileList":[{"CRC":4294967296}]})", R"({"FileList":[{"DataPath":3}]})",
                          R"({"FileList":[{"StreamFile":"yes"}]})", R"({"FileList":[)"}) {
    EXPECT_FALSE(OrvaneDLInfo::FromJson(bad, &error)) << bad;
  }
}

TEST_F(OrvaneDLInfoTest, PresenceChecksAndPackagedFiles) {
  OrvaneDLInfo list;
  list.AddOrUpdate("a.bundle", 1, 1);
  list.AddOrUpdate("s.bundle", 1, 1)->StreamFile = true;
  EXPECT_FALSE(OrvaneDLInfo::CheckAllRes(&list));
  EXPECT_TRUE(console.Contains("a.bundle----no file!!!!"));
  WriteFile(BundleDir() + "a.bundle", "x");
  EXPECT_TRUE(OrvaneDLInfo::CheckAllRes(&list));  // stream files are not looked for
  EXPECT_FALSE(OrvaneDLInfo::CheckAllRes(nullptr));
  std::vector<std::string> missing;
  OrvaneDLInfo::CollectMissingStreamFiles(&list, missing);
  EXPECT_EQ(missing, std::vector<std::string>{"s.bundle"});

  WriteFile(packagedDir / "p.bundle", "x");
  OrvaneDataList packagedFiles = {std::make_shared<OrvaneDataInfo>(OrvaneDataInfo{"p.bundle", 1, 1, false}),
                                  std::make_shared<OrvaneDataInfo>(OrvaneDataInfo{"a.bundle", 1, 1, false})};
  auto local = std::make_shared<OrvaneDLInfo>();
  local->AddOrUpdate("a.bundle", 1, 1)->StreamFile = true;
  OrvaneDataList packaged;
  // p.bundle lies in the packaged folder, so it is collected and flagged as a stream file.
  // a.bundle lies only in the bundle folder, so it is left out and the flag set on its local entry
  // is cleared.
  OrvaneDLInfo::CollectPackagedFiles(&packaged, local, &packagedFiles);
  EXPECT_EQ(Paths(packaged), std::vector<std::string>{"p.bundle"});
  EXPECT_FALSE(local->FindFile("a.bundle")->StreamFile);
  EXPECT_TRUE(packagedFiles[0]->StreamFile);
}

}  // namespace
}  // namespace club::test
