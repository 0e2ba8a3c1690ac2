/*
 * Checks the two bundle streams that undo the XOR on the first byte of a bundle, one reading from
 * a file and one from memory. Keyed prepares data with a stream's own key, the stream reads it
 * back, and the result is compared with Plain. The keys come from AppConfig, which is shared by
 * the whole process, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <span>
#include <vector>

#include "assets/bundles/BundleFileStream.h"
#include "assets/bundles/BundleMemoryStream.h"
#include <nlohmann/json.hpp>

#include "core/app/AppConfig.h"
#include "tests/support/TempDir.h"

namespace club::test {
namespace {

std::vector<std::uint8_t> Plain() {
  std::vector<std::uint8_t> bytes(40000);
  // The sequence starts 3, 10, 17 and wraps at 256. Neighbouring bytes always differ, so a byte
  // that is shifted, lost or doubled shows up in the comparison.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

std::vector<std::uint8_t> Keyed(std::uint8_t key) {
  std::vector<std::uint8_t> bytes = Plain();
  // XOR is its own inverse: with key 17 the first byte 3 becomes 18, and 18 ^ 17 gives 3 again.
  bytes[0] ^= key;
  return bytes;
}

std::vector<std::uint8_t> ReadAll(engine::Stream& stream, std::size_t step) {
  std::vector<std::uint8_t> all;
  std::vector<std::uint8_t> buffer(step);
  while (true) {
    const std::size_t got = stream.Read(buffer);
    all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
    // A short read marks the end. When the length is a multiple of step, one more read that
    // returns 0 ends the loop; step must be at least 1, since a zero step never reads short.
    if (got < step) return all;
  }
}

std::uint8_t ReadByte(engine::Stream& stream) {
  std::uint8_t byte = 0;
  EXPECT_EQ(stream.Read(std::span(&byte, 1)), 1u);
  return byte;
}

class BundleStreamTest : public ::testing::Test {
 protected:
  ~BundleStreamTest() override { AppConfig::ResetToDefaults(); }
  std::string WriteFile(const std::vector<std::uint8_t>& bytes) {
    const std::string path = (dir.Path() / "a.bundle").string();
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // path is returned. Binary mode keeps newline bytes unchanged.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  test_support::TempDir dir;
};

TEST_F(BundleStreamTest, TheKeysAreSeparateSettings) {
  EXPECT_NE(BundleFileStream::Key(), BundleMemoryStream::Key());
  AppConfig::LoadSettings(nlohmann::json{{"BundleFileKey", 17}, {"BundleMemoryKey", 250}});
  EXPECT_EQ(BundleFileStream::Key(), 17);
  EXPECT_EQ(BundleMemoryStream::Key(), 250);
  // A key has to fit in one byte, so 256 is the first value refused.
  EXPECT_THROW(AppConfig::LoadSettings(nlohmann::json{{"BundleFileKey", 256}}), std::invalid_argument);
}

TEST_F(BundleStreamTest, EveryReadStepRestoresExactlyTheFirstByte) {
  // For 40000 bytes, step 1 ends on an empty read, 7 leaves 2 bytes, 16384 leaves 7232, and 65536
  // takes the whole file in one short read.
  for (const std::size_t step : {std::size_t{1}, std::size_t{7}, std::size_t{16384}, std::size_t{65536}}) {
    BundleFileStream file(WriteFile(Keyed(BundleFileStream::Key())));
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(ReadAll(file, step), Plain()) << "step " << step;
    BundleMemoryStream memory(Keyed(BundleMemoryStream::Key()));
    EXPECT_EQ(ReadAll(memory, step), Plain()) << "step " << step;
  }
}

TEST_F(BundleStreamTest, OnlyTheByteAtPositionZeroIsRestoredWhateverTheSeeksAndReads) {
  BundleFileStream file(WriteFile(Keyed(BundleFileStream::Key())));
  const std::vector<std::uint8_t> plain = Plain();
  // A zero-byte read changes nothing.
  EXPECT_EQ(file.Read(std::span<std::uint8_t>()), 0u);
  // A seek before the first read: the first byte delivered is not the keyed one and stays as it is.
  ASSERT_TRUE(file.Seek(10));
  // plain[10] is 73. A stream that treated its first delivered byte as the keyed one would alter
  // it here.
  EXPECT_EQ(ReadByte(file), plain[10]);
  // Position 0 read later, and again after another seek back: restored each time.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(file.Seek(0));
    EXPECT_EQ(ReadByte(file), plain[0]);
    EXPECT_EQ(ReadByte(file), plain[1]);
  }
  EXPECT_EQ(file.GetLength(), plain.size());
  ASSERT_TRUE(file.Seek(plain.size() - 3));
  EXPECT_EQ(ReadAll(file, 10), std::vector<std::uint8_t>(plain.end() - 3, plain.end()));
}

TEST_F(BundleStreamTest, AMissingFileIsNotOpen) {
  BundleFileStream file(dir.Path() / "none.bundle");
  EXPECT_FALSE(file.IsOpen());
  // With no data there is no first byte to restore, and the read has to report 0.
  BundleMemoryStream empty({});
  std::uint8_t byte = 0;
  EXPECT_EQ(empty.Read(std::span(&byte, 1)), 0u);
}

}  // namespace
}  // namespace club::test
