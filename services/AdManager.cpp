/*
 * Runs a cycle of load, show and load again around one rewarded advert, with LoadAd as the way in
 * from start-up, from a closed or failed showing and from the retry timer. OnLoaded takes the
 * answer and either keeps the advert with its handlers or schedules a retry. The script's callback
 * waits in rewardCallback_ and is moved out before it runs, so one showing answers it at most
 * once. SDK callbacks that touch the manager carry a weak copy of alive_, which OnRelease
 * replaces, so late answers are dropped.
 */
#include "services/AdManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "core/app/AppConfig.h"
#include "platform/engine/Console.h"
#include "platform/sdk/AttributionSdk.h"
#include "services/TdManager.h"

namespace club {

namespace {

using sdk::AdsSdk;

// The extra's value, empty text when the response has none.
std::string Extra(const AdsSdk::ResponseInfo& info, const std::string& key) {
  const auto found = info.extras.find(key);
  return found == info.extras.end() ? std::string() : found->second;
}

}  // namespace

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

// 0 has no case of its own and reads "Unknown", just like a number out of range.
const char* AdManager::PrecisionName(std::int32_t precision) {
  switch (precision) {
    case 1:
      return "Estimated";
    case 2:
      return "PublisherProvided";
    case 3:
      return "Precise";
    default:
      return "Unknown";
  }
}

void AdManager::OnInit() {
  // An instance that is not the registered one neither starts the SDK nor loads an advert.
  if (!IsRegisteredInstance()) return;
  std::weak_ptr<int> alive = alive_;
  AdsSdk::Initialize([this, alive] {
    if (!alive.expired()) LoadAd();
  });
}

void AdManager::OnRelease() {
  // The old token has no other strong owner, so replacing it expires the weak copies held by
  // pending SDK callbacks at once. Callbacks made after this take the new token.
  alive_ = std::make_shared<int>(0);
  StopCoroutine(retryTask_);
  retryTask_ = {};
  retryDelay_ = 0;
  if (rewardedAd_) {
    rewardedAd_->Destroy();
    rewardedAd_.reset();
  }
}

void AdManager::LoadAd() {
  // A waiting retry is cancelled, or it would fire later and destroy the advert that this load
  // brings.
  StopCoroutine(retryTask_);
  retryTask_ = {};
  // The old advert goes before the new one is requested, so IsRewardedVideoReady answers false
  // until OnLoaded stores the next.
  if (rewardedAd_) {
    rewardedAd_->Destroy();
    rewardedAd_.reset();
  }
  std::weak_ptr<int> alive = alive_;
  AdsSdk::Load(AppConfig::AdUnitId, [this, alive](std::shared_ptr<AdsSdk::RewardedAd> ad,
                                                  std::optional<AdsSdk::AdError> error) {
    if (!alive.expired()) OnLoaded(std::move(ad), error);
  });
}

void AdManager::OnLoaded(std::shared_ptr<AdsSdk::RewardedAd> ad, const std::optional<AdsSdk::AdError>& error) {
  // An error counts as a failure even if an advert came with it, and so does an answer with
  // neither.
  if (!ad || error) {
    engine::Console::LogError("Rewarded ad failed to load an ad with error : " +
                              (error ? error->message : std::string("no ad")));
    ScheduleRetry();
    return;
  }
  engine::Console::Log("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
  // The next failed load starts again from the shortest pause.
  retryDelay_ = 0;
  rewardedAd_ = ad;
  // The advert's handlers hold it weakly: it owns them, and a destroyed advert raises nothing.
  std::weak_ptr<AdsSdk::RewardedAd> weak = ad;
  std::weak_ptr<int> alive = alive_;
  // The locked pointer keeps the advert in memory while OnPaid reads it, even if the reward
  // callback leads to rewardedAd_ being replaced.
  ad->OnAdPaid = [this, weak, alive](const AdsSdk::AdValue& value) {
    std::shared_ptr<AdsSdk::RewardedAd> live = weak.lock();
    if (live && !alive.expired()) OnPaid(*live, value);
  };
  ad->OnAdImpressionRecorded = [] { engine::Console::Log("Rewarded ad recorded an impression."); };
  ad->OnAdClicked = [] { engine::Console::Log("Rewarded ad was clicked."); };
  ad->OnAdFullScreenContentOpened = [] { engine::Console::Log("Rewarded ad full screen content opened."); };
  ad->OnAdFullScreenContentClosed = [this, alive] {
    engine::Console::Log("Rewarded ad full screen content closed.");
    if (!alive.expired()) LoadAd();
  };
  ad->OnAdFullScreenContentFailed = [this, alive](const AdsSdk::AdError& failure) {
    engine::Console::LogError("Rewarded ad failed to open full screen content with error : " + failure.message);
    if (alive.expired()) return;
    // The load destroys the advert that owns this handler: nothing of the handler is read after it.
    AdManager* self = this;
    self->LoadAd();
    self->AnswerFailedShow();
  };
}

void AdManager::ScheduleRetry() {
  // Without fill at start-up the player would see no advert for the rest of the run.
  retryDelay_ = retryDelay_ <= 0 ? FirstRetrySeconds : std::min(retryDelay_ * 2, LongestRetrySeconds);
  engine::Console::Log(fmt::format("Rewarded ad load is tried again in {0} s", retryDelay_));
  retryTask_ = StartCoroutine(RetryLoad(retryDelay_));
}

engine::Task AdManager::RetryLoad(float seconds) {
  co_await engine::WaitForSecondsRealtime{seconds};
  // The handle is emptied first because LoadAd stops whatever task it holds, and here that would
  // be this running coroutine.
  retryTask_ = {};
  LoadAd();
}

bool AdManager::IsRewardedVideoReady() {
  const bool ready = rewardedAd_ && rewardedAd_->CanShowAd();
  engine::Console::Log(ready ? "IsRewardedVideoReady true" : "IsRewardedVideoReady false");
  return ready;
}

void AdManager::ShowRewardBasedVideo(const System::Action_bool& callback) {
  // A callback still waiting from an earlier showing is replaced here without an answer. The
  // earned flag is reset with it, so a reward left over from the last showing cannot count for
  // this one.
  rewardCallback_ = callback;
  rewardEarned_ = false;
  engine::Console::Log("ShowRewardBasedVideo");
  if (rewardedAd_ && rewardedAd_->CanShowAd()) {
    std::weak_ptr<int> alive = alive_;
    rewardedAd_->Show([this, alive](const AdsSdk::Reward& reward) {
      if (!alive.expired()) OnRewarded(reward);
    });
    return;
  }
  // Cleared before the call: the callback may start another showing.
  System::Action_bool refused = std::move(rewardCallback_);
  rewardCallback_ = {};
  if (refused) refused(false);
}

void AdManager::AnswerFailedShow() {
  // Answered as a showing without an advert is: the script would otherwise wait for ever. The
  // next advert is already loading, so a showing started from the callback is refused at once.
  rewardEarned_ = false;
  System::Action_bool refused = std::move(rewardCallback_);
  rewardCallback_ = {};
  if (refused) refused(false);
}

void AdManager::OnRewarded(const AdsSdk::Reward& reward) {
  engine::Console::Log(
      fmt::format("Rewarded ad rewarded the user. Type: {0}, amount: {1}.", reward.type, reward.amount));
  rewardEarned_ = true;
  Deliver();
}

void AdManager::Deliver() {
  // Reward and payment both lead here. The first one takes the callback; the second finds it empty
  // and returns, leaving rewardEarned_ true until the next showing resets it.
  if (!rewardCallback_ || !rewardEarned_) return;
  rewardEarned_ = false;
  System::Action_bool callback = std::move(rewardCallback_);
  rewardCallback_ = {};
  callback(true);
}

void AdManager::OnPaid(const AdsSdk::RewardedAd& ad, const AdsSdk::AdValue& value) {
  engine::Console::Log(fmt::format("Rewarded ad paid {0} {1}.", value.micros, value.currencyCode));
  // Currency units as the services read them: the 32-bit quotient.
  const float units = static_cast<float>(static_cast<double>(value.micros) / 1000000.0);
  // Three separate try blocks keep the steps independent: an exception from the script's callback
  // does not stop the revenue reports, and a failed attribution report does not stop the analytics
  // one.
  try {
    rewardEarned_ = true;
    Deliver();
    engine::Console::Log("AdCallback success");
  } catch (const std::exception& error) {
    engine::Console::LogError(std::string("AdCallback fail:") + error.what());
  }
  try {
    sdk::AttributionSdk::AdRevenue(sdk::AttributionSdk::AdData{"Admob", value.currencyCode, static_cast<double>(units)});
    engine::Console::Log("singular revenue success");
  } catch (const std::exception& error) {
    engine::Console::LogError(std::string("singular revenue fail:") + error.what());
  }
  try {
    const AdsSdk::ResponseInfo& info = ad.GetResponseInfo();
    TdManager::Properties properties = TdManager::Properties::object();
    properties["value_micros"] = units;
    properties["currency_code"] = value.currencyCode;
    properties["precision"] = PrecisionName(value.precision);
    properties["ad_unit_id"] = ad.GetAdUnitID();
    properties["ad_source_name"] = info.loadedAdapter.adSourceName;
    properties["ad_source_id"] = info.loadedAdapter.adSourceId;
    properties["ad_source_instance_name"] = info.loadedAdapter.adSourceInstanceName;
    properties["ad_source_instance_id"] = info.loadedAdapter.adSourceInstanceId;
    properties["mediation_group_name"] = Extra(info, "mediation_group_name");
    properties["mediation_abtest_name"] = Extra(info, "mediation_ab_test_name");
    properties["mediation_abtest_variant"] = Extra(info, "mediation_ab_test_variant");
    // The release check comes before Instance, which is not called on a released manager. The
    // throw below only leads to the catch of this block, so the missing report shows up as a log
    // line.
    TdManager* analytics = TdManager::IsReleased() ? nullptr : TdManager::Instance();
    if (analytics == nullptr) throw std::runtime_error("the analytics manager is released");
    analytics->Track(RevenueEvent, properties);
    engine::Console::Log("td revenue success");
  } catch (const std::exception& error) {
    engine::Console::LogError(std::string("td revenue fail:") + error.what());
  }
}

}  // namespace club
