#pragma once

#include <cstdint>

#include "platform/java/JavaObject.h"

namespace club {

// The Android notch library's Java object: made on first need, asked for the notch height once
// (the answer is kept). Java failures are logged as warnings and give 0 or nothing; a failed step
// is tried again on the next call. Main thread only.
class NotchLibrary {
 public:
  static inline const char* const kClassName = "com.merivox.notchlib.NotchLibMain";

  // Null (after a logged warning) while the object cannot be made.
  java::JavaObject* GetJavaObject();
  void Init();
  std::int32_t GetNotchHeight();
  void Dispose();

 private:
  java::JavaObject object_;
  bool made_ = false;
  std::int32_t notchHeight_ = -1;
};

}  // namespace club
