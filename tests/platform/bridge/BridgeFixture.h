#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bridge/Bridge.h"
#include "platform/engine/Engine.h"
#include "tests/support/ConsoleCapture.h"

namespace bridge_test {

// Counts constructions and destructions, to show that a failing binding destroys its locals.
struct Tracked {
  static int alive;
  static int destroyed;
  Tracked() { ++alive; }
  Tracked(const Tracked&) { ++alive; }
  ~Tracked() {
    --alive;
    ++destroyed;
  }
};

enum class Color { Red = 1, Green = 2, Blue = 4 };
// An enumeration without a table of its own: scripts meet it only as values.
enum class Phase { Idle = 0, Busy = 3 };
// Never registered at all: numbers stand for its values.
enum class Loose { A = 0, B = 7 };

// A plain host class.
class Item {
 public:
  Item() = default;
  explicit Item(std::string name) : name_(std::move(name)) {}
  virtual ~Item() { ++destroyed; }
  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Add(int a, int b) const { return a + b; }
  double Sum(double a, double b) const { return a + b; }
  std::string ToString() const { return "Item(" + name_ + ")"; }

  int count = 0;
  const int limit = 10;
  Color color = Color::Green;
  static int total;
  static int destroyed;

 private:
  std::string name_;
};

// Derived from Item; registered before or after it.
class SpecialItem : public Item {
 public:
  int Special() const { return 42; }
};
// Derived from SpecialItem but never registered: pushed with its nearest registered class.
class HiddenItem : public SpecialItem {};

// Another plain class.
class Other {
 public:
  int value = 1;
};

// A plain class without a table: it reaches scripts as a System.Object and converts back by its
// host type.
class Opaque {
 public:
  virtual ~Opaque() = default;
  int value = 11;
};

// Reports itself equal to null once cleared.
class Nullable {
 public:
  bool EqualsNull() const { return cleared; }
  int value = 5;
  bool cleared = false;
};

// A component with a plain field.
class Counter : public engine::MonoBehaviour {
 public:
  int value = 3;
  int GetValueChecked() const {
    if (IsDestroyed()) throw engine::NullReferenceError("the object is null or has been destroyed");
    return value;
  }
};
// A component class that no binding registers.
class UnboundBehaviour : public engine::MonoBehaviour {};

struct IntDelegate : bridge::Callback<void(int)> {
  using Callback::Callback;
};
struct OtherIntDelegate : bridge::Callback<void(int)> {
  using Callback::Callback;
};
struct TextFunc : bridge::Callback<std::string(std::string, int)> {
  using Callback::Callback;
};
// A delegate type without a creator.
struct NoCreatorDelegate : bridge::Callback<void()> {
  using Callback::Callback;
};

// Listeners removed by equality, as the event hub does.
class Hub {
 public:
  void Add(IntDelegate listener) { listeners.push_back(std::move(listener)); }
  bool Remove(const IntDelegate& listener);
  void Fire(int value);
  std::vector<IntDelegate> listeners;
};

// The registration of every test class (a binding table of each).
void RegisterTestClasses(bridge::LuaState& lua);

class BridgeTest : public ::testing::Test {
 protected:
  BridgeTest();
  ~BridgeTest() override;

  // tostring of the expression's value; a Lua error fails the test.
  std::string Eval(const std::string& expression);
  // The error message of running the chunk ("" when it runs), without the host call's traceback.
  std::string ErrorOf(const std::string& code);
  void Run(const std::string& code) { lua->DoString(code); }

  std::unique_ptr<engine::Player> player;
  test_support::ConsoleCapture console{false};
  std::unique_ptr<bridge::LuaState> lua;
};

// The first line of a message (bad-argument and host texts carry no traceback; misuse texts do).
std::string FirstLine(const std::string& text);

}  // namespace bridge_test
