/*
 * Holds one process-wide text behind a mutex that both accessors lock.
 */
#include "platform/engine/Clipboard.h"

#include <mutex>

namespace engine {
namespace {

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& Buffer() {
  static std::string buffer;
  return buffer;
}

}  // namespace

std::string Clipboard::GetText() {
  // The caller's copy is made before the lock is released.
  std::lock_guard lock(Mutex());
  return Buffer();
}

void Clipboard::SetText(std::string text) {
  std::lock_guard lock(Mutex());
  Buffer() = std::move(text);
}

}  // namespace engine
