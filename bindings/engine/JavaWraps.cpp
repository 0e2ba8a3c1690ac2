/*
 * Registers two binding tables without a base class for Java handles, each with __tostring as its
 * one explicit row, so scripts get no Java calls here.
 */
#include "bindings/engine/JavaWraps.h"

#include "platform/java/JavaObject.h"

namespace club::bindings {

void engine_JavaClassWrap::Register(bridge::LuaState& L) {
  L.BeginClass<java::JavaClass>("JavaClass", "java.JavaClass");
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

void engine_JavaObjectWrap::Register(bridge::LuaState& L) {
  L.BeginClass<java::JavaObject>("JavaObject", "java.JavaObject");
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

}  // namespace club::bindings
