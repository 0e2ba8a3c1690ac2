/*
 * Turns the command line into a ClientOptions value, or into an exit code once help or an error
 * has been printed. CLI11 checks single values while it parses; checks that need the file system,
 * a count of repeats or the scripted player's syntax run afterwards, and the first problem found
 * ends parsing with code 2. The syntax of the player's options is judged by PlayerScript's own
 * Problem functions, so parser and player share one definition of it. The settings file is read
 * last, after the output paths have passed.
 */
#include "app/ClientOptions.h"

#include <unistd.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/PlayerScript.h"
#include "core/app/AppConfig.h"
#include "startup/FirstScene.h"
#include "platform/engine/Console.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/OutputFile.h"

namespace club_client {
namespace {
// Printed under a refusal; --help prints CLI11's text instead. An option added to the parser has
// to be added here by hand.
constexpr const char* kUsage =
    "usage: club-client [--help] [--data-dir DIR] [--frames N] [--seconds S] [--fps N] [--config FILE] "
    "[--dump-scene FILE] [--screenshot FILE] [--no-update] [--press PATH[:S]]... [--watch NAME]... "
    "[--quit-after NAME:S] [--quit-screenshot FILE] [--scroll NAME:PIXELS] [--drag NAME:DX,DY]... "
    "[--press-link PATH]... [--shot NAME:S:FILE]... [--report FILE]";

// Becomes the footer of --help. Nothing compares this text with the settings that are read, so a
// changed name or default has to be changed here as well.
constexpr const char* kSettingsHelp = R"(
Settings (--config FILE, one JSON object of names and values; the names a user needs to point the
client at a server; see README.md for the others):
  ServerAddrUrl     text  the server-address service (default https://127.0.0.1/api/v2/get-server-addr)
  CaFile            text  a PEM file of the authority that signed the services' certificates
                          (default: the system's authorities); the file must exist
  PackagedFilesDir  text  the folder of the packaged first-install files (default: none)
  CryptoKey         text  the packet cipher key, base64 (default: the development key)
  CryptoIV          text  the packet cipher initialisation vector, base64 (default: the development one)
  SocketHost, SocketPort, ServiceHost, ServicePort  the game server and HTTP services until the
                          server-address reply names them (defaults 127.0.0.1, 8101, 127.0.0.1, 443)
  LuaBundleMode     true or false  scripts from the code bundles (default true) or from <data>/.../lua/
)";

// The checks below say what is allowed in plain words; CLI11 puts "--option: " before the text.
std::string WholeNumber(const std::string& text, long long min, long long max, const char* what) {
  // from_chars ignores the locale and skips no leading blanks, and its end pointer shows where the
  // number stopped. For "12x" it stops at the x, so comparing end with the end of the text refuses
  // what a plain conversion would read as 12.
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // With the limits 1 and 1000 this reads "from 1 to 1000"; with LLONG_MAX as the upper limit it
  // reads "from 0 up", as there is no limit worth naming.
  const std::string allowed = std::string("must be a whole number of ") + what + " from " + std::to_string(min) +
                              (max == LLONG_MAX ? std::string(" up") : " to " + std::to_string(max));
  // An overflowing number leaves value at 0, so it has to be caught before the range check, which
  // would let 0 through for --frames.
  if (error == std::errc::result_out_of_range) return allowed + " (\"" + text + "\" is out of range)";
  if (error != std::errc() || end != text.data() + text.size()) return allowed + ", not \"" + text + "\"";
  if (value < min || value > max) return allowed + ", not " + text;
  // CLI11 takes an empty string from a check as success.
  return {};
}

// from_chars reads "inf" and "nan" as doubles, hence the test for a finite value: infinity would
// pass the test for a negative number, and so would NaN, which compares false with everything.
std::string Seconds(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0) {
    return "must be a number of seconds, 0 or more, not \"" + text + "\"";
  }
  return {};
}

// Runs only when the option is given. An empty dataDir stands for the default folder, so without
// this check --data-dir "" would quietly use that folder.
std::string NotEmpty(const std::string& text) {
  return text.empty() ? std::string("must name a folder; an empty value is refused") : std::string();
}

// An output file must be writable before the run spends its time: its folder exists and takes
// new files, and the path is not a folder.
std::string WritableFileProblem(const std::string& path) {
  if (path.empty()) return "needs a file name";
  const std::filesystem::path file(path);
  // The overloads that take an error code do not throw; a query that fails answers false, and the
  // checks further down decide.
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) return path + " is a folder";
  if (std::string problem = engine::OutputFile::Problem(file); !problem.empty()) return problem;
  // A bare name such as "out.png" has no parent path, so the current folder is the one to check.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(folder, error)) return "the folder " + folder.string() + " does not exist";
  // Creating a file in a folder takes both write and search permission on it. This holds for a
  // file that already exists too.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "the folder " + folder.string() + " cannot be written";
  // A file that is there already must be writable itself; the folder's permissions say nothing
  // about that.
  if (std::filesystem::exists(file, error) && ::access(file.c_str(), W_OK) != 0) {
    return path + " cannot be written";
  }
  return {};
}

// The one table of settings checked by kind: the platform's and the first scene's. CheckSettings
// uses it for the kinds and again for the known names, so a setting added here is covered by both.
std::vector<engine::LaunchSettings::Setting> LaunchSettingKinds() {
  std::vector<engine::LaunchSettings::Setting> kinds = engine::LaunchSettings::PlatformSettings();
  kinds.push_back({club::FirstScene::BuiltinDirSetting, engine::LaunchSettings::Kind::Text});
  return kinds;
}

// Refuses wrong kinds (std::invalid_argument); warns for names nobody reads.
void CheckSettings(const nlohmann::json& settings) {
  const std::vector<engine::LaunchSettings::Setting> kinds = LaunchSettingKinds();
  engine::LaunchSettings::CheckKinds(settings, kinds);
  // The app settings refuse their own wrong kinds (the start-up reads them again).
  club::AppConfig::LoadSettings(settings);
  // The names of both groups together. The list decides what counts as known and also supplies the
  // candidates for the suggestion.
  std::vector<std::string> known = club::AppConfig::SettingNames();
  for (const auto& kind : kinds) known.emplace_back(kind.name);
  for (const auto& [name, value] : settings.items()) {
    if (std::find(known.begin(), known.end(), name) != known.end()) continue;
    const std::string nearest = engine::LaunchSettings::NearestName(name, known);
    // The name comes from the settings file: escaped as the console escapes what it prints.
    std::cerr << "club-client: warning: the setting \"" << engine::Console::EscapeForTerminal(name)
              << "\" is not known and is ignored"
              << (nearest.empty() ? std::string() : "; did you mean \"" + nearest + "\"?") << "\n";
  }
}

}  // namespace

ParseResult ParseClientOptions(int argc, char** argv) {
  // CLI11 writes into these fields through references while it parses, so an option that is not
  // given keeps the default from ClientOptions, and the object has to outlive the parse.
  ClientOptions options;
  std::string configPath;
  CLI::App app{"The card-club client, run headless: content update, start-up, the game's screens.",
               "club-client"};
  app.footer(kSettingsHelp);
  std::vector<CLI::Option*> single;
  // Marks an option that may be given once. TakeLast lets CLI11 accept a repeat, so the count
  // check after the parse can refuse it in its own words: "--fps 30 --fps 60" parses as 60 and is
  // then refused because its count is 2. The option is returned so that further calls can be
  // chained.
  const auto once = [&](CLI::Option* option) {
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    single.push_back(option);
    return option;
  };
  // The empty description given to the validator keeps the check out of the help text, where CLI11
  // would show it beside the type name.
  once(app.add_option("--data-dir", options.dataDir,
                      "Persistent data folder (default $XDG_DATA_HOME/club-client, else ~/.local/share/club-client)"))
      ->check(CLI::Validator(NotEmpty, ""))->type_name("DIR");
  once(app.add_option("--frames", options.frames, "Stop after N frames (default: no frame limit)"))
      ->check(CLI::Validator([](std::string& text) { return WholeNumber(text, 0, LLONG_MAX, "frames"); }, ""))
      ->type_name("N");
  once(app.add_option("--seconds", options.seconds, "Stop after S seconds of real time (default: no time limit)"))
      ->check(CLI::Validator(Seconds, ""))->type_name("S");
  once(app.add_option("--fps", options.fps, "Target frame rate in frames per second, 1 to 1000 (default 60)"))
      ->check(CLI::Validator(
          [](std::string& text) { return WholeNumber(text, 1, 1000, "frames per second"); }, ""))
      ->type_name("N");
  // Only the path is stored here; the file is opened after all other checks have passed.
  once(app.add_option("--config", configPath, "JSON object of setting names and values (see Settings below)"))
      ->type_name("FILE");
  once(app.add_option("--dump-scene", options.dumpScenePath, "Write the object tree as JSON to FILE at exit"))
      ->type_name("FILE");
  once(app.add_option("--screenshot", options.screenshotPath, "Write the screen as a PNG to FILE at exit"))
      ->type_name("FILE");
  app.add_flag("--no-update", options.noUpdate,
               "Skip the content update: start the scripts at once from the content already installed in the "
               "data folder (no service configuration is read: the game server comes from the settings SocketHost "
               "and SocketPort, and the packet cipher stays off)");
  // A vector option is not wrapped in once: its values collect in the order given, and the player
  // depends on that order when the same path occurs more than once.
  app.add_option("--press", options.presses,
                 "Press the button at PATH (the end of its object path) once it is shown; repeatable (the "
                 "same PATH again presses once more after it has been hidden and shown again); PATH:S waits S "
                 "seconds once it is shown")
      ->type_name("PATH[:S]");
  app.add_option("--watch", options.watches, "Note when the object NAME is first shown; repeatable")->type_name("NAME");
  once(app.add_option("--quit-after", options.quitAfter,
                      "Quit S seconds of real time after the object NAME is first shown"))
      ->type_name("NAME:S");
  once(app.add_option("--quit-screenshot", options.quitScreenshotPath,
                      "Write the screen as a PNG to FILE when --quit-after fires"))
      ->type_name("FILE");
  once(app.add_option("--scroll", options.scroll,
                      "Once the scroll view NAME is shown with items, uncovered and settled, drag its content "
                      "PIXELS along its axis (positive: towards the list's end) and note the items shown before "
                      "and, once settled again, after"))
      ->type_name("NAME:PIXELS");
  app.add_option("--drag", options.drags,
                 "Once the object NAME is shown, drag from its centre by DX,DY screen pixels (y up) and, 60 frames "
                 "later, note the item of its scroll view in the middle of the view; repeatable, in order")
      ->type_name("NAME:DX,DY");
  app.add_option("--press-link", options.linkPresses,
                 "Click the first link of the link text at PATH once it is laid out and typed; repeatable")
      ->type_name("PATH");
  app.add_option("--shot", options.shots,
                 "Write the screen as a PNG to FILE once the object NAME has been shown S seconds; repeatable")
      ->type_name("NAME:S:FILE");
  once(app.add_option("--report", options.reportPath,
                      "Write what the scripted player noted as JSON to FILE at exit"))
      ->type_name("FILE");
  // The text carries the arguments as given: escaped, so that an option cannot drive the terminal.
  const auto refuse = [](const std::string& text) {
    std::cerr << "club-client: " << engine::Console::EscapeForTerminal(text) << "\n" << kUsage << "\n";
    // No options means that the program must not run; code 2 sets a refusal apart from the 0 of
    // --help.
    return ParseResult{std::nullopt, 2};
  };
  try {
    // CLI11 reports through exceptions. CallForHelp and ExtrasError both derive from ParseError,
    // so their handlers have to stand before the general one, or --help would end as an error.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return ParseResult{std::nullopt, 0};
  } catch (const CLI::ExtrasError& error) {
    return refuse(std::string("unknown option or stray argument: ") + error.what());
  } catch (const CLI::ParseError& error) {
    return refuse(error.what());
  }
  for (const CLI::Option* option : single) {
    if (option->count() > 1) return refuse(option->get_name() + " may be given only once");
  }
  // The PlayerScript constructor checks the same values again and throws. Checking them here as
  // well ends a bad value with a message and the usage line before anything starts.
  if (!options.quitAfter.empty()) {
    if (const std::string problem = PlayerScript::QuitAfterProblem(options.quitAfter); !problem.empty()) {
      return refuse(problem);
    }
  }
  if (!options.scroll.empty()) {
    if (const std::string problem = PlayerScript::ScrollProblem(options.scroll); !problem.empty()) {
      return refuse(problem);
    }
  }
  for (const std::string& drag : options.drags) {
    if (const std::string problem = PlayerScript::DragProblem(drag); !problem.empty()) return refuse(problem);
  }
  for (const std::string& press : options.presses) {
    if (const std::string problem = PlayerScript::PressProblem(press); !problem.empty()) return refuse(problem);
  }
  for (const std::string& shot : options.shots) {
    if (const std::string problem = PlayerScript::ShotProblem(shot); !problem.empty()) return refuse(problem);
    // The file is all that follows the second colon and may hold colons itself: in
    // "Lobby:2.5:out/a:b.png" the colons are at 5 and 9, so the file is "out/a:b.png". ShotProblem
    // has to pass first, because it proves that both colons exist.
    const std::string file = shot.substr(shot.find(':', shot.find(':') + 1) + 1);
    if (const std::string problem = WritableFileProblem(file); !problem.empty()) return refuse("--shot: " + problem);
  }
  const std::pair<const char*, const std::string*> outputs[] = {{"--report", &options.reportPath},
                                                                {"--screenshot", &options.screenshotPath},
                                                                {"--dump-scene", &options.dumpScenePath},
                                                                {"--quit-screenshot", &options.quitScreenshotPath}};
  for (const auto& [name, path] : outputs) {
    // Asks whether the option was given, not whether its path is empty, so that --report "" is
    // refused for lack of a file name instead of being taken as no report.
    if (app.count(name) == 0) continue;
    if (const std::string problem = WritableFileProblem(*path); !problem.empty()) {
      return refuse(std::string(name) + ": " + problem);
    }
  }
  // Without --config the settings stay the empty object they start as. Unreadable files, bad JSON
  // and settings of a wrong kind all arrive as exceptions and end as the same kind of refusal.
  if (app.count("--config") > 0) {
    try {
      options.settings = engine::LaunchSettings::ReadSettingsFile(configPath);
      CheckSettings(options.settings);
    } catch (const std::exception& error) {
      return refuse(error.what());
    }
  }
  return ParseResult{std::move(options), 0};
}

}  // namespace club_client
