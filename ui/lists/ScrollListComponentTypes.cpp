// The recycling lists and the scroll and drag helpers: their types and template fields.
#include "ui/lists/ScrollListComponentTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/FieldTable.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/motion/EntityHeadPosProvider.h"
#include "ui/lists/OrvaneScrollViewHasJunpScript.h"
#include "ui/input/OrvaneUIDragerScript.h"
#include "ui/lists/UIWarpContent.h"
#include "ui/lists/UIWarpLoopContent.h"
#include "ui/lists/UIWarpMultiContent.h"
#include "ui/lists/WorldmapsScroll.h"

namespace club {

namespace {

using engine::FieldTable;

// Covers the three list components; their item components, registered as types further down, get
// no table here.
void RegisterLists() {
  // arrangement is an enum, so it is bound through Enum with an extra argument rather than through
  // Value; the same argument, 2, stands in all three tables.
  FieldTable<UIWarpContent>()
      .Enum("arrangement", &UIWarpContent::arrangement, 2)
      .Value("maxPerLine", &UIWarpContent::maxPerLine)
      .Value("cellWidth", &UIWarpContent::cellWidth)
      .Value("cellHeight", &UIWarpContent::cellHeight)
      .Value("cellWidthSpace", &UIWarpContent::cellWidthSpace)
      .Value("cellHeightSpace", &UIWarpContent::cellHeightSpace)
      .Value("viewCount", &UIWarpContent::viewCount)
      .Reference("scrollRect", &UIWarpContent::scrollRect)
      .Reference("content", &UIWarpContent::content)
      .Reference("goItemPrefab", &UIWarpContent::goItemPrefab)
      .Register("UIWarpContent");
  // Unlike the tables before and after it, this one has no scrollRect entry, so no scroll view is
  // bound to the loop list through it.
  FieldTable<UIWarpLoopContent>()
      .Enum("arrangement", &UIWarpLoopContent::arrangement, 2)
      .Value("defaultCellSpace", &UIWarpLoopContent::defaultCellSpace)
      .Value("isEndless", &UIWarpLoopContent::isEndless)
      .Value("moveDuration", &UIWarpLoopContent::moveDuration)
      .Reference("content", &UIWarpLoopContent::content)
      .Reference("itemTemplate", &UIWarpLoopContent::itemTemplate)
      .Register("UIWarpLoopContent");
  // The spacing is the single entry cellSpace here, where UIWarpContent lists the cell's width and
  // height and a space for each separately.
  FieldTable<UIWarpMultiContent>()
      .Enum("arrangement", &UIWarpMultiContent::arrangement, 2)
      .Value("cellSpace", &UIWarpMultiContent::cellSpace)
      .Value("HideScrollBarStatic", &UIWarpMultiContent::HideScrollBarStatic)
      .Reference("scrollRect", &UIWarpMultiContent::scrollRect)
      .Reference("content", &UIWarpMultiContent::content)
      .Reference("itemTemplates", &UIWarpMultiContent::itemTemplates)
      .Register("UIWarpMultiContent");
}

// Only the map scroll view has named fields to bind; the three components after it are registered
// with null for both pointer arguments.
void RegisterScrollHelpers() {
  // The map scroll view carries the scroll view's own fields too.
  FieldTable<WorldmapsScroll>()
      .Base("engine.UI.ScrollRect")
      .Reference("ScrollView", &WorldmapsScroll::ScrollView)
      .Reference("Content", &WorldmapsScroll::Content)
      .Reference("InnerContent", &WorldmapsScroll::InnerContent)
      .Register("WorldmapsScroll");
  // Neither scrollRect_ nor rect_ could come from a template entry: both are private, the copy
  // constructor leaves them empty, and Start looks them up on the component's own object.
  engine::ComponentFields::Register<OrvaneScrollViewHasJunpScript>("OrvaneScrollViewHasJunpScript", nullptr,
                                                                   nullptr);
  engine::ComponentFields::Register<OrvaneUIDragerScript>("OrvaneUIDragerScript", nullptr, nullptr);
  engine::ComponentFields::Register<EntityHeadPosProvider>("EntityHeadPosProvider", nullptr, nullptr);
}

}  // namespace

// Registers the ten types first and then the field tables, which use the same name strings. A new
// component needs its type line here, and an entry in one of the two helpers when it has template
// fields.
void RegisterScrollListComponentTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  types.Register<UIWarpContent, engine::MonoBehaviour>("UIWarpContent");
  // The three item types, this one and those of the loop and multi lists, are registered as types
  // only.
  types.Register<UIWarpContentItem, engine::MonoBehaviour>("UIWarpContentItem");
  types.Register<UIWarpLoopContent, engine::MonoBehaviour>("UIWarpLoopContent");
  types.Register<UIWarpLoopContentItem, engine::MonoBehaviour>("UIWarpLoopContentItem");
  types.Register<UIWarpMultiContent, engine::MonoBehaviour>("UIWarpMultiContent");
  types.Register<UIWarpMultiContentItem, engine::MonoBehaviour>("UIWarpMultiContentItem");
  types.Register<OrvaneScrollViewHasJunpScript, engine::MonoBehaviour>("OrvaneScrollViewHasJunpScript");
  types.Register<OrvaneUIDragerScript, engine::MonoBehaviour>("OrvaneUIDragerScript");
  // The one type here whose base is not MonoBehaviour. The base has to agree with the Base entry
  // in its field table, which brings in the scroll view's own fields, so a change of parent class
  // touches both places.
  types.Register<WorldmapsScroll, engine::UI::ScrollRect>("WorldmapsScroll");
  types.Register<EntityHeadPosProvider, engine::MonoBehaviour>("EntityHeadPosProvider");
  RegisterLists();
  RegisterScrollHelpers();
}

}  // namespace club
