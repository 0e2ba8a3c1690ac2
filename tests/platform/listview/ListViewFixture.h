/*
 * Builds a scrollable list of known geometry for the list tests to drive frame by frame, and
 * records what its item factory was asked for. The constructor wires up the scroll area, content
 * and template but leaves the list uninitialised, so a test can still change settings before it
 * calls InitListView and then Frame. Calls to the factory from RowFactory land in `asked` and
 * `made`, which tests compare with the indices the list shows.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/listview/OrvaneListViewTwo.h"
#include "tests/platform/engine_ui/UiTestSupport.h"
#include "tests/support/ConsoleCapture.h"

namespace listview_test {

using RecycleScrollView::ItemFactory;
using RecycleScrollView::ListArrangement;
using RecycleScrollView::OrvaneItemPrefabConfInfo;
using RecycleScrollView::OrvaneListViewTwo;
using RecycleScrollView::OrvanelistVItem2;

// A list whose viewport is 400 long along its axis (300 across), with one template "Row" 100 long
// and padding 10, so items sit every 110 units.
class ListFixture {
 public:
  explicit ListFixture(ListArrangement arrangement, float startPosOffset = 0, bool withTemplate = true) {
    const bool vertical = arrangement == ListArrangement::TopToBottom || arrangement == ListArrangement::BottomToTop;
    const engine::Vector2 view = vertical ? engine::Vector2{300, 400} : engine::Vector2{400, 300};
    scroll = ui_test::MakeUi<engine::UI::ScrollRect>("List", canvas->GetGameObject(), {0, 0, view.x, view.y});
    // Lets the content rest outside its bounds, as when the snap tests settle at -40.
    scroll->SetMovementType(engine::UI::ScrollRect::MovementType::Unrestricted);
    content = ui_test::MakeUi<engine::RectTransform>("Content", scroll->GetGameObject(), {0, 0, view.x, view.y});
    scroll->SetContent(content);
    list = scroll->GetGameObject()->AddComponent<OrvaneListViewTwo>();
    list->mArrangeType = arrangement;
    prefab = engine::GameObject::CreateTemplate("Row");
    auto* rect = prefab->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(vertical ? engine::Vector2{300, 100} : engine::Vector2{100, 300});
    // Left out when a test wants its own size, padding or up-front copies for the template.
    if (withTemplate) list->AddItemPrefab({prefab.get(), 10, 0, startPosOffset});
  }

  // The factory most tests use: one "Row" per index, counting the calls.
  ItemFactory RowFactory() {
    // The lambda keeps `this`, so the fixture must stay in place for as long as the list may call
    // the factory.
    return ItemFactory([this](OrvaneListViewTwo* l, int index) -> OrvanelistVItem2* {
      asked.push_back(index);
      OrvanelistVItem2* item = l->NewListViewItem("Row");
      // A pooled copy comes back with the flag still set, so `made` counts distinct copies, not
      // takes.
      if (item != nullptr && !item->GetIsInitHandlerCalled()) {
        item->SetIsInitHandlerCalled(true);
        item->SetUserIntData1(++made);
      }
      return item;
    });
  }

  std::vector<int> ShownIndices() {
    std::vector<int> indices;
    for (const auto& item : list->GetItemList()) indices.push_back(item->GetItemIndex());
    return indices;
  }

  // Both ends are included: Range(0, 5) gives six values.
  static std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int i = first; i <= last; ++i) values.push_back(i);
    return values;
  }

  void Frame(int frames = 1) { player.Tick(frames, 0.02); }

  test_support::ConsoleCapture console{false};
  engine::Player player;
  engine::UI::Canvas* canvas = ui_test::MakeCanvas();
  engine::UI::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  OrvaneListViewTwo* list = nullptr;
  std::shared_ptr<engine::GameObject> prefab;
  std::vector<int> asked;
  int made = 0;
};

}  // namespace listview_test
