/*
 * Moves UI components between live objects and JSON templates. Each registration pairs a component
 * type's name with a reader and a writer that use the same keys, so a key changed in one must
 * change in the other. Readers start from the component's current values and override what the
 * JSON gives; enums travel as integers, and assets go through the template reader or writer.
 * References to other objects arrive through callbacks that capture the component, which must
 * therefore stay alive until they run. Graphic, selectable and listener helpers are shared by the
 * registrations and by the exported functions at the end.
 */
#include "platform/engine/ui/UIComponentFields.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/FieldValues.h"
#include "platform/engine/assets/Font.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "platform/engine/ui/WidgetFields.h"

namespace engine::UI {
namespace {

using nlohmann::json;
using namespace engine::field_values;

// The component's own state is the fallback, a pattern the readers below repeat, so a template may
// list just the fields it changes.
void ReadEnabled(Behaviour& b, const json& fields) {
  b.SetEnabled(Bool(fields, "enabled", b.IsEnabled()));
}

// Callers test contains first, because at throws on a missing key. A null passes the check and
// goes to the reader just as an object does; a number, text, bool or list is refused here with the
// key in the message.
template <class T>
std::shared_ptr<T> ReadAssetRef(const json& fields, const char* key, TemplateReader& reader) {
  const json& value = fields.at(key);
  if (!value.is_null() && !value.is_object())
    throw std::runtime_error(std::string(key) + " is not an asset reference");
  return reader.Asset<T>(value);
}

// Persistent listeners: [{"target": REF, "method": NAME, "mode": "void"|"fixed"|"eventDefined",
// "argument": bool|int|float|text|REF, "enabled": true}].
template <class Event>
void ReadPersistentCalls(Event& event, const json& fields, const char* key, TemplateReader& reader) {
  auto it = fields.find(key);
  // A missing key leaves the event's listeners alone, while a list adds to those already there.
  // Null is not a list and throws.
  if (it == fields.end()) return;
  if (!it->is_array()) throw std::runtime_error(std::string(key) + " is not a list");
  for (const json& stored : *it) {
    if (!stored.is_object())
      throw std::runtime_error(std::string(key) + " holds a listener that is not an object");
    PersistentCall call;
    call.methodName = String(stored, "method", "");
    if (call.methodName.empty())
      throw std::runtime_error(std::string(key) + " holds a listener without a method");
    call.enabled = Bool(stored, "enabled", true);
    // Without a mode, the presence of an argument decides: {"method": "Show", "argument": 3}
    // becomes fixed and {"method": "Show"} becomes void. An argument key holding null still counts
    // as present and gives fixed. eventDefined has to be written out.
    const std::string mode = String(stored, "mode", stored.contains("argument") ? "fixed" : "void");
    if (mode == "void") {
      call.mode = PersistentCall::Mode::Void;
    } else if (mode == "fixed") {
      call.mode = PersistentCall::Mode::Fixed;
    } else if (mode == "eventDefined") {
      call.mode = PersistentCall::Mode::EventDefined;
    } else {
      throw std::runtime_error(std::string(key) + " holds a listener of unknown mode " + mode);
    }
    // Taken before the append, so it is the position the new listener will get: with two listeners
    // stored, index is 2. The callbacks below use it to find the listener again.
    const int index = event.GetPersistentEventCount();
    bool objectArgument = false;
    if (auto arg = stored.find("argument"); arg != stored.end()) {
      // The order of the tests matters: is_number is also true for integers, so whole numbers must
      // be caught first. 3 is stored as an int and 3.0 as a float, which keeps the argument's
      // type.
      if (arg->is_boolean()) {
        call.argument = arg->get<bool>();
      } else if (arg->is_number_integer()) {
        call.argument = Int(stored, "argument", 0);
      } else if (arg->is_number()) {
        call.argument = arg->get<float>();
      } else if (arg->is_string()) {
        call.argument = arg->get<std::string>();
      } else if (arg->is_object() && arg->contains("object")) {
        // Only a flag is set here, because the object is delivered through a callback that needs
        // the listener to be in the event already.
        objectArgument = true;
      } else if (!arg->is_null()) {
        throw std::runtime_error(std::string(key) + " holds a listener argument of no known kind");
      }
    }
    // A missing target reads as null, and both mean a listener without a target. The shape is
    // checked before the append, so a bad target does not leave its own listener behind in the
    // event.
    const json target = stored.value("target", json());
    if (!target.is_null() && !(target.is_object() && target.contains("object")))
      throw std::runtime_error(std::string(key) + " holds a listener target that is not a reference");
    event.AddPersistentListener(std::move(call));
    if (!target.is_null()) {
      // call has been moved from, so the name is read back from the event. The lambda takes a copy
      // because this local ends with the loop pass, possibly before the callback runs.
      const std::string method = event.GetPersistentCall(index)->methodName;
      // The event is captured by reference and must outlive the callback; the index still names
      // this listener after later entries are added.
      reader.Object(target, [&event, index, method](Object* object) {
        // A method the target lacks is only reported; the target is set regardless. A null object
        // is stored too, without a warning.
        if (object != nullptr && PersistentMethods::Find(*object, method) == nullptr)
          Console::LogWarning("persistent listener: " + object->GetName() + " has no method " + method);
        event.SetPersistentTarget(index, object);
      });
    }
    if (objectArgument) {
      reader.Object(stored["argument"], [&event, index](Object* object) {
        event.SetPersistentArgument(index, Ref<Object>(object));
      });
    }
  }
}

template <class Event>
json WritePersistentCalls(const Event& event, TemplateWriter& writer) {
  // Starts as an array, not a default null: an event without listeners must give [], since the
  // reader throws on null.
  json calls = json::array();
  for (int i = 0; i < event.GetPersistentEventCount(); ++i) {
    const PersistentCall& call = *event.GetPersistentCall(i);
    json stored = {{"target", writer.Object(call.target.Get())}, {"method", call.methodName}};
    // Mode is written for each call, so the reader does not have to infer it from the argument.
    stored["mode"] = call.mode == PersistentCall::Mode::Void    ? "void"
                     : call.mode == PersistentCall::Mode::Fixed ? "fixed"
                                                                : "eventDefined";
    std::visit(
        [&](const auto& value) {
          using V = std::decay_t<decltype(value)>;
          // Object references become template references, the empty alternative writes no argument
          // key at all, and the remaining kinds go in as plain JSON. The tests run at compile
          // time, so the plain assignment has to compile only for types JSON can hold.
          if constexpr (std::is_same_v<V, Ref<Object>>) {
            stored["argument"] = writer.Object(value.Get());
          } else if constexpr (!std::is_same_v<V, std::monostate>) {
            stored["argument"] = value;
          }
        },
        call.argument);
    stored["enabled"] = call.enabled;
    calls.push_back(std::move(stored));
  }
  return calls;
}

void ReadGraphic(Graphic& g, const json& fields, TemplateReader& reader) {
  ReadEnabled(g, fields);
  g.SetColor(ColorValue(fields, "color", g.GetColor()));
  g.SetRaycastTarget(Bool(fields, "raycastTarget", g.GetRaycastTarget()));
  // No fallback is passed here, so the key is tested first: a missing one keeps the material,
  // while null goes to the reader and its result replaces the material.
  if (fields.contains("material")) g.SetMaterial(ReadAssetRef<Material>(fields, "material", reader).get());
}

void WriteGraphic(const Graphic& g, json& fields, TemplateWriter& writer) {
  fields["enabled"] = g.IsEnabled();
  fields["color"] = ToJson(g.GetColor());
  fields["raycastTarget"] = g.GetRaycastTarget();
  fields["material"] = writer.Asset(g.GetMaterialOverride());
}

// Starts from the current block and overrides by key, so {"fadeDuration": 0.2} alone keeps the
// colours and the multiplier. A present value that is not an object throws, null included.
ColorBlock ReadColors(const json& fields, const ColorBlock& current) {
  auto it = fields.find("colors");
  if (it == fields.end()) return current;
  if (!it->is_object()) throw std::runtime_error("colors is not an object");
  ColorBlock colors = current;
  colors.normalColor = ColorValue(*it, "normalColor", colors.normalColor);
  colors.highlightedColor = ColorValue(*it, "highlightedColor", colors.highlightedColor);
  colors.pressedColor = ColorValue(*it, "pressedColor", colors.pressedColor);
  colors.selectedColor = ColorValue(*it, "selectedColor", colors.selectedColor);
  colors.disabledColor = ColorValue(*it, "disabledColor", colors.disabledColor);
  colors.colorMultiplier = Float(*it, "colorMultiplier", colors.colorMultiplier);
  colors.fadeDuration = Float(*it, "fadeDuration", colors.fadeDuration);
  return colors;
}

// Base part for buttons and toggles. The colours are changed in a copy and handed over in one
// SetColors call.
void ReadSelectable(Selectable& s, const json& fields, TemplateReader& reader) {
  ReadEnabled(s, fields);
  s.SetInteractable(Bool(fields, "interactable", s.GetInteractable()));
  s.SetTransition(EnumValue(fields, "transition", s.GetTransition(), 2));
  s.SetColors(ReadColors(fields, s.GetColors()));
  ReadObjectReference<Graphic>(fields, "targetGraphic", reader, [&s](Graphic* g) { s.SetTargetGraphic(g); });
}

void WriteSelectable(const Selectable& s, json& fields, TemplateWriter& writer) {
  fields["enabled"] = s.IsEnabled();
  fields["interactable"] = s.GetInteractable();
  fields["transition"] = static_cast<int>(s.GetTransition());
  const ColorBlock& c = s.GetColors();
  fields["colors"] = {
      {"normalColor", ToJson(c.normalColor)},     {"highlightedColor", ToJson(c.highlightedColor)},
      {"pressedColor", ToJson(c.pressedColor)},   {"selectedColor", ToJson(c.selectedColor)},
      {"disabledColor", ToJson(c.disabledColor)}, {"colorMultiplier", c.colorMultiplier},
      {"fadeDuration", c.fadeDuration}};
  fields["targetGraphic"] = writer.Object(s.GetTargetGraphic());
}

void RegisterCanvasFields() {
  ComponentFields::Register<Canvas>(
      "engine.UI.Canvas",
      [](Canvas& c, const json& fields, TemplateReader& reader) {
        ReadEnabled(c, fields);
        c.SetRenderMode(EnumValue(fields, "renderMode", c.GetRenderMode(), 3));
        c.SetPlaneDistance(Float(fields, "planeDistance", c.GetPlaneDistance()));
        c.SetSortingOrder(Int(fields, "sortingOrder", c.GetSortingOrder()));
        c.SetOverrideSorting(Bool(fields, "overrideSorting", c.GetOverrideSorting()));
        c.SetPixelPerfect(Bool(fields, "pixelPerfect", c.GetPixelPerfect()));
        // The fallback is not the current name, so the key is tested first; otherwise a template
        // without it would change the canvas's layer.
        if (fields.contains("sortingLayer")) c.SetSortingLayerName(String(fields, "sortingLayer", ""));
        c.SetReferencePixelsPerUnit(Float(fields, "referencePixelsPerUnit", c.GetReferencePixelsPerUnit()));
        c.SetAdditionalShaderChannels(Int(fields, "additionalShaderChannels", c.GetAdditionalShaderChannels()));
        ReadObjectReference<Component>(fields, "worldCamera", reader,
                                 [&c](Component* camera) { c.SetWorldCamera(camera); });
      },
      [](const Canvas& c, json& fields, TemplateWriter& writer) {
        fields["enabled"] = c.IsEnabled();
        // The enum goes out as its integer, so reordering the enum's values would change what
        // stored templates mean.
        fields["renderMode"] = static_cast<int>(c.GetRenderMode());
        fields["planeDistance"] = c.GetPlaneDistance();
        fields["sortingOrder"] = c.GetSortingOrder();
        fields["overrideSorting"] = c.GetOverrideSorting();
        fields["pixelPerfect"] = c.GetPixelPerfect();
        // The layer is stored by name, because its id is just its place in the process's list and
        // depends on the order in which layers were added.
        fields["sortingLayer"] = c.GetSortingLayerName();
        fields["referencePixelsPerUnit"] = c.GetReferencePixelsPerUnit();
        fields["additionalShaderChannels"] = c.GetAdditionalShaderChannels();
        fields["worldCamera"] = writer.Object(c.GetWorldCamera());
      });
  ComponentFields::Register<CanvasScaler>(
      "engine.UI.CanvasScaler",
      [](CanvasScaler& s, const json& fields, TemplateReader&) {
        ReadEnabled(s, fields);
        s.SetUIScaleMode(EnumValue(fields, "uiScaleMode", s.GetUIScaleMode(), 3));
        s.SetScaleFactor(Float(fields, "scaleFactor", s.GetScaleFactor()));
        s.SetReferenceResolution(Vector2Value(fields, "referenceResolution", s.GetReferenceResolution()));
        s.SetScreenMatchMode(EnumValue(fields, "screenMatchMode", s.GetScreenMatchMode(), 3));
        s.SetMatchWidthOrHeight(Float(fields, "matchWidthOrHeight", s.GetMatchWidthOrHeight()));
        s.SetReferencePixelsPerUnit(Float(fields, "referencePixelsPerUnit", s.GetReferencePixelsPerUnit()));
        s.SetFallbackScreenDPI(Float(fields, "fallbackScreenDPI", s.GetFallbackScreenDPI()));
        s.SetDefaultSpriteDPI(Float(fields, "defaultSpriteDPI", s.GetDefaultSpriteDPI()));
      },
      [](const CanvasScaler& s, json& fields, TemplateWriter&) {
        fields["enabled"] = s.IsEnabled();
        fields["uiScaleMode"] = static_cast<int>(s.GetUIScaleMode());
        fields["scaleFactor"] = s.GetScaleFactor();
        fields["referenceResolution"] = ToJson(s.GetReferenceResolution());
        fields["screenMatchMode"] = static_cast<int>(s.GetScreenMatchMode());
        fields["matchWidthOrHeight"] = s.GetMatchWidthOrHeight();
        fields["referencePixelsPerUnit"] = s.GetReferencePixelsPerUnit();
        fields["fallbackScreenDPI"] = s.GetFallbackScreenDPI();
        fields["defaultSpriteDPI"] = s.GetDefaultSpriteDPI();
      });
  ComponentFields::Register<CanvasGroup>(
      "engine.UI.CanvasGroup",
      [](CanvasGroup& g, const json& fields, TemplateReader&) {
        ReadEnabled(g, fields);
        g.SetAlpha(Float(fields, "alpha", g.GetAlpha()));
        g.SetInteractable(Bool(fields, "interactable", g.GetInteractable()));
        g.SetBlocksRaycasts(Bool(fields, "blocksRaycasts", g.GetBlocksRaycasts()));
        g.SetIgnoreParentGroups(Bool(fields, "ignoreParentGroups", g.GetIgnoreParentGroups()));
      },
      [](const CanvasGroup& g, json& fields, TemplateWriter&) {
        fields["enabled"] = g.IsEnabled();
        fields["alpha"] = g.GetAlpha();
        fields["interactable"] = g.GetInteractable();
        fields["blocksRaycasts"] = g.GetBlocksRaycasts();
        fields["ignoreParentGroups"] = g.GetIgnoreParentGroups();
      });
}

void ReadImage(Image& i, const json& fields, TemplateReader& reader) {
    ReadGraphic(i, fields, reader);
    if (fields.contains("sprite")) i.SetSprite(ReadAssetRef<Sprite>(fields, "sprite", reader).get());
    i.SetType(EnumValue(fields, "type", i.GetType(), 4));
    i.SetPreserveAspect(Bool(fields, "preserveAspect", i.GetPreserveAspect()));
    i.SetFillCenter(Bool(fields, "fillCenter", i.GetFillCenter()));
    i.SetFillMethod(EnumValue(fields, "fillMethod", i.GetFillMethod(), 5));
    i.SetFillAmount(Float(fields, "fillAmount", i.GetFillAmount()));
    i.SetFillClockwise(Bool(fields, "fillClockwise", i.GetFillClockwise()));
    // The origin is handled as a plain index: it goes through EnumIndex and is written without a
    // cast, unlike type and fillMethod.
    i.SetFillOrigin(EnumIndex(fields, "fillOrigin", i.GetFillOrigin(), 4));
    i.SetAlphaHitTestMinimumThreshold(
        Float(fields, "alphaHitTestMinimumThreshold", i.GetAlphaHitTestMinimumThreshold()));
    i.SetPixelsPerUnitMultiplier(
        Float(fields, "pixelsPerUnitMultiplier", i.GetPixelsPerUnitMultiplier()));
}

void WriteImage(const Image& i, json& fields, TemplateWriter& writer) {
    WriteGraphic(i, fields, writer);
    fields["sprite"] = writer.Asset(i.GetSprite());
    fields["type"] = static_cast<int>(i.GetType());
    fields["preserveAspect"] = i.GetPreserveAspect();
    fields["fillCenter"] = i.GetFillCenter();
    fields["fillMethod"] = static_cast<int>(i.GetFillMethod());
    fields["fillAmount"] = i.GetFillAmount();
    fields["fillClockwise"] = i.GetFillClockwise();
    fields["fillOrigin"] = i.GetFillOrigin();
    fields["alphaHitTestMinimumThreshold"] = i.GetAlphaHitTestMinimumThreshold();
    fields["pixelsPerUnitMultiplier"] = i.GetPixelsPerUnitMultiplier();
}

void RegisterGraphicFields() {
  ComponentFields::Register<Image>("engine.UI.Image", ReadImage, WriteImage);
  ComponentFields::Register<RawImage>(
      "engine.UI.RawImage",
      [](RawImage& i, const json& fields, TemplateReader& reader) {
        ReadGraphic(i, fields, reader);
        if (fields.contains("texture")) i.SetTexture(ReadAssetRef<Texture>(fields, "texture", reader).get());
        i.SetUVRect(RectValue(fields, "uvRect", i.GetUVRect()));
      },
      [](const RawImage& i, json& fields, TemplateWriter& writer) {
        WriteGraphic(i, fields, writer);
        fields["texture"] = writer.Asset(i.GetTexture());
        fields["uvRect"] = ToJson(i.GetUVRect());
      });
  ComponentFields::Register<Text>(
      "engine.UI.Text",
      [](Text& t, const json& fields, TemplateReader& reader) {
        ReadGraphic(t, fields, reader);
        t.SetText(String(fields, "text", t.GetText()));
        // The template refers to a Font asset, while Text takes a FontFamily made from it. An
        // empty result clears the family, and a missing key keeps it.
        if (fields.contains("font")) {
          std::shared_ptr<Font> font = ReadAssetRef<Font>(fields, "font", reader);
          t.SetFont(font ? FontFamily::FromAsset(*font) : nullptr);
        }
        t.SetFontSize(Int(fields, "fontSize", t.GetFontSize()));
        t.SetFontStyle(EnumValue(fields, "fontStyle", t.GetFontStyle(), 4));
        t.SetLineSpacing(Float(fields, "lineSpacing", t.GetLineSpacing()));
        t.SetSupportRichText(Bool(fields, "richText", t.GetSupportRichText()));
        t.SetAlignment(EnumValue(fields, "alignment", t.GetAlignment(), 9));
        t.SetAlignByGeometry(Bool(fields, "alignByGeometry", t.GetAlignByGeometry()));
        t.SetHorizontalOverflow(EnumValue(fields, "horizontalOverflow", t.GetHorizontalOverflow(), 2));
        t.SetVerticalOverflow(EnumValue(fields, "verticalOverflow", t.GetVerticalOverflow(), 2));
        t.SetResizeTextForBestFit(Bool(fields, "resizeTextForBestFit", t.GetResizeTextForBestFit()));
        t.SetResizeTextMinSize(Int(fields, "resizeTextMinSize", t.GetResizeTextMinSize()));
        t.SetResizeTextMaxSize(Int(fields, "resizeTextMaxSize", t.GetResizeTextMaxSize()));
      },
      [](const Text& t, json& fields, TemplateWriter& writer) {
        WriteGraphic(t, fields, writer);
        fields["text"] = t.GetText();
        // Goes back from the family to the asset it came from, so the reader can rebuild it. A
        // text without a font writes null, which ReadAssetRef accepts.
        fields["font"] = t.GetFont() ? writer.Asset(t.GetFont()->GetSourceAsset()) : json();
        fields["fontSize"] = t.GetFontSize();
        fields["fontStyle"] = static_cast<int>(t.GetFontStyle());
        fields["lineSpacing"] = t.GetLineSpacing();
        fields["richText"] = t.GetSupportRichText();
        fields["alignment"] = static_cast<int>(t.GetAlignment());
        fields["alignByGeometry"] = t.GetAlignByGeometry();
        fields["horizontalOverflow"] = static_cast<int>(t.GetHorizontalOverflow());
        fields["verticalOverflow"] = static_cast<int>(t.GetVerticalOverflow());
        fields["resizeTextForBestFit"] = t.GetResizeTextForBestFit();
        fields["resizeTextMinSize"] = t.GetResizeTextMinSize();
        fields["resizeTextMaxSize"] = t.GetResizeTextMaxSize();
      });
}

void RegisterControlFields() {
  ComponentFields::Register<Button>("engine.UI.Button", &ReadButtonFields, &WriteButtonFields);
  ComponentFields::Register<Toggle>(
      "engine.UI.Toggle",
      [](Toggle& t, const json& fields, TemplateReader& reader) {
        ReadSelectable(t, fields, reader);
        // Set without notifying, so loading a template fires no value-changed event for this
        // toggle. The state comes before the graphic and the group, as both of those setters act
        // on it: one tints by it, the other may announce it.
        t.SetIsOnWithoutNotify(Bool(fields, "isOn", t.GetIsOn()));
        ReadObjectReference<Graphic>(fields, "graphic", reader, [&t](Graphic* g) { t.SetGraphic(g); });
        // SetGroup announces: if the toggle is on and active by then and the group exists, the
        // group switches its other toggles off, and their listeners hear it.
        ReadObjectReference<ToggleGroup>(fields, "group", reader, [&t](ToggleGroup* g) { t.SetGroup(g); });
        ReadPersistentCalls(t.GetOnValueChanged(), fields, "onValueChanged", reader);
      },
      [](const Toggle& t, json& fields, TemplateWriter& writer) {
        WriteSelectable(t, fields, writer);
        fields["isOn"] = t.GetIsOn();
        fields["graphic"] = writer.Object(t.GetGraphic());
        fields["group"] = writer.Object(t.GetGroup());
        fields["onValueChanged"] = WritePersistentCalls(t.GetOnValueChanged(), writer);
      });
  ComponentFields::Register<ToggleGroup>(
      "engine.UI.ToggleGroup",
      [](ToggleGroup& g, const json& fields, TemplateReader&) {
        ReadEnabled(g, fields);
        // The list of toggles is not part of the fields: each toggle stores its group and
        // registers with it when enabled.
        g.SetAllowSwitchOff(Bool(fields, "allowSwitchOff", g.GetAllowSwitchOff()));
      },
      [](const ToggleGroup& g, json& fields, TemplateWriter&) {
        fields["enabled"] = g.IsEnabled();
        fields["allowSwitchOff"] = g.GetAllowSwitchOff();
      });
}

}  // namespace

// The functions above have internal linkage; these forwarders are how code outside reaches them,
// for instance to read the shared graphic fields before a type's own.
void ReadGraphicFields(Graphic& graphic, const json& fields, TemplateReader& reader) {
  ReadGraphic(graphic, fields, reader);
}

void WriteGraphicFields(const Graphic& graphic, json& fields, TemplateWriter& writer) {
  WriteGraphic(graphic, fields, writer);
}

void ReadImageFields(Image& image, const json& fields, TemplateReader& reader) {
  ReadImage(image, fields, reader);
}

void WriteImageFields(const Image& image, json& fields, TemplateWriter& writer) {
  WriteImage(image, fields, writer);
}

void ReadSelectableFields(Selectable& selectable, const json& fields, TemplateReader& reader) {
  ReadSelectable(selectable, fields, reader);
}

void WriteSelectableFields(const Selectable& selectable, json& fields, TemplateWriter& writer) {
  WriteSelectable(selectable, fields, writer);
}

// Also the registered reader for Button. The click listeners are appended to those the button has,
// so reading the same JSON twice into one button lists them twice.
void ReadButtonFields(Button& button, const json& fields, TemplateReader& reader) {
  ReadSelectable(button, fields, reader);
  ReadPersistentCalls(button.GetOnClick(), fields, "onClick", reader);
}

void WriteButtonFields(const Button& button, json& fields, TemplateWriter& writer) {
  WriteSelectable(button, fields, writer);
  fields["onClick"] = WritePersistentCalls(button.GetOnClick(), writer);
}

// Overloads fix the event types that outside code may use, because the templates are visible only
// here. Another event type needs its own pair.
void ReadEventCalls(UIEvent<>& event, const json& fields, const char* key, TemplateReader& reader) {
  ReadPersistentCalls(event, fields, key, reader);
}

// Returns the list instead of storing it, so the caller picks the key, which has to match the one
// it reads with.
json WriteEventCalls(const UIEvent<>& event, TemplateWriter& writer) {
  return WritePersistentCalls(event, writer);
}

void ReadEventCalls(UIEvent<std::string>& event, const json& fields, const char* key, TemplateReader& reader) {
  ReadPersistentCalls(event, fields, key, reader);
}

json WriteEventCalls(const UIEvent<std::string>& event, TemplateWriter& writer) {
  return WritePersistentCalls(event, writer);
}

// The way in for the registrations above, whose functions are local. A component type added here
// needs a Register call in one of these groups, with a reader and a writer that use matching keys.
void RegisterUIComponentFields() {
  RegisterCanvasFields();
  RegisterGraphicFields();
  RegisterControlFields();
  RegisterWidgetFields();
}

}  // namespace engine::UI
