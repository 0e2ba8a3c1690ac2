/*
 * Records console messages under a mutex, since the handler may be called from any thread while a
 * test reads. The constructor registers the handler and the destructor removes it; in between,
 * each query locks, scans the list and returns a copy or a count, so no reference to the shared
 * list gets out.
 */
#include "tests/support/ConsoleCapture.h"

#include <algorithm>

namespace test_support {

// The old echo setting is read in the initializer list, before SetEcho changes it, so that the
// destructor can put it back.
ConsoleCapture::ConsoleCapture(bool echo) : previousEcho_(engine::Console::GetEcho()) {
  engine::Console::SetEcho(echo);
  handlerId_ = engine::Console::AddThreadedHandler([this](const engine::LogMessage& message) {
    std::lock_guard lock(mutex_);
    entries_.push_back(Entry{message.type, message.text, message.detail, message.contextName, message.contextId,
                             message.fromMainThread});
  });
}

ConsoleCapture::~ConsoleCapture() {
  // The handler holds `this`, so it must be gone before the list and the mutex are destroyed.
  engine::Console::RemoveHandler(handlerId_);
  engine::Console::SetEcho(previousEcho_);
}

std::vector<ConsoleCapture::Entry> ConsoleCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> ConsoleCapture::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const Entry& entry : entries_) texts.push_back(entry.text);
  return texts;
}

std::vector<std::string> ConsoleCapture::Texts(engine::LogType type) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const Entry& entry : entries_) {
    if (entry.type == type) texts.push_back(entry.text);
  }
  return texts;
}

std::size_t ConsoleCapture::Count() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

std::size_t ConsoleCapture::Count(engine::LogType type) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [type](const Entry& entry) { return entry.type == type; }));
}

// The match is case-sensitive and counts messages, not occurrences; an empty fragment matches
// every message.
std::size_t ConsoleCapture::CountContaining(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [fragment](const Entry& entry) {
    return entry.text.find(fragment) != std::string::npos;
  }));
}

std::size_t ConsoleCapture::CountContaining(engine::LogType type, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return entry.type == type && entry.text.find(fragment) != std::string::npos;
  }));
}

// Capture goes on after this, so a test can clear the list and then count what a single step logs.
void ConsoleCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace test_support
