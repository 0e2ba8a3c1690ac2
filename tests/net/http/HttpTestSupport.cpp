/*
 * Finds a devserver for a test to talk to, runs polling loops against it and captures log lines. A
 * peer is built from one JSON object of ports, read either from the file that an environment
 * variable names or from a server the test owns. The wait helper alternates condition and step on
 * the calling thread until the deadline, and the frame-ticking one is built on it. The log capture
 * and the sink it installs share one mutex-guarded buffer.
 */
#include "tests/net/http/HttpTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "core/log/LogHook.h"
#include "platform/engine/LaunchSettings.h"

namespace http_test {

std::string Peer::Url(const std::string& scheme, const std::string& path) const {
  return scheme + "://127.0.0.1:" + std::to_string(scheme == "https" ? https : http) + path;
}

void Peer::TrustCa() const {
  engine::LaunchSettings::SetSettings({{"CaFile", ca}});
}

Peer Peer::From(const nlohmann::json& ports) {
  return Peer{ports.at("http").get<int>(), ports.at("https").get<int>(), ports.at("ca").get<std::string>()};
}

std::optional<Peer> FixturePeer() {
  const char* file = std::getenv("CLUB_DEVSERVER_PORTS");
  if (file == nullptr) return std::nullopt;
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  // With exceptions off, malformed text becomes a discarded value, so a broken port file counts as
  // no fixture instead of throwing.
  const auto ports = nlohmann::json::parse(line, nullptr, false);
  if (ports.is_discarded() || !ports.contains("https")) return std::nullopt;
  return Peer::From(ports);
}

// server_ is declared before peer_ in the class, so it is constructed by the time its ports are
// read.
OwnPeer::OwnPeer() : peer_(Peer::From(server_.Ports())) {}

bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step,
               std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    step();
    // Checking again after the step saves the sleep once that step has finished the job.
    if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool TickUntil(engine::Player& player, const std::function<bool()>& done, std::chrono::milliseconds limit) {
  return WaitUntil(
      done, [&player] { player.Tick(1, 1.0 / 64); }, limit);
}

struct LogHookCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

LogHookCapture::LogHookCapture() : state_(std::make_shared<State>()) {
  // The sink owns a reference of its own to the state, so the buffer lasts as long as the sink
  // does, even past this object.
  club::LogHook::SetSink([state = state_](club::LogHook::Level, std::string_view text) {
    const std::lock_guard lock(state->mutex);
    state->lines.emplace_back(text);
  });
}

LogHookCapture::~LogHookCapture() {
  club::LogHook::SetSink(nullptr);
}

std::vector<std::string> LogHookCapture::Lines() const {
  const std::lock_guard lock(state_->mutex);
  return state_->lines;
}

std::size_t LogHookCapture::CountContaining(const std::string& fragment) const {
  std::size_t n = 0;
  for (const auto& line : Lines()) n += line.find(fragment) != std::string::npos ? 1 : 0;
  return n;
}

std::string EchoHeader(const nlohmann::json& echo, const std::string& name) {
  for (const auto& pair : echo["headers"]) {
    if (pair[0] == name) return pair[1];
  }
  return "<none>";
}

}  // namespace http_test
