/*
 * Enters the list's three component classes in the type registry under their full names.
 */
#include "platform/listview/ListViewTypes.h"

#include "platform/engine/EngineTypes.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/listview/ClickEventListener.h"
#include "platform/listview/OrvaneListViewTwo.h"
#include "platform/listview/OrvanelistVItem2.h"

namespace RecycleScrollView {

void RegisterListViewTypes() {
  // The engine's own types go first, because each registration below names engine::MonoBehaviour
  // as its base.
  engine::RegisterEngineTypes();
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  types.Register<OrvaneListViewTwo, engine::MonoBehaviour>("RecycleScrollView.OrvaneListViewTwo");
  types.Register<OrvanelistVItem2, engine::MonoBehaviour>("RecycleScrollView.OrvanelistVItem2");
  types.Register<ClickEventListener, engine::MonoBehaviour>("RecycleScrollView.ClickEventListener");
}

}  // namespace RecycleScrollView
