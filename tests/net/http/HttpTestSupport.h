#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Player.h"
#include "tests/net/DevServer.h"

namespace http_test {

// Where a devserver listens, and the test authority that signed its HTTPS certificate.
struct Peer {
  int http = 0;
  int https = 0;
  std::string ca;

  std::string Url(const std::string& scheme, const std::string& path) const;
  std::string Http(const std::string& path) const { return Url("http", path); }
  std::string Https(const std::string& path) const { return Url("https", path); }
  // Trust its authority (certificate checks stay on).
  void TrustCa() const;
  static Peer From(const nlohmann::json& ports);
};

// The shared devserver of the CTest fixture; nothing when the test runs outside ctest.
std::optional<Peer> FixturePeer();

// A test run once per URL scheme (the parameter, "http" or "https") against the shared devserver,
// skipped outside ctest.
template <class Base = ::testing::Test>
class SchemeTest : public Base, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    auto peer = FixturePeer();
    if (!peer) GTEST_SKIP() << "needs the devserver fixture (run through ctest)";
    peer_ = *peer;
    peer_.TrustCa();
  }
  std::string Url(const std::string& path) const { return peer_.Url(this->GetParam(), path); }

  Peer peer_;
};

// A devserver of the test's own, for tests that script it.
class OwnPeer {
 public:
  OwnPeer();
  club::test::DevServer& Server() { return server_; }
  const Peer& Get() const { return peer_; }
  nlohmann::json Command(const nlohmann::json& command) { return server_.Command(command); }

 private:
  club::test::DevServer server_;
  Peer peer_;
};

// Runs `step` (ticking frames, dispatching...) until `done` or the time is up. True when done.
bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step,
               std::chrono::milliseconds limit = std::chrono::seconds(10));
// Ticks frames of 1/64 s until `done`.
bool TickUntil(engine::Player& player, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

// Collects what goes through the core's log hook while it lives.
class LogHookCapture {
 public:
  LogHookCapture();
  ~LogHookCapture();
  LogHookCapture(const LogHookCapture&) = delete;
  LogHookCapture& operator=(const LogHookCapture&) = delete;
  std::vector<std::string> Lines() const;
  std::size_t CountContaining(const std::string& fragment) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The header's value in a /test/echo answer, or "<none>".
std::string EchoHeader(const nlohmann::json& echo, const std::string& name);

}  // namespace http_test
