#include "platform/engine/LayoutMarks.h"

#include "platform/engine/Transform.h"

namespace engine {

std::vector<LayoutMarks::Entry>& LayoutMarks::Entries() {
  static std::vector<Entry> entries;
  return entries;
}

bool& LayoutMarks::All() {
  static bool all = false;
  return all;
}

void LayoutMarks::Mark(const Transform* at) {
  if (at == nullptr || All()) return;
  std::vector<Entry>& entries = Entries();
  // Setters run in bursts on one object: checking the last few keeps the list short cheaply.
  const std::size_t recent = entries.size() < 4 ? entries.size() : 4;
  for (std::size_t i = entries.size() - recent; i < entries.size(); ++i) {
    if (entries[i].at == at) return;
  }
  if (entries.size() >= kMaxMarks) {
    MarkAll();
    return;
  }
  entries.push_back(Entry{at, Ref<Transform>(const_cast<Transform*>(at))});
}

void LayoutMarks::MarkAll() {
  All() = true;
  Entries().clear();
}

bool LayoutMarks::Any() noexcept {
  return All() || !Entries().empty();
}

bool LayoutMarks::Touches(const Transform& root) {
  if (All()) return true;
  for (const Entry& entry : Entries()) {
    const Transform* at = entry.alive.Get();
    // A destroyed object marked its parent when it left; its own mark says nothing more.
    if (at == nullptr) continue;
    if (at->IsChildOf(&root) || root.IsChildOf(at)) return true;
  }
  return false;
}

void LayoutMarks::Clear() {
  All() = false;
  Entries().clear();
}

}  // namespace engine
