/*
 * Makes the UI toolkit known to the engine by name, in one pass that runs once per process.
 * RegisterUITypes first registers the engine and asset types, then each toolkit class with its
 * base, then the methods that stored listeners can call, and last the components' stored fields.
 * The listener methods go into the list behind PersistentMethods, where each entry unpacks its
 * argument itself, so the type held by the argument decides what a call does.
 */
#include "platform/engine/ui/UITypes.h"

#include <mutex>

#include "platform/engine/EngineTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/AssetTypes.h"
#include "platform/engine/ui/BaseMeshEffect.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/layout/ContentSizeFitter.h"
#include "platform/engine/ui/layout/GridLayoutGroup.h"
#include "platform/engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/layout/LayoutElement.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/MaskableGraphic.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/Shadow.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UIComponentFields.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::UI {
namespace {

// Matches only the exact type held by the variant and converts nothing: with T = bool, a stored
// int 1 gives the fallback, as does an empty argument.
template <class T>
T Argument(const PersistentArgument& argument, T fallback) {
  if (const T* value = std::get_if<T>(&argument)) return *value;
  return fallback;
}

// Must run only once, since PersistentMethods::Add appends without looking for an entry of the
// same name.
void RegisterMethods() {
  // A call without a bool argument deactivates the object, because the fallback is false.
  PersistentMethods::Register<GameObject>(
      "SetActive", [](GameObject& self, const PersistentArgument& a) { self.SetActive(Argument(a, false)); });
  // One entry serves every class derived from Behaviour, as lookup tests the target with a
  // dynamic_cast. A class that needs its own version has to register it after this one to be found
  // first.
  PersistentMethods::Register<Behaviour>("set_enabled", [](Behaviour& self, const PersistentArgument& a) {
    self.SetEnabled(Argument(a, false));
  });
  PersistentMethods::Register<Button>("Press", [](Button& self, const PersistentArgument&) { self.Press(); });
  PersistentMethods::Register<Toggle>(
      "set_isOn", [](Toggle& self, const PersistentArgument& a) { self.SetIsOn(Argument(a, false)); });
  // There is no fallback here: without a float the slider keeps its value. An int argument counts
  // as no float, so a stored int 1 changes nothing.
  PersistentMethods::Register<Slider>("set_value", [](Slider& self, const PersistentArgument& a) {
    if (const float* value = std::get_if<float>(&a)) self.SetValue(*value);
  });
  // Numbers are not turned into text; an argument that holds no string clears the text.
  PersistentMethods::Register<Text>(
      "set_text", [](Text& self, const PersistentArgument& a) { self.SetText(Argument(a, std::string())); });
}

}  // namespace

void RegisterUITypes() {
  static std::once_flag once;
  // Concurrent callers wait until the first one has finished, so the types are complete when any
  // call returns. Nothing called in here may call RegisterUITypes again, as re-entering call_once
  // on the same flag deadlocks. If something throws, the flag stays unset and the next call starts
  // again from the top.
  std::call_once(once, [] {
    RegisterEngineTypes();
    RegisterAssetTypes();
    TypeRegistry& types = TypeRegistry::Instance();
    // Each toolkit class that serves as a base is registered above the classes derived from it, as
    // with BaseMeshEffect, Shadow and Outline; keep that order when adding one.
    types.Register<Canvas, MonoBehaviour>("engine.UI.Canvas");
    types.Register<CanvasGroup, Behaviour>("engine.UI.CanvasGroup");
    types.Register<CanvasScaler, MonoBehaviour>("engine.UI.CanvasScaler");
    types.Register<Graphic, MonoBehaviour>("engine.UI.Graphic");
    types.Register<MaskableGraphic, Graphic>("engine.UI.MaskableGraphic");
    types.Register<Image, Graphic>("engine.UI.Image");
    types.Register<RawImage, Graphic>("engine.UI.RawImage");
    types.Register<Text, Graphic>("engine.UI.Text");
    types.Register<BaseMeshEffect, MonoBehaviour>("engine.UI.BaseMeshEffect");
    types.Register<Selectable, MonoBehaviour>("engine.UI.Selectable");
    types.Register<Button, Selectable>("engine.UI.Button");
    types.Register<Toggle, Selectable>("engine.UI.Toggle");
    types.Register<ToggleGroup, MonoBehaviour>("engine.UI.ToggleGroup");
    types.Register<Slider, Selectable>("engine.UI.Slider");
    types.Register<Scrollbar, Selectable>("engine.UI.Scrollbar");
    types.Register<InputField, Selectable>("engine.UI.InputField");
    types.Register<Dropdown, Selectable>("engine.UI.Dropdown");
    types.Register<Mask, MonoBehaviour>("engine.UI.Mask");
    types.Register<RectMask2D, MonoBehaviour>("engine.UI.RectMask2D");
    types.Register<ScrollRect, MonoBehaviour>("engine.UI.ScrollRect");
    types.Register<Shadow, BaseMeshEffect>("engine.UI.Shadow");
    types.Register<Outline, Shadow>("engine.UI.Outline");
    types.Register<LayoutElement, MonoBehaviour>("engine.UI.LayoutElement");
    types.Register<LayoutGroup, MonoBehaviour>("engine.UI.LayoutGroup");
    types.Register<HorizontalOrVerticalLayoutGroup, LayoutGroup>("engine.UI.HorizontalOrVerticalLayoutGroup");
    types.Register<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup>("engine.UI.HorizontalLayoutGroup");
    types.Register<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup>("engine.UI.VerticalLayoutGroup");
    types.Register<GridLayoutGroup, LayoutGroup>("engine.UI.GridLayoutGroup");
    types.Register<ContentSizeFitter, MonoBehaviour>("engine.UI.ContentSizeFitter");
    RegisterMethods();
    RegisterUIComponentFields();
  });
}

}  // namespace engine::UI
