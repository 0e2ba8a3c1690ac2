// The recycling lists and the scroll and drag helpers: their types and template fields.
#include "ui/ScrollListComponentTypes.h"

#include <nlohmann/json.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/FieldValues.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/UIComponentFields.h"
#include "ui/EntityHeadPosProvider.h"
#include "ui/OrvaneScrollViewHasJunpScript.h"
#include "ui/OrvaneUIDragerScript.h"
#include "ui/UIWarpContent.h"
#include "ui/UIWarpLoopContent.h"
#include "ui/UIWarpMultiContent.h"
#include "ui/WorldmapsScroll.h"

namespace club {

namespace {

namespace fv = engine::field_values;
using engine::TemplateReader;
using engine::TemplateWriter;
using nlohmann::json;
using engine::UI::ReadReferenceList;
using engine::UI::ReadReferenceMember;
using engine::UI::WriteReferenceList;

// The three list types store their layout numbers as plain values and their scroll view, content
// and item objects as references. Plain values fall back to what the component already holds when
// a key is absent. References are read through the template reader, which gets the component and
// the member to fill. The writers use the same keys as the readers, so the two functions of a type
// have to change together.
void RegisterLists() {
  engine::ComponentFields::Register<UIWarpContent>(
      "UIWarpContent",
      [](UIWarpContent& c, const json& f, TemplateReader& r) {
        c.arrangement = fv::EnumValue(f, "arrangement", c.arrangement, 2);
        c.maxPerLine = fv::Int(f, "maxPerLine", c.maxPerLine);
        c.cellWidth = fv::Float(f, "cellWidth", c.cellWidth);
        c.cellHeight = fv::Float(f, "cellHeight", c.cellHeight);
        c.cellWidthSpace = fv::Float(f, "cellWidthSpace", c.cellWidthSpace);
        c.cellHeightSpace = fv::Float(f, "cellHeightSpace", c.cellHeightSpace);
        c.viewCount = fv::Int(f, "viewCount", c.viewCount);
        ReadReferenceMember(c, &UIWarpContent::scrollRect, f, "scrollRect", r);
        ReadReferenceMember(c, &UIWarpContent::content, f, "content", r);
        ReadReferenceMember(c, &UIWarpContent::goItemPrefab, f, "goItemPrefab", r);
      },
      [](const UIWarpContent& c, json& f, TemplateWriter& w) {
        // Enums are stored as their number, so reordering the values of the enum would change the
        // meaning of templates already saved. The same holds for the other two lists.
        f["arrangement"] = static_cast<int>(c.arrangement);
        f["maxPerLine"] = c.maxPerLine;
        f["cellWidth"] = c.cellWidth;
        f["cellHeight"] = c.cellHeight;
        f["cellWidthSpace"] = c.cellWidthSpace;
        f["cellHeightSpace"] = c.cellHeightSpace;
        f["viewCount"] = c.viewCount;
        f["scrollRect"] = w.Object(c.scrollRect.Get());
        f["content"] = w.Object(c.content.Get());
        f["goItemPrefab"] = w.Object(c.goItemPrefab.Get());
      });
  // Unlike the other two lists, this one stores no scrollRect; its references are the content and
  // a single item template.
  engine::ComponentFields::Register<UIWarpLoopContent>(
      "UIWarpLoopContent",
      [](UIWarpLoopContent& c, const json& f, TemplateReader& r) {
        c.arrangement = fv::EnumValue(f, "arrangement", c.arrangement, 2);
        c.defaultCellSpace = fv::Float(f, "defaultCellSpace", c.defaultCellSpace);
        c.isEndless = fv::Bool(f, "isEndless", c.isEndless);
        c.moveDuration = fv::Float(f, "moveDuration", c.moveDuration);
        ReadReferenceMember(c, &UIWarpLoopContent::content, f, "content", r);
        ReadReferenceMember(c, &UIWarpLoopContent::itemTemplate, f, "itemTemplate", r);
      },
      [](const UIWarpLoopContent& c, json& f, TemplateWriter& w) {
        f["arrangement"] = static_cast<int>(c.arrangement);
        f["defaultCellSpace"] = c.defaultCellSpace;
        f["isEndless"] = c.isEndless;
        f["moveDuration"] = c.moveDuration;
        f["content"] = w.Object(c.content.Get());
        f["itemTemplate"] = w.Object(c.itemTemplate.Get());
      });
  engine::ComponentFields::Register<UIWarpMultiContent>(
      "UIWarpMultiContent",
      [](UIWarpMultiContent& c, const json& f, TemplateReader& r) {
        c.arrangement = fv::EnumValue(f, "arrangement", c.arrangement, 2);
        c.cellSpace = fv::Float(f, "cellSpace", c.cellSpace);
        c.HideScrollBarStatic = fv::Bool(f, "HideScrollBarStatic", c.HideScrollBarStatic);
        ReadReferenceMember(c, &UIWarpMultiContent::scrollRect, f, "scrollRect", r);
        ReadReferenceMember(c, &UIWarpMultiContent::content, f, "content", r);
        // Several templates are stored as one list of references, written back by
        // WriteReferenceList below, where the other lists keep a single item object.
        ReadReferenceList(c, &UIWarpMultiContent::itemTemplates, f, "itemTemplates", r);
      },
      [](const UIWarpMultiContent& c, json& f, TemplateWriter& w) {
        f["arrangement"] = static_cast<int>(c.arrangement);
        f["cellSpace"] = c.cellSpace;
        f["HideScrollBarStatic"] = c.HideScrollBarStatic;
        f["scrollRect"] = w.Object(c.scrollRect.Get());
        f["content"] = w.Object(c.content.Get());
        f["itemTemplates"] = WriteReferenceList(c.itemTemplates, w);
      });
}

// The map scroll view carries the scroll view's own fields too.
const engine::ComponentFields::Entry* ScrollViewFields() {
  // Looked up by name at each read or write, so the scroll view's entry need not exist yet when
  // the helpers are registered. The callers test the result for null and then handle just the
  // map's own fields.
  return engine::ComponentFields::Find("engine.UI.ScrollRect");
}

void RegisterScrollHelpers() {
  engine::ComponentFields::Register<WorldmapsScroll>(
      "WorldmapsScroll",
      [](WorldmapsScroll& c, const json& f, TemplateReader& r) {
        // The inherited fields are read from the same JSON object as the map's own, and first, so
        // the references below are applied on top of them.
        if (const auto* base = ScrollViewFields()) base->read(c, f, r);
        ReadReferenceMember(c, &WorldmapsScroll::ScrollView, f, "ScrollView", r);
        ReadReferenceMember(c, &WorldmapsScroll::Content, f, "Content", r);
        ReadReferenceMember(c, &WorldmapsScroll::InnerContent, f, "InnerContent", r);
      },
      [](const WorldmapsScroll& c, json& f, TemplateWriter& w) {
        // Both sets of keys share one flat object. The base writes first, so a key of the map that
        // matched one of the scroll view's would overwrite it; keep new names distinct.
        if (const auto* base = ScrollViewFields()) base->write(c, f, w);
        f["ScrollView"] = w.Object(c.ScrollView.Get());
        f["Content"] = w.Object(c.Content.Get());
        f["InnerContent"] = w.Object(c.InnerContent.Get());
      });
  // These three helpers have no fields in the template, hence the null readers and writers.
  engine::ComponentFields::Register<OrvaneScrollViewHasJunpScript>("OrvaneScrollViewHasJunpScript", nullptr,
                                                                   nullptr);
  engine::ComponentFields::Register<OrvaneUIDragerScript>("OrvaneUIDragerScript", nullptr, nullptr);
  engine::ComponentFields::Register<EntityHeadPosProvider>("EntityHeadPosProvider", nullptr, nullptr);
}

}  // namespace

// Registers the classes with their base, then the template fields. The three item classes, such as
// UIWarpContentItem, appear here alone: they are known as types but have no entry in
// RegisterLists, so a field added to one of them would not be stored until it is given one.
void RegisterScrollListComponentTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  types.Register<UIWarpContent, engine::MonoBehaviour>("UIWarpContent");
  types.Register<UIWarpContentItem, engine::MonoBehaviour>("UIWarpContentItem");
  types.Register<UIWarpLoopContent, engine::MonoBehaviour>("UIWarpLoopContent");
  types.Register<UIWarpLoopContentItem, engine::MonoBehaviour>("UIWarpLoopContentItem");
  types.Register<UIWarpMultiContent, engine::MonoBehaviour>("UIWarpMultiContent");
  types.Register<UIWarpMultiContentItem, engine::MonoBehaviour>("UIWarpMultiContentItem");
  types.Register<OrvaneScrollViewHasJunpScript, engine::MonoBehaviour>("OrvaneScrollViewHasJunpScript");
  types.Register<OrvaneUIDragerScript, engine::MonoBehaviour>("OrvaneUIDragerScript");
  // Its base is the scroll view and not MonoBehaviour, which is what allows its reader and writer
  // to pass the component on to the scroll view's own functions.
  types.Register<WorldmapsScroll, engine::UI::ScrollRect>("WorldmapsScroll");
  types.Register<EntityHeadPosProvider, engine::MonoBehaviour>("EntityHeadPosProvider");
  RegisterLists();
  RegisterScrollHelpers();
}

}  // namespace club
