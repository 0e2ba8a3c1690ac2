#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

namespace club::test {

// A persistent data folder of its own, a loopback server over "<temp>/site" and a deterministic
// player, for the web caches.
class WebCacheFixture : public ::testing::Test {
 protected:
  WebCacheFixture();
  ~WebCacheFixture() override;

  std::filesystem::path Persistent() const;
  std::filesystem::path Site() const { return dir.Path() / "site"; }
  // Writes a file the server serves at `path` and returns its URL.
  std::string Serve(const std::string& path, const std::vector<std::uint8_t>& bytes);
  std::string ServePng(const std::string& path, int width = 4, int height = 3);

  // Frames with short real pauses, so that the transfers get their answers.
  bool TickUntil(const std::function<bool()>& done, int seconds = 10);
  void Frames(int count);

  // Every file in the folder (not below it), by name.
  static std::vector<std::string> FileNames(const std::filesystem::path& folder);
  static std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);
  static void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
  static std::vector<std::uint8_t> Png(int width, int height);
  // A valid grey PNG of zeros: a few hundred KB that decode to width x height RGBA pixels.
  static std::vector<std::uint8_t> CompressedPng(int width, int height);
  static bool DecodesAsPng(const std::filesystem::path& file);

  test_support::TempDir dir;
  test_support::ConsoleCapture console{false};
  engine::Player player;
  test_support::LoopbackHttpServer server{Site()};
};

// While it lives, no file of this process can grow beyond `bytes`: a write that crosses the limit
// fails part-way, as on a full disk. (Each test runs in its own process.)
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

}  // namespace club::test
