// Sorting layers and orders set by the layer components on canvases and renderers.
#include <limits>
#include <memory>

#include "platform/engine/assets/Material.h"
#include "platform/engine/media/Media.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/widgets/LayerOrder.h"
#include "ui/widgets/OrvaneDynamicLayer.h"
#include "ui/widgets/VellicorRenderLayChange.h"

namespace {

using engine::GameObject;
using engine::UI::Canvas;

// Checks three components that write sorting layers and orders. OrvaneDynamicLayer adds the order
// of the canvas it finds to the canvases and particle renderers below it, LayerOrder writes fixed
// values to a canvas or to renderers, and VellicorRenderLayChange writes them to renderers
// together with a render queue. The tests build small object trees, let the component wake or
// start, and read the orders back. Much depends on timing: what a component collects is settled at
// one moment, and later objects or field writes don't count until the right call.
class LayerOrderTest : public ui_components_test::UiComponentsTest {
 protected:
  static Canvas* CanvasOn(GameObject* object, int order) {
    auto* canvas = object->AddComponent<Canvas>();
    canvas->SetSortingOrder(order);
    return canvas;
  }
  // The order goes on the particle system's own renderer, the object the layer components act on.
  static engine::ParticleSystemRenderer* ParticlesOn(GameObject* object, int order) {
    engine::ParticleSystemRenderer* renderer = object->AddComponent<engine::ParticleSystem>()->GetRenderer();
    renderer->SetSortingOrder(order);
    return renderer;
  }
};

TEST_F(LayerOrderTest, TheDynamicLayerShiftsNestedOrdersByTheCanvasAboveIt) {
  canvas->SetSortingOrder(10);
  GameObject* effect = GameObject::Create("Effect", canvas->GetGameObject());
  Canvas* nested = CanvasOn(GameObject::Create("Nested", effect), 2);
  engine::ParticleSystemRenderer* sparks = ParticlesOn(GameObject::Create("Sparks", effect), 1);
  GameObject* hidden = GameObject::Create("Hidden", effect);
  Canvas* hiddenCanvas = CanvasOn(hidden, 3);
  // Deactivated before the layer starts, and still shifted from 3 to 13: the collection includes
  // inactive objects.
  hidden->SetActive(false);
  Canvas* gone = CanvasOn(GameObject::Create("Gone", effect), 4);
  auto* layer = effect->AddComponent<club::OrvaneDynamicLayer>();
  layer->UpdateSortingOrder(100);  // before start nothing is collected
  EXPECT_EQ(nested->GetSortingOrder(), 2);
  // The first frame runs the start: the base order 10 is read from the canvas above and added to
  // each collected order, so 2 becomes 12 and 1 becomes 11.
  player.Tick(1);
  EXPECT_EQ(layer->GetBaseOrder(), 10);
  EXPECT_EQ(nested->GetSortingOrder(), 12);
  EXPECT_EQ(sparks->GetSortingOrder(), 11);
  EXPECT_EQ(hiddenCanvas->GetSortingOrder(), 13);
  EXPECT_EQ(canvas->GetSortingOrder(), 10);  // the base canvas is above, not collected
  // A destroyed entry is skipped; every call adds again.
  engine::DestroyImmediate(gone->GetGameObject());
  // The shift is added to the current order, not to the one the object began with: 12 + 10 = 22
  // and 11 + 10 = 21.
  layer->UpdateSortingOrder(10);
  EXPECT_EQ(nested->GetSortingOrder(), 22);
  EXPECT_EQ(sparks->GetSortingOrder(), 21);
}

TEST_F(LayerOrderTest, AnObjectWithItsOwnCanvasDoublesItAndALoneObjectLogs) {
  GameObject* effect = GameObject::Create("Effect", canvas->GetGameObject());
  // The object's own canvas serves as the base and is collected as well, so it gets 4 + 4 = 8. The
  // child gets 2 + 4 = 6, not 2 + 8, because the base is read once before the shifting begins.
  Canvas* own = CanvasOn(effect, 4);
  Canvas* child = CanvasOn(GameObject::Create("Child", effect), 2);
  effect->AddComponent<club::OrvaneDynamicLayer>();
  // With no canvas on it or above it there is no base order: an error is logged and the sparks
  // keep their 1.
  GameObject* lone = GameObject::Create("Lone");
  engine::ParticleSystemRenderer* loneSparks = ParticlesOn(lone, 1);
  lone->AddComponent<club::OrvaneDynamicLayer>();
  GameObject* fixed = GameObject::Create("Fixed", canvas->GetGameObject());
  engine::ParticleSystemRenderer* fixedSparks = ParticlesOn(fixed, 1);
  // The flag is cleared before the first tick, in time for the start that would otherwise shift
  // the orders.
  fixed->AddComponent<club::OrvaneDynamicLayer>()->AutoUpdateLayer = false;
  player.Tick(1);
  EXPECT_EQ(own->GetSortingOrder(), 8);
  EXPECT_EQ(child->GetSortingOrder(), 6);
  EXPECT_EQ(loneSparks->GetSortingOrder(), 1);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "DynamicLayer not find BaseCanvas!"), 1u);
  EXPECT_EQ(fixedSparks->GetSortingOrder(), 1);
}

TEST_F(LayerOrderTest, AShiftPastTheIntRangeStopsAtItsEnd) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // An own canvas of order 1.5e9 doubles at start.
  GameObject* effect = GameObject::Create("Effect", canvas->GetGameObject());
  Canvas* own = CanvasOn(effect, 1500000000);
  engine::ParticleSystemRenderer* sparks = ParticlesOn(GameObject::Create("Sparks", effect), 1);
  auto* layer = effect->AddComponent<club::OrvaneDynamicLayer>();
  player.Tick(1);
  // 1.5e9 + 1.5e9 is 3e9, beyond the int maximum of 2147483647, so the order stops there. The
  // sparks' sum still fits and is exact.
  EXPECT_EQ(own->GetSortingOrder(), kMax);
  EXPECT_EQ(sparks->GetSortingOrder(), 1500000001);
  // Only the sum is limited, not its parts: kMin + kMax is an ordinary -1, while -5 + (kMin + 2)
  // would be kMin - 3 and stops at kMin.
  const struct {
    int base;
    int sparksBefore;
    int sparksAfter;
  } cases[] = {
      {kMax, 1, kMax}, {kMax, -1, kMax - 1}, {kMin, -1, kMin}, {kMin, kMax, -1}, {-5, kMin + 2, kMin}};
  for (const auto& c : cases) {
    // Set anew for each case, because UpdateSortingOrder adds to whatever the previous case left.
    sparks->SetSortingOrder(c.sparksBefore);
    layer->UpdateSortingOrder(c.base);
    EXPECT_EQ(sparks->GetSortingOrder(), c.sparksAfter) << c.base << " + " << c.sparksBefore;
  }
}

TEST_F(LayerOrderTest, LayerOrderAppliesToTheCanvasItTookAtEveryEnabling) {
  GameObject* panel = GameObject::Create("Panel", canvas->GetGameObject());
  // The panel is active, so adding the component enables it at once. The canvas is there without a
  // tick.
  auto* order = panel->AddComponent<club::LayerOrder>();
  Canvas* added = panel->GetComponent<Canvas>();
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(added->GetOverrideSorting());
  EXPECT_EQ(added->GetSortingLayerName(), "Default");
  order->order = 5;
  order->layerName = "UI";
  EXPECT_EQ(added->GetSortingOrder(), 0);  // written fields wait for the next enabling
  // Switching the component off and on runs its enabling again, which copies the fields to the
  // canvas.
  order->SetEnabled(false);
  order->SetEnabled(true);
  EXPECT_EQ(added->GetSortingOrder(), 5);
  EXPECT_EQ(added->GetSortingLayerName(), "UI");
  order->order = 6;
  order->OnEnable();  // on demand, as scripts call it
  EXPECT_EQ(added->GetSortingOrder(), 6);
  // An object with a canvas keeps it (no second one).
  GameObject* framed = GameObject::Create("Framed", canvas->GetGameObject());
  Canvas* existing = CanvasOn(framed, 3);
  // The component's default order of 0 replaces the canvas's 3. Only the canvas itself is kept,
  // not its order.
  framed->AddComponent<club::LayerOrder>();
  EXPECT_EQ(framed->GetComponents<Canvas>().size(), 1u);
  EXPECT_TRUE(existing->GetOverrideSorting());
  EXPECT_EQ(existing->GetSortingOrder(), 0);
}

TEST_F(LayerOrderTest, InRendererModeOnlyTheRenderersTakenAtCreationChange) {
  GameObject* actor = GameObject::Create("Actor");
  // Kept inactive until isUI is false. If the component woke with its default mode, it would add a
  // Canvas to the actor.
  actor->SetActive(false);
  auto* body = actor->AddComponent<engine::MeshRenderer>();
  auto* hat = GameObject::Create("Hat", actor)->AddComponent<engine::MeshRenderer>();
  GameObject* cloak = GameObject::Create("Cloak", actor);
  auto* cloakRenderer = cloak->AddComponent<engine::MeshRenderer>();
  // Inactive when the actor wakes, so its renderer isn't taken. This differs from the dynamic
  // layer, which collects hidden objects too.
  cloak->SetActive(false);
  auto* order = actor->AddComponent<club::LayerOrder>();
  order->isUI = false;
  order->order = 7;
  order->layerName = "UI";
  actor->SetActive(true);  // created now: takes the body and the hat
  auto* later = GameObject::Create("Later", actor)->AddComponent<engine::MeshRenderer>();
  // Applies the values again to the list taken at creation. It doesn't search the tree a second
  // time, so "Later" stays on the default layer with order 0.
  order->OnEnable();
  EXPECT_EQ(actor->GetComponent<Canvas>(), nullptr);
  for (engine::Renderer* taken : {static_cast<engine::Renderer*>(body), static_cast<engine::Renderer*>(hat)}) {
    EXPECT_EQ(taken->GetSortingOrder(), 7);
    EXPECT_EQ(taken->GetSortingLayerName(), "UI");
  }
  for (engine::Renderer* left : {static_cast<engine::Renderer*>(cloakRenderer), static_cast<engine::Renderer*>(later)}) {
    EXPECT_EQ(left->GetSortingOrder(), 0);
    EXPECT_EQ(left->GetSortingLayerName(), "Default");
  }
}

TEST_F(LayerOrderTest, RenderLayChangePutsRenderersOnTheUILayerWithTheirOwnQueue) {
  // Held here across both passes, since the renderer is given only a raw pointer. Its queue must
  // not change, or other users of the material would change with it.
  auto shared = std::make_shared<engine::Material>(nullptr);
  for (bool recursive : {true, false}) {
    GameObject* root = GameObject::Create("Root");
    // Inactive while the fields are filled in, so the component wakes with orderLayer and
    // recursive already set.
    root->SetActive(false);
    auto* top = root->AddComponent<engine::MeshRenderer>();
    top->SetSharedMaterial(shared.get());
    GameObject* child = GameObject::Create("Child", root);
    auto* below = GameObject::Create("Below", child)->AddComponent<engine::MeshRenderer>();
    auto* change = root->AddComponent<club::VellicorRenderLayChange>();
    change->orderLayer = 9;
    change->recursive = recursive;
    root->SetActive(true);
    player.Tick(1);
    EXPECT_EQ(top->GetSortingLayerName(), "UI") << recursive;
    EXPECT_EQ(top->GetSortingOrder(), 9) << recursive;
    EXPECT_EQ(top->GetSharedMaterial()->GetRenderQueue(), 3100) << recursive;
    EXPECT_TRUE(top->OwnsMaterial(top->GetSharedMaterial())) << recursive;
    EXPECT_NE(shared->GetRenderQueue(), 3100) << recursive;
    // "Below" sits two levels under the root, so the recursive pass has to go deeper than direct
    // children. The other pass must leave it at its defaults.
    EXPECT_EQ(below->GetSortingOrder(), recursive ? 9 : 0) << recursive;
    EXPECT_EQ(below->GetSortingLayerName(), recursive ? "UI" : "Default") << recursive;
    engine::DestroyImmediate(root);
  }
  club::VellicorRenderLayChange::SetRenderLayer(nullptr, 1, 1, true);  // nothing for no object
}

}  // namespace
