// The paged pooled list over the cache pools.
#include <memory>
#include <string>
#include <vector>

#include "assets/pools/CachePoolManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/lists/UIPagingList.h"

namespace {

using engine::GameObject;
using engine::UI::ScrollRect;

// Drives the paged list with text rows and checks which rows it shows, where they lie and when its
// callbacks run. A test builds the list under a scroll view, hands it data and a path, then
// scrolls or ticks frames and reads the rows back through a recording row component. Scrolling
// reaches the list through the scroll view's value event, while the delayed focus and the bottom
// callback depend on ticks. The cache pool manager is shared by the whole process, so the fixture
// resets it before and after a test.
std::string TextOf(const bridge::Variant& value) {
  const std::string* text = value.GetIf<std::string>();
  return text == nullptr ? std::string("(not a text)") : *text;
}

// A pooled row that remembers what it was told.
class RecordingRow : public club::PooledItem, public club::IPagingListItem {
 public:
  void ItemRefresh(const bridge::Variant& data, std::int32_t index) override {
    shownIndex = index;
    shownData = data;
    ++refreshes;
  }
  void Focus() override { ++focused; }
  // The copy has to be of the full type, or the cast in Row would give null for items made from
  // the template.
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

  int shownIndex = -1;
  bridge::Variant shownData;
  int refreshes = 0;
  int focused = 0;
};

class PagingListTest : public ui_components_test::UiComponentsTest {
 protected:
  PagingListTest() {
    // Rows parked by an earlier test must not turn up in this one.
    club::CachePoolManager::ResetForTests();
    prefab = GameObject::Create("Row", canvas->GetGameObject());
    auto* rect = prefab->AddComponent<engine::RectTransform>();
    // The row height of 80 is behind the expected numbers: five rows make 400, twenty make 1600.
    rect->SetSizeDelta({300, 80});
    // Hung from the content's top, so that a growing content leaves the rows where they are.
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    prefab->AddComponent<RecordingRow>();
  }
  ~PagingListTest() override { club::CachePoolManager::ResetForTests(); }

  // A scroll view 200 high whose content, hung from its top, carries the list; the list's settings
  // are made before its creation step.
  club::UIPagingList* MakeList(bool isPage, bool isLoop) {
    GameObject* view = GameObject::Create("Scroll", canvas->GetGameObject());
    view->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 200});
    scroll = view->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    GameObject* contentObject = GameObject::Create("Content", view);
    // Kept inactive so that activation at the end, and not AddComponent, triggers the creation
    // step with the settings in place.
    contentObject->SetActive(false);
    content = contentObject->AddComponent<engine::RectTransform>();
    content->SetAnchorMin({0.5f, 1});
    content->SetAnchorMax({0.5f, 1});
    // With the pivot at the top edge the content grows downward, and row i stays at -80 * i.
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({300, 200});
    scroll->SetContent(content);
    list = contentObject->AddComponent<club::UIPagingList>();
    list->IsPage = isPage;
    list->IsLoop = isLoop;
    list->templateObject = prefab;
    list->toBottomCallback = System::Action([this] { ++bottomCalls; });
    contentObject->SetActive(true);
    return list;
  }
  // Returned as a shared pointer because the list works on the caller's own object: Clear empties
  // it, and tests look at it afterwards.
  static std::shared_ptr<club::UIPagingList::DataList> Data(int count) {
    auto data = std::make_shared<club::UIPagingList::DataList>();
    for (int i = 0; i < count; ++i) data->Add(bridge::Variant(std::string("row ") + std::to_string(i)));
    return data;
  }
  // The names of the shown items, in display order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    // An item that has been destroyed shows up as a name of its own instead of crashing the
    // comparison.
    for (const auto& item : list->itemList) names.push_back(item ? item->GetGameObject()->GetName() : "(gone)");
    return names;
  }
  // Both ends are included, so Names(0, 4) is five names.
  static std::vector<std::string> Names(int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back("item&" + std::to_string(i));
    return names;
  }
  // Scrolls to a normalised position and lets the list hear it.
  void ScrollTo(float position) {
    scroll->SetVerticalNormalizedPosition(position);
    // Position 0 is the bottom of the content and 1 the top. The event is raised by hand, so the
    // list hears it even when the position did not change.
    scroll->GetOnValueChanged().Invoke({0, position});
  }
  // Throws for an index past the shown items and gives null for an item that is not a recording
  // row.
  RecordingRow* Row(std::size_t i) const { return dynamic_cast<RecordingRow*>(list->itemList.at(i).Get()); }

  GameObject* prefab = nullptr;
  ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  club::UIPagingList* list = nullptr;
  int bottomCalls = 0;
};

TEST_F(PagingListTest, PagesGrowAtTheEndThenOnlyTheBottomCallbackRunsEveryTenSeconds) {
  MakeList(true, false);
  int done = 0;
  list->SetData(Data(12), "rows/row", System::Action([&done] { ++done; }));
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(list->IsReady());
  EXPECT_EQ(Shown(), Names(0, 4));
  // Only the five shown rows count toward the height, not all twelve: 5 * 80.
  EXPECT_EQ(content->GetSizeDelta().y, 400);
  EXPECT_EQ(Row(3)->shownIndex, 3);
  EXPECT_EQ(TextOf(Row(3)->shownData), "row 3");
  EXPECT_FALSE(prefab->ActiveSelf()) << "the template hides once copied";

  ScrollTo(0.5f);
  EXPECT_EQ(list->GetLastIndex(), 4) << "not at the end";
  ScrollTo(0);
  EXPECT_EQ(Shown(), Names(0, 9));
  ScrollTo(0);
  // The last page is short: 12 rows less the 10 shown leave two.
  EXPECT_EQ(Shown(), Names(0, 11));
  ScrollTo(0);
  EXPECT_EQ(list->GetLastIndex(), 11);
  EXPECT_EQ(bottomCalls, 0) << "less than 10 s since the start";
  // 101 frames of 0.1 s make 10.1 s, just over the wait.
  player.Tick(101, 0.1);
  ScrollTo(0);
  // The second scroll comes at once after the first and must not call again, as the wait restarts
  // with a call.
  ScrollTo(0);
  EXPECT_EQ(bottomCalls, 1);
  player.Tick(50, 0.1);
  ScrollTo(0);
  EXPECT_EQ(bottomCalls, 1);
  // 5 s and 5.1 s together pass the ten seconds since the last call.
  player.Tick(51, 0.1);
  ScrollTo(0);
  EXPECT_EQ(bottomCalls, 2);
}

TEST_F(PagingListTest, FewerObjectsThanAPageLeaveTheHandlersIdle) {
  for (bool loop : {false, true}) {
    MakeList(true, loop);
    list->SetData(Data(3), "rows/row", System::Action());
    // Twelve seconds pass first, so the wait cannot be what keeps the bottom callback silent.
    player.Tick(120, 0.1);
    ScrollTo(0);
    ScrollTo(1);
    EXPECT_EQ(Shown(), Names(0, 2)) << loop;
    EXPECT_EQ(bottomCalls, 0) << loop;
  }
}

TEST_F(PagingListTest, AnUnpagedListKeepsTheLastPage) {
  MakeList(false, false);
  list->SetData(Data(20), "rows/row", System::Action());
  // All twenty rows are laid out, but only the last five stay in the item list.
  EXPECT_EQ(Shown(), Names(15, 19));
  EXPECT_EQ(content->GetSizeDelta().y, 1600);
  EXPECT_EQ(list->GetLastIndex(), 19);
  // Row 15 lies at 15 * 80, so the rows before it still take up their room in the content.
  EXPECT_EQ(list->itemList.front()->GetTransform()->GetLocalPosition().y, -1200);
}

TEST_F(PagingListTest, TheSlidingWindowMovesBothWays) {
  MakeList(true, true);
  list->SetData(Data(20), "rows/row", System::Action());
  EXPECT_EQ(Shown(), Names(0, 4));
  // More scrolls than needed; the window must stop with its end on row 19.
  for (int i = 0; i < 20; ++i) ScrollTo(0);
  EXPECT_EQ(Shown(), Names(15, 19));
  EXPECT_EQ(list->GetLastIndex(), 19);
  EXPECT_EQ(content->GetSizeDelta().y, 1600);

  ScrollTo(1);  // back at the top: the window's end lies far below the view
  // One scroll event moves the window back by a single row, even from the very top, and does not
  // jump to rows 0 to 4.
  EXPECT_EQ(Shown(), Names(14, 18));
  EXPECT_EQ(list->GetLastIndex(), 18);
  EXPECT_EQ(Row(0)->shownIndex, 14);
  // The row that comes in at the front must also be first among the siblings, to match the display
  // order.
  EXPECT_EQ(Row(0)->GetTransform()->GetSiblingIndex(), 0u);
  EXPECT_EQ(Row(0)->GetTransform()->GetLocalPosition().y, -14 * 80);
}

TEST_F(PagingListTest, SetDataAtFocusesAfterTheFrameOnlyInRangeAndOnlyWhenActive) {
  MakeList(false, false);
  int done = 0;
  list->SetDataAt(Data(3), "rows/row", System::Action([&done] { ++done; }), 2);
  EXPECT_EQ(Shown(), Names(0, 2));
  // The rows are there at once, but readiness, the done callback and the focus wait for the next
  // frame.
  EXPECT_FALSE(list->IsReady());
  EXPECT_EQ(done, 0);
  player.Tick(1);
  EXPECT_TRUE(list->IsReady());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(list->GetLastIndex(), 2);
  EXPECT_EQ(Row(2)->focused, 1);
  EXPECT_EQ(Row(0)->focused, 0);

  // 3 is the first index past the end of three rows, and -1 the first one before the start.
  for (int focus : {3, 7, -1, -5}) {
    list->SetDataAt(Data(3), "rows/row", System::Action(), focus);
    // Rows can come back from the pool with a count from an earlier round, so the counts are
    // zeroed after the call and before the frame that would focus.
    for (std::size_t i = 0; i < 3; ++i) Row(i)->focused = 0;
    player.Tick(1);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Row(i)->focused, 0) << focus;
  }

  list->GetGameObject()->SetActive(false);
  list->SetDataAt(Data(4), "rows/row", System::Action([&done] { ++done; }), 1);
  EXPECT_EQ(Shown(), Names(0, 3));
  for (std::size_t i = 0; i < 4; ++i) Row(i)->focused = 0;
  list->GetGameObject()->SetActive(true);
  player.Tick(3);
  EXPECT_FALSE(list->IsReady());
  // Still the one call from the first part: the work put off for a frame is not started on an
  // inactive list, nor made up for when it becomes active.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Row(1)->focused, 0);
}

TEST_F(PagingListTest, ClearEmptiesTheCallersListAndAPathChangeMakesANewModel) {
  MakeList(false, false);
  auto data = Data(4);
  list->SetData(data, "rows/row", System::Action());
  // Held as a reference that notices destruction, so the older model can be tested for life after
  // the path changes.
  engine::Ref<GameObject> firstModel = list->GetTemplateClone();
  list->SetData(data, "rows/row", System::Action());
  EXPECT_EQ(list->GetTemplateClone(), firstModel.Get()) << "same path, same model";
  list->SetData(data, "rows/other", System::Action());
  EXPECT_NE(list->GetTemplateClone(), firstModel.Get());
  EXPECT_TRUE(firstModel) << "the older model is left in place";

  list->PushItem(bridge::Variant(std::string("pushed")), "rows/other");
  // The window keeps its four places: pushing index 4 drops index 0.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"item&1", "item&2", "item&3", "item&4"}));
  EXPECT_EQ(TextOf(Row(3)->shownData), "pushed");
  // The place follows the slot in the window, 3 * 80, and not the index 4 in the name, which would
  // give -320.
  EXPECT_EQ(Row(3)->GetTransform()->GetLocalPosition().y, -240);

  list->Clear();
  EXPECT_EQ(data->GetCount(), 0);
  EXPECT_TRUE(list->itemList.empty());
  EXPECT_EQ(list->GetTemplateClone(), nullptr);
  EXPECT_EQ(list->GetLastIndex(), -1);

  list->templateObject = nullptr;
  // Clear dropped the model, so this call has to copy the template again and finds none.
  EXPECT_THROW(list->SetData(Data(2), "rows/row", System::Action()), engine::NullReferenceError);
}

TEST_F(PagingListTest, DestroyingTheListLeavesTheCallersDataAndParksNoneOfItsOwnItems) {
  MakeList(false, false);
  auto data = Data(3);
  list->SetData(data, "rows/row", System::Action());
  engine::Ref<engine::Transform> pool = club::CachePoolManager::Current()->Root();
  // Counted before the destruction, because the pool may already hold objects of its own.
  const std::size_t parked = pool->GetChildCount();
  engine::Ref<club::PooledItem> first = list->itemList.front();
  engine::DestroyImmediate(list->GetGameObject());
  ASSERT_EQ(data->GetCount(), 3) << "the caller's data outlives the list";
  EXPECT_EQ(TextOf(data->items[2]), "row 2");
  EXPECT_FALSE(first);
  EXPECT_EQ(pool->GetChildCount(), parked) << "nothing dying was parked";
  // One more frame, to show that nothing left behind still reaches for the destroyed list.
  player.Tick(1);
}

}  // namespace
