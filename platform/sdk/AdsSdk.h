#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The rewarded-advert SDK as the app sees it: initialisation, loading a rewarded advert for a unit
// id, and the advert itself (can-show, show with a reward callback, its notices, its unit id and
// response information, destroy). No network is reached. By default the initialisation completes
// and a load answers with an advert in the completion phase of a later frame, and a showing
// rewards the player, reports the paid impression and closes, each in its own later frame; tests
// change what loads and showings answer and raise any notice of the advert. A notice handler that
// throws is logged and counted, never passed on. Main thread only.
class AdsSdk {
 public:
  struct AdError {
    std::string message;
  };
  struct Reward {
    std::string type;
    double amount = 0.0;
  };
  // Precision of a paid value: 0 unknown, 1 estimated, 2 publisher provided, 3 precise.
  struct AdValue {
    std::int64_t micros = 0;
    std::string currencyCode;
    std::int32_t precision = 0;
  };
  struct AdapterResponseInfo {
    std::string adSourceName;
    std::string adSourceId;
    std::string adSourceInstanceName;
    std::string adSourceInstanceId;
  };
  struct ResponseInfo {
    AdapterResponseInfo loadedAdapter;
    std::map<std::string, std::string> extras;
    // The text form the SDK logs.
    std::string ToString() const;
  };

  // What a showing answers, in order, each in its own later frame.
  enum class ShowStep { Reward, Paid, Opened, Impression, Click, Closed, FailedToOpen };
  // The step's name in the run's record ("reward", "closed" ...).
  static const char* StepName(ShowStep step);

  // One showing as the stand-in ran it: the advert's unit id, the steps it raised (a step of a
  // destroyed advert raises nothing and is left out) and the reward it handed over, if any.
  struct Showing {
    std::string unitId;
    std::vector<ShowStep> raised;
    std::optional<Reward> reward;
  };

  class RewardedAd {
   public:
    RewardedAd(std::string unitId, ResponseInfo info) : unitId_(std::move(unitId)), info_(std::move(info)) {}

    bool CanShowAd() const;
    void Show(std::function<void(const Reward&)> rewarded);
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    std::string GetAdUnitID() const { return unitId_; }
    const ResponseInfo& GetResponseInfo() const { return info_; }

    // The advert's notices (set by the app).
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;

    // Runs one step now, as the SDK would (tests; a destroyed advert raises nothing).
    void RaiseNow(ShowStep step);
    int ShowCount() const { return shows_; }

   private:
    std::string unitId_;
    ResponseInfo info_;
    std::function<void(const Reward&)> rewarded_;
    bool destroyed_ = false;
    int shows_ = 0;
    // This advert's latest entry in the showings record, while the record it was made in lasts.
    std::optional<std::size_t> showing_;
    std::weak_ptr<int> showingRecord_;
  };

  using LoadDone = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;

  static void Initialize(std::function<void()> done);
  static void Load(const std::string& unitId, LoadDone done);

  // Test controls. A set load error makes every later load fail with it (none: loads succeed).
  static void SetLoadError(std::optional<std::string> message);
  static void SetCanShow(bool canShow);
  static void SetShowSteps(std::vector<ShowStep> steps);
  static void SetReward(Reward reward);
  static void SetPaidValue(AdValue value);
  static void SetResponseInfo(ResponseInfo info);
  static int InitializeCount();
  static std::vector<std::string> LoadedUnitIds();
  // The last advert handed out by a load (null before the first).
  static std::shared_ptr<RewardedAd> LastAd();
  // Every showing since the start (or the last Reset), in order.
  static std::vector<Showing> Showings();
  static int EscapedFailures();
  // Everything back to the start; answers on their way are dropped.
  static void Reset();
};

}  // namespace sdk
