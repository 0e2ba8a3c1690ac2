/*
 * Keeps one process-wide list of handlers behind a reader-writer lock and calls them in the order
 * they were added. Several threads can raise at once, because Raise takes the lock shared. A
 * handler must not call Add or Remove: they would wait for the lock that its own thread still
 * holds.
 */
#include "core/log/UnhandledExceptionHook.h"

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

namespace club {

namespace {

struct Entry {
  int id = 0;
  std::shared_ptr<const UnhandledExceptionHook::Handler> handler;
};

struct Hooks {
  // Raise holds it shared while the handlers run, so that Remove (exclusive) waits for them.
  std::shared_mutex mutex;
  std::vector<Entry> entries;
  int nextId = 0;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

int UnhandledExceptionHook::Add(Handler handler) {
  Hooks& hooks = TheHooks();
  const std::unique_lock lock(hooks.mutex);
  // The first id is 1 and removed ids are not handed out again.
  const int id = ++hooks.nextId;
  hooks.entries.push_back({id, std::make_shared<const Handler>(std::move(handler))});
  return id;
}

void UnhandledExceptionHook::Remove(int id) {
  Hooks& hooks = TheHooks();
  const std::unique_lock lock(hooks.mutex);
  std::erase_if(hooks.entries, [id](const Entry& entry) { return entry.id == id; });
}

bool UnhandledExceptionHook::Raise(std::string_view message, std::string_view trace) {
  Hooks& hooks = TheHooks();
  const std::shared_lock lock(hooks.mutex);
  for (const Entry& entry : hooks.entries) (*entry.handler)(message, trace);
  return !hooks.entries.empty();
}

}  // namespace club
