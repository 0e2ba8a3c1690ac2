#include "platform/engine/Clipboard.h"

#include "platform/engine/DeviceState.h"

namespace engine {

std::string Clipboard::GetText() {
  return detail::CurrentDevice().clipboard;
}
void Clipboard::SetText(std::string text) {
  detail::CurrentDevice().clipboard = std::move(text);
}

}  // namespace engine
