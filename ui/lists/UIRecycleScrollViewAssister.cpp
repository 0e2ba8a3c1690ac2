/*
 * Connects script callbacks to the recycling list view found on the same object. Most requests
 * start a coroutine that waits for the end of the frame and then works on the list view. The list
 * view in turn asks OnGetItemByIndex for rows and reports snap changes to OnSnapNearestChanged,
 * and both pass the index on to the stored callbacks. The stored item count bounds the indices in
 * both directions, so it has to agree with the count given to the list view.
 */
#include "ui/lists/UIRecycleScrollViewAssister.h"

#include <exception>
#include <string>

#include <fmt/format.h>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace club {

using RecycleScrollView::OrvaneListViewTwo;
using RecycleScrollView::OrvanelistVItem2;

void UIRecycleScrollViewAssister::Awake() { listView_ = GetGameObject()->GetComponent<OrvaneListViewTwo>(); }

// Looked up at each use, so a missing or destroyed list view shows up as an exception in the step
// that needs it and not as a null dereference.
OrvaneListViewTwo& UIRecycleScrollViewAssister::RequireListView() const {
  OrvaneListViewTwo* list = listView_.Get();
  if (list == nullptr) throw engine::NullReferenceError("UIRecycleScrollViewAssister: no list view on the object");
  return *list;
}

// Tested before a coroutine is started, since an inactive object cannot run one.
bool UIRecycleScrollViewAssister::Deferrable() const { return GetGameObject()->ActiveInHierarchy(); }

RecycleScrollView::OrvaneLVInitParam UIRecycleScrollViewAssister::MakeInitParam(const ListViewInitParam& param) {
  RecycleScrollView::OrvaneLVInitParam made;
  made.mDistanceForRecycle0 = param.mDistanceForRecycle0;
  made.mDistanceForNew0 = param.mDistanceForNew0;
  made.mDistanceForRecycle1 = param.mDistanceForRecycle1;
  made.mDistanceForNew1 = param.mDistanceForNew1;
  made.mSmoothDumpRate = param.mSmoothDumpRate;
  made.mSnapFinishThreshold = param.mSnapFinishThreshold;
  made.mItemDefaultWithPaddingSize = param.mItemDefaultWithPaddingSize;
  return made;
}

// The list view may keep the factory longer than this component lives. The captured reference is
// checked on each request, and a null item is the answer once the component is gone.
RecycleScrollView::ItemFactory UIRecycleScrollViewAssister::MakeFactory() {
  engine::Ref<UIRecycleScrollViewAssister> self(this);
  return RecycleScrollView::ItemFactory([self](OrvaneListViewTwo* list, int index) -> OrvanelistVItem2* {
    UIRecycleScrollViewAssister* assister = self.Get();
    return assister == nullptr ? nullptr : assister->OnGetItemByIndex(list, index);
  });
}

void UIRecycleScrollViewAssister::InitListViewContent(int count, const System::Action_int_string& onCallBallInit) {
  if (Deferrable()) StartCoroutine(InitAtEndOfFrame(count, onCallBallInit));
}

// The callback is a by-value parameter so that it lives in the coroutine frame across the wait; a
// reference to the caller's argument could dangle by then.
engine::Task UIRecycleScrollViewAssister::InitAtEndOfFrame(int count, System::Action_int_string onCallBallInit) {
  co_await engine::WaitForEndOfFrame{};
  OrvaneListViewTwo& list = RequireListView();
  const ListViewInitParam* param = m_ListViewInitParam.get();
  // Checked before anything is stored, so a failure keeps the previous count and callback. Only
  // the first initialisation needs the tuning record; later calls run without one.
  if (!m_Init && param == nullptr)
    throw engine::NullReferenceError("UIRecycleScrollViewAssister: m_ListViewInitParam is nil");
  // The count and callback are kept before the list view asks for rows, so the rows it fills now come
  // from this call's callback and reach its full count.
  m_ItemCount = count;
  m_OnCallBallInit = std::move(onCallBallInit);
  // A list view that is already set up keeps its factory and gets only the new count; the reset
  // and refresh then make the shown rows go through the new callback even where their indices are
  // the same.
  if (m_Init) {
    list.SetListItemCount(count, false);
    list.ResetListView(true);
    list.RefreshAllShownItem();
  } else {
    const RecycleScrollView::OrvaneLVInitParam tuning = MakeInitParam(*param);
    list.InitListView(count, MakeFactory(), &tuning);
  }
  // Set last: if the initialisation throws, the flag stays false and the next call takes the
  // first-time path again.
  m_Init = true;
}

void UIRecycleScrollViewAssister::OnChangeValue(int count, const System::Action_int_string& onCallBallInit) {
  // Stored before the list view is initialised, because OnGetItemByIndex refuses any index at or
  // beyond this count and rows may be requested during that call.
  m_ItemCount = count;
  RequireListView().InitListView(count, MakeFactory(), nullptr);
  m_OnCallBallInit = onCallBallInit;
}

void UIRecycleScrollViewAssister::OnSelectItem(const System::Action_int& onCallBallSelect) {
  if (Deferrable()) StartCoroutine(SelectAtEndOfFrame(onCallBallSelect));
}

engine::Task UIRecycleScrollViewAssister::SelectAtEndOfFrame(System::Action_int onCallBallSelect) {
  co_await engine::WaitForEndOfFrame{};
  engine::Ref<UIRecycleScrollViewAssister> self(this);
  // Assigning replaces the handler set by an earlier call, so repeated selections do not pile up.
  // A missing list view throws here, before the stored select callback is touched.
  RequireListView().mOnSnapNearestChanged =
      RecycleScrollView::ListItemAction([self](OrvaneListViewTwo* list, OrvanelistVItem2* item) {
        if (UIRecycleScrollViewAssister* assister = self.Get()) assister->OnSnapNearestChanged(list, item);
      });
  m_OnCallBallSelect = std::move(onCallBallSelect);
}

void UIRecycleScrollViewAssister::UpdateListViewInfo() {
  if (Deferrable()) StartCoroutine(ResetAtEndOfFrame());
}

engine::Task UIRecycleScrollViewAssister::ResetAtEndOfFrame() {
  co_await engine::WaitForEndOfFrame{};
  RequireListView().ResetListView(false);
}

void UIRecycleScrollViewAssister::MovePanelToItemIndex(int itemIndex, float offset) {
  if (Deferrable()) StartCoroutine(MoveAtEndOfFrame(itemIndex, offset));
}

engine::Task UIRecycleScrollViewAssister::MoveAtEndOfFrame(int itemIndex, float offset) {
  co_await engine::WaitForEndOfFrame{};
  RequireListView().MovePanelToItemIndex(itemIndex, offset);
}

OrvanelistVItem2* UIRecycleScrollViewAssister::OnGetItemByIndex(OrvaneListViewTwo* listView, int index) {
  // A null answer means there is no row at this index: with a count of 3, only 0, 1 and 2 get an
  // item.
  if (index < 0 || index >= m_ItemCount || listView == nullptr) return nullptr;
  OrvanelistVItem2* item = listView->NewListViewItem(kItemPrefabName);
  if (item == nullptr) {
    // The list shows nothing without its template: say so once, not every frame.
    if (!missingTemplateLogged_) {
      missingTemplateLogged_ = true;
      engine::Console::LogError(std::string("UIRecycleScrollViewAssister: the list view has no template named \"") +
                                    kItemPrefabName + "\"",
                                this);
    }
    return nullptr;
  }
  // An item object is reused for many indices, so it is named once, after its item id and not its
  // index; id 7 becomes "ItemPrefab_07". Scripts receive this name with each index and can tell
  // from it which object to fill.
  if (!item->GetIsInitHandlerCalled()) {
    item->SetIsInitHandlerCalled(true);
    item->GetGameObject()->SetName(fmt::format("ItemPrefab_{:02}", item->GetItemId()));
  }
  // The callback runs on every request, including those for recycled items, because a reused row
  // still carries the content of its former index.
  if (m_OnCallBallInit) {
    try {
      m_OnCallBallInit(index, item->GetGameObject()->GetName());
    } catch (const std::exception& error) {
      // A script fault in one row must not leave the list view half-way through its pass.
      engine::Console::LogException(error, this);
    }
  }
  return item;
}

// The arguments are ignored and the index is read from the list view itself. The range check drops
// a negative index and one left over from a larger count.
void UIRecycleScrollViewAssister::OnSnapNearestChanged(OrvaneListViewTwo*, OrvanelistVItem2*) {
  const OrvaneListViewTwo* list = listView_.Get();
  if (list == nullptr) return;
  const int index = list->GetCurSnapNearestItemIndex();
  if (index >= 0 && index < m_ItemCount && m_OnCallBallSelect) m_OnCallBallSelect(index);
}

// The callbacks are cleared so that the copy does not call into the original's scripts, and the
// list view is left null until the copy's own Awake finds the one beside it.
std::shared_ptr<engine::Component> UIRecycleScrollViewAssister::Clone() const {
  auto copy = std::make_shared<UIRecycleScrollViewAssister>(*this);
  // A copy has its own tuning record and starts as a new component.
  copy->m_ListViewInitParam =
      m_ListViewInitParam ? std::make_shared<ListViewInitParam>(*m_ListViewInitParam) : nullptr;
  copy->listView_ = nullptr;
  copy->m_OnCallBallInit = {};
  copy->m_OnCallBallSelect = {};
  copy->m_ItemCount = 0;
  copy->m_Init = false;
  copy->missingTemplateLogged_ = false;
  return copy;
}

}  // namespace club
