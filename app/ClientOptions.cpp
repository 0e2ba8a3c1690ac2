#include "app/ClientOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "platform/engine/LaunchSettings.h"

namespace club_client {
namespace {
constexpr const char* kUsage =
    "usage: club-client [--help] [--data-dir DIR] [--frames N] [--seconds S] [--fps N] [--config FILE] "
    "[--dump-scene FILE] [--screenshot FILE] [--no-update] [--press PATH]... [--watch NAME]... "
    "[--quit-after NAME:S] [--quit-screenshot FILE] [--report FILE]";
}

ParseResult ParseClientOptions(int argc, char** argv) {
  ClientOptions options;
  std::string configPath;
  CLI::App app{"The card-club client, run headless.", "club-client"};
  app.add_option("--data-dir", options.dataDir, "Persistent data folder (default $XDG_DATA_HOME/club-client)");
  app.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", options.seconds, "Stop after S seconds")->check(CLI::NonNegativeNumber);
  app.add_option("--fps", options.fps, "Target frame rate")->check(CLI::Range(1, 1000));
  app.add_option("--config", configPath, "JSON object of setting names and values");
  app.add_option("--dump-scene", options.dumpScenePath, "Write the object tree as JSON to FILE at exit");
  app.add_option("--screenshot", options.screenshotPath, "Write the screen as a PNG to FILE at exit");
  app.add_flag("--no-update", options.noUpdate,
               "Start the scripts at once from the installed content, without the first scene and its update");
  app.add_option("--press", options.presses,
                 "Press the button at PATH (the end of its object path) once it is shown; repeatable");
  app.add_option("--watch", options.watches, "Note when the object NAME is first shown; repeatable");
  app.add_option("--quit-after", options.quitAfter, "Quit S seconds after the object NAME is first shown");
  app.add_option("--quit-screenshot", options.quitScreenshotPath,
                 "Write the screen as a PNG to FILE when --quit-after fires");
  app.add_option("--report", options.reportPath, "Write what the scripted player noted as JSON to FILE at exit");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return ParseResult{std::nullopt, 0};
  } catch (const CLI::ParseError& error) {
    std::cerr << "club-client: " << error.what() << "\n" << kUsage << "\n";
    return ParseResult{std::nullopt, 2};
  }
  if (!configPath.empty()) {
    try {
      options.settings = engine::LaunchSettings::ReadSettingsFile(configPath);
    } catch (const std::exception& error) {
      std::cerr << "club-client: " << error.what() << "\n" << kUsage << "\n";
      return ParseResult{std::nullopt, 2};
    }
  }
  return ParseResult{std::move(options), 0};
}

}  // namespace club_client
