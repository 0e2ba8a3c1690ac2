#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/Material.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/skeleton/TrackEntry.h"

namespace engine {
class SkeletonDataAsset;
}  // namespace engine

namespace club {

// Drives the skeletal UI graphic of its object: loads the skeleton data by name, plays animations
// on track 0 with an end callback, applies skins and mixes, greys the skeleton and fades it in.
// Requests made before the data is there are remembered and carried out when it arrives; data
// loaded again replays the current play with its own loop flag and callback. After a one-shot
// without callback the skeleton falls back to "idle_01", then "loop" (so "loop" wins); a looping
// play without callback keeps looping until it is replaced. Each play owns its completion
// handler: a new play, a stop, a deleted skeleton or a destroy removes the one before, so an
// interrupted play's callback never fires for another animation.
class SpineAnim : public engine::MonoBehaviour {
 public:
  using Callback = std::function<void()>;

  static constexpr int DefaultFadeSpeed = 10;

  SpineAnim() = default;
  SpineAnim(const SpineAnim& other) : engine::MonoBehaviour(other) {}

  void SetSpine(const std::string& name, Callback callback);
  void Play(const std::string& name, bool loop, Callback callback);
  void SetSkin(const std::string& name);
  void Stop();
  void DeleteSpine();
  // Frame-driven: the alpha grows by `speed`/255 per frame (a speed of 0 or less uses 10).
  void PlayFadeIn(float ignored, int speed);
  void SetGray(bool grey);
  void SetAnimationMix(const std::string& first, const std::string& second, float duration);
  float GetAnimEndTime() const;
  bool IsPlaying() const;

  bool isAnimationMix = false;
  std::string MixAniName1;
  std::string MixAniName2;

  const std::string& GetCurrentName() const noexcept { return currentName_; }
  float GetFadeProgress() const noexcept { return fadeProgress_; }
  skeleton::SkeletonGraphic* GetGraphic() const { return graphic_.Get(); }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Completion {
    Callback callback;
    bool loop = false;
  };

  void DataArrived(engine::SkeletonDataAsset* asset);
  void PlayOnTrack(const std::string& name, const std::shared_ptr<Completion>& record);
  static void Completed(const engine::Ref<SpineAnim>& self, const std::shared_ptr<Completion>& record,
                        const std::weak_ptr<skeleton::AnimationState>& state, int handler);
  void SetLooping(const std::string& name);
  // Removes the completion handler of the last play, when it is still subscribed.
  void DropCompletionHandler();
  const skeleton::SkeletonData* Data() const;

  engine::Ref<skeleton::SkeletonGraphic> graphic_;
  std::string pendingSkin_;
  std::shared_ptr<skeleton::TrackEntry> current_;
  std::vector<std::string> animations_;
  std::string currentName_;
  // The current play's loop flag and callback (forgotten once a one-shot's callback has run),
  // held or playing; null after a stop or a delete.
  std::shared_ptr<Completion> currentPlay_;
  Callback loadCallback_;
  float fadeProgress_ = 0;
  float fadeSpeed_ = 0;
  engine::Ref<engine::Material> greyMaterial_;
  // The last play's completion handler: the state it listens to and its id (0: none).
  std::weak_ptr<skeleton::AnimationState> handlerState_;
  int handlerId_ = 0;
};

}  // namespace club
