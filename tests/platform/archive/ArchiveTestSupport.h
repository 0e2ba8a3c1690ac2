#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace archives::test {

// A fresh folder under the system's temp folder, removed with the fixture.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::filesystem::path& Temp() const { return temp_; }

 private:
  std::filesystem::path temp_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// Deterministic bytes: text-like when `compressible`, else noise.
std::string SampleBytes(std::size_t size, unsigned seed, bool compressible);

// Runs the 7z tool with the given arguments in `workFolder` (output discarded); its exit status.
int Run7z(const std::vector<std::string>& arguments, const std::filesystem::path& workFolder = {});

// Relative path -> content of every regular file beneath `folder`; folders as "path/" -> "".
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder);

}  // namespace archives::test
