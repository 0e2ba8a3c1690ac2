/*
 * Runs the archive extraction on real 7z files in a temporary folder and checks both what it
 * reports and what lands on disk. Each case builds an archive, starts the extraction and polls its
 * done flag through a bounded wait. Only after that does it read the result, the error text and
 * the output folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/archive/SevenZipWriter.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "tests/update/ClimbingArchive.h"
#include "update/ArchiveExtraction.h"

namespace {

using club::ArchiveExtraction;

bool WaitDone(const ArchiveExtraction& extraction) {
  // The steady clock does not follow changes of the system time, so the limit stays 20 seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!extraction.IsDone()) {
    // Giving up with false lets the caller's ASSERT_TRUE fail the test instead of hanging it.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

using test_support::ReadFile;

// A 7z archive with the given entry paths, made with libarchive itself (our writer refuses "..").
void WriteRawArchive(const std::filesystem::path& path, const std::vector<std::string>& names) {
  // ASSERT_TRUE needs a void function and returns only from this helper: a failed write marks the
  // test as failed, but the caller still goes on to extract.
  ASSERT_TRUE(club::test::WriteArchiveOfPaths(path, names));
}

TEST(ArchiveExtraction, UnpacksCountsAndSignalsTheEndWithItsDoneFlag) {
  test_support::TempDir dir;
  const auto archive = dir.Path() / "androidBundle.7z";
  archives::SevenZipWriter writer;
  ASSERT_TRUE(writer.Open(archive));
  ASSERT_TRUE(writer.AddFolder("lua"));
  ASSERT_TRUE(writer.AddFile("lua/lua_logic.bundle", std::string(5000, 'l')));
  ASSERT_TRUE(writer.AddFile("a87e543a42797532", std::string("list")));
  ASSERT_TRUE(writer.AddFile("empty.txt", std::string()));
  ASSERT_TRUE(writer.Close());
  // Four entries were added, but the folder and the zero-byte empty.txt are left out of this
  // count.
  EXPECT_EQ(ArchiveExtraction::CountFiles(archive), 2);  // sized entries only
  EXPECT_EQ(ArchiveExtraction::CountFiles(dir.Path() / "missing.7z"), 0);

  ArchiveExtraction extraction;
  EXPECT_FALSE(extraction.IsDone());
  // Neither "out" nor the folder below it exists yet, so the extraction has to create both levels.
  extraction.Start(archive, dir.Path() / "out" / "androidBundle");
  ASSERT_TRUE(WaitDone(extraction));
  EXPECT_TRUE(extraction.Succeeded());
  EXPECT_EQ(extraction.Result(), 1);
  // One more than CountFiles gave: the empty file counts here, the folder still does not.
  EXPECT_EQ(extraction.ExtractedFiles(), 3);
  EXPECT_EQ(ReadFile(dir.Path() / "out" / "androidBundle" / "a87e543a42797532"), "list");
}

TEST(ArchiveExtraction, FailuresEndWithTheirResultAndHostileEntriesWriteNothingOutside) {
  test_support::TempDir dir;
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  const std::vector<Case> cases = {
      {"not an archive", [](const std::filesystem::path& p) { std::ofstream(p) << "not 7z"; }},
      {"missing", [](const std::filesystem::path&) {}},
      {"parent segment",
       [](const std::filesystem::path& p) {
         // The harmless entry comes first, so an extractor that writes entries as it meets them
         // would leave ok.txt behind before it reached the bad one.
         WriteRawArchive(p, {"ok.txt", "../escaped.txt"});
       }},
      {"absolute path",
       [](const std::filesystem::path& p) {
         WriteRawArchive(p, {(p.parent_path() / "absolute.txt").string()});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto work = dir.Path() / c.name;
    // std::ofstream creates no folders, so the case's own folder must exist before its archive is
    // made.
    std::filesystem::create_directories(work);
    const auto archive = work / "p.7z";
    c.make(archive);
    ArchiveExtraction extraction;
    extraction.Start(archive, work / "out" / "bundle");
    ASSERT_TRUE(WaitDone(extraction));  // a failure never reads as "still running"
    EXPECT_FALSE(extraction.Succeeded());
    EXPECT_LT(extraction.Result(), 0);
    EXPECT_FALSE(extraction.ErrorText().empty());
    // From the target out/bundle, "../escaped.txt" would resolve to exactly this path.
    EXPECT_FALSE(std::filesystem::exists(work / "out" / "escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists(work / "absolute.txt"));
    EXPECT_FALSE(std::filesystem::exists(work / "out" / "bundle" / "ok.txt"));  // nothing written at all
  }
}

}  // namespace
