// The group file stream reads and seeks as the standard file stream does over the same file,
// across its read-ahead blocks, and fails cleanly on a missing file, past the end and on a read error.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "config/GroupFileStream.h"
#include "tests/support/TempDir.h"

namespace club::test {
namespace {

struct Step {
  std::streamoff offset;
  std::ios_base::seekdir direction;
  std::streamsize count;
};

// Reads `count` bytes after the seek and notes the position before and after, and the stream's state.
std::string Trace(std::istream& in, const std::vector<Step>& steps) {
  std::string trace;
  for (const Step& step : steps) {
    in.clear();
    in.seekg(step.offset, step.direction);
    trace += "@" + std::to_string(static_cast<long long>(in.tellg()));
    std::string bytes(static_cast<std::size_t>(step.count), '\0');
    in.read(bytes.data(), step.count);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    trace += " " + bytes + (in.eof() ? " eof" : "") + " @" + std::to_string(static_cast<long long>(in.tellg())) +
             ";";
  }
  return trace;
}

TEST(GroupFileStreamTest, ReadsAndSeeksAsTheStandardFileStream) {
  test_support::TempDir temp;
  const auto path = temp.Path() / "group.dat";
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += static_cast<char>('a' + i % 26);
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  const std::vector<Step> steps = {
      {0, std::ios::beg, 5},     {3, std::ios::cur, 4},      {8190, std::ios::beg, 6},  // across a block end
      {-2, std::ios::cur, 3},    {-10, std::ios::end, 4},    {-3, std::ios::end, 10},   // past the end
      {0, std::ios::end, 1},     {12000, std::ios::beg, 9000}, {100, std::ios::beg, 0},
  };
  std::ifstream standard(path, std::ios::binary);
  auto ours = GroupFileStream::Open(path.string());
  ASSERT_NE(ours, nullptr);
  EXPECT_EQ(Trace(*ours, steps), Trace(standard, steps));

  ours->Close();
  EXPECT_FALSE(ours->IsOpen());
  char byte = 0;
  EXPECT_FALSE(ours->read(&byte, 1));
  EXPECT_EQ(GroupFileStream::Open((temp.Path() / "missing.dat").string()), nullptr);

  // Only a regular file opens: a folder (or a FIFO, a device) is refused with the reason.
  std::string why;
  EXPECT_EQ(GroupFileStream::Open(temp.Path().string(), &why), nullptr);
  EXPECT_EQ(why, "is a folder, not a regular file");
}

}  // namespace
}  // namespace club::test
