#pragma once

#include <memory>
#include <string>

#include "core/app/MonoBehaviourSingle.h"
#include "platform/engine/Task.h"
#include "platform/sdk/AdsSdk.h"
#include "core/events/SystemDelegates.h"

namespace club {

// The rewarded-advert manager (single instance): keeps at most one loaded advert, loads the next
// one after each showing, tells the script whether the player earned the reward, and reports the
// revenue of every paid impression to the attribution and analytics services. A failed load (no
// fill) is tried again after a growing pause (5 s, doubling up to 5 min, real time) until one
// loads. Main thread only.
class AdManager : public TessorEngine::Utility::MonoBehaviourSingle<AdManager> {
 public:
  // The analytics event of a paid impression.
  static constexpr const char* RevenueEvent = "admob_ad_revenue";

  AdManager();
  ~AdManager() override;

  // True when an advert is loaded and can be shown; the answer is written to the engine log.
  bool IsRewardedVideoReady();
  // The callback (optional) gets true once when the reward is earned (or the impression is paid,
  // whichever comes first), false at once when no advert can be shown and false when the advert
  // fails to open; nothing when the player closes the advert before either.
  void ShowRewardBasedVideo(const System::Action_bool& callback = {});

  // The pauses before a failed load is tried again: the first one, and the longest.
  static constexpr float FirstRetrySeconds = 5;
  static constexpr float LongestRetrySeconds = 300;

  // The precision's name in the analytics record ("Unknown" for values outside 0..3).
  static const char* PrecisionName(std::int32_t precision);

  const std::shared_ptr<sdk::AdsSdk::RewardedAd>& GetRewardedAd() const { return rewardedAd_; }
  bool HasPendingCallback() const { return static_cast<bool>(rewardCallback_); }
  // The pause before the waiting retry of a failed load; 0 when none waits.
  float GetRetryDelay() const { return retryDelay_; }

 protected:
  void OnInit() override;
  void OnRelease() override;

 private:
  void LoadAd();
  // After a failed load: waits the next pause, then loads again.
  void ScheduleRetry();
  engine::Task RetryLoad(float seconds);
  void OnLoaded(std::shared_ptr<sdk::AdsSdk::RewardedAd> ad, const std::optional<sdk::AdsSdk::AdError>& error);
  void OnRewarded(const sdk::AdsSdk::Reward& reward);
  void OnPaid(const sdk::AdsSdk::RewardedAd& ad, const sdk::AdsSdk::AdValue& value);
  void Deliver();
  // The advert failed to open: the waiting callback gets false.
  void AnswerFailedShow();

  std::shared_ptr<sdk::AdsSdk::RewardedAd> rewardedAd_;
  System::Action_bool rewardCallback_;
  bool rewardEarned_ = false;
  engine::Task retryTask_;
  float retryDelay_ = 0;
  // Answers of the SDK that arrive after the release reach nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace club
