/*
 * Builds the script tables of the UI classes: each Register opens a class with its binding base,
 * adds function and variable rows, then closes it with EndClass. The rows written here are
 * captureless lambdas that forward straight to a host getter, setter or method, so no state is
 * kept and numbers pass on unclamped. Graphic is the binding base of MaskableGraphic, Text, Image
 * and RawImage, while Button and Toggle build on Selectable. Function rows receive the object as a
 * pointer, variable rows as a reference.
 */
#include "bindings/engine/UIWraps.h"

#include <string>

#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/MaskableGraphic.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"

namespace club::bindings {

using bridge::Fixed;
using bridge::Get;
using bridge::Set;
using engine::UI::Graphic;

void engine_UI_GraphicWrap::Register(bridge::LuaState& L) {
  L.BeginClass<Graphic, engine::MonoBehaviour>("Graphic");
  L.Function("SetAllDirty", Fixed<[](Graphic* g) { g->SetAllDirty(); }>);
  // Lua looks metamethods up raw in a value's metatable, without following __index, so each class
  // here lists __eq and __tostring itself instead of counting on its base.
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // The getter's lambda returns the colour by value, so changing a component of a colour already
  // read leaves the graphic as it was; the script has to assign the whole colour back.
  L.Variable("color", Get<[](Graphic& g) { return g.GetColor(); }>,
             Set<[](Graphic& g, engine::Color color) { g.SetColor(color); }>);
  L.Variable("raycastTarget", Get<[](Graphic& g) { return g.GetRaycastTarget(); }>,
             Set<[](Graphic& g, bool on) { g.SetRaycastTarget(on); }>);
  L.EndClass();
}

void engine_UI_MaskableGraphicWrap::Register(bridge::LuaState& L) {
  using engine::UI::MaskableGraphic;
  L.BeginClass<MaskableGraphic, Graphic>("MaskableGraphic");
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("maskable", Get<[](MaskableGraphic& g) { return g.GetMaskable(); }>,
             Set<[](MaskableGraphic& g, bool on) { g.SetMaskable(on); }>);
  L.EndClass();
}

void engine_UI_TextWrap::Register(bridge::LuaState& L) {
  using engine::UI::Text;
  // The binding base is Graphic, not MaskableGraphic, so the "maskable" row is not part of this
  // class's registered chain; Image and RawImage are set up the same way.
  L.BeginClass<Text, Graphic>("Text");
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // The setter takes its own string and moves it into SetText, which spares a second copy.
  L.Variable("text", Get<[](Text& t) { return t.GetText(); }>,
             Set<[](Text& t, std::string text) { t.SetText(std::move(text)); }>);
  L.Variable("fontSize", Get<[](Text& t) { return t.GetFontSize(); }>,
             Set<[](Text& t, int size) { t.SetFontSize(size); }>);
  // Both preferred sizes are read from the text on request; nullptr in the setter's place leaves
  // them without a write path.
  L.Variable("preferredWidth", Get<[](Text& t) { return t.GetPreferredWidth(); }>, nullptr);
  L.Variable("preferredHeight", Get<[](Text& t) { return t.GetPreferredHeight(); }>, nullptr);
  L.EndClass();
}

void engine_UI_ImageWrap::Register(bridge::LuaState& L) {
  using engine::UI::Image;
  L.BeginClass<Image, Graphic>("Image");
  L.Function("SetNativeSize", Fixed<[](Image* i) { i->SetNativeSize(); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // Sprites cross the bridge as engine::Object pointers. On a write the dynamic_cast picks the
  // Sprite out again: nil arriving as a null pointer, or an object of another kind such as a
  // Texture, both reach SetSprite as null and raise no error here.
  L.Variable("sprite", Get<[](Image& i) { return static_cast<engine::Object*>(i.GetSprite()); }>,
             Set<[](Image& i, engine::Object* sprite) { i.SetSprite(dynamic_cast<engine::Sprite*>(sprite)); }>);
  L.Variable("fillAmount", Get<[](Image& i) { return i.GetFillAmount(); }>,
             Set<[](Image& i, float amount) { i.SetFillAmount(amount); }>);
  L.EndClass();
}

void engine_UI_RawImageWrap::Register(bridge::LuaState& L) {
  using engine::UI::RawImage;
  L.BeginClass<RawImage, Graphic>("RawImage");
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // As with an image's sprite, an object that is not a Texture is turned into null by the cast
  // before SetTexture sees it.
  L.Variable("texture", Get<[](RawImage& r) { return static_cast<engine::Object*>(r.GetTexture()); }>,
             Set<[](RawImage& r, engine::Object* texture) { r.SetTexture(dynamic_cast<engine::Texture*>(texture)); }>);
  L.EndClass();
}

void engine_UI_SelectableWrap::Register(bridge::LuaState& L) {
  using engine::UI::Selectable;
  L.BeginClass<Selectable, engine::MonoBehaviour>("Selectable");
  L.Function("IsInteractable", Fixed<[](Selectable* s) { return s->IsInteractable(); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("interactable", Get<[](Selectable& s) { return s.GetInteractable(); }>,
             Set<[](Selectable& s, bool on) { s.SetInteractable(on); }>);
  L.EndClass();
}

void engine_UI_ButtonWrap::Register(bridge::LuaState& L) {
  // Adds no members of its own: "interactable" and IsInteractable are registered on the base
  // Selectable.
  L.BeginClass<engine::UI::Button, engine::UI::Selectable>("Button");
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

void engine_UI_ToggleWrap::Register(bridge::LuaState& L) {
  using engine::UI::Toggle;
  L.BeginClass<Toggle, engine::UI::Selectable>("Toggle");
  // Kept apart from the "isOn" variable below, whose setter goes through SetIsOn; a script picks
  // between the two host calls by which row it uses.
  L.Function("SetIsOnWithoutNotify", Fixed<[](Toggle* t, bool on) { t->SetIsOnWithoutNotify(on); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("isOn", Get<[](Toggle& t) { return t.GetIsOn(); }>, Set<[](Toggle& t, bool on) { t.SetIsOn(on); }>);
  L.EndClass();
}

void engine_UI_CanvasGroupWrap::Register(bridge::LuaState& L) {
  using engine::UI::CanvasGroup;
  L.BeginClass<CanvasGroup, engine::Behaviour>("CanvasGroup");
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("alpha", Get<[](CanvasGroup& g) { return g.GetAlpha(); }>,
             Set<[](CanvasGroup& g, float alpha) { g.SetAlpha(alpha); }>);
  L.Variable("interactable", Get<[](CanvasGroup& g) { return g.GetInteractable(); }>,
             Set<[](CanvasGroup& g, bool on) { g.SetInteractable(on); }>);
  L.Variable("blocksRaycasts", Get<[](CanvasGroup& g) { return g.GetBlocksRaycasts(); }>,
             Set<[](CanvasGroup& g, bool on) { g.SetBlocksRaycasts(on); }>);
  L.EndClass();
}

}  // namespace club::bindings
