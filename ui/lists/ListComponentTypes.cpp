// The paged and simple lists, page dots, page views and the list view assister and fader.
#include "ui/lists/ListComponentTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/FieldTable.h"
#include "ui/lists/ListViewItemFader.h"
#include "ui/lists/UIListView.h"
#include "ui/lists/UIPageDotMgr.h"
#include "ui/lists/UIPageView.h"
#include "ui/lists/UIPagingList.h"
#include "ui/lists/UIRecycleScrollViewAssister.h"
#include "ui/lists/UIScrollbarPageSwitcher.h"

namespace club {

namespace {

using engine::FieldTable;

// The tuning record of the assister: its eight numbers under their own names.
FieldTable<ListViewInitParam> InitParamFields() {
  // Returned without a Register call, since the record is not a component of its own: this table
  // is only used nested, as the description of m_ListViewInitParam inside the assister's table.
  return FieldTable<ListViewInitParam>()
      .Value("mDistanceForRecycle0", &ListViewInitParam::mDistanceForRecycle0)
      .Value("mDistanceForNew0", &ListViewInitParam::mDistanceForNew0)
      .Value("mDistanceForRecycle1", &ListViewInitParam::mDistanceForRecycle1)
      .Value("mDistanceForNew1", &ListViewInitParam::mDistanceForNew1)
      .Value("mSmoothDumpRate", &ListViewInitParam::mSmoothDumpRate)
      .Value("mSnapFinishThreshold", &ListViewInitParam::mSnapFinishThreshold)
      .Value("mSnapVecThreshold", &ListViewInitParam::mSnapVecThreshold)
      .Value("mItemDefaultWithPaddingSize", &ListViewInitParam::mItemDefaultWithPaddingSize);
}

// The string given to Register closes each table and is the same one that
// RegisterListComponentTypes gives the type registry for that class.
void RegisterListFields() {
  // m_dictItems and m_usingItems have no entry: they are runtime bookkeeping that starts empty and
  // fills through InitListViewContent.
  FieldTable<UIListView>()
      .Reference("m_Content", &UIListView::m_Content)
      .Reference("m_ItemPerfab", &UIListView::m_ItemPerfab)
      .Register("UIListView");
  // Only the dot template and the limit are listed; the dots, the item count and the selected page
  // are runtime state that InitListViewContent resets. A limit of 0 or less makes no dots.
  FieldTable<UIPageDotMgr>()
      .Reference("m_DotPerfab", &UIPageDotMgr::m_DotPerfab)
      .Value("m_MaxLimit", &UIPageDotMgr::m_MaxLimit)
      .Register("UIPageDotMgr");
  FieldTable<UIPageView>()
      .Value("m_speed", &UIPageView::m_speed)
      .Value("m_turnPageParam", &UIPageView::m_turnPageParam)
      .Register("UIPageView");
  FieldTable<UIScrollbarPageSwitcher>()
      .Reference("m_Scrollbar", &UIScrollbarPageSwitcher::m_Scrollbar)
      .Reference("sola", &UIScrollbarPageSwitcher::sola)
      .Register("UIScrollbarPageSwitcher");
  FieldTable<UIRecycleScrollViewAssister>()
      .Record("m_ListViewInitParam", &UIRecycleScrollViewAssister::m_ListViewInitParam, InitParamFields())
      .Register("UIRecycleScrollViewAssister");
  // The floor kLeast is a constant and has no entry. At the default distance of 1080 an item 540
  // away gets a fade of 0.5, and from 648 on it stays at 0.4.
  FieldTable<ListViewItemFader>()
      .Reference("mOrvaneListView", &ListViewItemFader::mOrvaneListView)
      .Value("distance", &ListViewItemFader::distance)
      .Register("ListViewItemFader");
  // The entry named template binds to templateObject, because template is a reserved word in C++
  // and cannot name a member.
  FieldTable<UIPagingList>()
      .Reference("itpScr", &UIPagingList::itpScr)
      .Value("IsPage", &UIPagingList::IsPage)
      .Value("IsLoop", &UIPagingList::IsLoop)
      .Value("pageCount", &UIPagingList::pageCount)
      .Value("cellValue", &UIPagingList::cellValue)
      .Value("callMaxTime", &UIPagingList::callMaxTime)
      .Reference("template", &UIPagingList::templateObject)
      .Register("UIPagingList");
}

}  // namespace

// Each of the seven types goes in with MonoBehaviour as its base and has one field table under the
// same name. Renaming a type means changing both strings, or its type and its fields no longer
// share a name.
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
