/*
 * Registers the functions that turn widget settings into JSON fields and back. A reading function
 * goes through small helpers that look a key up, check its JSON type and hand the converted value
 * to a setter; a missing or null key leaves that setting as it was, and a value of the wrong kind
 * throws. The matching writing function stores the getters' values under the same keys. Links to
 * other objects pass through TemplateReader and TemplateWriter. The order of calls inside a
 * reading function matters where one setting bears on another, such as a slider's range and its
 * value.
 */
#include "platform/engine/ui/WidgetFields.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/ui/layout/ContentSizeFitter.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/layout/GridLayoutGroup.h"
#include "platform/engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/layout/LayoutElement.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/Shadow.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/text/Text.h"

namespace engine::UI {
namespace {

using nlohmann::json;

// Treats an explicit null like a missing key, so callers have one case to handle. A value that is
// not an object also gives nullptr, because find then returns end(). The pointer refers into
// fields and is valid only while that JSON value lives unchanged.
const json* Field(const json& fields, const char* key) {
  auto it = fields.find(key);
  return it == fields.end() || it->is_null() ? nullptr : &*it;
}

// Builds messages such as "minWidth is not a number". Nothing is rolled back on the way out:
// settings applied before the throw stay applied, so a component can be left partly read.
[[noreturn]] void Wrong(const char* key, const char* what) {
  throw std::runtime_error(std::string(key) + " is not " + what);
}

// Accepts whole and fractional JSON numbers alike, so 5 and 5.0 both reach set as 5.0f. No range
// is checked here; limits are up to the setter.
template <class F>
void Number(const json& fields, const char* key, F&& set) {
  if (const json* v = Field(fields, key)) {
    if (!v->is_number()) Wrong(key, "a number");
    set(v->get<float>());
  }
}

// Stricter than Number: a value written as 3.0 is stored by the JSON library as floating point and
// is rejected, while 3 passes.
template <class F>
void Integer(const json& fields, const char* key, F&& set) {
  if (const json* v = Field(fields, key)) {
    if (!v->is_number_integer()) Wrong(key, "a whole number");
    set(v->get<int>());
  }
}

// Only JSON true and false pass; 0, 1 or the text "true" throw instead of being converted.
template <class F>
void Flag(const json& fields, const char* key, F&& set) {
  if (const json* v = Field(fields, key)) {
    if (!v->is_boolean()) Wrong(key, "true or false");
    set(v->get<bool>());
  }
}

// Reads a list of exactly count numbers, where count must not exceed 4, the size of the local
// buffer. The setter runs after the last element has passed, so a list with one bad entry leaves
// the setting untouched. The pointer given to set refers to that local buffer, so set must copy
// what it needs.
template <class F>
void Floats(const json& fields, const char* key, std::size_t count, F&& set) {
  if (const json* v = Field(fields, key)) {
    // The length check comes before the loop, which indexes the list without further bounds
    // checks.
    if (!v->is_array() || v->size() != count) Wrong(key, "a list of numbers of the right length");
    float out[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < count; ++i) {
      if (!(*v)[i].is_number()) Wrong(key, "a list of numbers");
      out[i] = (*v)[i].get<float>();
    }
    set(out);
  }
}

// An integer-valued enum held to [0, last].
template <class E, class F>
void Enum(const json& fields, const char* key, int last, F&& set) {
  // The range test suits enums whose values run from 0 to last without gaps; with last = 1, for
  // example, 2 throws. When such an enum gains a value, the last passed by its caller has to grow
  // too, or the new value is written but refused on reading.
  Integer(fields, key, [&](int v) {
    if (v < 0 || v > last) Wrong(key, "a known value");
    set(static_cast<E>(v));
  });
}

// Hands the stored link to the reader together with a callback that receives the object. The
// callback keeps its own copy of set, so it does not depend on this call still being active, but
// the component that set refers to must be alive when it runs. An object of another type becomes
// null through dynamic_cast, and the setter is still called with that null.
template <class T, class F>
void Reference(const json& fields, const char* key, TemplateReader& reader, F set) {
  if (const json* v = Field(fields, key)) reader.Object(*v, [set](Object* o) { set(dynamic_cast<T*>(o)); });
}

// Gives the two-element list that Floats reads back with a count of 2.
json Pair(Vector2 v) {
  return json::array({v.x, v.y});
}

void ReadGroup(LayoutGroup& g, const json& f) {
  Floats(f, "padding", 4, [&](const float* p) {
    g.SetPadding(
        {static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2]), static_cast<int>(p[3])});
  });
  // Nine alignments are accepted, numbered 0 to 8.
  Enum<TextAnchor>(f, "childAlignment", 8, [&](TextAnchor a) { g.SetChildAlignment(a); });
}

// Counterpart of ReadGroup; the keys and the order of the padding numbers must change in both
// together.
void WriteGroup(const LayoutGroup& g, json& f) {
  const RectOffset& p = g.GetPadding();
  f["padding"] = json::array({p.left, p.right, p.top, p.bottom});
  f["childAlignment"] = static_cast<int>(g.GetChildAlignment());
}

// One template serves the horizontal and vertical groups because they store the same fields; only
// the type and the registered name differ.
template <class G>
void RegisterLine(const char* name) {
  ComponentFields::Register<G>(
      name,
      [](G& g, const json& f, TemplateReader&) {
        ReadGroup(g, f);
        // A single number here, whereas the grid stores a pair under the same key.
        Number(f, "spacing", [&](float v) { g.SetSpacing(v); });
        Flag(f, "childControlWidth", [&](bool v) { g.SetChildControlWidth(v); });
        Flag(f, "childControlHeight", [&](bool v) { g.SetChildControlHeight(v); });
        Flag(f, "childForceExpandWidth", [&](bool v) { g.SetChildForceExpandWidth(v); });
        Flag(f, "childForceExpandHeight", [&](bool v) { g.SetChildForceExpandHeight(v); });
      },
      [](const G& g, json& f, TemplateWriter&) {
        WriteGroup(g, f);
        f["spacing"] = g.GetSpacing();
        f["childControlWidth"] = g.GetChildControlWidth();
        f["childControlHeight"] = g.GetChildControlHeight();
        f["childForceExpandWidth"] = g.GetChildForceExpandWidth();
        f["childForceExpandHeight"] = g.GetChildForceExpandHeight();
      });
}

// Shares one set of fields between Shadow and Outline, so a field added here appears in the
// templates of both.
template <class S>
void RegisterShadow(const char* name) {
  ComponentFields::Register<S>(
      name,
      [](S& s, const json& f, TemplateReader&) {
        // Alpha cannot be left out: a list of three numbers fails the length check.
        Floats(f, "effectColor", 4, [&](const float* c) { s.SetEffectColor({c[0], c[1], c[2], c[3]}); });
        Floats(f, "effectDistance", 2, [&](const float* d) { s.SetEffectDistance({d[0], d[1]}); });
        Flag(f, "useGraphicAlpha", [&](bool v) { s.SetUseGraphicAlpha(v); });
      },
      [](const S& s, json& f, TemplateWriter&) {
        const Color c = s.GetEffectColor();
        f["effectColor"] = json::array({c.r, c.g, c.b, c.a});
        f["effectDistance"] = Pair(s.GetEffectDistance());
        f["useGraphicAlpha"] = s.GetUseGraphicAlpha();
      });
}

}  // namespace

// The component names and field keys below form the stored format. A renamed field key raises no
// error with older data: the old key is never looked up, the new one counts as missing, and the
// setting keeps its current value.
void RegisterWidgetFields() {
  ComponentFields::Register<LayoutElement>(
      "engine.UI.LayoutElement",
      [](LayoutElement& e, const json& f, TemplateReader&) {
        Flag(f, "ignoreLayout", [&](bool v) { e.SetIgnoreLayout(v); });
        // Sizes are passed on as read, negative ones included, since Number checks the type and
        // not the range.
        Number(f, "minWidth", [&](float v) { e.SetMinWidth(v); });
        Number(f, "minHeight", [&](float v) { e.SetMinHeight(v); });
        Number(f, "preferredWidth", [&](float v) { e.SetPreferredWidth(v); });
        Number(f, "preferredHeight", [&](float v) { e.SetPreferredHeight(v); });
        Number(f, "flexibleWidth", [&](float v) { e.SetFlexibleWidth(v); });
        Number(f, "flexibleHeight", [&](float v) { e.SetFlexibleHeight(v); });
        Integer(f, "layoutPriority", [&](int v) { e.SetLayoutPriority(v); });
      },
      [](const LayoutElement& e, json& f, TemplateWriter&) {
        f["ignoreLayout"] = e.GetIgnoreLayout();
        f["minWidth"] = e.GetMinWidth();
        f["minHeight"] = e.GetMinHeight();
        f["preferredWidth"] = e.GetPreferredWidth();
        f["preferredHeight"] = e.GetPreferredHeight();
        f["flexibleWidth"] = e.GetFlexibleWidth();
        f["flexibleHeight"] = e.GetFlexibleHeight();
        f["layoutPriority"] = e.GetLayoutPriority();
      });
  RegisterLine<HorizontalLayoutGroup>("engine.UI.HorizontalLayoutGroup");
  RegisterLine<VerticalLayoutGroup>("engine.UI.VerticalLayoutGroup");
  ComponentFields::Register<GridLayoutGroup>(
      "engine.UI.GridLayoutGroup",
      [](GridLayoutGroup& g, const json& f, TemplateReader&) {
        ReadGroup(g, f);
        Floats(f, "cellSize", 2, [&](const float* v) { g.SetCellSize({v[0], v[1]}); });
        // Both numbers are required, horizontal gap first; a single number as used by the line
        // groups throws.
        Floats(f, "spacing", 2, [&](const float* v) { g.SetSpacing({v[0], v[1]}); });
        // The limits 3, 1 and 2 here and in the next two calls are the highest values of the
        // grid's Corner, StartAxis and Constraint enums.
        Enum<GridLayoutGroup::Corner>(f, "startCorner", 3, [&](auto v) { g.SetStartCorner(v); });
        Enum<GridLayoutGroup::StartAxis>(f, "startAxis", 1, [&](auto v) { g.SetStartAxis(v); });
        Enum<GridLayoutGroup::Constraint>(f, "constraint", 2, [&](auto v) { g.SetConstraint(v); });
        // The setter raises anything below 1 to 1, so a stored 0 is accepted and written back as
        // 1.
        Integer(f, "constraintCount", [&](int v) { g.SetConstraintCount(v); });
      },
      [](const GridLayoutGroup& g, json& f, TemplateWriter&) {
        WriteGroup(g, f);
        f["cellSize"] = Pair(g.GetCellSize());
        f["spacing"] = Pair(g.GetSpacing());
        f["startCorner"] = static_cast<int>(g.GetStartCorner());
        f["startAxis"] = static_cast<int>(g.GetStartAxis());
        f["constraint"] = static_cast<int>(g.GetConstraint());
        f["constraintCount"] = g.GetConstraintCount();
      });
  ComponentFields::Register<ContentSizeFitter>(
      "engine.UI.ContentSizeFitter",
      [](ContentSizeFitter& c, const json& f, TemplateReader&) {
        // Both axes share FitMode, whose highest value is 2 (PreferredSize).
        Enum<ContentSizeFitter::FitMode>(f, "horizontalFit", 2, [&](auto v) { c.SetHorizontalFit(v); });
        Enum<ContentSizeFitter::FitMode>(f, "verticalFit", 2, [&](auto v) { c.SetVerticalFit(v); });
      },
      [](const ContentSizeFitter& c, json& f, TemplateWriter&) {
        f["horizontalFit"] = static_cast<int>(c.GetHorizontalFit());
        f["verticalFit"] = static_cast<int>(c.GetVerticalFit());
      });
  ComponentFields::Register<Slider>(
      "engine.UI.Slider",
      [](Slider& s, const json& f, TemplateReader& r) {
        Flag(f, "interactable", [&](bool v) { s.SetInteractable(v); });
        // Range first, so the value is held by the stored limits.
        Number(f, "minValue", [&](float v) { s.SetMinValue(v); });
        Number(f, "maxValue", [&](float v) { s.SetMaxValue(v); });
        // Also set before value, so that SetValueWithoutNotify runs with the stored setting in
        // place.
        Flag(f, "wholeNumbers", [&](bool v) { s.SetWholeNumbers(v); });
        Number(f, "value", [&](float v) { s.SetValueWithoutNotify(v); });
        Enum<Slider::Direction>(f, "direction", 3, [&](auto v) { s.SetDirection(v); });
        Reference<RectTransform>(f, "fillRect", r, [&s](RectTransform* t) { s.SetFillRect(t); });
        Reference<RectTransform>(f, "handleRect", r, [&s](RectTransform* t) { s.SetHandleRect(t); });
      },
      [](const Slider& s, json& f, TemplateWriter& w) {
        f["interactable"] = s.GetInteractable();
        f["minValue"] = s.GetMinValue();
        f["maxValue"] = s.GetMaxValue();
        f["wholeNumbers"] = s.GetWholeNumbers();
        f["value"] = s.GetValue();
        f["direction"] = static_cast<int>(s.GetDirection());
        // Links are stored in whatever form the writer returns, and Reference passes that form
        // back to the reader.
        f["fillRect"] = w.Object(s.GetFillRect());
        f["handleRect"] = w.Object(s.GetHandleRect());
      });
  ComponentFields::Register<Scrollbar>(
      "engine.UI.Scrollbar",
      [](Scrollbar& s, const json& f, TemplateReader& r) {
        Flag(f, "interactable", [&](bool v) { s.SetInteractable(v); });
        // The step count and size go in before value, so the value setter runs with both stored
        // settings in place.
        Integer(f, "numberOfSteps", [&](int v) { s.SetNumberOfSteps(v); });
        Number(f, "size", [&](float v) { s.SetSize(v); });
        Number(f, "value", [&](float v) { s.SetValueWithoutNotify(v); });
        Enum<Scrollbar::Direction>(f, "direction", 3, [&](auto v) { s.SetDirection(v); });
        Reference<RectTransform>(f, "handleRect", r, [&s](RectTransform* t) { s.SetHandleRect(t); });
      },
      [](const Scrollbar& s, json& f, TemplateWriter& w) {
        f["interactable"] = s.GetInteractable();
        f["numberOfSteps"] = s.GetNumberOfSteps();
        f["size"] = s.GetSize();
        f["value"] = s.GetValue();
        f["direction"] = static_cast<int>(s.GetDirection());
        f["handleRect"] = w.Object(s.GetHandleRect());
      });
  ComponentFields::Register<ScrollRect>(
      "engine.UI.ScrollRect",
      [](ScrollRect& s, const json& f, TemplateReader& r) {
        Flag(f, "horizontal", [&](bool v) { s.SetHorizontal(v); });
        Flag(f, "vertical", [&](bool v) { s.SetVertical(v); });
        Enum<ScrollRect::MovementType>(f, "movementType", 2, [&](auto v) { s.SetMovementType(v); });
        Number(f, "elasticity", [&](float v) { s.SetElasticity(v); });
        Flag(f, "inertia", [&](bool v) { s.SetInertia(v); });
        Number(f, "decelerationRate", [&](float v) { s.SetDecelerationRate(v); });
        Number(f, "scrollSensitivity", [&](float v) { s.SetScrollSensitivity(v); });
        using V = ScrollRect::ScrollbarVisibility;
        Enum<V>(f, "horizontalScrollbarVisibility", 2, [&](V v) { s.SetHorizontalScrollbarVisibility(v); });
        Enum<V>(f, "verticalScrollbarVisibility", 2, [&](V v) { s.SetVerticalScrollbarVisibility(v); });
        Number(f, "horizontalScrollbarSpacing", [&](float v) { s.SetHorizontalScrollbarSpacing(v); });
        Number(f, "verticalScrollbarSpacing", [&](float v) { s.SetVerticalScrollbarSpacing(v); });
        Reference<RectTransform>(f, "content", r, [&s](RectTransform* t) { s.SetContent(t); });
        Reference<RectTransform>(f, "viewport", r, [&s](RectTransform* t) { s.SetViewport(t); });
        // Here the link must lead to a Scrollbar component; a link to some other kind of object
        // ends up as a null scrollbar.
        Reference<Scrollbar>(f, "horizontalScrollbar", r,
                             [&s](Scrollbar* b) { s.SetHorizontalScrollbar(b); });
        Reference<Scrollbar>(f, "verticalScrollbar", r, [&s](Scrollbar* b) { s.SetVerticalScrollbar(b); });
      },
      [](const ScrollRect& s, json& f, TemplateWriter& w) {
        f["horizontal"] = s.GetHorizontal();
        f["vertical"] = s.GetVertical();
        f["movementType"] = static_cast<int>(s.GetMovementType());
        f["elasticity"] = s.GetElasticity();
        f["inertia"] = s.GetInertia();
        f["decelerationRate"] = s.GetDecelerationRate();
        f["scrollSensitivity"] = s.GetScrollSensitivity();
        f["horizontalScrollbarVisibility"] = static_cast<int>(s.GetHorizontalScrollbarVisibility());
        f["verticalScrollbarVisibility"] = static_cast<int>(s.GetVerticalScrollbarVisibility());
        f["horizontalScrollbarSpacing"] = s.GetHorizontalScrollbarSpacing();
        f["verticalScrollbarSpacing"] = s.GetVerticalScrollbarSpacing();
        f["content"] = w.Object(s.GetContent());
        f["viewport"] = w.Object(s.GetViewport());
        f["horizontalScrollbar"] = w.Object(s.GetHorizontalScrollbar());
        f["verticalScrollbar"] = w.Object(s.GetVerticalScrollbar());
      });
  ComponentFields::Register<InputField>(
      "engine.UI.InputField",
      [](InputField& i, const json& f, TemplateReader& r) {
        Flag(f, "interactable", [&](bool v) { i.SetInteractable(v); });
        // Does its own check instead of using Enum because the accepted values have a gap: 0 to 4,
        // 7 and 8 pass, while 5, 6 and anything outside 0 to 8 throw.
        Integer(f, "contentType", [&](int v) {
          using CT = InputField::ContentType;
          const bool known = v >= 0 && v <= 8 && v != 5 && v != 6;
          if (!known) Wrong("contentType", "a known value");
          i.SetContentType(static_cast<CT>(v));
        });
        Enum<InputField::InputType>(f, "inputType", 2, [&](auto v) { i.SetInputType(v); });
        Integer(f, "characterLimit", [&](int v) { i.SetCharacterLimit(v); });
        // An empty string is a real value and is applied; only a missing or null key keeps the
        // current text.
        if (const json* v = Field(f, "text")) {
          if (!v->is_string()) Wrong("text", "a text");
          i.SetTextWithoutNotify(v->get<std::string>());
        }
        Reference<Text>(f, "textComponent", r, [&i](Text* t) { i.SetTextComponent(t); });
        // Typed as Graphic, so any component derived from it can be the placeholder, unlike
        // textComponent, which must be a Text.
        Reference<Graphic>(f, "placeholder", r, [&i](Graphic* g) { i.SetPlaceholder(g); });
      },
      [](const InputField& i, json& f, TemplateWriter& w) {
        f["interactable"] = i.GetInteractable();
        f["contentType"] = static_cast<int>(i.GetContentType());
        f["inputType"] = static_cast<int>(i.GetInputType());
        f["characterLimit"] = i.GetCharacterLimit();
        f["text"] = i.GetText();
        f["textComponent"] = w.Object(i.GetTextComponent());
        f["placeholder"] = w.Object(i.GetPlaceholder());
      });
  ComponentFields::Register<Dropdown>(
      "engine.UI.Dropdown",
      [](Dropdown& d, const json& f, TemplateReader& r) {
        Flag(f, "interactable", [&](bool v) { d.SetInteractable(v); });
        // The new list is built completely before SetOptions replaces the old one, so a malformed
        // entry throws with the old options still in place. An empty list is applied and does
        // replace them.
        if (const json* options = Field(f, "options")) {
          if (!options->is_array()) Wrong("options", "a list");
          std::vector<Dropdown::OptionData> data;
          for (const json& option : *options) {
            // An entry that is not an object, or has no text, still becomes an option with empty
            // text. Dropping it would shift the entries after it and make the stored value point
            // at another option.
            const json* text = option.is_object() ? Field(option, "text") : nullptr;
            if (text != nullptr && !text->is_string()) Wrong("options", "a list of texts and images");
            Dropdown::OptionData entry{text != nullptr ? text->get<std::string>() : "", {}};
            if (const json* image = option.is_object() ? Field(option, "image") : nullptr)
              entry.image = r.Asset<Sprite>(*image);
            data.push_back(std::move(entry));
          }
          d.SetOptions(std::move(data));
        }
        // Comes after the options, so the index is applied to the list just read and not to the
        // previous one.
        Integer(f, "value", [&](int v) { d.SetValueWithoutNotify(v); });
        Reference<Text>(f, "captionText", r, [&d](Text* t) { d.SetCaptionText(t); });
        Reference<Image>(f, "captionImage", r, [&d](Image* i) { d.SetCaptionImage(i); });
      },
      [](const Dropdown& d, json& f, TemplateWriter& w) {
        f["interactable"] = d.GetInteractable();
        json options = json::array();
        // The nested braces become one JSON object per option, with the keys text and image,
        // because each inner pair starts with a string.
        for (const Dropdown::OptionData& option : d.GetOptions())
          options.push_back({{"text", option.text}, {"image", w.Asset(option.image.get())}});
        f["options"] = std::move(options);
        f["value"] = d.GetValue();
        f["captionText"] = w.Object(d.GetCaptionText());
        f["captionImage"] = w.Object(d.GetCaptionImage());
      });
  RegisterShadow<Shadow>("engine.UI.Shadow");
  RegisterShadow<Outline>("engine.UI.Outline");
  ComponentFields::Register<Mask>(
      "engine.UI.Mask",
      [](Mask& m, const json& f, TemplateReader&) {
        Flag(f, "showMaskGraphic", [&](bool v) { m.SetShowMaskGraphic(v); });
      },
      [](const Mask& m, json& f, TemplateWriter&) { f["showMaskGraphic"] = m.GetShowMaskGraphic(); });
  // Null is passed for both functions: the component is registered by name but has no fields to
  // read or write.
  ComponentFields::Register<RectMask2D>("engine.UI.RectMask2D", nullptr, nullptr);
}

}  // namespace engine::UI
