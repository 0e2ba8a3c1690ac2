/*
 * Reaches the Java notch object through GetJavaObject, which creates it on demand, and turns
 * exceptions from Java calls into logged warnings so that callers need no handling of their own.
 */
#include "core/scene/NotchLibrary.h"

#include <exception>
#include <string>

#include "platform/engine/Console.h"

namespace club {

java::JavaObject* NotchLibrary::GetJavaObject() {
  if (made_) return &object_;
  try {
    object_ = java::JavaObject(kClassName);
    // Set after the assignment, so a throwing constructor leaves the flag false and the next call
    // tries again.
    made_ = true;
    return &object_;
  } catch (const std::exception& error) {
    engine::Console::LogWarning(error.what());
    return nullptr;
  }
}

void NotchLibrary::Init() {
  java::JavaObject* object = GetJavaObject();
  if (object == nullptr) return;
  try {
    object->Call("API_InitNotchSetting");
  } catch (const std::exception& error) {
    engine::Console::LogWarning(error.what());
  }
}

std::int32_t NotchLibrary::GetNotchHeight() {
  // The initial -1 means not read yet. A height of 0 read from Java is kept as an answer, while
  // the 0 returned on failure is not stored.
  if (notchHeight_ >= 0) return notchHeight_;
  java::JavaObject* object = GetJavaObject();
  if (object == nullptr) return 0;
  try {
    notchHeight_ = object->Call<std::int32_t>("API_GetNotchHeight");
    return notchHeight_;
  } catch (const std::exception& error) {
    engine::Console::LogWarning(error.what());
    return 0;
  }
}

void NotchLibrary::Dispose() {
  object_ = java::JavaObject();
  made_ = false;
}

}  // namespace club
