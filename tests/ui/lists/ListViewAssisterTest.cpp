// The recycling list view's assister for scripts and the item fader.
#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/Object.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/listview/OrvaneListViewTwo.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/lists/ListViewItemFader.h"
#include "ui/lists/UIRecycleScrollViewAssister.h"

namespace {

using engine::GameObject;
using RecycleScrollView::OrvaneListViewTwo;
using RecycleScrollView::OrvanelistVItem2;

// Runs the assister and the fader against a real list view and steps frames by hand, because most
// assister calls only queue work for the end of the frame. A test calls the assister, ticks, and
// then reads the count, the list's container and the rows that the callback reported. Those rows
// are recorded as "index:name", which shows both which row was filled and which pooled object took
// it. The fixture leaves the list view uninitialised, so each test decides how and when that
// happens. The fader tests add their component to the same object.
class ListViewAssisterTest : public ui_components_test::UiComponentsTest {
 protected:
  // A vertical list view 400 high with the template "ItemPrefab" (rows 100 high, a faded child
  // with a group alpha) and the assister on the same object.
  ListViewAssisterTest() {
    object = GameObject::Create("List", canvas->GetGameObject());
    object->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 400});
    auto* scroll = object->AddComponent<engine::UI::ScrollRect>();
    GameObject* content = GameObject::Create("Content", object);
    scroll->SetContent(content->AddComponent<engine::RectTransform>());
    // The name is part of the contract: the assister asks the list view for a template called
    // "ItemPrefab" and gets no items under another name. The list receives a raw pointer, so the
    // fixture's shared pointer has to keep the template alive.
    prefab = engine::GameObject::CreateTemplate("ItemPrefab");
    prefab->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 100});
    // The face is the item's first child, the one the fader scales and whose group alpha it sets.
    GameObject* face = GameObject::Create("Face", prefab.get());
    face->AddComponent<engine::RectTransform>();
    face->AddComponent<engine::UI::CanvasGroup>();
    list = object->AddComponent<OrvaneListViewTwo>();
    list->AddItemPrefab({prefab.get(), 0, 0, 0});
    assister = object->AddComponent<club::UIRecycleScrollViewAssister>();
  }
  // The callback writes through the pointer for as long as the list may refill rows, so the vector
  // must outlive the ticks that follow.
  System::Action_int_string Recorder(std::vector<std::string>* names) {
    return System::Action_int_string([names](int index, std::string name) {
      names->push_back(std::to_string(index) + ":" + name);
    });
  }

  GameObject* object = nullptr;
  std::shared_ptr<GameObject> prefab;
  OrvaneListViewTwo* list = nullptr;
  club::UIRecycleScrollViewAssister* assister = nullptr;
  // The usual target of `Recorder`. Tests that must tell two callbacks apart give the second one a
  // vector of its own.
  std::vector<std::string> names;
};

TEST_F(ListViewAssisterTest, AnInactiveObjectDropsTheCallForGood) {
  object->SetActive(false);
  assister->InitListViewContent(10, Recorder(&names));
  assister->OnSelectItem(System::Action_int([](int) {}));
  assister->UpdateListViewInfo();
  assister->MovePanelToItemIndex(3, 0);
  // One frame passes while the object is inactive and two more after it is active again. A call
  // that had merely been put off would run in one of them and set the count or the container.
  player.Tick(1);
  object->SetActive(true);
  player.Tick(2);
  EXPECT_FALSE(assister->IsInitialised());
  EXPECT_EQ(assister->GetItemCount(), 0);
  // A null container serves in these tests as the sign that the list view itself was not
  // initialised, independent of the assister's own flag.
  EXPECT_EQ(list->GetContainerTrans(), nullptr) << "the list view was never initialised";
  EXPECT_TRUE(names.empty());
}

TEST_F(ListViewAssisterTest, TheFirstDeferredCallInitialisesAndTheSecondOnlyRecounts) {
  std::vector<std::string> second;
  assister->InitListViewContent(10, Recorder(&names));
  // Both calls are queued in the same frame, before either has run. The second step then finds the
  // list initialised and must only change the count from 10 to 20; a second initialisation would
  // log the "only once" error checked below.
  assister->InitListViewContent(20, Recorder(&second));
  EXPECT_FALSE(assister->IsInitialised()) << "deferred to the end of the frame";
  EXPECT_EQ(list->GetContainerTrans(), nullptr);
  player.Tick(1);
  EXPECT_TRUE(assister->IsInitialised());
  EXPECT_EQ(assister->GetItemCount(), 20);
  EXPECT_EQ(list->GetItemTotalCount(), 20);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "only once"), 0u) << console.Texts().size();
  // The second step kept its callback before it refreshed, so the shown rows went to it.
  ASSERT_GE(second.size(), 4u);
  EXPECT_EQ(second[0], "0:ItemPrefab_00");
  EXPECT_EQ(second[1], "1:ItemPrefab_01");
  const std::size_t firstCalls = names.size();
  // Row 15 exists only under the new count of 20, so reaching it proves that the list took the
  // second number. The first callback's tally must not grow on the way.
  list->MovePanelToItemIndex(15, 0);
  player.Tick(1);
  EXPECT_EQ(names.size(), firstCalls);
  // Looks for a row whose text begins with "15:"; the name after it depends on the pooled item and
  // is left open.
  EXPECT_NE(std::find_if(second.begin(), second.end(),
                         [](const std::string& row) { return row.rfind("15:", 0) == 0; }),
            second.end());
}

TEST_F(ListViewAssisterTest, ALaterInitFillsEveryRowWithItsNewCallback) {
  // Two rows cover only half of the view, so the later growth has to refill rows already shown as
  // well as make new ones.
  assister->InitListViewContent(2, Recorder(&names));
  player.Tick(2);
  ASSERT_EQ(list->GetShownItemCount(), 2);
  const std::vector<std::string> firstRows = names;
  std::vector<std::string> grown;
  assister->InitListViewContent(10, Recorder(&grown));
  // Cuts "0:ItemPrefab_00" down to "0", because only the order of the indices matters here.
  const auto rowsOf = [](const std::vector<std::string>& calls) {
    std::vector<std::string> rows;
    for (const std::string& call : calls) rows.push_back(call.substr(0, call.find(':')));
    return rows;
  };
  // The new count and the refill of rows 0 and 1 arrive with this tick; the rows that the larger
  // count allows follow with the next one.
  player.Tick(1);
  EXPECT_EQ(assister->GetItemCount(), 10);
  EXPECT_EQ(rowsOf(grown), (std::vector<std::string>{"0", "1"}))
      << "the shown rows are refilled by the new callback";
  player.Tick(1);
  EXPECT_EQ(names, firstRows) << "the old callback fills nothing after the new init";
  ASSERT_GE(list->GetShownItemCount(), 4);
  const std::vector<std::string> rows = rowsOf(grown);
  ASSERT_GE(rows.size(), 4u);
  // Only the first four are compared, since the list may prepare rows beyond the visible ones.
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
            (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST_F(ListViewAssisterTest, RecycledItemsKeepTheirFirstNameAndIndicesOutOfRangeGetNone) {
  assister->InitListViewContent(30, Recorder(&names));
  player.Tick(2);
  std::set<std::string> firstNames;
  for (int i = 0; i < list->GetShownItemCount(); ++i)
    firstNames.insert(list->GetShownItemByIndex(i)->GetGameObject()->GetName());
  ASSERT_FALSE(firstNames.empty());
  // Jumping to row 25 and back to 0 pushes items out of view and has them handed out again under
  // other ids.
  list->MovePanelToItemIndex(25, 0);
  player.Tick(2);
  list->MovePanelToItemIndex(0, 0);
  player.Tick(2);
  bool renamedByIdWouldDiffer = false;
  for (int i = 0; i < list->GetShownItemCount(); ++i) {
    OrvanelistVItem2* item = list->GetShownItemByIndex(i);
    const std::string& name = item->GetGameObject()->GetName();
    EXPECT_EQ(name.rfind("ItemPrefab_", 0), 0u) << name;
    // A name such as "ItemPrefab_02" is given when the object is first used, while its id changes
    // with later uses. One item on which the two differ is enough to show that reuse does not
    // rename.
    if (name != fmt::format("ItemPrefab_{:02}", item->GetItemId())) renamedByIdWouldDiffer = true;
  }
  EXPECT_TRUE(renamedByIdWouldDiffer) << "items handed out again keep the name of their first use";

  // With 30 items the valid indices are 0 to 29. The values just outside, on both sides, get a
  // null item instead of an exception.
  for (int index : {-1, 30, 31}) EXPECT_EQ(assister->OnGetItemByIndex(list, index), nullptr) << index;
}

TEST_F(ListViewAssisterTest, AFailingRowCallbackIsLoggedAndAMissingTemplateOnce) {
  // Only row 1 throws, so the rows after it show whether one failure stops the filling.
  assister->InitListViewContent(10, System::Action_int_string([](int index, std::string) {
    if (index == 1) throw std::runtime_error("bad row");
  }));
  player.Tick(2);
  // Two ticks passed and the message is there once: a failed row is not tried again on the next
  // frame.
  EXPECT_EQ(console.CountContaining("bad row"), 1u);
  EXPECT_GE(list->GetShownItemCount(), 4) << "the rows after the failing one are made all the same";

  // A list view whose template has another name gets no items; the reason is logged once.
  GameObject* other = GameObject::Create("Other", canvas->GetGameObject());
  other->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 400});
  auto* scroll = other->AddComponent<engine::UI::ScrollRect>();
  scroll->SetContent(GameObject::Create("Content", other)->AddComponent<engine::RectTransform>());
  auto* otherList = other->AddComponent<OrvaneListViewTwo>();
  std::shared_ptr<GameObject> row = GameObject::CreateTemplate("Row");
  row->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 100});
  otherList->AddItemPrefab({row.get(), 0, 0, 0});
  auto* otherAssister = other->AddComponent<club::UIRecycleScrollViewAssister>();
  otherAssister->InitListViewContent(5, Recorder(&names));
  // Five frames with five items wanted would repeat the message many times if each attempt logged
  // it.
  player.Tick(5);
  EXPECT_EQ(otherList->GetShownItemCount(), 0);
  EXPECT_EQ(console.CountContaining("no template named \"ItemPrefab\""), 1u);
  // The first list used a callback that records nothing, so an entry here could only come from the
  // second list.
  EXPECT_TRUE(names.empty());
}

TEST_F(ListViewAssisterTest, TheFirstInitialisationKeepsTheDefaultSnapSpeedThreshold) {
  // Each value differs from the others, so two fields swapped in the conversion would be noticed.
  club::ListViewInitParam param;
  param.mDistanceForRecycle0 = 410;
  param.mDistanceForNew0 = 310;
  param.mDistanceForRecycle1 = 420;
  param.mDistanceForNew1 = 320;
  param.mSmoothDumpRate = 0.5f;
  param.mSnapFinishThreshold = 0.2f;
  param.mSnapVecThreshold = 999;
  param.mItemDefaultWithPaddingSize = 33;
  const RecycleScrollView::OrvaneLVInitParam made = club::UIRecycleScrollViewAssister::MakeInitParam(param);
  // The 999 given above is not taken over: the record keeps 145, while the remaining fields arrive
  // unchanged. Setting this threshold in the parameter therefore has no effect on the record made
  // here.
  EXPECT_EQ(made.mSnapVecThreshold, 145);
  EXPECT_EQ(made.mDistanceForRecycle0, 410);
  EXPECT_EQ(made.mDistanceForNew0, 310);
  EXPECT_EQ(made.mDistanceForRecycle1, 420);
  EXPECT_EQ(made.mDistanceForNew1, 320);
  EXPECT_EQ(made.mSmoothDumpRate, 0.5f);
  EXPECT_EQ(made.mSnapFinishThreshold, 0.2f);
  EXPECT_EQ(made.mItemDefaultWithPaddingSize, 33);
}

TEST_F(ListViewAssisterTest, AFailingDeferredStepIsLoggedAndStoresNothing) {
  // The record is needed when the deferred step runs, not when the call is made, so the failure
  // appears in the log during the tick. The step fails before it stores the count or sets the
  // flag.
  assister->m_ListViewInitParam = nullptr;
  assister->InitListViewContent(10, Recorder(&names));
  player.Tick(2);
  EXPECT_GE(console.CountContaining("m_ListViewInitParam"), 1u);
  EXPECT_FALSE(assister->IsInitialised());
  EXPECT_EQ(assister->GetItemCount(), 0);
  EXPECT_EQ(list->GetContainerTrans(), nullptr);

  // Without a list view every deferred step fails the same way, and OnChangeValue at once.
  GameObject* bare = GameObject::Create("Bare", canvas->GetGameObject());
  auto* alone = bare->AddComponent<club::UIRecycleScrollViewAssister>();
  // Clearing the log keeps the messages of the first half out of the exact count below.
  console.Clear();
  alone->InitListViewContent(3, Recorder(&names));
  alone->UpdateListViewInfo();
  alone->MovePanelToItemIndex(1, 0);
  alone->OnSelectItem(System::Action_int([](int) {}));
  player.Tick(1);
  // Four queued calls give four messages: one failing step does not keep the next from running.
  EXPECT_EQ(console.CountContaining("no list view"), 4u);
  EXPECT_FALSE(alone->IsInitialised());
  // This method works at once, outside the deferred steps that log their failures, so its
  // exception goes to the caller.
  EXPECT_THROW(alone->OnChangeValue(3, Recorder(&names)), engine::NullReferenceError);
}

TEST_F(ListViewAssisterTest, OnChangeValueInitialisesAtOnceAndSelectionsReportIndicesInRange) {
  // Snapping is switched on before the list is initialised; the selections are later compared with
  // the item nearest to the snap point.
  list->mItemSnapEnable = true;
  assister->OnChangeValue(10, Recorder(&names));
  // The callback is kept once the list is initialised: the rows in view reach it at the list's
  // next refresh, in order, each on its new item.
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(assister->GetItemCount(), 10);
  EXPECT_EQ(list->GetItemTotalCount(), 10);
  EXPECT_FALSE(assister->IsInitialised()) << "OnChangeValue leaves the flag alone";
  std::vector<int> selected;
  assister->OnSelectItem(System::Action_int([&selected](int index) { selected.push_back(index); }));
  player.Tick(3);
  ASSERT_GE(names.size(), 2u);
  // The index is used twice in the format: 3 gives "3:ItemPrefab_03". Index and name agree only
  // because these are first uses, with objects made in row order.
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], fmt::format("{0}:ItemPrefab_{0:02}", i));
  const std::size_t inView = names.size();
  list->MovePanelToItemIndex(5, 0);
  // The move needs time to settle, and indices may be reported on the way. They must stay within 0
  // to 9, and the last one must be the item the list now calls nearest.
  player.Tick(30);
  ASSERT_FALSE(selected.empty());
  for (int index : selected) {
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 10);
  }
  EXPECT_EQ(selected.back(), list->GetCurSnapNearestItemIndex());
  // Moving fills the rows it brings into view; every filled row is a row of the list, named after
  // the pooled item that shows it.
  EXPECT_GT(names.size(), inView);
  for (const std::string& row : names) {
    const int index = std::stoi(row.substr(0, row.find(':')));
    EXPECT_GE(index, 0) << row;
    EXPECT_LT(index, 10) << row;
    // The two digits at the end belong to the pooled object and need not equal the row:
    // "7:ItemPrefab_02" would pass. Only the fixed part of the name is checked.
    EXPECT_EQ(row.substr(row.find(':')), ":ItemPrefab_" + row.substr(row.size() - 2)) << row;
  }
}

TEST_F(ListViewAssisterTest, AFaderWithoutDistanceDrawsTheSnappedItemInFullAndTheOthersAtTheLeast) {
  auto* fader = object->AddComponent<club::ListViewItemFader>();
  // With a distance of 0 there is nothing to divide by, so an item exactly at the snap point gets
  // 1 and one on either side gets the minimum 0.4. If either number is not a number, the result is
  // 1 and the item stays fully drawn.
  const struct {
    float distance;
    float fromSnap;
    float fade;
  } cases[] = {{0, 0, 1}, {0, 1, 0.4f}, {0, -1, 0.4f}, {std::nanf(""), 5, 1}, {1080, std::nanf(""), 1}};
  for (const auto& c : cases) {
    fader->distance = c.distance;
    EXPECT_FLOAT_EQ(fader->FadeAt(c.fromSnap), c.fade) << c.distance << " " << c.fromSnap;
  }
}

TEST_F(ListViewAssisterTest, TheFaderFadesByDistanceAndSkipsItemsWithoutAFace) {
  auto* fader = object->AddComponent<club::ListViewItemFader>();
  fader->mOrvaneListView = list;
  // The values follow 1 - |x| / 1080 with a floor of 0.4: 540 gives 0.5 on both sides, 648 gives
  // exactly 0.4, and 2000 would be negative but stops at 0.4.
  EXPECT_FLOAT_EQ(fader->FadeAt(540), 0.5f);
  EXPECT_FLOAT_EQ(fader->FadeAt(-540), 0.5f);
  EXPECT_FLOAT_EQ(fader->FadeAt(648), 0.4f);
  EXPECT_FLOAT_EQ(fader->FadeAt(2000), 0.4f);
  EXPECT_FLOAT_EQ(fader->FadeAt(0), 1);

  assister->InitListViewContent(10, Recorder(&names));
  player.Tick(2);
  ASSERT_GE(list->GetShownItemCount(), 4);
  // The distances are written by hand so that the next tick fades by known numbers. The fourth,
  // -270, would give 0.75, but that item is about to lose its face.
  const std::vector<float> distances = {540, 648, 0, -270};
  for (std::size_t i = 0; i < distances.size(); ++i)
    list->GetShownItemByIndex(static_cast<int>(i))->SetDistanceWithViewPortSnapCenter(distances[i]);
  // The second item's face loses its group alpha; the fourth loses its face.
  OrvanelistVItem2* second = list->GetShownItemByIndex(1);
  // Immediate destruction is needed here: the group must be gone before the tick in which the
  // fader looks for it.
  engine::DestroyImmediate(second->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<engine::UI::CanvasGroup>());
  OrvanelistVItem2* fourth = list->GetShownItemByIndex(3);
  engine::DestroyImmediate(fourth->GetTransform()->GetChild(0)->GetGameObject());
  player.Tick(1);
  const auto faceOf = [this](int i) { return list->GetShownItemByIndex(i)->GetTransform()->GetChild(0); };
  EXPECT_FLOAT_EQ(faceOf(0)->GetGameObject()->GetComponent<engine::UI::CanvasGroup>()->GetAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(faceOf(0)->GetLocalScale().x, 0.5f);
  // Only x and y shrink; z stays at 1.
  EXPECT_FLOAT_EQ(faceOf(0)->GetLocalScale().z, 1);
  EXPECT_FLOAT_EQ(faceOf(1)->GetLocalScale().x, 0.4f) << "scaled without a group alpha";
  EXPECT_FLOAT_EQ(faceOf(1)->GetLocalScale().y, 0.4f);
  EXPECT_FLOAT_EQ(faceOf(2)->GetGameObject()->GetComponent<engine::UI::CanvasGroup>()->GetAlpha(), 1);
  // The fader passed over the item without an error and put no new face in place of the missing
  // one.
  EXPECT_EQ(fourth->GetTransform()->GetChildCount(), 0u);
}

}  // namespace
