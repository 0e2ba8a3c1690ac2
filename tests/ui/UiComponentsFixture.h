#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/ui/Canvas.h"
#include "tests/platform/engine_ui/UiTestSupport.h"
#include "tests/support/ConsoleCapture.h"
#include "ui/UIComponentTypes.h"

namespace ui_components_test {

// Templates without assets: every asset reference resolves to nothing.
class NoAssets : public engine::AssetResolver {
 public:
  std::shared_ptr<engine::Object> Resolve(const nlohmann::json&, const engine::TypeInfo*) override { return nullptr; }
};

// A player with an overlay canvas over the 1280 x 720 screen, the UI components registered.
class UiComponentsTest : public ::testing::Test {
 protected:
  UiComponentsTest() { club::RegisterUIComponentTypes(); }

  engine::Player player;
  test_support::ConsoleCapture console{false};
  engine::UI::Canvas* canvas = ui_test::MakeCanvas();
};

// Positions equal within `tolerance` per axis.
inline testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-3f) {
  if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
      std::abs(actual.z - expected.z) <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                     << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace ui_components_test
