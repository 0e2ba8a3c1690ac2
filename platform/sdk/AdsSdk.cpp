/*
 * Simulates a rewarded-advert SDK in memory, with one State shared by all calls. Initialize, Load
 * and Show record the request and leave the answer to PostLater; a load creates the advert, and a
 * showing raises its steps one at a time through RaiseNow. App callbacks run under Guarded, which
 * is given the State's count of escaped failures. Reset replaces the whole State, including the
 * generation token that ties posted answers and showing records to it.
 */
#include "platform/sdk/AdsSdk.h"

#include <utility>

#include "platform/sdk/HandlerGuard.h"
#include "platform/sdk/LaterCompletion.h"

namespace sdk {

namespace {

AdsSdk::ResponseInfo DefaultResponseInfo() {
  AdsSdk::ResponseInfo info;
  info.loadedAdapter = {"Desktop Network", "1000000001", "Desktop Network (default)", "2000000001"};
  info.extras = {{"mediation_group_name", "Rewarded default"},
                 {"mediation_ab_test_name", "none"},
                 {"mediation_ab_test_variant", "A"}};
  return info;
}

struct State {
  std::optional<std::string> loadError;
  bool canShow = true;
  std::vector<AdsSdk::ShowStep> steps{AdsSdk::ShowStep::Opened, AdsSdk::ShowStep::Reward, AdsSdk::ShowStep::Paid,
                                      AdsSdk::ShowStep::Closed};
  AdsSdk::Reward reward{"coins", 10.0};
  AdsSdk::AdValue value{12000, "USD", 3};
  AdsSdk::ResponseInfo info = DefaultResponseInfo();
  int initializes = 0;
  std::vector<std::string> loads;
  std::shared_ptr<AdsSdk::RewardedAd> last;
  std::vector<AdsSdk::Showing> showings;
  int escaped = 0;
  // Identity is what counts here, not the number: adverts hold the token weakly, and a new one
  // after Reset makes those references expire.
  std::shared_ptr<int> generation = std::make_shared<int>(0);
};

State& Sdk() {
  static State state;
  return state;
}

// Runs an app handler as the SDK's dispatcher does: nothing it throws goes further.
template <class F>
void Guarded(const F& call) {
  RunHandlerGuarded("advert SDK", Sdk().escaped, call);
}

// Posts the steps one frame after another.
void PostSteps(std::weak_ptr<AdsSdk::RewardedAd> ad, std::vector<AdsSdk::ShowStep> steps, std::size_t next) {
  // Each callback posts the next, so the default four steps run with next 0 to 3, and the call
  // with 4 ends the chain.
  if (next >= steps.size()) return;
  PostLater(Sdk().generation, [ad, steps = std::move(steps), next]() mutable {
    // The chain holds the advert weakly and locks it just for the step, so a waiting showing
    // doesn't itself keep it alive.
    if (std::shared_ptr<AdsSdk::RewardedAd> live = ad.lock()) live->RaiseNow(steps[next]);
    PostSteps(ad, std::move(steps), next + 1);
  });
}

}  // namespace

std::string AdsSdk::ResponseInfo::ToString() const {
  std::string text = "{ \"Adapter\": \"" + loadedAdapter.adSourceName + "\", \"Ad Source ID\": \"" +
                     loadedAdapter.adSourceId + "\", \"Ad Source Instance\": \"" + loadedAdapter.adSourceInstanceName +
                     "\", \"Ad Source Instance ID\": \"" + loadedAdapter.adSourceInstanceId + "\", \"Extras\": {";
  // Extras come in key order from the map; with none the text ends in "Extras": { } }.
  bool first = true;
  for (const auto& [key, value] : extras) {
    text += (first ? " \"" : ", \"") + key + "\": \"" + value + "\"";
    first = false;
  }
  return text + " } }";
}

bool AdsSdk::RewardedAd::CanShowAd() const { return !destroyed_ && Sdk().canShow; }

const char* AdsSdk::StepName(ShowStep step) {
  switch (step) {
    case ShowStep::Reward:
      return "reward";
    case ShowStep::Paid:
      return "paid";
    case ShowStep::Opened:
      return "opened";
    case ShowStep::Impression:
      return "impression";
    case ShowStep::Click:
      return "click";
    case ShowStep::Closed:
      return "closed";
    case ShowStep::FailedToOpen:
      return "failed_to_open";
  }
  return "unknown";
}

void AdsSdk::RewardedAd::Show(std::function<void(const Reward&)> rewarded) {
  if (destroyed_) return;
  ++shows_;
  // The size before push_back is the index of the entry added below. An index stays valid when the
  // vector grows, where a pointer might not.
  showing_ = Sdk().showings.size();
  showingRecord_ = Sdk().generation;
  Sdk().showings.push_back(Showing{unitId_, {}, std::nullopt});
  rewarded_ = std::move(rewarded);
  // Posting needs an owning pointer, which comes from Sdk().last; an advert that isn't the last
  // one loaded gets its record but no posted steps.
  std::shared_ptr<RewardedAd> self = Sdk().last.get() == this ? Sdk().last : nullptr;
  if (self) PostSteps(self, Sdk().steps, 0);
}

void AdsSdk::RewardedAd::Destroy() { destroyed_ = true; }

void AdsSdk::RewardedAd::RaiseNow(ShowStep step) {
  if (destroyed_) return;
  // Noted before the handler runs: the handler may destroy this advert or start another showing.
  // A Reset since the showing has started a new record, which this showing is no part of.
  Showing* noted = showing_ && !showingRecord_.expired() ? &Sdk().showings[*showing_] : nullptr;
  if (noted != nullptr) noted->raised.push_back(step);
  switch (step) {
    case ShowStep::Reward:
      // Written before the callback, which may start another showing and reallocate the vector
      // that noted points into.
      if (noted != nullptr) noted->reward = Sdk().reward;
      if (rewarded_) Guarded([&] { rewarded_(Sdk().reward); });
      break;
    case ShowStep::Paid:
      if (OnAdPaid) Guarded([&] { OnAdPaid(Sdk().value); });
      break;
    case ShowStep::Opened:
      if (OnAdFullScreenContentOpened) Guarded(OnAdFullScreenContentOpened);
      break;
    case ShowStep::Impression:
      if (OnAdImpressionRecorded) Guarded(OnAdImpressionRecorded);
      break;
    case ShowStep::Click:
      if (OnAdClicked) Guarded(OnAdClicked);
      break;
    case ShowStep::Closed:
      // The handler may destroy this advert (and drop the last reference): keep it alive.
      if (OnAdFullScreenContentClosed) {
        auto handler = OnAdFullScreenContentClosed;
        Guarded(handler);
      }
      break;
    case ShowStep::FailedToOpen:
      if (OnAdFullScreenContentFailed) {
        // The copy lets the handler replace the member, or drop the advert, while it runs.
        auto handler = OnAdFullScreenContentFailed;
        Guarded([&] { handler(AdError{"The ad could not be shown."}); });
      }
      break;
  }
}

void AdsSdk::Initialize(std::function<void()> done) {
  ++Sdk().initializes;
  PostLater(Sdk().generation, [done = std::move(done)] {
    if (done) Guarded(done);
  });
}

void AdsSdk::Load(const std::string& unitId, LoadDone done) {
  Sdk().loads.push_back(unitId);
  PostLater(Sdk().generation, [unitId, done = std::move(done)] {
    if (!done) return;
    State& sdk = Sdk();
    // The setting is read when the answer runs, so a SetLoadError made after Load but before the
    // answer still applies.
    if (sdk.loadError) {
      const AdError error{*sdk.loadError};
      Guarded([&] { done(nullptr, error); });
      return;
    }
    auto ad = std::make_shared<RewardedAd>(unitId, sdk.info);
    // Stored before the handler runs, since Show called from it looks for the advert here.
    sdk.last = ad;
    Guarded([&] { done(ad, std::nullopt); });
  });
}

void AdsSdk::SetLoadError(std::optional<std::string> message) { Sdk().loadError = std::move(message); }
void AdsSdk::SetCanShow(bool canShow) { Sdk().canShow = canShow; }
// A showing copies the steps when Show is called, so a change affects later showings only; the
// reward and the paid value are read when their step is raised.
void AdsSdk::SetShowSteps(std::vector<ShowStep> steps) { Sdk().steps = std::move(steps); }
void AdsSdk::SetReward(Reward reward) { Sdk().reward = std::move(reward); }
void AdsSdk::SetPaidValue(AdValue value) { Sdk().value = std::move(value); }
void AdsSdk::SetResponseInfo(ResponseInfo info) { Sdk().info = std::move(info); }
int AdsSdk::InitializeCount() { return Sdk().initializes; }
std::vector<std::string> AdsSdk::LoadedUnitIds() { return Sdk().loads; }
std::shared_ptr<AdsSdk::RewardedAd> AdsSdk::LastAd() { return Sdk().last; }
std::vector<AdsSdk::Showing> AdsSdk::Showings() { return Sdk().showings; }
int AdsSdk::EscapedFailures() { return Sdk().escaped; }
// Assigning a new State also lets go of the last advert and puts the failure count back to zero.
void AdsSdk::Reset() { Sdk() = State{}; }

}  // namespace sdk
