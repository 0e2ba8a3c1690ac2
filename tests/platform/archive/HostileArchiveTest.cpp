/*
 * Checks that SevenZipReader extracts an archive completely or fails with a fitting code, and
 * never writes outside the output folder. Entries that 7zz would not normally pack are written
 * through libarchive, while the damage tests start from a good 7zz archive and cut it or change
 * single bytes. Each test extracts into a folder below Temp() and then compares snapshots of the
 * output, or of a neighbouring "outside" folder, with what may be there.
 */
#include <archive.h>
#include <archive_entry.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "ArchiveTestSupport.h"
#include "platform/archive/SevenZipReader.h"

namespace archives::test {
namespace {

namespace fs = std::filesystem;

// The cases fill this by position, so the order of the fields matters: a symbolic link needs an
// empty data string before its target, and a hard link needs two.
struct RawEntry {
  std::string path;
  unsigned type = AE_IFREG;
  std::string data;
  std::string symlink;
  std::string hardlink;
};

// Writes entries as given, with libarchive's own 7z writer (ours refuses such names).
void WriteRawArchive(const fs::path& path, const std::vector<RawEntry>& entries) {
  struct archive* writer = archive_write_new();
  ASSERT_EQ(archive_write_set_format_7zip(writer), ARCHIVE_OK);
  ASSERT_EQ(archive_write_open_filename(writer, path.c_str()), ARCHIVE_OK);
  for (const RawEntry& raw : entries) {
    struct archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, raw.path.c_str());
    archive_entry_set_filetype(entry, raw.type);
    archive_entry_set_perm(entry, 0644);
    if (!raw.symlink.empty()) archive_entry_set_symlink(entry, raw.symlink.c_str());
    if (!raw.hardlink.empty()) archive_entry_set_hardlink(entry, raw.hardlink.c_str());
    if (raw.type == AE_IFCHR || raw.type == AE_IFBLK) archive_entry_set_rdev(entry, makedev(1, 3));
    // The size has to be known before the header is written, since the writer accepts no more data
    // than the entry declares.
    archive_entry_set_size(entry, static_cast<la_int64_t>(raw.data.size()));
    EXPECT_EQ(archive_write_header(writer, entry), ARCHIVE_OK) << archive_error_string(writer);
    if (!raw.data.empty()) archive_write_data(writer, raw.data.data(), raw.data.size());
    archive_entry_free(entry);
  }
  // The 7z writer puts its end header in place only on closing, so the archive cannot be read
  // before this.
  EXPECT_EQ(archive_write_close(writer), ARCHIVE_OK);
  archive_write_free(writer);
}

struct HostileCase {
  const char* name;
  RawEntry entry;  // follows a harmless file, so nothing at all may be written
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.name; }

class HostileArchiveTest : public TempFolderTest,
                           public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileArchiveTest, IsRefusedBeforeAnythingIsWritten) {
  fs::create_directories(Temp() / "outside");
  RawEntry hostile = GetParam().entry;
  // Absolute paths and link targets point into a folder of this test, beside the output.
  const std::string outside = (Temp() / "outside").string();
  // "/abs.txt" becomes the full path of outside/abs.txt, so an extraction that honoured it would
  // leave a file where the test looks. The target "/" in the link case is a placeholder, replaced
  // in the same way.
  if (hostile.path.front() == '/') hostile.path = outside + hostile.path;
  if (hostile.symlink == "/") hostile.symlink = outside;
  const fs::path archive = Temp() / "hostile.7z";
  // The order is deliberate. The good file comes first, so a reader that checks entries only as it
  // reaches them would already have written it. The last entry passes through "link", so it would
  // land outside if the link cases had created that link.
  WriteRawArchive(archive, {{"good.txt", AE_IFREG, "good"}, hostile, {"link/after.txt", AE_IFREG, "x"}});

  SevenZipReader reader;
  std::vector<ArchiveEntry> entries;
  // Listing must still work for such an archive; only extraction refuses it.
  ASSERT_TRUE(reader.List(archive, entries)) << reader.LastError();
  std::atomic<int> counter{0};
  EXPECT_EQ(reader.ExtractAll(archive, Temp() / "out" / "bundles", counter), ExtractUnsafeEntry);
  EXPECT_NE(reader.LastError().find(hostile.path), std::string::npos) << reader.LastError();
  EXPECT_EQ(counter.load(), 0);
  // Not even the parent of the output folder may be created, so the refusal has to come before any
  // folder is made.
  EXPECT_FALSE(fs::exists(Temp() / "out"));
  EXPECT_TRUE(fs::is_empty(Temp() / "outside"));
  EXPECT_EQ(Snapshot(Temp()).size(), 2u);  // hostile.7z and outside/
}

// A parent segment counts by where the path leads: "a/b/../../../escaped.txt" goes two folders
// down and three up, which ends one level above the output. The names become part of the test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Entries, HostileArchiveTest,
    ::testing::Values(
        HostileCase{"AbsolutePath", {"/abs.txt", AE_IFREG, "abs"}},
        HostileCase{"ParentSegment", {"../escaped.txt", AE_IFREG, "up"}},
        HostileCase{"NestedParentSegment", {"a/b/../../../escaped.txt", AE_IFREG, "up"}},
        HostileCase{"ParentFolder", {"..", AE_IFDIR}},
        HostileCase{"SymbolicLinkOut", {"link", AE_IFLNK, "", "/"}},
        HostileCase{"SymbolicLinkRelative", {"link", AE_IFLNK, "", "../outside"}},
        HostileCase{"CharacterDevice", {"null", AE_IFCHR}},
        HostileCase{"BlockDevice", {"disk", AE_IFBLK}},
        HostileCase{"Pipe", {"fifo", AE_IFIFO}}),
    [](const auto& info) { return std::string(info.param.name); });

class ExtractionSafetyTest : public TempFolderTest {};

// 7z has no hard links: a hard-link entry written by libarchive comes back as an empty plain file,
// which lands inside the output and links nothing.
TEST_F(ExtractionSafetyTest, HardLinkEntryCannotLinkAnything) {
  fs::create_directories(Temp() / "outside");
  WriteFile(Temp() / "outside" / "target.txt", "target");
  const fs::path archive = Temp() / "hard.7z";
  WriteRawArchive(archive, {{"good.txt", AE_IFREG, "good"},
                            {"hard", AE_IFREG, "", "", (Temp() / "outside" / "target.txt").string()},
                            {"hard2", AE_IFREG, "", "", "../outside/target.txt"}});
  SevenZipReader reader;
  std::atomic<int> counter{0};
  const int result = reader.ExtractAll(archive, Temp() / "out", counter);
  // Both outcomes are accepted, extraction as empty files or refusal, because what matters is the
  // target: its content is checked in either case. A link count of 1 shows that no second name for
  // it was made.
  if (result == ExtractSucceeded) {
    const std::map<std::string, std::string> expected{{"good.txt", "good"}, {"hard", ""}, {"hard2", ""}};
    EXPECT_EQ(Snapshot(Temp() / "out"), expected);
    EXPECT_EQ(fs::hard_link_count(Temp() / "outside" / "target.txt"), 1u);
  } else {
    EXPECT_EQ(result, ExtractUnsafeEntry);
  }
  EXPECT_EQ(ReadFile(Temp() / "outside" / "target.txt"), "target");
}

// A name with backslashes is one plain name on this system, and stays inside the output.
TEST_F(ExtractionSafetyTest, BackslashesAreNotSeparators) {
  const fs::path archive = Temp() / "backslash.7z";
  // Splitting at the backslash would make this a step to the parent folder and the archive would
  // be refused, so success under the unchanged name proves that only "/" separates.
  WriteRawArchive(archive, {{"..\\escaped.txt", AE_IFREG, "x"}});
  SevenZipReader reader;
  std::atomic<int> counter{0};
  ASSERT_EQ(reader.ExtractAll(archive, Temp() / "out", counter), ExtractSucceeded);
  const std::map<std::string, std::string> expected{{"..\\escaped.txt", "x"}};
  EXPECT_EQ(Snapshot(Temp() / "out"), expected);
}

// Links already in the output folder are never followed, whether they stand for a folder or a file.
TEST_F(ExtractionSafetyTest, DoesNotWriteThroughLinksInTheOutput) {
  fs::create_directories(Temp() / "outside");
  WriteFile(Temp() / "outside" / "target.txt", "target");
  fs::create_directories(Temp() / "out");
  // One link stands where the archive needs a folder, the other where it needs a file, so both
  // ways of reaching the outside are covered.
  fs::create_directory_symlink(Temp() / "outside", Temp() / "out" / "bundles");
  fs::create_symlink(Temp() / "outside" / "target.txt", Temp() / "out" / "readme.txt");
  const fs::path intoFolder = Temp() / "folder.7z";
  const fs::path ontoFile = Temp() / "file.7z";
  WriteRawArchive(intoFolder, {{"bundles/a.txt", AE_IFREG, "pwned"}});
  WriteRawArchive(ontoFile, {{"readme.txt", AE_IFREG, "pwned"}});

  SevenZipReader reader;
  std::atomic<int> counter{0};
  // The names in the archive are harmless and the obstacle lies in the output, so the result is a
  // write failure, not an unsafe entry. The message has to name the path that was blocked.
  EXPECT_EQ(reader.ExtractAll(intoFolder, Temp() / "out", counter), ExtractWriteFailed);
  EXPECT_NE(reader.LastError().find("bundles"), std::string::npos) << reader.LastError();
  EXPECT_EQ(reader.ExtractAll(ontoFile, Temp() / "out", counter), ExtractWriteFailed);
  EXPECT_NE(reader.LastError().find("readme.txt"), std::string::npos) << reader.LastError();
  // Comparing the whole folder catches both a new a.txt and an overwritten target.txt.
  const std::map<std::string, std::string> outside{{"target.txt", "target"}};
  EXPECT_EQ(Snapshot(Temp() / "outside"), outside);
}

class DamagedArchiveTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // Different seeds give every file its own content, so data that ends up under the wrong name
    // is noticed. The mix covers text that compresses well, noise that hardly does, a subfolder
    // and a file of a single byte.
    tree_ = {{"a.txt", SampleBytes(40000, 11, true)},
             {"b/c.bin", SampleBytes(30000, 12, false)},
             {"b/d.txt", SampleBytes(60000, 13, true)},
             {"e.txt", "e"}};
    for (const auto& [path, content] : tree_) WriteFile(Temp() / "source" / path, content);
  }

  // Packing "." from inside the source folder stores names relative to it, which match the keys of
  // tree_. The "a" command adds to an archive that already exists, so callers delete good.7z
  // before they build one with other options.
  std::string MakeArchive(const std::vector<std::string>& options) {
    std::vector<std::string> arguments{"a", "-bd"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back((Temp() / "good.7z").string());
    arguments.push_back(".");
    EXPECT_EQ(Run7z(arguments, Temp() / "source"), 0);
    return ReadFile(Temp() / "good.7z");
  }

  // Whatever the damage, the result is a failure code or a full, correct extraction; every file
  // left in the output is whole.
  void ExpectCleanOutcome(const std::string& bytes, const std::string& label) {
    SCOPED_TRACE(label);
    const fs::path damaged = Temp() / "damaged.7z";
    const fs::path out = Temp() / "out";
    // Files from the previous call would otherwise be taken for output of this one.
    fs::remove_all(out);
    WriteFile(damaged, bytes);
    SevenZipReader reader;
    std::vector<ArchiveEntry> entries;
    // The result is ignored, since a damaged archive may or may not be listable; the call only has
    // to return. The extraction below decides the outcome.
    reader.List(damaged, entries);
    std::atomic<int> counter{0};
    const int result = reader.ExtractAll(damaged, out, counter);
    if (result == ExtractSucceeded) {
      // The counter covers the four files of tree_; the folder "b" does not add to it.
      EXPECT_EQ(counter.load(), 4);
    } else {
      // Damage must be reported as an archive that cannot be opened or as corrupt data. Any other
      // code would blame the wrong thing.
      EXPECT_TRUE(result == ExtractCannotOpen || result == ExtractCorrupt) << result;
      EXPECT_FALSE(reader.LastError().empty());
      ++failures_;
    }
    // This runs after a failure too: files finished before the damage was met may stay, but a
    // half-written one would differ from tree_. The name is checked before at(), which throws for
    // an unknown key.
    for (const auto& [path, content] : Snapshot(out)) {
      if (path.back() == '/') continue;
      ASSERT_TRUE(tree_.count(path)) << path;
      EXPECT_EQ(content, tree_.at(path)) << path;
    }
  }

  std::map<std::string, std::string> tree_;
  // Counts failed extractions over several calls, so a test sets it back to 0 for each set of
  // options.
  int failures_ = 0;
};

TEST_F(DamagedArchiveTest, TruncatedArchivesFailCleanly) {
  // With "-ms=off" each file is compressed on its own instead of in one solid block, so damage
  // meets the reader at different points.
  for (const auto& options : {std::vector<std::string>{}, std::vector<std::string>{"-ms=off"}}) {
    const std::string good = MakeArchive(options);
    failures_ = 0;
    const std::size_t size = good.size();
    // The 7z start header takes 32 bytes: 31 cuts into it and 32 leaves it whole with nothing
    // behind it. The end header closes the file, so even a cut of one byte damages it, and every
    // cut has to fail. The noise file keeps the archive far above 100 bytes, so size - 100 cannot
    // wrap around.
    const std::size_t cuts[] = {0, 1, 6, 31, 32, 100, size / 3, size / 2, size - 100, size - 1};
    for (std::size_t cut : cuts) {
      ExpectCleanOutcome(good.substr(0, cut), "cut at " + std::to_string(cut));
    }
    EXPECT_EQ(failures_, static_cast<int>(std::size(cuts)));
    fs::remove(Temp() / "good.7z");
  }
}

TEST_F(DamagedArchiveTest, DamagedBytesAreDetected) {
  // "-m0=Copy" stores the data uncompressed. No decoder can stumble over a changed byte there, so
  // only the checksums can reveal it.
  for (const auto& options : {std::vector<std::string>{}, std::vector<std::string>{"-ms=off"},
                              std::vector<std::string>{"-m0=Copy"}}) {
    const std::string good = MakeArchive(options);
    failures_ = 0;
    int cases = 0;
    // The start header, then positions spread over the data and the end header.
    for (std::size_t at = 0; at < good.size(); at += at < 32 ? 3 : good.size() / 61) {
      std::string bad = good;
      // XOR with a value other than zero changes the byte whatever it was, so no case tests an
      // intact archive.
      bad[at] = static_cast<char>(bad[at] ^ 0x5a);
      ExpectCleanOutcome(bad, "byte " + std::to_string(at) + " of " + std::to_string(good.size()));
      ++cases;
    }
    // Not every change has to fail, since ExpectCleanOutcome also accepts a success with correct
    // contents. The bound stops that from becoming the rule: of 72 cases, more than 54 must be
    // reported as failures.
    EXPECT_GT(failures_, cases * 3 / 4);
    fs::remove(Temp() / "good.7z");
  }
}

}  // namespace
}  // namespace archives::test
