/*
 * Builds a ready guide mask for tests to show, move and hide. The constructor assembles the object
 * tree while its root is inactive, then adds the mask and its material and activates the root, so
 * the mask wakes with everything in place. Tests then drive it through `mask`, advance time with
 * the player, and read the size of the hole back from the material.
 */
#pragma once

// The guide mask with the children its template gives it, over a 1280 x 720 overlay canvas, and a
// 100 x 50 target at (100, 50).
#include "platform/engine/assets/Material.h"
#include "platform/engine/ui/Button.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/effects/MaskImage.h"

namespace ui_components_test {

constexpr double kFrame = 1.0 / 60;

class MaskImageTest : public UiComponentsTest {
 protected:
  MaskImageTest() {
    engine::GameObject* guide = engine::GameObject::Create("guide", canvas->GetGameObject());
    guide->SetActive(false);
    auto* rect = guide->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({1280, 720});
    engine::GameObject* center =
        ui_test::MakeUi<engine::RectTransform>("center", guide, {0, 0, 10, 10})->GetGameObject();
    engine::GameObject* pointer =
        ui_test::MakeUi<engine::RectTransform>("center_finger", center, {0, 0, 10, 10})->GetGameObject();
    ui_test::MakeUi<engine::UI::Image>("img_finger", pointer, {0, 0, 40, 60});
    // Nothing here hands these children to the mask, yet tests use its pointerRect, dialogRect and
    // guideButton, so keep the names and nesting.
    for (const char* arrow : {"img_arrow1", "img_arrow2", "img_arrow3", "img_arrow4"}) {
      ui_test::MakeUi<engine::UI::Image>(arrow, pointer, {0, 0, 20, 20});
    }
    ui_test::MakeUi<engine::RectTransform>("guide_dialog_big", center, {0, 0, 300, 200});
    ui_test::MakeUi<engine::UI::Button>("btn_guide", center, {0, 0, 80, 80});
    mask = guide->AddComponent<club::MaskImage>();
    material = engine::Material::New(nullptr);
    mask->SetMaterial(material);
    guide->SetActive(true);
    // A sibling of the guide, not a child, so hiding the mask leaves the target active.
    target = ui_test::MakeUi<engine::RectTransform>("target", canvas->GetGameObject(), {100, 50, 100, 50});
  }
  float Radius() const { return material->GetFloat("_Silder"); }
  // Frames until the hole stops shrinking (at most `limit`).
  int Settle(int limit = 600) {
    // Returns 0 if nothing is shrinking. A result equal to `limit` may mean it never settled; the
    // default is 600 / 60 = 10 s.
    int frames = 0;
    while (mask->isUpdate && frames < limit) {
      player.Tick(1, kFrame);
      ++frames;
    }
    return frames;
  }
  club::MaskImage* mask = nullptr;
  engine::Material* material = nullptr;
  engine::RectTransform* target = nullptr;
};

}  // namespace ui_components_test
