#include "app/PlayerScript.h"

#include <charconv>
#include <optional>
#include <cmath>
#include <iostream>
#include <stdexcept>

#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/ScreenCapture.h"
#include "platform/engine/ui/Text.h"

namespace club_client {
namespace {

// Frames a shown button is left to be laid out and drawn before the first press, and between
// presses that something else took (a panel still on top).
constexpr int kSettleFrames = 2;
constexpr int kRetryFrames = 5;
constexpr int kMaxPressAttempts = 200;

bool EndsWithPath(const std::string& path, const std::string& suffix) {
  if (path.size() < suffix.size()) return false;
  if (path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  return path.size() == suffix.size() || path[path.size() - suffix.size() - 1] == '/';
}

engine::GameObject* FindIn(engine::GameObject* object, const std::string& parentPath, const std::string& suffix) {
  if (object == nullptr || object->IsDestroyed() || !object->ActiveSelf()) return nullptr;
  const std::string path = parentPath.empty() ? object->GetName() : parentPath + "/" + object->GetName();
  if (EndsWithPath(path, suffix)) return object;
  for (std::size_t i = 0; i < object->GetChildCount(); ++i) {
    if (engine::GameObject* found = FindIn(object->GetChild(i), path, suffix)) return found;
  }
  return nullptr;
}

void CollectTexts(engine::GameObject* object, std::vector<std::string>& texts) {
  if (object == nullptr || object->IsDestroyed()) return;
  if (auto* text = object->GetComponent<engine::UI::Text>()) texts.push_back(text->GetText());
  for (std::size_t i = 0; i < object->GetChildCount(); ++i) CollectTexts(object->GetChild(i), texts);
}

bool IsSelfOrBelow(const engine::GameObject* object, const engine::GameObject* target) {
  for (const engine::GameObject* at = object; at != nullptr; at = at->GetParent()) {
    if (at == target) return true;
  }
  return false;
}

}  // namespace

namespace {
// A finite number of seconds, 0 or more.
std::optional<double> ParseDelay(const std::string& seconds) {
  double delay = -1;
  const auto [end, error] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), delay);
  if (error != std::errc() || end != seconds.data() + seconds.size() || !std::isfinite(delay) || delay < 0) {
    return std::nullopt;
  }
  return delay;
}
}  // namespace

std::string PlayerScript::QuitAfterProblem(const std::string& quitAfter) {
  const std::size_t colon = quitAfter.rfind(':');
  if (colon == 0 || colon == std::string::npos || !ParseDelay(quitAfter.substr(colon + 1))) {
    return "--quit-after takes NAME:SECONDS (an object name, a colon, a number of seconds 0 or more), not \"" +
           quitAfter + "\"";
  }
  return {};
}

PlayerScript::PlayerScript(engine::Player& player, PlayerScriptOptions options,
                           std::chrono::steady_clock::time_point processStart)
    : player_(player), options_(std::move(options)), start_(processStart) {
  for (const std::string& path : options_.presses) {
    if (path.empty()) throw std::invalid_argument("--press needs an object path");
    presses_.push_back(Press{path});
  }
  for (const std::string& name : options_.watches) watches_.push_back(Watch{name});
  if (!options_.quitAfter.empty()) {
    if (const std::string problem = QuitAfterProblem(options_.quitAfter); !problem.empty()) {
      throw std::invalid_argument(problem);
    }
    const std::size_t colon = options_.quitAfter.rfind(':');
    quitName_ = options_.quitAfter.substr(0, colon);
    quitDelay_ = ParseDelay(options_.quitAfter.substr(colon + 1)).value_or(0);
    bool watched = false;
    for (const Watch& watch : watches_) watched = watched || watch.name == quitName_;
    if (!watched) watches_.push_back(Watch{quitName_});
  }
  if (!presses_.empty() || !watches_.empty()) {
    handler_ = player_.AddPhaseHandler(engine::FramePhase::LateUpdate, [this] { OnFrame(); });
  }
}

PlayerScript::~PlayerScript() {
  if (handler_ >= 0) player_.RemovePhaseHandler(handler_);
}

double PlayerScript::SinceStart() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

engine::GameObject* PlayerScript::FindShown(const std::string& pathSuffix) {
  engine::SceneManager* scenes = engine::SceneManager::Current();
  if (scenes == nullptr) return nullptr;
  std::vector<engine::Scene*> all;
  for (std::size_t i = 0; i < scenes->GetSceneCount(); ++i) all.push_back(scenes->GetSceneAt(i));
  all.push_back(scenes->GetDontDestroyOnLoadScene());
  for (engine::Scene* scene : all) {
    if (scene == nullptr) continue;
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      if (engine::GameObject* found = FindIn(root, "", pathSuffix)) return found;
    }
  }
  return nullptr;
}

std::vector<std::string> PlayerScript::TextsBelow(engine::GameObject* object) {
  std::vector<std::string> texts;
  CollectTexts(object, texts);
  return texts;
}

bool PlayerScript::IsIdle() const {
  for (const Press& press : presses_) {
    if (!press.done && press.attempts < kMaxPressAttempts) return false;
  }
  return true;
}

void PlayerScript::OnFrame() {
  const long long frame = engine::Time::GetFrameCount();
  const double now = SinceStart();
  for (Watch& watch : watches_) {
    engine::GameObject* shown = FindShown(watch.name);
    if (shown == nullptr) {
      if (watch.shownNow && !watch.spans.empty() && watch.spans.back().to < 0) watch.spans.back().to = now;
      watch.shownNow = false;
      continue;
    }
    if (!watch.shownNow) {
      watch.shownNow = true;
      ++watch.times;
      if (watch.spans.size() < kMaxSpans) watch.spans.push_back(Span{now});
    }
    if (watch.frame < 0) {
      watch.frame = frame;
      watch.seconds = now;
      if (watch.name == quitName_) quitAt_ = watch.seconds + quitDelay_;
    }
    watch.texts = TextsBelow(shown);
  }
  for (Press& press : presses_) {
    if (press.done || press.attempts >= kMaxPressAttempts) continue;
    engine::GameObject* target = FindShown(press.path);
    if (target == nullptr) {
      press.shownFrame = -1;
      continue;
    }
    if (press.shownFrame < 0) press.shownFrame = frame;
    const long long waited = frame - press.shownFrame;
    if (waited < kSettleFrames || (waited - kSettleFrames) % kRetryFrames != 0) continue;
    ++press.attempts;
    engine::GameObject* took = engine::UI::EventSystem::Click(target);
    if (took != nullptr && IsSelfOrBelow(took, target)) {
      press.done = true;
      press.frame = frame;
      press.seconds = SinceStart();
    }
  }
  if (!quitting_ && quitAt_ >= 0 && SinceStart() >= quitAt_) {
    quitting_ = true;
    if (!options_.quitScreenshotPath.empty()) {
      screenshotWritten_ = engine::UI::ScreenCapture::WritePng(options_.quitScreenshotPath);
    }
    player_.RequestQuit();
  }
}

nlohmann::json PlayerScript::Report() const {
  nlohmann::json report = nlohmann::json::object();
  report["frames"] = engine::Time::GetFrameCount();
  report["seconds"] = SinceStart();
  nlohmann::json shown = nlohmann::json::object();
  for (const Watch& watch : watches_) {
    nlohmann::json entry = nlohmann::json::object();
    entry["shown"] = watch.frame >= 0;
    if (watch.frame >= 0) {
      entry["frame"] = watch.frame;
      entry["seconds"] = watch.seconds;
      entry["texts"] = watch.texts;
      entry["shown_now"] = watch.shownNow;
      entry["times"] = watch.times;
      nlohmann::json spans = nlohmann::json::array();
      for (const Span& span : watch.spans) {
        spans.push_back({span.from, span.to < 0 ? nlohmann::json(nullptr) : nlohmann::json(span.to)});
      }
      entry["spans"] = std::move(spans);
    }
    shown[watch.name] = std::move(entry);
  }
  report["watched"] = std::move(shown);
  nlohmann::json pressed = nlohmann::json::object();
  for (const Press& press : presses_) {
    nlohmann::json entry = nlohmann::json::object();
    entry["pressed"] = press.done;
    entry["attempts"] = press.attempts;
    if (press.done) {
      entry["frame"] = press.frame;
      entry["seconds"] = press.seconds;
    }
    pressed[press.path] = std::move(entry);
  }
  report["pressed"] = std::move(pressed);
  if (!options_.quitScreenshotPath.empty()) report["screenshot"] = screenshotWritten_;
  return report;
}

bool PlayerScript::WriteReport() const {
  if (options_.reportPath.empty()) return true;
  try {
    const std::string text =
        Report().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    engine::AtomicFileWriter::Write(options_.reportPath, std::string_view(text));
    return true;
  } catch (const std::exception& error) {
    std::cerr << "club-client: cannot write the report " << options_.reportPath << ": " << error.what() << "\n";
    return false;
  }
}

}  // namespace club_client
