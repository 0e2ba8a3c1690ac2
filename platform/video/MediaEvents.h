#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/video/MediaTypes.h"

namespace video {

class MediaPlayer;

// The event stream of one player: listeners (player, event, error code) removed by the id that
// AddListener returned. A dispatch runs the listeners present when it began, in order; one removed
// during it no longer runs, one added waits for the next event. A listener that throws is logged
// (engine guard) and the others still run.
class MediaEvents {
 public:
  using Listener = std::function<void(MediaPlayer*, EventType, ErrorCode)>;

  int AddListener(Listener listener);
  // False when no listener has that id.
  bool RemoveListener(int id);
  void RemoveAllListeners();
  std::size_t GetListenerCount() const;

  void Invoke(MediaPlayer* player, EventType type, ErrorCode error);

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  void Purge();

  std::vector<Entry> entries_;
  int lastId_ = 0;
  int depth_ = 0;
};

}  // namespace video
