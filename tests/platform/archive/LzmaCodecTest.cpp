/*
 * Packs buffers in memory and unpacks them again, then sets the codec against the 7z tool, a
 * rewritten header, damaged data and an output limit. Each test makes its own codec and passes
 * plain byte vectors, turning strings to bytes and back at the edges. Calls report failure through
 * their bool result, and LastError then holds the text that the tests print or inspect.
 */
#include "platform/archive/LzmaCodec.h"

#include <gtest/gtest.h>

#include "ArchiveTestSupport.h"

namespace archives::test {
namespace {

namespace fs = std::filesystem;

// Both helpers copy by iterator range and not by C string, so zero bytes, such as the 3 MiB of
// them below, survive both ways.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(LzmaCodecTest, RoundTrips) {
  const std::pair<std::string, int> cases[] = {
      {"", LzmaCodec::kDefaultLevel},
      {"x", LzmaCodec::kDefaultLevel},
      {SampleBytes(200000, 1, true), 0},
      {SampleBytes(200000, 1, true), 9},
      {SampleBytes(300000, 2, false), LzmaCodec::kDefaultLevel},
      {std::string(3 << 20, '\0'), 1},  // output far larger than the input
  };
  // One codec runs all the cases, so state left behind by one buffer or level would spoil the
  // next.
  LzmaCodec codec;
  for (const auto& [input, level] : cases) {
    SCOPED_TRACE(std::to_string(input.size()) + " bytes at level " + std::to_string(level));
    std::vector<std::uint8_t> packed;
    std::vector<std::uint8_t> unpacked;
    ASSERT_TRUE(codec.Compress(Bytes(input), packed, level)) << codec.LastError();
    ASSERT_TRUE(codec.Decompress(packed, unpacked)) << codec.LastError();
    EXPECT_EQ(Text(unpacked), input);
  }
  std::vector<std::uint8_t> packed;
  // Levels 0 and 9 passed above; 10 is the first value past them and has to be refused with a
  // message.
  EXPECT_FALSE(codec.Compress(Bytes("x"), packed, 10));
  EXPECT_FALSE(codec.LastError().empty());
}

class LzmaToolTest : public TempFolderTest {};

// Buffers are ".lzma" data: the 7z tool's own decoder reads ours (it cannot write the format).
TEST_F(LzmaToolTest, WritesWhatTheToolReads) {
  const std::string input = SampleBytes(150000, 3, true);
  LzmaCodec codec;
  std::vector<std::uint8_t> packed;
  ASSERT_TRUE(codec.Compress(Bytes(input), packed));
  // The tool names its output by dropping ".lzma", which is why the result is read back as "ours".
  WriteFile(Temp() / "ours.lzma", Text(packed));
  ASSERT_EQ(Run7z({"e", "-bd", "-tlzma", (Temp() / "ours.lzma").string(),
                   "-o" + (Temp() / "tool").string()}),
            0);
  EXPECT_EQ(ReadFile(Temp() / "tool" / "ours"), input);
}

// Writers that know the size put it in the header instead of "unknown".
TEST(LzmaCodecTest, ReadsAHeaderWithTheSizeGiven) {
  const std::string input = SampleBytes(50000, 5, true);
  LzmaCodec codec;
  std::vector<std::uint8_t> packed;
  ASSERT_TRUE(codec.Compress(Bytes(input), packed));
  // The header is one property byte, four bytes of dictionary size and eight of unpacked size, low
  // byte first, so the size starts at offset 5. For 50000 (0xC350), packed[5] becomes 0x50,
  // packed[6] 0xC3 and the other six 0.
  for (int i = 0; i < 8; ++i) packed[5 + i] = static_cast<std::uint8_t>(input.size() >> (8 * i));
  std::vector<std::uint8_t> unpacked;
  ASSERT_TRUE(codec.Decompress(packed, unpacked)) << codec.LastError();
  EXPECT_EQ(Text(unpacked), input);
}

TEST(LzmaCodecTest, RefusesBadInput) {
  LzmaCodec codec;
  std::vector<std::uint8_t> good;
  ASSERT_TRUE(codec.Compress(Bytes(SampleBytes(100000, 4, true)), good));
  std::vector<std::uint8_t> damaged = good;
  // XOR with a value other than zero is sure to change the byte, whatever it held.
  damaged[good.size() / 2] ^= 0x5a;
  // A header asking for a 4 GiB dictionary.
  std::vector<std::uint8_t> hugeDictionary = good;
  // Bytes 1 to 4 are the dictionary size; all ones ask for 4294967295 bytes.
  for (int i = 1; i <= 4; ++i) hugeDictionary[i] = 0xff;
  // The "header only" case keeps 13 bytes, which is 1 + 4 + 8, so no compressed data follows.
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"empty", {}},
      {"not lzma", Bytes("hello, this is text")},
      {"header only", {good.begin(), good.begin() + 13}},
      {"cut in half", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}},
      {"last byte missing", {good.begin(), good.end() - 1}},
      {"damaged", damaged},
      {"huge dictionary", hugeDictionary},
  };
  for (const auto& [name, input] : cases) {
    SCOPED_TRACE(name);
    // The output starts filled, so finding it empty proves that a failed call clears it.
    std::vector<std::uint8_t> output{1, 2, 3};
    EXPECT_FALSE(codec.Decompress(input, output));
    EXPECT_TRUE(output.empty());
    EXPECT_FALSE(codec.LastError().empty());
  }
}

TEST(LzmaCodecTest, StopsAtTheOutputLimit) {
  LzmaCodec codec;
  std::vector<std::uint8_t> packed;
  ASSERT_TRUE(codec.Compress(std::vector<std::uint8_t>(1 << 20, 7), packed));
  std::vector<std::uint8_t> output;
  // The limit is inclusive: 1048575 fails for 1048576 bytes of output, while exactly 1048576
  // passes below.
  EXPECT_FALSE(codec.Decompress(packed, output, (1 << 20) - 1));
  EXPECT_NE(codec.LastError().find("larger than"), std::string::npos) << codec.LastError();
  ASSERT_TRUE(codec.Decompress(packed, output, 1 << 20)) << codec.LastError();
  EXPECT_EQ(output.size(), std::size_t{1} << 20);
}

}  // namespace
}  // namespace archives::test
