/*
 * Exposes OrvaneUIGameObjectHandler to Lua as a class without an engine base, with a constructor
 * and a static object lookup.
 */
#include <cstdint>

#include "bindings/ui/DragScrollWraps.h"
#include "panels/OrvaneUIGameObjectHandler.h"
#include "platform/engine/GameObject.h"

namespace club::bindings {

void OrvaneUIGameObjectHandlerWrap::Register(bridge::LuaState& L) {
  using bridge::Case;
  using Lookup = OrvaneUIGameObjectHandler;
  using I = std::int32_t;
  L.BeginClass<Lookup>("OrvaneUIGameObjectHandler", "OrvaneUIGameObjectHandler");
  // The overloads differ in their number of integers: the panel comes first, the index last, and
  // child levels stand between. So (3, 5) is panel 3, index 5, and (3, 1, 5) is panel 3, child 1,
  // index 5.
  L.Function("GetGameObject",
             bridge::Overloads<
                 Case<[](I panel, I index) { return Lookup::GetGameObject(panel, index); }>,
                 Case<[](I panel, I child, I index) { return Lookup::GetGameObject(panel, child, index); }>,
                 Case<[](I panel, I child, I grandChild, I index) {
                   return Lookup::GetGameObject(panel, child, grandChild, index);
                 }>>);
  L.Function("New", bridge::New<Lookup>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

}  // namespace club::bindings
