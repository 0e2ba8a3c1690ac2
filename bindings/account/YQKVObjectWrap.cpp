#include "bindings/account/AccountWraps.h"
#include "services/account/YQKVObject.h"

namespace club::bindings {

void YQKVObjectWrap::Register(bridge::LuaState& L) {
  L.BeginClass<YQKVObject>("YQKVObject", "YQKVObject");
  L.Function("ToJSON", bridge::Fixed<&YQKVObject::ToJSON>);
  L.Function("New", bridge::New<YQKVObject>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

}  // namespace club::bindings
