/*
 * Passes engine value types such as vectors, rectangles and raycast hits between Lua tables and
 * C++ and checks what arrives on each side. The fixture registers small bindings in a library V;
 * Eval runs an expression that calls them and returns its tostring text, which the tables of cases
 * compare. Further tests set the Lua maths against the engine's results and check the error for
 * arguments that are not tables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/bridge/Bridge.h"
#include "platform/engine/Engine.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using bridge::Fixed;
using engine::Vector3;

// Exposes the type test itself, without converting the argument, so scripts can see which tables
// count as a Vector3. It leaves one boolean on the stack and returns 1, the number of results.
int IsVector3(lua_State* L, bridge::LuaState& state) {
  lua_pushboolean(L, bridge::Stack<Vector3>::Test(L, state, 1) ? 1 : 0);
  return 1;
}

class ValueTypeTest : public ::testing::Test {
 protected:
  // Several bindings change their value, so a correct result shows that C++ read the fields rather
  // than handing the same table back. The ones that return their argument unchanged are checked
  // through fields, text or the metatable.
  ValueTypeTest() {
    lua = std::make_unique<bridge::LuaState>();
    lua->BeginModule("");
    lua->BeginStaticLibrary("V");
    lua->Function("V2", Fixed<[](engine::Vector2 v) { return v * 2.0f; }>);
    lua->Function("V3", Fixed<[](Vector3 v) { return v * 2.0f; }>);
    lua->Function("V4", Fixed<[](engine::Vector4 v) { return v * 2.0f; }>);
    lua->Function("Q", Fixed<[](engine::Quaternion q) { return q; }>);
    lua->Function("Euler",
                  Fixed<[](float x, float y, float z) { return engine::Quaternion::Euler(x, y, z); }>);
    lua->Function("Rotate", Fixed<[](engine::Quaternion q, Vector3 v) { return q * v; }>);
    lua->Function("C", Fixed<[](engine::Color c) { return c; }>);
    lua->Function("Ray", Fixed<[](engine::Ray r) { return r; }>);
    lua->Function("Bounds", Fixed<[](engine::Bounds b) { return b; }>);
    lua->Function("Mask", Fixed<[](engine::LayerMask m) { return m; }>);
    lua->Function("Touch", Fixed<[](engine::Touch t) { return t; }>);
    lua->Function("Hit", Fixed<[](engine::RaycastHit h) { return h; }>);
    // Rect(1, 2, 3, 4) comes back as (2, 2, 6, 4). For {width = 5} the missing x is 0, so x
    // becomes 1, the width 10 and xMax 11.
    lua->Function("Rect", Fixed<[](engine::Rect r) { return engine::Rect(r.x + 1, r.y, r.width * 2, r.height); }>);
    // A Variant takes its type from the Lua value, so a plain table with all four fields is not a
    // Rect here, although a parameter declared as Rect accepts one.
    lua->Function("IsRect", Fixed<[](bridge::Variant v) { return v.GetIf<engine::Rect>() != nullptr; }>);
    // Leaves the transform unset, which a script must see as nil.
    lua->Function("MakeHit", Fixed<[]() {
                    engine::RaycastHit hit;
                    hit.point = {1, 2, 3};
                    hit.normal = {0, 1, 0};
                    hit.distance = 4.5f;
                    return hit;
                  }>);
    // IsVector3 works on the Lua stack itself, so it is registered through Guarded instead of
    // Fixed, which converts typed parameters.
    lua->Function("IsVector3", &bridge::Guarded<&IsVector3>);
    lua->EndStaticLibrary();
    lua->EndModule();
  }

  // The text goes through the global __result because DoString hands nothing back here. It is
  // copied into a std::string before the pop, since Lua owns the buffer. An expression that fails
  // makes DoString throw, which ends the test.
  std::string Eval(const std::string& expression) {
    lua->DoString("__result = tostring(" + expression + ")");
    lua_State* L = lua->GetMain();
    lua_getglobal(L, "__result");
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }

  // Members are destroyed in reverse order, so the Lua state closes while the console capture and
  // the player still exist.
  engine::Player player;
  test_support::ConsoleCapture console{false};
  std::unique_ptr<bridge::LuaState> lua;
};

// Each kind goes to C++ and back with its fields and tag (the result's metatable is the kind's).
TEST_F(ValueTypeTest, ValuesRoundTripThroughCpp) {
  struct Case {
    const char* expression;
    const char* expected;
  };
  // Where == compares two tables, Lua 5.1 consults __eq only if both share that metamethod, so
  // such a case depends on the result's tag as well as its numbers.
  const Case cases[] = {
      {"V.V2(Vector2.New(1, -2))", "(2, -4)"},
      {"V.V3(Vector3.New(1, 2, 3))", "(2, 4, 6)"},
      {"V.V3(Vector3.New(0.5, 0, -1)) == Vector3(1, 0, -2)", "true"},
      {"getmetatable(V.V3(Vector3.one)) == Vector3", "true"},
      {"V.V4(Vector4.New(1, 2, 3, 4))", "(2, 4, 6, 8)"},
      {"V.Q(Quaternion.New(0, 0, 0, 1))", "(0, 0, 0, 1)"},
      {"getmetatable(V.Q(Quaternion.identity)) == Quaternion", "true"},
      {"V.C(Color.New(1, 0.5, 0.25))", "RGBA(1, 0.5, 0.25, 1)"},
      {"V.C(Color.clear).a", "0"},
      {"V.Ray(Ray.New(Vector3.one, Vector3.New(0, 0, 2))).direction", "(0, 0, 1)"},
      {"getmetatable(V.Ray(Ray.New(Vector3.one, Vector3.up)).origin) == Vector3", "true"},
      {"V.Bounds(Bounds.New(Vector3.zero, Vector3.New(2, 4, 6))).extents", "(1, 2, 3)"},
      {"V.Bounds(Bounds.New(Vector3.zero, Vector3.New(2, 4, 6))).size", "(2, 4, 6)"},
      {"V.Mask(LayerMask.New(96)).value", "96"},
      {"V.Mask(32).value", "32"},
      {"V.Touch(Touch.New(3, Vector2.New(10, 20), Vector2.New(1, 1), 1)).position", "(10, 20)"},
      {"V.Touch(Touch.New(3, Vector2.New(10, 20), Vector2.New(1, 1), 1)).phase", "1"},
      {"V.MakeHit().point", "(1, 2, 3)"},
      {"V.MakeHit().distance", "4.5"},
      {"getmetatable(V.Hit(V.MakeHit())) == RaycastHit", "true"},
      {"V.Rect(Rect.New(1, 2, 3, 4))", "(2, 2, 6, 4)"},
      {"V.Rect(Rect(1, 2, 3, 4)) == Rect.New(2, 2, 6, 4)", "true"},
      {"getmetatable(V.Rect({width = 5})) == Rect", "true"},
      {"V.Rect({width = 5}).xMax", "11"},
      {"Rect.New(0, 0, 2, 2):Contains(Vector2.New(1, 1))", "true"},
      {"Rect.New(0, 0, 2, 2).center", "(1, 1)"},
      {"V.IsRect(Rect.New(0, 0, 1, 1))", "true"},
      {"V.IsRect({x = 0, y = 0, width = 1, height = 1})", "false"},
      {"V.MakeHit().transform", "nil"},
      // Plain tables read raw, missing fields as 0 (w and alpha as 1), without a tag check.
      {"V.V3({x = 1})", "(2, 0, 0)"},
      {"V.Q({})", "(0, 0, 0, 1)"},
      // Only tagged tables pass the type test of overload choice.
      {"V.IsVector3(Vector3.New(1, 2, 3))", "true"},
      {"V.IsVector3({x = 1, y = 2, z = 3})", "false"},
      {"V.IsVector3(Vector2.New(1, 2))", "false"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
}

// The Lua maths agrees with the engine's (Euler order z, x, y; rotation of vectors).
TEST_F(ValueTypeTest, LuaMathsAgreesWithTheEngine) {
  // A quaternion and its negative are the same rotation, so the test takes the absolute dot
  // product, which is near 1 for equal rotations. The tolerances allow for C++ computing in float
  // and Lua in double. The last assert holds only if each read of Vector3.zero gives a new table,
  // so that changing one cannot alter the constant for others.
  lua->DoString(R"(
    local a = Quaternion.Euler(30, 45, 60)
    local b = V.Euler(30, 45, 60)
    assert(math.abs(Quaternion.Dot(a, b)) > 0.99999, tostring(a) .. " vs " .. tostring(b))
    local v = a * Vector3.New(1, 2, 3)
    local w = V.Rotate(a, Vector3.New(1, 2, 3))
    assert(Vector3.Distance(v, w) < 1e-4, tostring(v) .. " vs " .. tostring(w))
    assert(Vector3.Cross(Vector3.right, Vector3.up) == Vector3.forward)
    assert(math.abs(Vector3.New(3, 4, 0).magnitude - 5) < 1e-9)
    assert(Vector3.zero ~= Vector3.zero or rawequal(Vector3.zero, Vector3.zero) == false)
  )");
}

// Untagged tables are accepted as values, so being a table at all is the limit tested here; a
// string is not parsed into a Rect.
TEST_F(ValueTypeTest, WhatIsNoTableIsRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"V.V3(5)", "bad argument #1 to 'V3' (Vector3 expected, got number)"},
      {"V.Rect('0, 0, 1, 1')", "bad argument #1 to 'Rect' (Rect expected, got string)"},
  };
  for (const auto& [code, text] : cases) {
    try {
      lua->DoString(code);
      // Reached only when the call raised no error, which would otherwise pass unnoticed.
      ADD_FAILURE() << "no error: " << code;
    } catch (const bridge::HostFailure& failure) {
      // Searches for the text instead of comparing the whole, because the failure also carries a
      // traceback.
      EXPECT_NE(std::string(failure.what()).find(text), std::string::npos) << failure.what();
    }
  }
}

}  // namespace
