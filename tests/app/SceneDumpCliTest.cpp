// Runs club-client with --dump-scene and reads the dump back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace {

int RunClient(const std::string& arguments, const std::filesystem::path& output) {
  const std::string command =
      std::string("'") + CLUB_CLIENT_PATH + "' " + arguments + " > '" + output.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A few frames on an empty data folder end before any script starts, which the client reports with
// exit status 3; the dump and the screenshot are written all the same.
constexpr int kScriptsNeverStarted = 3;

TEST(ClientSceneDump, WrittenAtExitAndParsesBack) {
  test_support::TempDir dir;
  const auto dumpFile = dir.Path() / "scene.json";
  const auto log = dir.Path() / "out.txt";
  ASSERT_EQ(RunClient("--data-dir '" + (dir.Path() / "data").string() +
                          "' --frames 3 --fps 500 --dump-scene '" + dumpFile.string() + "'",
                      log),
            kScriptsNeverStarted)
      << ReadAll(log);
  const nlohmann::json dump = nlohmann::json::parse(ReadAll(dumpFile));
  EXPECT_EQ(dump["frame"], 3);
  ASSERT_TRUE(dump["scenes"].is_array());
  ASSERT_GE(dump["scenes"].size(), 2u);
  EXPECT_EQ(dump["scenes"].front()["name"], dump["activeScene"]);
  EXPECT_TRUE(dump["scenes"].back()["dontDestroyOnLoad"].get<bool>());
  for (const auto& scene : dump["scenes"]) EXPECT_TRUE(scene["objects"].is_array());
  // Nothing but the dump, the log and the data folder: no temporary file left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 3);
}

TEST(ClientSceneDump, UnwritableTargetFailsTheRun) {
  test_support::TempDir dir;
  const auto log = dir.Path() / "out.txt";
  const int code = RunClient("--data-dir '" + (dir.Path() / "data").string() + "' --frames 1 --dump-scene '" +
                                 (dir.Path() / "missing" / "scene.json").string() + "'",
                             log);
  // The target is checked before the run starts.
  EXPECT_EQ(code, 2);
  EXPECT_NE(ReadAll(log).find("--dump-scene: the folder " + (dir.Path() / "missing").string() + " does not exist"),
            std::string::npos)
      << ReadAll(log);
}

}  // namespace

namespace {

TEST(ClientScreenshot, WrittenAtExitAsAScreenSizedPng) {
  test_support::TempDir dir;
  const auto shot = dir.Path() / "screen.png";
  const auto log = dir.Path() / "out.txt";
  ASSERT_EQ(RunClient("--data-dir '" + (dir.Path() / "data").string() + "' --frames 2 --fps 500 --screenshot '" +
                          shot.string() + "'",
                      log),
            kScriptsNeverStarted)
      << ReadAll(log);
  const std::string png = ReadAll(shot);
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The IHDR chunk: width and height big-endian after the signature and chunk header.
  auto be32 = [&png](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 1280u);
  EXPECT_EQ(be32(20), 720u);
  EXPECT_NE(RunClient("--data-dir '" + (dir.Path() / "data").string() + "' --frames 1 --screenshot '" +
                          (dir.Path() / "missing" / "screen.png").string() + "'",
                      log),
            0);
}

}  // namespace
