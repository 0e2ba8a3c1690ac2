/*
 * Logs each request in one process-wide list and hands back a new, visible keyboard that takes
 * over only the request's text; clearing the log leaves keyboards already opened as they were.
 */
#include "platform/engine/ui/TouchScreenKeyboard.h"

namespace engine::UI {
namespace {

std::vector<TouchScreenKeyboard::Request>& Requests() {
  static std::vector<TouchScreenKeyboard::Request> requests;
  return requests;
}

}  // namespace

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(const Request& request) {
  Requests().push_back(request);
  auto keyboard = std::make_shared<TouchScreenKeyboard>();
  keyboard->text_ = request.text;
  return keyboard;
}

const std::vector<TouchScreenKeyboard::Request>& TouchScreenKeyboard::GetRecordedRequests() {
  return Requests();
}

void TouchScreenKeyboard::ClearRecordedRequests() {
  Requests().clear();
}

}  // namespace engine::UI
