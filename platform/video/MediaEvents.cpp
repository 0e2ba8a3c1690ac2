/*
 * Keeps a player's listeners and calls them for each event, while letting them add, remove or fire
 * from inside a call. During a dispatch, removal only empties an entry, so positions stay valid.
 * The outermost dispatch erases the emptied entries when it ends.
 */
#include "platform/video/MediaEvents.h"

#include <utility>

#include "platform/engine/Guard.h"
#include "platform/video/MediaPlayer.h"

namespace video {

int MediaEvents::AddListener(Listener listener) {
  // Ids count up from 1, so 0 tells the caller that an empty function was refused.
  if (!listener) return 0;
  const int id = ++lastId_;
  entries_.push_back({id, std::move(listener)});
  return id;
}

bool MediaEvents::RemoveListener(int id) {
  for (Entry& entry : entries_) {
    // An emptied entry may still be in the list during a dispatch; the second test makes a
    // repeated removal return false.
    if (entry.id == id && entry.listener) {
      entry.listener = nullptr;
      if (depth_ == 0) Purge();
      return true;
    }
  }
  return false;
}

void MediaEvents::RemoveAllListeners() {
  for (Entry& entry : entries_) entry.listener = nullptr;
  if (depth_ == 0) entries_.clear();
}

std::size_t MediaEvents::GetListenerCount() const {
  std::size_t count = 0;
  for (const Entry& entry : entries_) count += entry.listener ? 1 : 0;
  return count;
}

void MediaEvents::Invoke(MediaPlayer* player, EventType type, ErrorCode error) {
  // Listeners added during the dispatch land beyond this count and wait for the next event.
  const std::size_t count = entries_.size();
  ++depth_;
  // The destructor lowers depth_ on every way out, exceptions included. When a listener fires
  // another event, depth_ goes 1, 2, 1, 0, and only the last step purges.
  struct Leave {
    MediaEvents& events;
    ~Leave() {
      if (--events.depth_ == 0) events.Purge();
    }
  } leave{*this};
  // Uses indexes because a listener that adds another can make the vector reallocate, which would
  // invalidate iterators.
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
    if (!entries_[i].listener) continue;
    Listener listener = entries_[i].listener;  // it may remove itself
    engine::Guarded(player, [&] { listener(player, type, error); });
  }
}

void MediaEvents::Purge() {
  std::erase_if(entries_, [](const Entry& entry) { return !entry.listener; });
}

const char* EventTypeName(EventType type) {
  switch (type) {
    case EventType::MetaDataReady:
      return "MetaDataReady";
    case EventType::ReadyToPlay:
      return "ReadyToPlay";
    case EventType::Started:
      return "Started";
    case EventType::FirstFrameReady:
      return "FirstFrameReady";
    case EventType::FinishedPlaying:
      return "FinishedPlaying";
    case EventType::Closing:
      return "Closing";
    case EventType::Error:
      return "Error";
    case EventType::SubtitleChange:
      return "SubtitleChange";
    case EventType::Stalled:
      return "Stalled";
    case EventType::Unstalled:
      return "Unstalled";
    case EventType::ResolutionChanged:
      return "ResolutionChanged";
    case EventType::StartedSeeking:
      return "StartedSeeking";
    case EventType::FinishedSeeking:
      return "FinishedSeeking";
    case EventType::StartedBuffering:
      return "StartedBuffering";
    case EventType::FinishedBuffering:
      return "FinishedBuffering";
  }
  return "Unknown";
}

}  // namespace video
