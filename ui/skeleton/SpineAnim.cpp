/*
 * Plays skeleton animations on the SkeletonGraphic beside it, even when they are asked for before
 * the skeleton data is there. Play records the request in currentName_ and currentPlay_;
 * DataArrived sets up the loaded asset and repeats that request. PlayOnTrack starts the animation
 * on track 0 and subscribes a completion handler, which ends in Completed. handlerState_ and
 * handlerId_ identify that handler, so it can be dropped before another play, a stop or the
 * removal of the data. Update advances the fade-in.
 */
#include "ui/skeleton/SpineAnim.h"

#include <algorithm>
#include <utility>

#include "assets/loaders/UIResourceManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/assets/SkeletonDataAsset.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/AnimationStateData.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

namespace club {

void SpineAnim::Awake() {
  graphic_ = GetComponent<skeleton::SkeletonGraphic>();
}

// Null both without a graphic and with a graphic that has no data yet; callers rely on a non-null
// result to mean that the graphic exists.
const skeleton::SkeletonData* SpineAnim::Data() const {
  skeleton::SkeletonGraphic* graphic = graphic_.Get();
  return graphic != nullptr ? graphic->GetSkeletonData().get() : nullptr;
}

void SpineAnim::SetSpine(const std::string& name, Callback callback) {
  // Stored before the load starts, so a second SetSpine replaces the callback for a load still
  // under way too.
  loadCallback_ = std::move(callback);
  UIResourceManager* resources = UIResourceManager::Instance();
  if (resources == nullptr) return;
  engine::Ref<SpineAnim> self(this);
  resources->LoadUISpine(name, SkeletonLoadCallback([self](engine::SkeletonDataAsset* asset) {
                              if (SpineAnim* component = self.Get()) component->DataArrived(asset);
                            }),
                            GetGameObject());
}

void SpineAnim::DataArrived(engine::SkeletonDataAsset* asset) {
  skeleton::SkeletonGraphic* graphic = graphic_.Get();
  if (graphic == nullptr) return;
  graphic->SetSkeletonDataAsset(asset);
  graphic->Initialize(true);
  // The held track entry and the cached animation names belong to the previous skeleton; an
  // emptied cache makes PlayOnTrack read the names again.
  current_.reset();
  animations_.clear();
  if (!pendingSkin_.empty()) SetSkin(pendingSkin_);
  if (!currentName_.empty() && currentPlay_) {
    // Copied first: the play replaces the record.
    const std::shared_ptr<Completion> play = currentPlay_;
    Play(currentName_, play->loop, play->callback);
  }
  // Called through a copy, because the callback may itself call SetSpine and replace loadCallback_
  // while it runs.
  if (Callback callback = loadCallback_) callback();
}

void SpineAnim::Play(const std::string& name, bool loop, Callback callback) {
  const skeleton::SkeletonData* data = Data();
  const bool found = data != nullptr && data->FindAnimation(name) != nullptr;
  // The request is recorded even when the animation is not found, so that DataArrived can start it
  // later. Until then whatever is on the track goes on playing with its own handler.
  currentName_ = name;
  currentPlay_ = std::make_shared<Completion>(Completion{std::move(callback), loop});
  if (found) PlayOnTrack(name, currentPlay_);
}

void SpineAnim::PlayOnTrack(const std::string& name, const std::shared_ptr<Completion>& record) {
  skeleton::SkeletonGraphic* graphic = graphic_.Get();
  if (graphic == nullptr) return;
  const std::shared_ptr<skeleton::AnimationState>& state = graphic->GetPlayback().GetAnimationState();
  const skeleton::SkeletonData* data = Data();
  if (!state || data == nullptr) return;
  if (animations_.empty()) {
    for (const skeleton::Animation& animation : data->GetAnimations()) animations_.push_back(animation.GetName());
  }
  // The old handler goes first, so the previous play's callback cannot be called for the new
  // animation.
  DropCompletionHandler();
  state->ClearTracks();
  current_.reset();
  current_ = state->SetAnimation(0, name, record->loop);
  engine::Ref<SpineAnim> self(this);
  // The state owns the handler; a shared pointer back to the state would keep both alive for ever.
  std::weak_ptr<skeleton::AnimationState> weakState = state;
  // The id is known only once Subscribe has returned, yet the handler needs it to remove itself.
  // The shared int lets the lambda read the value filled in afterwards.
  auto handler = std::make_shared<int>(0);
  *handler = state->OnComplete().Subscribe([self, record, weakState, handler](skeleton::TrackEntry&) {
    Completed(self, record, weakState, *handler);
  });
  handlerState_ = state;
  handlerId_ = *handler;
}

void SpineAnim::DropCompletionHandler() {
  // The handler is removed from the state it was added to, since the graphic may have built
  // another one by now.
  if (std::shared_ptr<skeleton::AnimationState> state = handlerState_.lock()) state->OnComplete().Unsubscribe(handlerId_);
  handlerState_.reset();
  handlerId_ = 0;
}

void SpineAnim::Completed(const engine::Ref<SpineAnim>& self, const std::shared_ptr<Completion>& record,
                          const std::weak_ptr<skeleton::AnimationState>& state, int handler) {
  // At most once: the handler leaves the event before anything else happens.
  if (std::shared_ptr<skeleton::AnimationState> owner = state.lock()) owner->OnComplete().Unsubscribe(handler);
  SpineAnim* component = self.Get();
  if (!record->callback) {
    // A looping play keeps looping until it is replaced; only a one-shot falls back.
    if (component == nullptr || record->loop) return;
    const auto has = [component](const char* name) {
      return std::find(component->animations_.begin(), component->animations_.end(), name) !=
             component->animations_.end();
    };
    if (has("idle_01")) component->SetLooping("idle_01");
    // Where the skeleton has both animations, this second call replaces the first and "loop" stays
    // on the track.
    if (has("loop")) component->SetLooping("loop");
    return;
  }
  Callback callback = record->callback;
  // A one-shot forgets its callback, so a replay after new data does not report the same play
  // twice. A looping play keeps it and reports again after such a replay.
  if (!record->loop) record->callback = nullptr;
  callback();
}

// Leaves currentName_ and currentPlay_ alone and subscribes no handler, so data arriving later
// repeats the last Play request, not this loop.
void SpineAnim::SetLooping(const std::string& name) {
  skeleton::SkeletonGraphic* graphic = graphic_.Get();
  const skeleton::SkeletonData* data = Data();
  if (graphic == nullptr || data == nullptr || data->FindAnimation(name) == nullptr) return;
  if (skeleton::AnimationState* state = graphic->GetAnimationState()) current_ = state->SetAnimation(0, name, true);
}

void SpineAnim::SetSkin(const std::string& name) {
  skeleton::SkeletonGraphic* graphic = graphic_.Get();
  const skeleton::SkeletonData* data = Data();
  if (data != nullptr && data->FindSkin(name) != nullptr && graphic->GetSkeleton() != nullptr) {
    graphic->GetSkeleton()->SetSkin(name);
  } else {
    // Without data, or with data that lacks the skin, the name waits for DataArrived to try it
    // again.
    pendingSkin_ = name;
  }
}

void SpineAnim::Stop() {
  DropCompletionHandler();
  if (skeleton::SkeletonGraphic* graphic = graphic_.Get()) {
    if (skeleton::AnimationState* state = graphic->GetAnimationState()) state->ClearTracks();
  }
  current_.reset();
  // Forgetting the request keeps data that arrives later from starting the stopped animation
  // again.
  currentName_.clear();
  currentPlay_.reset();
}

void SpineAnim::DeleteSpine() {
  skeleton::SkeletonGraphic* graphic = graphic_.Get();
  if (graphic == nullptr) return;
  // The play goes with the data: its handler must not fire for whatever plays next.
  DropCompletionHandler();
  currentPlay_.reset();
  graphic->ClearSkeletonData();
  current_.reset();
  animations_.clear();
  currentName_.clear();
}

void SpineAnim::PlayFadeIn(float /*ignored*/, int speed) {
  skeleton::SkeletonGraphic* graphic = graphic_.Get();
  if (graphic == nullptr) return;
  // A speed below 0 would end the fade at once with the skeleton invisible for good.
  fadeSpeed_ = speed > 0 ? static_cast<float>(speed) : static_cast<float>(DefaultFadeSpeed);
  // fadeProgress_ runs on a scale up to 255, and 0 means that no fade is running; 0.1 is the
  // smallest value Update takes as a running one. At speed 5 it goes 0.1, 5.1, 10.1 and reaches
  // 255 after 51 updates, so the length of the fade depends on the frame rate.
  fadeProgress_ = 0.1f;
  graphic->SetColor({1, 1, 1, 0});
}

void SpineAnim::SetGray(bool grey) {
  skeleton::SkeletonGraphic* graphic = graphic_.Get();
  if (graphic == nullptr) return;
  // The copy is made once, at the first call, and reused; setting the property on it leaves the
  // graphic's original material unchanged. This component owns the copy and destroys it in
  // OnDestroy.
  if (!greyMaterial_) greyMaterial_ = engine::Material::NewCopy(*graphic->GetMaterial());
  graphic->SetMaterial(greyMaterial_.Get());
  greyMaterial_->SetFloat("_GrayLerp", grey ? 0.0f : 1.0f);
}

void SpineAnim::SetAnimationMix(const std::string& first, const std::string& second, float duration) {
  if (first.empty() || second.empty()) return;
  isAnimationMix = true;
  MixAniName1 = first;
  MixAniName2 = second;
  const skeleton::SkeletonData* data = Data();
  if (data == nullptr) return;
  // The mix time goes into the skeleton data's own table, not into this component, so it needs
  // data to be present.
  data->GetMixTable().SetMix(first, second, duration);
  SetLooping(first);
}

float SpineAnim::GetAnimEndTime() const {
  skeleton::SkeletonGraphic* graphic = graphic_.Get();
  skeleton::AnimationState* state = graphic != nullptr ? graphic->GetAnimationState() : nullptr;
  if (state == nullptr) return 0;
  const std::shared_ptr<skeleton::TrackEntry> entry = state->GetCurrent(0);
  // Track 0 is the one this class plays on; 0 is returned when nothing is on it.
  return entry ? static_cast<float>(entry->GetAnimationEnd()) : 0.0f;
}

bool SpineAnim::IsPlaying() const {
  // A one-shot that has reached its end still counts while its entry is held in current_ with a
  // time scale above 0.
  return current_ && current_->GetTimeScale() > 0;
}

void SpineAnim::Update() {
  skeleton::SkeletonGraphic* graphic = graphic_.Get();
  if (fadeProgress_ >= 0.1f && graphic != nullptr) {
    fadeProgress_ = std::min(fadeProgress_ + fadeSpeed_, 255.0f);
    graphic->SetColor({1, 1, 1, fadeProgress_ / 255.0f});
    // Back to 0 only after full opacity has been set, which ends the fade with the skeleton fully
    // visible.
    if (fadeProgress_ >= 255.0f) fadeProgress_ = 0;
  }
  if (isAnimationMix) {
    if (engine::Input::GetKey(engine::KeyCode::A)) SetLooping(MixAniName2);
    if (engine::Input::GetKey(engine::KeyCode::D)) SetLooping(MixAniName1);
    isAnimationMix = false;
    MixAniName1.clear();
    MixAniName2.clear();
  }
}

void SpineAnim::OnDestroy() {
  // The handler is dropped before the data is cleared, while the state it sits on can still be
  // reached.
  DropCompletionHandler();
  currentPlay_.reset();
  if (skeleton::SkeletonGraphic* graphic = graphic_.Get()) graphic->ClearSkeletonData();
  graphic_.Reset();
  engine::DestroyImmediate(greyMaterial_.Get());
  greyMaterial_.Reset();
}

}  // namespace club
