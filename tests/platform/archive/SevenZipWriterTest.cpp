/*
 * Builds archives with the writer and judges them from outside, with the 7z tool and with the
 * reader from the same library. The calls follow one path: Open, then any number of Add calls,
 * then Close, which is when the archive appears under its name. The parameterized test repeats
 * that path for each compression method. The others check which names and links are refused and
 * what the folder holds before, after and without Close.
 */
#include "platform/archive/SevenZipWriter.h"

#include <gtest/gtest.h>

#include "ArchiveTestSupport.h"
#include "platform/archive/SevenZipReader.h"

namespace archives::test {
namespace {

namespace fs = std::filesystem;

// These names become the last part of the test names, where gtest accepts only letters, digits and
// underscores. A new method needs a case here, as the "?" fallback is not a valid name.
const char* MethodName(SevenZipMethod method) {
  switch (method) {
    case SevenZipMethod::Store: return "Store";
    case SevenZipMethod::Lzma: return "Lzma";
    case SevenZipMethod::Lzma2: return "Lzma2";
  }
  return "?";
}

class SevenZipWriterTest : public TempFolderTest,
                           public ::testing::WithParamInterface<SevenZipMethod> {};

// What the writer makes passes the 7z tool's own test and extracts, with the tool and with our
// reader, into the same tree.
TEST_P(SevenZipWriterTest, WritesArchivesTheToolReads) {
  // Includes an empty file, nested folders and a name outside ASCII. Folders are listed too,
  // because Snapshot reports them.
  const std::map<std::string, std::string> tree{
      {"a.txt", SampleBytes(70000, 1, true)}, {"b/", ""}, {"b/c.bin", SampleBytes(20000, 2, false)},
      {"b/empty", ""}, {"b/d/", ""},         {"b/d/e.txt", "e"}, {"b/d/名前.txt", "unicode"}};
  for (const auto& [path, content] : tree) {
    if (path.back() == '/') {
      fs::create_directories(Temp() / "tree" / path);
    } else {
      WriteFile(Temp() / "tree" / path, content);
    }
  }
  const fs::path archive = Temp() / "made.7z";
  SevenZipWriter writer;
  ASSERT_TRUE(writer.Open(archive, GetParam())) << writer.LastError();
  ASSERT_TRUE(writer.AddTree(Temp() / "tree")) << writer.LastError();
  ASSERT_TRUE(writer.AddFolder("extra/")) << writer.LastError();
  // The name is cleaned before it is stored: "./extra//text.txt" is expected back as
  // "extra/text.txt".
  ASSERT_TRUE(writer.AddFile("./extra//text.txt", std::string_view("from memory")));
  ASSERT_TRUE(writer.Close()) << writer.LastError();

  auto expected = tree;
  expected["extra/"] = "";
  expected["extra/text.txt"] = "from memory";
  ASSERT_EQ(Run7z({"t", "-bd", archive.string()}), 0);
  // Command "x" keeps the stored folders, which "e" would flatten.
  ASSERT_EQ(Run7z({"x", "-bd", archive.string(), "-o" + (Temp() / "tool").string()}), 0);
  EXPECT_EQ(Snapshot(Temp() / "tool"), expected);

  SevenZipReader reader;
  std::atomic<int> counter{0};
  ASSERT_EQ(reader.ExtractAll(archive, Temp() / "ours", counter), ExtractSucceeded)
      << reader.LastError();
  EXPECT_EQ(Snapshot(Temp() / "ours"), expected);
  // Five files from the tree and one from memory; the folders b/, b/d/ and extra/ are not counted.
  EXPECT_EQ(counter.load(), 6);
}

INSTANTIATE_TEST_SUITE_P(Methods, SevenZipWriterTest,
                         ::testing::Values(SevenZipMethod::Store, SevenZipMethod::Lzma,
                                           SevenZipMethod::Lzma2),
                         [](const auto& info) { return std::string(MethodName(info.param)); });

class SevenZipWriterRulesTest : public TempFolderTest {};

TEST_F(SevenZipWriterRulesTest, RefusesNamesThatWouldLeaveTheFolder) {
  SevenZipWriter writer;
  ASSERT_TRUE(writer.Open(Temp() / "a.7z"));
  // Covers names that come to nothing ("", ".", "/", "a/.."), an absolute one, and ones that climb
  // out: "a/../../up.txt" enters one folder and leaves two.
  for (const char* name : {"", ".", "/", "/abs.txt", "../up.txt", "a/../../up.txt", "a/.."}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(writer.AddFile(name, std::string_view("x")));
    EXPECT_FALSE(writer.LastError().empty());
  }
  // A refused name must not end the session: the writer still takes a good file, and the listing
  // then holds that one alone.
  ASSERT_TRUE(writer.AddFile("fine.txt", std::string_view("fine")));
  ASSERT_TRUE(writer.Close()) << writer.LastError();
  std::vector<ArchiveEntry> entries;
  SevenZipReader reader;
  ASSERT_TRUE(reader.List(Temp() / "a.7z", entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].path, "fine.txt");
}

TEST_F(SevenZipWriterRulesTest, RefusesLinksInATree) {
  WriteFile(Temp() / "tree" / "a.txt", "a");
  // The target exists inside the tree, so the refusal is for being a link and not for a dangling
  // or outside target.
  fs::create_symlink("a.txt", Temp() / "tree" / "link");
  SevenZipWriter writer;
  ASSERT_TRUE(writer.Open(Temp() / "a.7z"));
  EXPECT_FALSE(writer.AddTree(Temp() / "tree"));
  EXPECT_NE(writer.LastError().find("link"), std::string::npos) << writer.LastError();
}

// The archive appears only once complete; an abandoned one leaves nothing in the folder.
TEST_F(SevenZipWriterRulesTest, AppearsOnlyWhenClosed) {
  const fs::path archive = Temp() / "out" / "a.7z";
  fs::create_directories(archive.parent_path());
  {
    // The inner scope destroys the writer without Close, which is the abandoned case.
    SevenZipWriter writer;
    ASSERT_TRUE(writer.Open(archive));
    ASSERT_TRUE(writer.AddFile("a.txt", std::string_view("a")));
    EXPECT_FALSE(fs::exists(archive));
  }
  // An empty folder also rules out a leftover temporary file, which a check of the archive name
  // alone would miss.
  EXPECT_TRUE(fs::is_empty(archive.parent_path()));

  WriteFile(archive, "old archive");
  SevenZipWriter writer;
  ASSERT_TRUE(writer.Open(archive));
  ASSERT_TRUE(writer.AddFile("a.txt", std::string_view("a")));
  // An existing archive keeps its content while the new one is being written, and is replaced only
  // by Close.
  EXPECT_EQ(ReadFile(archive), "old archive");
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(Run7z({"t", "-bd", archive.string()}), 0);
  // Exactly one entry: the archive, with no working file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(archive.parent_path()), fs::directory_iterator()), 1);
  EXPECT_FALSE(writer.Close());  // nothing open any more
}

}  // namespace
}  // namespace archives::test
