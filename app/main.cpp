// club-client: parses the options and runs the frame loop until the scripts quit, a limit is
// reached, or SIGINT/SIGTERM asks it to stop (which still runs OnApplicationQuit).
#include <signal.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "app/ClientOptions.h"
#include "app/PlayerScript.h"
#include "app/LinkSpots.h"
#include "app/StandInRecord.h"
#include "platform/engine/Console.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/OutputFile.h"
#include "platform/engine/Player.h"
#include "platform/engine/SceneDump.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/ScreenCapture.h"
#include "startup/CoreStartUp.h"
#include "core/log/FailureNotice.h"
#include "startup/FirstScene.h"
#include "startup/Launcher.h"
#include "script/LuaManager.h"

namespace {

volatile std::sig_atomic_t stoppedBySignal = 0;

void OnStopSignal(int) {
  stoppedBySignal = 1;
  engine::Player::RequestQuitFromSignal();
}

// The object tree as the run left it, before the player's destruction tears it down.
bool WriteSceneDump(const std::filesystem::path& path) {
  try {
    const std::string text = engine::SceneDump::ToText();
    engine::OutputFile::Write(path, std::string_view(text));
    return true;
  } catch (const std::exception& error) {
    std::cerr << engine::Console::EscapeForTerminal("club-client: cannot write the scene dump " +
                                                    path.string() + ": " + error.what())
              << "\n";
    return false;
  }
}

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const auto processStart = std::chrono::steady_clock::now();
  club_client::ParseResult parsed = club_client::ParseClientOptions(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  const club_client::ClientOptions& options = *parsed.options;

  if (!options.dataDir.empty()) engine::LaunchSettings::SetDataDir(options.dataDir);
  engine::LaunchSettings::SetSettings(options.settings);

  engine::PlayerOptions playerOptions;
  playerOptions.deterministic = false;
  playerOptions.targetFrameRate = options.fps;
  engine::Player player(playerOptions);
  // The scripted player's own options are refused before anything is created.
  std::optional<club_client::PlayerScript> script;
  try {
    script.emplace(player,
                   club_client::PlayerScriptOptions{options.presses, options.watches, options.quitAfter,
                                                    options.reportPath, options.quitScreenshotPath,
                                                    options.scroll, options.drags, options.linkPresses,
                                                    options.shots},
                   processStart);
  } catch (const std::invalid_argument& error) {
    std::cerr << "club-client: " << engine::Console::EscapeForTerminal(error.what()) << "\n";
    return 2;
  }
  script->AddReportSection("stand_ins", club_client::StandInRecord);
  script->SetLinkLocator(club_client::FirstLinkOf);

  std::error_code error;
  std::filesystem::create_directories(engine::LaunchSettings::GetDataDir(), error);
  if (error) {
    std::cerr << engine::Console::EscapeForTerminal("club-client: cannot create the data folder " +
                                                    engine::LaunchSettings::GetDataDir().string() + ": " +
                                                    error.message())
              << "\n";
    return 1;
  }
  InstallStopSignals();

  engine::Console::Log("club-client: data folder " + engine::LaunchSettings::GetDataDir().string());
  try {
    // Both roads load the first scene, so that the scripts start with the same resource set-up;
    // --no-update only leaves the content update out.
    club::Launcher::SkipContentUpdate = options.noUpdate;
    club::CoreStartUp::Run();
    if (!club::FirstScene::Load()) return 1;
  } catch (const std::invalid_argument& error) {
    std::cerr << "club-client: " << engine::Console::EscapeForTerminal(error.what()) << "\n";
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  player.Run({.frames = options.frames, .seconds = options.seconds});
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  engine::Console::Log("club-client: quit after " + std::to_string(engine::Time::GetFrameCount()) +
                       " frames in " + std::to_string(elapsed) + " s");
  if (!script->WriteReport()) return 1;
  if (!options.dumpScenePath.empty() && !WriteSceneDump(options.dumpScenePath)) return 1;
  // Drawn by the UI toolkit's rasteriser from the screen the run left.
  if (!options.screenshotPath.empty() && !engine::UI::ScreenCapture::WritePng(options.screenshotPath)) return 1;
  if (!ClubFramework::LuaManager::HasMainRun()) {
    club::FailureNotice::Report("the scripts never started",
                                "Main.lua did not run to its end (see the lines above for why)");
    // A stop asked for by a signal is the user's choice, not the client's failure.
    if (stoppedBySignal == 0) return 3;
  }
  return 0;
}
