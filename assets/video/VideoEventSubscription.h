#pragma once

#include "platform/engine/Ref.h"
#include "platform/video/MediaEvents.h"
#include "platform/video/MediaPlayer.h"

namespace club {

// One listener on one player's events, taken off again by Detach (or by the player's own end).
// A copy (a component copied with its object) starts with no subscription of its own.
class VideoEventSubscription {
 public:
  VideoEventSubscription() = default;
  VideoEventSubscription(const VideoEventSubscription&) {}
  VideoEventSubscription& operator=(const VideoEventSubscription&) = delete;
  ~VideoEventSubscription() = default;

  // Replaces any earlier subscription; nothing for no player.
  void Attach(video::MediaPlayer* player, video::MediaEvents::Listener listener) {
    Detach();
    if (!engine::IsAlive(player)) return;
    id_ = player->Events().AddListener(std::move(listener));
    player_ = player;
  }
  void Detach() {
    if (video::MediaPlayer* player = player_.Get()) player->Events().RemoveListener(id_);
    player_.Reset();
    id_ = 0;
  }
  video::MediaPlayer* GetPlayer() const noexcept { return player_.Get(); }

 private:
  engine::Ref<video::MediaPlayer> player_;
  int id_ = 0;
};

}  // namespace club
