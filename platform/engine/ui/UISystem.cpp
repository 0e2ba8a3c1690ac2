/*
 * Keeps one UI state for the current player and drives it from that player's frame. Get builds the
 * state and hooks two phase handlers: the input phase goes to the event system, and the layout
 * phase sizes the root canvases, runs the layout rebuilder and then rebuilds graphics. Canvases
 * and graphics are held as Refs, so dead entries read as null and are skipped until a sweep
 * removes them. BuildDrawOrder walks the object trees of the registered root canvases and returns
 * sorted batches.
 */
#include "platform/engine/ui/UISystem.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <tuple>

#include "platform/engine/FramePhase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guard.h"
#include "platform/engine/Player.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"
#include "platform/engine/ui/ScreenCapture.h"
#include "platform/engine/ui/SortingLayer.h"
#include "platform/engine/ui/UITypes.h"

namespace engine::UI {
namespace {

struct Binding {
  std::unique_ptr<UISystem> system;
  Player* player = nullptr;
  // Held by the player's phase handlers: expired once that player is gone, even if a new one
  // later takes the same address.
  std::weak_ptr<int> alive;
};

Binding& CurrentBinding() {
  static Binding binding;
  return binding;
}

// Also false when there is no current player: Find then gives null, and Get builds a fresh system
// on every call, which ends the life of the one returned before.
bool StillValid(const Binding& binding) {
  return binding.system && binding.player == Player::Current() && binding.player != nullptr &&
         !binding.alive.expired();
}

template <class T>
void Remove(std::vector<Ref<T>>& list, const T* item) {
  // Dead references go along with the item, so each call also sweeps the list.
  std::erase_if(list, [item](const Ref<T>& entry) { return entry.Get() == item || entry == nullptr; });
}

}  // namespace

UISystem::UISystem() : events_(std::make_unique<EventSystemState>()) {}

UISystem::~UISystem() = default;

UISystem* UISystem::Find() noexcept {
  Binding& binding = CurrentBinding();
  return StillValid(binding) ? binding.system.get() : nullptr;
}

UISystem& UISystem::Get() {
  Binding& binding = CurrentBinding();
  if (StillValid(binding)) return *binding.system;
  RegisterUITypes();
  // The flag is per process, so a system built for a later player does not install these again.
  static std::once_flag screenSource;
  std::call_once(screenSource, [] {
    ScreenCapture::InstallScreenSource();
    ScreenCapture::InstallViewDrawer();
  });
  // The old state is dropped only after the new one is in place: its references may reach back.
  std::unique_ptr<UISystem> old = std::move(binding.system);
  binding.system = std::make_unique<UISystem>();
  binding.player = Player::Current();
  binding.alive.reset();
  if (binding.player != nullptr) {
    auto alive = std::make_shared<int>(0);
    binding.alive = alive;
    UISystem* system = binding.system.get();
    // After this block only the handlers own alive, so the weak pointer in the binding expires
    // when the player drops them. The pointer comparison turns the handlers of a replaced system
    // into no-ops instead of calls into a destroyed object.
    auto ifCurrent = [system, alive](void (UISystem::*step)()) {
      return [system, alive, step] {
        if (CurrentBinding().system.get() == system) (system->*step)();
      };
    };
    binding.player->AddPhaseHandler(FramePhase::Input, ifCurrent(&UISystem::ProcessInput));
    binding.player->AddPhaseHandler(FramePhase::UiLayout, ifCurrent(&UISystem::Layout));
  }
  old.reset();
  return *binding.system;
}

void UISystem::ProcessInput() {
  events_->ProcessInput();
}

void UISystem::Register(Canvas* canvas) {
  // Removing first rules out duplicates and moves a canvas that registers again to the end, which
  // decides ties in BuildDrawOrder.
  Remove(canvases_, canvas);
  canvases_.emplace_back(canvas);
}

void UISystem::Unregister(Canvas* canvas) {
  Remove(canvases_, canvas);
}

void UISystem::Register(Graphic* graphic) {
  graphics_.Add(graphic);
}

void UISystem::Unregister(Graphic* graphic) {
  graphics_.Remove(graphic);
}

void UISystem::LayOutRootCanvas(Canvas& canvas) {
  if (!canvas.IsRootCanvas() || canvas.GetRenderMode() == RenderMode::WorldSpace) return;
  const int width = Screen::GetWidth();
  const int height = Screen::GetHeight();
  if (GameObject* object = canvas.GetGameObject()) {
    for (CanvasScaler* scaler : object->GetComponents<CanvasScaler>()) {
      if (scaler->IsEnabled()) scaler->Apply(width, height, Screen::GetDpi());
    }
  }
  canvas.LayOutRoot(width, height);
}

void UISystem::Layout() {
  // The loops run over copies, because layout and rebuild code may enable or disable components
  // and so change the registered lists.
  const std::vector<Ref<Canvas>> canvases = canvases_;
  for (const Ref<Canvas>& canvas : canvases) {
    if (canvas != nullptr && canvas->IsActiveAndEnabled())
      Guarded(canvas.Get(), [&] { LayOutRootCanvas(*canvas); });
  }
  // Runs once the root canvases have their size and before the rect comparison below, so meshes
  // are built for the rects that layout settled on.
  LayoutRebuilder::RunPass();
  const std::vector<Ref<Graphic>> graphics = graphics_.Entries();
  for (const Ref<Graphic>& graphic : graphics) {
    if (graphic == nullptr || !graphic->IsActiveAndEnabled()) continue;
    const RectTransform* rect = graphic->GetRectTransform();
    // Catches a graphic whose rect changed since its last build even if nothing marked it dirty.
    if (rect != nullptr && !(rect->GetRect() == graphic->builtRect_)) graphic->verticesDirty_ = true;
    if (graphic->NeedsRebuild()) Guarded(graphic.Get(), [&] { graphic->Rebuild(); });
  }
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return c == nullptr; });
  graphics_.Compact();
}

namespace {

struct BatchBuilder {
  std::vector<DrawBatch>& batches;

  // Collects a subtree depth first, parent before children, so children draw over their parent.
  // The batch is passed as an index, not a reference, because the recursion can grow the vector
  // and move its elements. isBatchRoot keeps a canvas whose batch is already open from opening a
  // second one.
  void Visit(GameObject* object, std::size_t batch, bool isBatchRoot) {
    if (!object->ActiveSelf()) return;
    if (!isBatchRoot) {
      for (Canvas* canvas : object->GetComponents<Canvas>()) {
        if (canvas->IsEnabled() && canvas->GetOverrideSorting()) {
          batches.push_back(DrawBatch{canvas, {}});
          Visit(object, batches.size() - 1, true);
          // The nested canvas takes the whole subtree, so the enclosing batch gets nothing from
          // it.
          return;
        }
      }
    }
    for (Graphic* graphic : object->GetComponents<Graphic>()) {
      if (graphic->IsEnabled()) batches[batch].graphics.push_back(graphic);
    }
    for (std::size_t i = 0; i < object->GetChildCount(); ++i) Visit(object->GetChild(i), batch, false);
  }
};

}  // namespace

std::vector<DrawBatch> UISystem::BuildDrawOrder() {
  // Graphics that end up in no batch, such as those on inactive objects, keep -1.
  for (const Ref<Graphic>& graphic : graphics_.Entries()) {
    if (graphic != nullptr) graphic->depth_ = -1;
  }
  std::vector<DrawBatch> batches;
  BatchBuilder builder{batches};
  for (const Ref<Canvas>& canvas : canvases_) {
    if (canvas == nullptr || !canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
    batches.push_back(DrawBatch{canvas.Get(), {}});
    builder.Visit(canvas->GetGameObject(), batches.size() - 1, true);
  }
  // Camera and world canvases first, overlays on top; then sorting layer and order. Stable, so
  // equal keys keep the order in which the canvases were enabled.
  auto key = [](const DrawBatch& batch) {
    // A nested batch takes its overlay flag from its root but uses its own layer and order. An
    // overlay with layer value 0 gives (1, 0, 0) and so sorts after a camera canvas with layer
    // value 5, (0, 5, 0).
    const Canvas* root = batch.canvas->GetRootCanvas();
    const bool overlay =
        root->GetRenderCamera() == nullptr && root->GetRenderMode() != RenderMode::WorldSpace;
    return std::make_tuple(overlay ? 1 : 0,
                           SortingLayer::GetLayerValueFromID(batch.canvas->GetSortingLayerID()),
                           batch.canvas->GetSortingOrder());
  };
  std::stable_sort(batches.begin(), batches.end(),
                   [&key](const DrawBatch& a, const DrawBatch& b) { return key(a) < key(b); });
  int depth = 0;
  for (DrawBatch& batch : batches) {
    // Depth runs on across batches: with 2 and then 3 graphics they get 0 to 1 and 2 to 4, so a
    // higher depth is drawn later.
    for (Graphic* graphic : batch.graphics) graphic->depth_ = depth++;
  }
  return batches;
}

}  // namespace engine::UI
