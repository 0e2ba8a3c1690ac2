#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/RegistrationList.h"

namespace engine::UI {

class Canvas;
class Graphic;
class EventSystemState;

// What the UI layout pass and the rasteriser draw: one canvas that sorts on its own, with its
// graphics in drawing order.
struct DrawBatch {
  Canvas* canvas = nullptr;  // the sorting root
  std::vector<Graphic*> graphics;
};

// The current player's UI state: enabled canvases and graphics, the pointer state of the event
// system. Hooked into the player's frame: pointer events in the input phase, canvas layout and
// mesh rebuilds in the UI layout phase. Internal to the toolkit.
class UISystem {
 public:
  UISystem();
  ~UISystem();
  // The current player's (made on first use); Find gives null instead of making one.
  static UISystem& Get();
  static UISystem* Find() noexcept;

  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  void Register(Graphic* graphic);
  void Unregister(Graphic* graphic);

  // A root canvas (not in world space) over the screen, after its scaler; others are left alone.
  void LayOutRootCanvas(Canvas& canvas);
  // Root canvases over the screen, then dirty meshes.
  void Layout();
  // Canvases with their graphics, first drawn first. Numbers each graphic's depth.
  std::vector<DrawBatch> BuildDrawOrder();

  EventSystemState& Events() { return *events_; }

 private:
  void ProcessInput();

  std::vector<Ref<Canvas>> canvases_;
  // Thousands in a big panel tree, each enabled and disabled on its own.
  RegistrationList<Graphic> graphics_;
  std::unique_ptr<EventSystemState> events_;
};

}  // namespace engine::UI
