/*
 * Runs the archive reader on packages that the 7z tool makes on the spot from small trees written
 * to a temporary folder. Trees are maps from relative path to content, so what was written, listed
 * and extracted can be compared as whole maps. The other tests cover repeated extraction, files
 * that are not archives, outputs that cannot be written and a stop request. They check the result
 * code together with the counter, the error text and what is left on disk.
 */
#include "platform/archive/SevenZipReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "ArchiveTestSupport.h"

namespace archives::test {
namespace {

namespace fs = std::filesystem;

// Relative path -> content; a path ending in '/' is a folder.
std::map<std::string, std::string> SampleTree() {
  // Seven files and seven folders, with an empty file, an empty folder, a deep path and a name
  // outside ASCII. Every folder has its own entry because the comparisons below match the complete
  // map.
  return {
      {"readme.txt", "first install\n"},
      {"empty.dat", ""},
      {"bundles/", ""},
      {"bundles/ui/", ""},
      {"bundles/ui/panel.bundle", SampleBytes(300000, 1, true)},
      {"bundles/ui/atlas.png", SampleBytes(120000, 2, false)},
      {"lua/", ""},
      {"lua/main.lua", "print('hello')\n"},
      {"lua/deep/", ""},
      {"lua/deep/a/", ""},
      {"lua/deep/a/b/", ""},
      {"lua/deep/a/b/c.lua", SampleBytes(5000, 3, true)},
      {"empty folder/", ""},
      {"名前 with space.txt", "unicode name"},
  };
}

// Counts the keys that do not end in '/', which is 7 for the sample tree. Keys must not be empty,
// since back() is called on each.
int FileCount(const std::map<std::string, std::string>& tree) {
  return static_cast<int>(std::count_if(tree.begin(), tree.end(),
                                        [](const auto& item) { return item.first.back() != '/'; }));
}

// A file may come without entries for its folders, as "c/d.txt" does further down, so WriteFile is
// relied on to create the parents.
void WriteTree(const fs::path& root, const std::map<std::string, std::string>& tree) {
  for (const auto& [path, content] : tree) {
    if (path.back() == '/') {
      fs::create_directories(root / path);
    } else {
      WriteFile(root / path, content);
    }
  }
}

// The parameter is a list of extra switches for the tool; an empty list means its defaults.
class SevenZipToolArchiveTest : public TempFolderTest,
                                public ::testing::WithParamInterface<std::vector<std::string>> {};

// Archives made by the 7z tool with its common methods and layouts are listed with their sizes and
// extracted whole, with the file counter, into the same tree.
TEST_P(SevenZipToolArchiveTest, ListsAndExtractsWhatTheToolMade) {
  const auto tree = SampleTree();
  WriteTree(Temp() / "source", tree);
  const fs::path archive = Temp() / "package.7z";
  // The switches have to stand between the command and the archive name. The tool runs inside the
  // source folder and packs ".", so stored paths are relative to it, and the archive lies outside
  // that folder so that it is not packed into itself.
  std::vector<std::string> arguments{"a", "-bd"};
  arguments.insert(arguments.end(), GetParam().begin(), GetParam().end());
  arguments.push_back(archive.string());
  arguments.push_back(".");
  ASSERT_EQ(Run7z(arguments, Temp() / "source"), 0);

  SevenZipReader reader;
  std::vector<ArchiveEntry> entries;
  ASSERT_TRUE(reader.List(archive, entries)) << reader.LastError();
  std::map<std::string, std::tuple<std::uint64_t, EntryKind>> listed;
  for (const ArchiveEntry& entry : entries) {
    std::string path = entry.path;
    // A folder may be listed without its slash; adding one makes the key match the tree's
    // spelling.
    if (entry.kind == EntryKind::Folder && path.back() != '/') path += '/';
    listed[path] = {entry.size, entry.kind};
  }
  std::map<std::string, std::tuple<std::uint64_t, EntryKind>> expected;
  for (const auto& [path, content] : tree) {
    const bool folder = path.back() == '/';
    // Folder entries carry empty content, so a listed folder must report size 0.
    expected[path] = {content.size(), folder ? EntryKind::Folder : EntryKind::File};
  }
  EXPECT_EQ(listed, expected);

  std::atomic<int> counter{0};
  ASSERT_EQ(reader.ExtractAll(archive, Temp() / "out", counter), ExtractSucceeded)
      << reader.LastError();
  // Only files count: 7 here, although the tree has 14 entries.
  EXPECT_EQ(counter.load(), FileCount(tree));
  EXPECT_EQ(Snapshot(Temp() / "out"), tree);
  EXPECT_TRUE(reader.LastError().empty());
}

// Each inner vector is one run of the test above. Among the switches, -ms sets the solid mode, -m0
// the method and -mf the filter, while -mhc=off leaves the archive header uncompressed.
INSTANTIATE_TEST_SUITE_P(
    Methods, SevenZipToolArchiveTest,
    ::testing::Values(std::vector<std::string>{},                       // LZMA2, solid
                      std::vector<std::string>{"-ms=off"},              // one stream per file
                      std::vector<std::string>{"-ms=64k", "-mmt=4"},    // many solid blocks
                      std::vector<std::string>{"-m0=Copy"},
                      std::vector<std::string>{"-m0=LZMA", "-mx=9"},
                      std::vector<std::string>{"-m0=PPMd"},
                      std::vector<std::string>{"-m0=BZip2"},
                      std::vector<std::string>{"-m0=Deflate"},
                      std::vector<std::string>{"-mf=BCJ"},
                      std::vector<std::string>{"-mhc=off"}));

class SevenZipReaderTest : public TempFolderTest {
 protected:
  // Each archive gets its own source folder, named after it, so two archives made in one test do
  // not mix their files. EXPECT is used because ASSERT cannot return from a function that yields a
  // value.
  fs::path MakeArchive(const std::map<std::string, std::string>& tree, const std::string& name) {
    const fs::path source = Temp() / (name + "-source");
    WriteTree(source, tree);
    const fs::path archive = Temp() / (name + ".7z");
    EXPECT_EQ(Run7z({"a", "-bd", archive.string(), "."}, source), 0);
    return archive;
  }
};

// A second extraction into the same folder replaces the files, also longer ones, and counts from 0.
TEST_F(SevenZipReaderTest, ExtractsOverAnEarlierExtractionAndRestartsTheCounter) {
  // In the first package a.txt is 5000 bytes, in the second 5, so a file that was overwritten but
  // not cut would show its old tail. Only the first holds b.txt, which must still be there at the
  // end.
  const fs::path first = MakeArchive({{"a.txt", std::string(5000, 'x')}, {"b.txt", "b"}}, "first");
  const fs::path second = MakeArchive({{"a.txt", "short"}, {"c/d.txt", "d"}}, "second");
  SevenZipReader reader;
  // Starting at 77 shows that the reader sets the counter itself; adding to it would give 79.
  std::atomic<int> counter{77};
  ASSERT_EQ(reader.ExtractAll(first, Temp() / "out", counter), ExtractSucceeded);
  EXPECT_EQ(counter.load(), 2);
  ASSERT_EQ(reader.ExtractAll(second, Temp() / "out", counter), ExtractSucceeded);
  EXPECT_EQ(counter.load(), 2);
  const std::map<std::string, std::string> expected{
      {"a.txt", "short"}, {"b.txt", "b"}, {"c/", ""}, {"c/d.txt", "d"}};
  EXPECT_EQ(Snapshot(Temp() / "out"), expected);
}

TEST_F(SevenZipReaderTest, FailsOnWhatIsNotAnArchiveWithoutTouchingTheOutput) {
  WriteFile(Temp() / "text.7z", "this is not an archive");
  WriteFile(Temp() / "empty.7z", "");
  // The four bytes that open a zip entry, then zeros: a known format, but the wrong one.
  WriteFile(Temp() / "zip.7z", std::string("PK\x03\x04", 4) + std::string(100, '\0'));
  for (const char* name : {"missing.7z", "text.7z", "empty.7z", "zip.7z"}) {
    SCOPED_TRACE(name);
    SevenZipReader reader;
    // The stale entry proves that a failed List empties the vector.
    std::vector<ArchiveEntry> entries{{"left over", 1, EntryKind::File}};
    EXPECT_FALSE(reader.List(Temp() / name, entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(reader.LastError().empty());
    std::atomic<int> counter{0};
    EXPECT_EQ(reader.ExtractAll(Temp() / name, Temp() / "out", counter), ExtractCannotOpen);
    EXPECT_NE(reader.LastError().find(name), std::string::npos) << reader.LastError();
    // The archive has to be opened before the output folder is made; otherwise an empty "out"
    // would remain, and would also spoil the check for the next name.
    EXPECT_FALSE(fs::exists(Temp() / "out"));
  }
}

TEST_F(SevenZipReaderTest, ReportsOutputThatCannotBeWritten) {
  const fs::path archive = MakeArchive({{"a/b.txt", "b"}, {"c.txt", "c"}}, "package");
  SevenZipReader reader;
  std::atomic<int> counter{0};

  // Here a plain file takes the place of the output folder itself.
  WriteFile(Temp() / "file", "a file where the folder should be");
  EXPECT_EQ(reader.ExtractAll(archive, Temp() / "file", counter), ExtractWriteFailed);
  EXPECT_FALSE(reader.LastError().empty());

  // A file in the output where the archive has a folder, and a folder where it has a file.
  WriteFile(Temp() / "out1" / "a", "in the way");
  EXPECT_EQ(reader.ExtractAll(archive, Temp() / "out1", counter), ExtractWriteFailed);
  // Only an opening quote and the "a" are matched, so the message may name either the folder or
  // the file inside it.
  EXPECT_NE(reader.LastError().find("\"a"), std::string::npos) << reader.LastError();
  fs::create_directories(Temp() / "out2" / "c.txt");
  EXPECT_EQ(reader.ExtractAll(archive, Temp() / "out2", counter), ExtractWriteFailed);
  EXPECT_NE(reader.LastError().find("c.txt"), std::string::npos) << reader.LastError();
}

TEST_F(SevenZipReaderTest, StopsWhenAsked) {
  const fs::path archive = MakeArchive({{"a.txt", "a"}}, "package");
  std::stop_source stop;
  // The stop is requested before the call, so the outcome does not depend on timing.
  stop.request_stop();
  SevenZipReader reader;
  std::atomic<int> counter{0};
  EXPECT_EQ(reader.ExtractAll(archive, Temp() / "out", counter, stop.get_token()), ExtractStopped);
  EXPECT_EQ(counter.load(), 0);
  // Only the file is checked; the folder "out" may or may not have been created by then.
  EXPECT_FALSE(fs::exists(Temp() / "out" / "a.txt"));
}

}  // namespace
}  // namespace archives::test
