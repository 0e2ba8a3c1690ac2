/*
 * Gives the archive tests a temporary folder, file contents that can be repeated, and an
 * independent 7z tool to build archives with. A test typically writes SampleBytes into its folder
 * with WriteFile, packs it with Run7z, and compares what was extracted through ReadFile or
 * Snapshot. Run7z needs 7zz on the search path and reports a test failure when it cannot be
 * started.
 */
#include "ArchiveTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

// POSIX leaves this declaration to the program; the child process gets the test's own environment
// through it.
extern char** environ;

namespace archives::test {

void TempFolderTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "archive-test-XXXXXX").string();
  // mkdtemp writes the final name over the X characters, so the path is taken from the pattern
  // only after the call.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  temp_ = pattern;
}

void TempFolderTest::TearDown() {
  // With an error code, a failed removal does not throw out of the teardown.
  std::error_code ec;
  std::filesystem::remove_all(temp_, ec);
}

std::string ReadFile(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string SampleBytes(std::size_t size, unsigned seed, bool compressible) {
  std::mt19937 random(seed);
  std::string bytes;
  bytes.reserve(size);
  static const char* const kWords[] = {"card ", "club ", "table ", "dealer ", "chip ", "round ",
                                       "seat ", "score ", "\n", "7, ", "42; "};
  // Taking the generator's raw output keeps the bytes equal on every standard library. The last
  // word may overshoot the size, so the result is trimmed afterwards.
  while (bytes.size() < size) {
    if (compressible) {
      bytes += kWords[random() % std::size(kWords)];
    } else {
      bytes.push_back(static_cast<char>(random() & 0xff));
    }
  }
  bytes.resize(size);
  return bytes;
}

int Run7z(const std::vector<std::string>& arguments, const std::filesystem::path& workFolder) {
  std::vector<std::string> all{"7zz"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers refer into the strings of `all`, which must not change until the process is
  // started.
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Changes the folder of the child only.
  if (!workFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "7zz", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot run the 7z tool (7zz): " << std::strerror(spawned);
    return -1;
  }
  int status = 0;
  // A signal can interrupt the wait, so it is repeated.
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> found;
  if (!std::filesystem::exists(folder)) return found;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string relative = item.path().lexically_relative(folder).generic_string();
    // Links are tested first because is_directory follows them and would report a linked folder as
    // a real one.
    if (item.is_symlink()) {
      found[relative] = "<link>";
    } else if (item.is_directory()) {
      found[relative + "/"] = "";
    } else {
      found[relative] = ReadFile(item.path());
    }
  }
  return found;
}

}  // namespace archives::test
