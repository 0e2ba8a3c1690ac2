#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace club_client {

struct ClientOptions {
  std::string dataDir;        // empty: the default data folder
  long long frames = -1;      // < 0: no limit
  double seconds = -1;        // < 0: no limit
  int fps = 60;
  std::string dumpScenePath;                           // empty: no scene dump at exit
  std::string screenshotPath;                          // empty: no screenshot at exit
  bool noUpdate = false;  // start the scripts at once, without the first scene and its update
  nlohmann::json settings = nlohmann::json::object();  // from --config FILE
  // A scripted player (PlayerScript): buttons to press, objects to watch, when to quit, where
  // to write the notes.
  std::vector<std::string> presses;
  std::vector<std::string> watches;
  std::string quitAfter;
  std::string scroll;
  std::vector<std::string> drags;
  std::vector<std::string> linkPresses;
  std::vector<std::string> shots;
  std::string quitScreenshotPath;
  std::string reportPath;
};

struct ParseResult {
  std::optional<ClientOptions> options;  // set when the program should run
  int exitCode = 0;                      // otherwise: exit with this code
};

// Parses the command line. --help prints the usage and exits 0; an unknown or malformed option
// prints an error and a usage line to stderr and exits 2; so does an unreadable --config file.
ParseResult ParseClientOptions(int argc, char** argv);

}  // namespace club_client
