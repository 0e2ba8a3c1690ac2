#pragma once

#include <string>

namespace engine {

// The system clipboard. Headless, it is a buffer of the process that the app's Java side and the
// engine share. Any thread.
class Clipboard {
 public:
  static std::string GetText();
  static void SetText(std::string text);
};

}  // namespace engine
