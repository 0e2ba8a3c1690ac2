// The paged and simple lists, page dots, page views and the list view assister and fader.
#include "ui/ListComponentTypes.h"

#include <nlohmann/json.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/FieldValues.h"
#include "platform/engine/ui/UIComponentFields.h"
#include "ui/ListViewItemFader.h"
#include "ui/UIListView.h"
#include "ui/UIPageDotMgr.h"
#include "ui/UIPageView.h"
#include "ui/UIPagingList.h"
#include "ui/UIRecycleScrollViewAssister.h"
#include "ui/UIScrollbarPageSwitcher.h"

namespace club {

namespace {

namespace fv = engine::field_values;
using engine::TemplateReader;
using engine::TemplateWriter;
using nlohmann::json;
using engine::UI::ReadReferenceMember;

// The tuning record of the assister: its eight numbers under their own names.
void ReadInitParam(ListViewInitParam& p, const json& f) {
  // The present value is the fallback for each number. The one caller passes a newly made record,
  // so a key left out ends up with the default of ListViewInitParam.
  p.mDistanceForRecycle0 = fv::Float(f, "mDistanceForRecycle0", p.mDistanceForRecycle0);
  p.mDistanceForNew0 = fv::Float(f, "mDistanceForNew0", p.mDistanceForNew0);
  p.mDistanceForRecycle1 = fv::Float(f, "mDistanceForRecycle1", p.mDistanceForRecycle1);
  p.mDistanceForNew1 = fv::Float(f, "mDistanceForNew1", p.mDistanceForNew1);
  p.mSmoothDumpRate = fv::Float(f, "mSmoothDumpRate", p.mSmoothDumpRate);
  p.mSnapFinishThreshold = fv::Float(f, "mSnapFinishThreshold", p.mSnapFinishThreshold);
  p.mSnapVecThreshold = fv::Float(f, "mSnapVecThreshold", p.mSnapVecThreshold);
  p.mItemDefaultWithPaddingSize = fv::Float(f, "mItemDefaultWithPaddingSize", p.mItemDefaultWithPaddingSize);
}

// Builds an object, not nested arrays, because each inner pair starts with a string. The keys must
// stay the same as in ReadInitParam, or a written record would come back with defaults.
json WriteInitParam(const ListViewInitParam& p) {
  return {{"mDistanceForRecycle0", p.mDistanceForRecycle0},
          {"mDistanceForNew0", p.mDistanceForNew0},
          {"mDistanceForRecycle1", p.mDistanceForRecycle1},
          {"mDistanceForNew1", p.mDistanceForNew1},
          {"mSmoothDumpRate", p.mSmoothDumpRate},
          {"mSnapFinishThreshold", p.mSnapFinishThreshold},
          {"mSnapVecThreshold", p.mSnapVecThreshold},
          {"mItemDefaultWithPaddingSize", p.mItemDefaultWithPaddingSize}};
}

// Attaches a read and a write callback to each list component, under the name its type is
// registered with. Within a pair the two callbacks must agree on the keys. Numbers and switches
// are assigned here, with the present value as fallback, while object references are filled by
// ReadReferenceMember and written through the template writer.
void RegisterListFields() {
  engine::ComponentFields::Register<UIListView>(
      "UIListView",
      [](UIListView& c, const json& f, TemplateReader& r) {
        ReadReferenceMember(c, &UIListView::m_Content, f, "m_Content", r);
        // The key repeats the member's spelling and belongs to the template data, so renaming the
        // member must not change the string.
        ReadReferenceMember(c, &UIListView::m_ItemPerfab, f, "m_ItemPerfab", r);
      },
      [](const UIListView& c, json& f, TemplateWriter& w) {
        f["m_Content"] = w.Object(c.m_Content.Get());
        f["m_ItemPerfab"] = w.Object(c.m_ItemPerfab.Get());
      });
  engine::ComponentFields::Register<UIPageDotMgr>(
      "UIPageDotMgr",
      [](UIPageDotMgr& c, const json& f, TemplateReader& r) {
        ReadReferenceMember(c, &UIPageDotMgr::m_DotPerfab, f, "m_DotPerfab", r);
        c.m_MaxLimit = fv::Int(f, "m_MaxLimit", c.m_MaxLimit);
      },
      [](const UIPageDotMgr& c, json& f, TemplateWriter& w) {
        f["m_DotPerfab"] = w.Object(c.m_DotPerfab.Get());
        f["m_MaxLimit"] = c.m_MaxLimit;
      });
  engine::ComponentFields::Register<UIPageView>(
      "UIPageView",
      [](UIPageView& c, const json& f, TemplateReader&) {
        c.m_speed = fv::Float(f, "m_speed", c.m_speed);
        c.m_turnPageParam = fv::Float(f, "m_turnPageParam", c.m_turnPageParam);
      },
      [](const UIPageView& c, json& f, TemplateWriter&) {
        f["m_speed"] = c.m_speed;
        f["m_turnPageParam"] = c.m_turnPageParam;
      });
  engine::ComponentFields::Register<UIScrollbarPageSwitcher>(
      "UIScrollbarPageSwitcher",
      [](UIScrollbarPageSwitcher& c, const json& f, TemplateReader& r) {
        ReadReferenceMember(c, &UIScrollbarPageSwitcher::m_Scrollbar, f, "m_Scrollbar", r);
        ReadReferenceMember(c, &UIScrollbarPageSwitcher::sola, f, "sola", r);
      },
      [](const UIScrollbarPageSwitcher& c, json& f, TemplateWriter& w) {
        f["m_Scrollbar"] = w.Object(c.m_Scrollbar.Get());
        f["sola"] = w.Object(c.sola.Get());
      });
  engine::ComponentFields::Register<UIRecycleScrollViewAssister>(
      "UIRecycleScrollViewAssister",
      [](UIRecycleScrollViewAssister& c, const json& f, TemplateReader&) {
        // Three cases are kept apart: without the key the component keeps the record it has, a
        // JSON null removes it, and an object replaces it.
        auto it = f.find("m_ListViewInitParam");
        if (it == f.end()) return;
        if (it->is_null()) {
          c.m_ListViewInitParam = nullptr;
          return;
        }
        // A new record is filled instead of the present one, so values do not carry over. If the
        // component had mSnapVecThreshold at 200 and the template gives only mSmoothDumpRate,
        // mSnapVecThreshold returns to the default of ListViewInitParam. Another holder of the old
        // record also sees no change.
        auto param = std::make_shared<ListViewInitParam>();
        ReadInitParam(*param, *it);
        c.m_ListViewInitParam = std::move(param);
      },
      [](const UIRecycleScrollViewAssister& c, json& f, TemplateWriter&) {
        // A missing record is written as an explicit null, which the reader turns back into a null
        // pointer. Leaving the key out would instead tell the reader to keep whatever record the
        // component already has.
        f["m_ListViewInitParam"] = c.m_ListViewInitParam ? WriteInitParam(*c.m_ListViewInitParam) : json();
      });
  engine::ComponentFields::Register<ListViewItemFader>(
      "ListViewItemFader",
      [](ListViewItemFader& c, const json& f, TemplateReader& r) {
        ReadReferenceMember(c, &ListViewItemFader::mOrvaneListView, f, "mOrvaneListView", r);
        c.distance = fv::Float(f, "distance", c.distance);
      },
      [](const ListViewItemFader& c, json& f, TemplateWriter& w) {
        f["mOrvaneListView"] = w.Object(c.mOrvaneListView.Get());
        f["distance"] = c.distance;
      });
  engine::ComponentFields::Register<UIPagingList>(
      "UIPagingList",
      [](UIPagingList& c, const json& f, TemplateReader& r) {
        ReadReferenceMember(c, &UIPagingList::itpScr, f, "itpScr", r);
        c.IsPage = fv::Bool(f, "IsPage", c.IsPage);
        c.IsLoop = fv::Bool(f, "IsLoop", c.IsLoop);
        c.pageCount = fv::Int(f, "pageCount", c.pageCount);
        c.cellValue = fv::Float(f, "cellValue", c.cellValue);
        c.callMaxTime = fv::Int(f, "callMaxTime", c.callMaxTime);
        // The key differs from the member's name because "template" is a reserved word in C++ and
        // cannot name a member. The writer uses the same key.
        ReadReferenceMember(c, &UIPagingList::templateObject, f, "template", r);
      },
      [](const UIPagingList& c, json& f, TemplateWriter& w) {
        f["itpScr"] = w.Object(c.itpScr.Get());
        f["IsPage"] = c.IsPage;
        f["IsLoop"] = c.IsLoop;
        f["pageCount"] = c.pageCount;
        f["cellValue"] = c.cellValue;
        f["callMaxTime"] = c.callMaxTime;
        f["template"] = w.Object(c.templateObject.Get());
      });
}

}  // namespace

// Registers the seven component types as behaviours, then attaches their fields. A new list
// component needs a line here and an entry in RegisterListFields with the same name string; one
// without the other leaves either its type or its fields unregistered.
void RegisterListComponentTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  types.Register<UIListView, engine::MonoBehaviour>("UIListView");
  types.Register<UIPageDotMgr, engine::MonoBehaviour>("UIPageDotMgr");
  types.Register<UIPageView, engine::MonoBehaviour>("UIPageView");
  types.Register<UIScrollbarPageSwitcher, engine::MonoBehaviour>("UIScrollbarPageSwitcher");
  types.Register<UIRecycleScrollViewAssister, engine::MonoBehaviour>("UIRecycleScrollViewAssister");
  types.Register<ListViewItemFader, engine::MonoBehaviour>("ListViewItemFader");
  types.Register<UIPagingList, engine::MonoBehaviour>("UIPagingList");
  RegisterListFields();
}

}  // namespace club
