#pragma once

#include <string>

namespace engine {

// The system clipboard (kept in memory by the headless host, one per player).
class Clipboard {
 public:
  static std::string GetText();
  static void SetText(std::string text);
};

}  // namespace engine
