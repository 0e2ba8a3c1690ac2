#pragma once

#include <string>

#include "platform/engine/Clipboard.h"

namespace club {

// The system clipboard text.
class ClipboardUtil {
 public:
  static std::string GetText() { return engine::Clipboard::GetText(); }
  static void SetText(std::string text) { engine::Clipboard::SetText(std::move(text)); }
};

}  // namespace club
