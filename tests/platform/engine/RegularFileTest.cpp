/*
 * Checks which paths the file reader accepts and what it says about those it refuses. One table of
 * paths goes through Check, Open and Read, and the three must agree on the verdict and, for a
 * refusal, on the exact reason text. A second test covers the byte limit of Read at its edges. The
 * files are made in a temporary folder, apart from the device paths, which come from the running
 * system.
 */
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/RegularFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Every reader opens through RegularFile: what is not a regular file is refused at once, with the
// kind named, and a link to a regular file still reads.
TEST(RegularFile, OnlyRegularFilesAreOpenedAndNothingPlantedBlocks) {
  test_support::TempDir dir;
  const fs::path plain = dir.Path() / "plain.txt";
  test_support::WriteFile(plain, "content");
  test_support::PlantFifo(dir.Path() / "fifo");
  test_support::PlantLink(dir.Path() / "link", plain);
  test_support::PlantLink(dir.Path() / "zero", "/dev/zero");
  fs::create_directory(dir.Path() / "folder");
  struct Case {
    fs::path path;
    std::string why;  // empty: read
  };
  const Case cases[] = {
      {plain, ""},
      {dir.Path() / "link", ""},
      {dir.Path() / "fifo", "is a FIFO, not a regular file"},
      {"/dev/null", "is a character device, not a regular file"},
      {dir.Path() / "zero", "is a character device, not a regular file"},
      {dir.Path() / "folder", "is a folder, not a regular file"},
      {dir.Path() / "missing", "does not exist"},
      {plain / "below", "does not exist"},
  };
  // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end, so a reader
  // that skipped the check on the kind would hang in this loop. The guard has to exist before the
  // first case runs.
  const test_support::HangGuard guard(20);
  for (const Case& c : cases) {
    std::string checked, opened, read;
    EXPECT_EQ(RegularFile::Check(c.path, &checked), c.why.empty()) << c.path;
    const RegularFile::Descriptor file = RegularFile::Open(c.path, &opened);
    EXPECT_EQ(static_cast<bool>(file), c.why.empty()) << c.path;
    const std::optional<std::string> bytes = RegularFile::Read(c.path, 1024, &read);
    if (c.why.empty()) {
      // Only the plain file and the link to it get here, and both lead to the 7 bytes of
      // "content".
      EXPECT_EQ(file.Size(), 7u);
      EXPECT_EQ(bytes.value_or("-"), "content");
    } else {
      EXPECT_FALSE(bytes) << c.path;
      EXPECT_EQ(checked, c.why) << c.path;
      EXPECT_EQ(opened, c.why) << c.path;
      EXPECT_EQ(read, c.why) << c.path;
    }
  }
}

TEST(RegularFile, AFileAboveTheLimitIsNotRead) {
  test_support::TempDir dir;
  const fs::path file = dir.Path() / "hundred";
  test_support::WriteFile(file, std::string(100, 'x'));
  // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
  EXPECT_EQ(RegularFile::Read(file, 100).value_or("").size(), 100u);
  std::string why;
  EXPECT_FALSE(RegularFile::Read(file, 99, &why));
  EXPECT_EQ(why, "is 100 bytes, more than the 99 bytes allowed");
  test_support::WriteFile(file, "");
  // An empty file is a successful read of no bytes, even with a limit of 0. The fallback "-" would
  // show up if the read had been refused.
  EXPECT_EQ(RegularFile::Read(file, 0).value_or("-"), "");
}

}  // namespace
}  // namespace engine
