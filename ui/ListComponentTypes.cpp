// The paged and simple lists, page dots, page views and the list view assister and fader.
#include "ui/ListComponentTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "ui/ListViewItemFader.h"
#include "ui/UIListView.h"
#include "ui/UIPageDotMgr.h"
#include "ui/UIPageView.h"
#include "ui/UIPagingList.h"
#include "ui/UIRecycleScrollViewAssister.h"
#include "ui/UIScrollbarPageSwitcher.h"

namespace club {

void RegisterListComponentTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  types.Register<UIListView, engine::MonoBehaviour>("UIListView");
  types.Register<UIPageDotMgr, engine::MonoBehaviour>("UIPageDotMgr");
  types.Register<UIPageView, engine::MonoBehaviour>("UIPageView");
  types.Register<UIScrollbarPageSwitcher, engine::MonoBehaviour>("UIScrollbarPageSwitcher");
  types.Register<UIRecycleScrollViewAssister, engine::MonoBehaviour>("UIRecycleScrollViewAssister");
  types.Register<ListViewItemFader, engine::MonoBehaviour>("ListViewItemFader");
  types.Register<UIPagingList, engine::MonoBehaviour>("UIPagingList");
}

}  // namespace club
