/*
 * Checks that the file stream and the memory stream give back the plain bytes of a bundle whose
 * first byte was XORed with a key. Each case builds its input from Plain and Keyed, reads it
 * through the stream and compares with Plain again. The two streams have separate keys, so the
 * data for each is keyed with that stream's own Key().
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "assets/BundleFileStream.h"
#include "assets/BundleMemoryStream.h"
#include <nlohmann/json.hpp>

#include "core/AppConfig.h"
#include "tests/support/TempDir.h"

namespace club::test {
namespace {

std::vector<std::uint8_t> Plain() {
  // The bytes run 3, 10, 17 and so on, modulo 256, so neighbours always differ and a shifted read
  // shows up. At 40000 bytes the data needs several reads at step 16384 (16384, 16384, 7232) but
  // fits into one at 65536.
  std::vector<std::uint8_t> bytes(40000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

std::vector<std::uint8_t> Keyed(std::uint8_t key) {
  std::vector<std::uint8_t> bytes = Plain();
  bytes[0] ^= key;
  return bytes;
}

std::vector<std::uint8_t> ReadAll(std::istream& stream, std::size_t step) {
  std::vector<std::uint8_t> all;
  std::vector<char> buffer(step);
  while (true) {
    stream.read(buffer.data(), static_cast<std::streamsize>(step));
    const std::streamsize got = stream.gcount();
    // gcount() is used because the last read is usually short. When the length is a multiple of
    // the step, as with step 1, one more read delivers 0 bytes and ends the loop.
    all.insert(all.end(), buffer.begin(), buffer.begin() + got);
    if (got < static_cast<std::streamsize>(step)) return all;
  }
}

class BundleStreamTest : public ::testing::Test {
 protected:
  // The keys are process-wide settings, and a case that loads its own would otherwise change them
  // for the next one.
  ~BundleStreamTest() override { AppConfig::ResetToDefaults(); }
  std::string WriteFile(const std::vector<std::uint8_t>& bytes) {
    const std::string path = (dir.Path() / "a.bundle").string();
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. Every call overwrites the same file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  test_support::TempDir dir;
};

TEST_F(BundleStreamTest, TheKeysAreSeparateSettings) {
  EXPECT_NE(BundleFileStream::Key(), BundleMemoryStream::Key());
  AppConfig::LoadSettings(nlohmann::json{{"BundleFileKey", 17}, {"BundleMemoryKey", 250}});
  EXPECT_EQ(BundleFileStream::Key(), 17);
  EXPECT_EQ(BundleMemoryStream::Key(), 250);
  // A key is XORed into a single byte, so 256 is the first value that does not fit.
  EXPECT_THROW(AppConfig::LoadSettings(nlohmann::json{{"BundleFileKey", 256}}), std::invalid_argument);
}

TEST_F(BundleStreamTest, EveryReadStepRestoresExactlyTheFirstByte) {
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
  char byte = 0;
  // A zero-byte read restores nothing and changes nothing.
  file.read(&byte, 0);
  // A seek before the first read: the first byte delivered is not the keyed one and stays as it is.
  file.seekg(10);
  file.read(&byte, 1);
  EXPECT_EQ(static_cast<std::uint8_t>(byte), plain[10]);
  // Position 0 read later, and again after another seek back: restored each time.
  for (int pass = 0; pass < 2; ++pass) {
    file.seekg(0);
    file.read(&byte, 1);
    EXPECT_EQ(static_cast<std::uint8_t>(byte), plain[0]);
    file.read(&byte, 1);
    EXPECT_EQ(static_cast<std::uint8_t>(byte), plain[1]);
  }
  file.seekg(0, std::ios::end);
  EXPECT_EQ(static_cast<std::size_t>(file.tellg()), plain.size());
  // Three bytes are left for a step of 10, so one short read ends ReadAll.
  file.seekg(-3, std::ios::end);
  EXPECT_EQ(ReadAll(file, 10), std::vector<std::uint8_t>(plain.end() - 3, plain.end()));
}

TEST_F(BundleStreamTest, AMissingFileLeavesTheStreamFailed) {
  BundleFileStream file((dir.Path() / "none.bundle").string());
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(file.fail());
  // With no bytes there is no position 0 to restore; the read has to fail without delivering
  // anything.
  BundleMemoryStream empty({});
  char byte = 0;
  EXPECT_FALSE(empty.read(&byte, 1));
  EXPECT_EQ(empty.gcount(), 0);
}

}  // namespace
}  // namespace club::test
