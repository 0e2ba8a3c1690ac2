// The advert manager over the advert SDK stand-in: showings with and without an advert, the order
// of the reward and paid notices, the revenue reports, the three independent steps of a paid
// impression, when the next advert loads, and the stand-in's record of each showing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "bindings/framework/Lua2CsBridge.h"
#include "tests/services/CallAdvertFixture.h"

namespace club::test {
namespace {

using sdk::AdsSdk;
using Step = AdsSdk::ShowStep;

class AdManagerTest : public CallAdvertFixture {
 protected:
  // The manager made and its first advert loaded (initialise, then load, each a frame later).
  AdManager& Loaded() {
    AdManager& manager = *AdManager::Instance();
    Frames(2);
    return manager;
  }
  // A callback that records what it receives.
  System::Action_bool Recorder() {
    // The callback captures the fixture, so it may run in any later frame of the same test but not
    // after it.
    return System::Action_bool([this](bool earned) { received.push_back(earned); });
  }
  // The recorded calls can be of other kinds or carry other event names, so both are checked. The
  // matches are returned as copies in call order.
  std::vector<sdk::AnalyticsSdk::Call> RevenueEvents() const {
    std::vector<sdk::AnalyticsSdk::Call> events;
    for (const auto& call : sdk::AnalyticsSdk::Calls()) {
      if (call.kind == sdk::AnalyticsSdk::CallKind::Track && call.eventName == AdManager::RevenueEvent) events.push_back(call);
    }
    return events;
  }

  // One entry for each call of the callback: the size tells how often the script was answered, and
  // an empty vector means not at all.
  std::vector<bool> received;
};

// One showing: the steps the SDK answers with, whether a callback is given, what the callback
// receives after each frame, and what else must hold.
struct Showing {
  // It also becomes part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  std::string name;
  std::vector<Step> steps;
  bool withCallback = true;
  // What the callback has received after the first frame and after all of them.
  std::vector<bool> afterFirstFrame;
  // The whole history and not just what came later: {true} in both fields means one answer in the
  // first frame and none after it.
  std::vector<bool> atEnd;
  // The number expected at the attribution and at the analytics service alike. Rows without a Paid
  // step set it to 0.
  std::size_t revenueReports = 1;
  std::function<void(AdManagerTest&)> check = [](AdManagerTest&) {};
};

// GoogleTest finds this function through the namespace of the argument and prints the name in
// messages instead of the raw bytes of the struct.
void PrintTo(const Showing& showing, std::ostream* out) { *out << showing.name; }

// WithParamInterface adds the parameter to an existing fixture; TestWithParam would bring in a
// second ::testing::Test base.
class ShowingTest : public AdManagerTest, public ::testing::WithParamInterface<Showing> {};

TEST_P(ShowingTest, TellsTheScriptOnceAndReportsTheRevenue) {
  const Showing& showing = GetParam();
  AdsSdk::SetShowSteps(showing.steps);
  AdManager& manager = Loaded();
  ASSERT_TRUE(manager.IsRewardedVideoReady());
  // Held from before the showing, because a closed or failed showing makes the manager load
  // another advert and GetRewardedAd() may then return that one.
  const std::shared_ptr<AdsSdk::RewardedAd> shown = manager.GetRewardedAd();
  if (showing.withCallback) {
    manager.ShowRewardBasedVideo(Recorder());
  } else {
    manager.ShowRewardBasedVideo();
  }
  // The advert is shown within the call itself, but the script hears nothing until a frame has
  // passed.
  EXPECT_EQ(shown->ShowCount(), 1);
  EXPECT_TRUE(received.empty());
  Frames(1);
  EXPECT_EQ(received, showing.afterFirstFrame);
  // Leaves a frame for each step and one to spare. Three steps give 4 more frames, 5 in all, so a
  // wrongly repeated answer would have time to arrive.
  Frames(static_cast<int>(showing.steps.size()) + 1);
  EXPECT_EQ(received, showing.atEnd);
  // Once the script has been answered, no callback may be left waiting. Without an answer either
  // state passes here, and a row that cares tests it in its own check.
  EXPECT_FALSE(manager.HasPendingCallback() && !showing.atEnd.empty());
  EXPECT_EQ(sdk::AttributionSdk::AdRevenueReports().size(), showing.revenueReports);
  EXPECT_EQ(RevenueEvents().size(), showing.revenueReports);
  EXPECT_EQ(AdsSdk::EscapedFailures(), 0);
  // The stand-in's record of the run: this one showing, each step it raised, and the reward only
  // when the reward step came.
  const std::vector<AdsSdk::Showing> record = AdsSdk::Showings();
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].unitId, AppConfig::AdUnitId);
  EXPECT_EQ(record[0].raised, showing.steps);
  const bool rewarded = std::find(showing.steps.begin(), showing.steps.end(), Step::Reward) != showing.steps.end();
  // The ASSERT also guards the dereference below, as the reward is absent unless the steps include
  // Reward.
  ASSERT_EQ(record[0].reward.has_value(), rewarded);
  if (rewarded) {
    EXPECT_EQ(record[0].reward->type, "coins");
  }
  showing.check(*this);
}

// The first three rows contain a Paid step and keep the default of one revenue report. In the
// second, the answer true already comes with the paid notice, and the reward that follows must not
// add another. In the row that fails after its reward, the callback has been used by then, so the
// failure adds no false.
const Showing kShowings[] = {
    {"RewardThenPaid", {Step::Reward, Step::Paid, Step::Closed}, true, {true}, {true}},
    {"PaidThenRewardDeliversAtThePaidNotice", {Step::Paid, Step::Reward, Step::Closed}, true, {true}, {true}},
    {"WithoutCallbackTheRevenueIsStillReported", {Step::Reward, Step::Paid, Step::Closed}, false, {}, {}},
    {"ClosedBeforeTheRewardCallsNothing", {Step::Opened, Step::Closed}, true, {}, {}, 0,
     [](AdManagerTest& t) {
       EXPECT_EQ(t.console.CountContaining("Rewarded ad full screen content opened."), 1u);
       EXPECT_TRUE(AdManager::Instance()->HasPendingCallback()) << "kept until the next showing replaces it";
     }},
    {"AClosedShowingLoadsTheNextAdvert", {Step::Impression, Step::Click, Step::Closed}, true, {}, {}, 0,
     [](AdManagerTest& t) {
       // The load at the start and the one that the closing set off.
       EXPECT_EQ(AdsSdk::LoadedUnitIds().size(), 2u);
       EXPECT_TRUE(AdManager::Instance()->IsRewardedVideoReady());
       EXPECT_EQ(t.console.CountContaining("Rewarded ad recorded an impression."), 1u);
       EXPECT_EQ(t.console.CountContaining("Rewarded ad was clicked."), 1u);
       EXPECT_EQ(t.console.CountContaining("Rewarded ad full screen content closed."), 1u);
     }},
    // An advert that fails to open answers the script as a showing without an advert does.
    {"AFailedOpeningAnswersFalseAndLoadsTheNextAdvert", {Step::FailedToOpen}, true, {false}, {false}, 0,
     [](AdManagerTest& t) {
       EXPECT_EQ(AdsSdk::LoadedUnitIds().size(), 2u);
       EXPECT_EQ(t.console.CountContaining(engine::LogType::Error,
                                           "Rewarded ad failed to open full screen content with error : "),
                 1u);
       // The answer false used the callback up, unlike a showing closed before its reward, where
       // it stays.
       EXPECT_FALSE(AdManager::Instance()->HasPendingCallback());
       EXPECT_TRUE(AdManager::Instance()->IsRewardedVideoReady());
     }},
    {"AFailedOpeningAfterTheRewardAnswersOnce", {Step::Reward, Step::FailedToOpen}, true, {true}, {true}, 0},
    {"AFailedOpeningWithoutCallbackAnswersNothing", {Step::FailedToOpen}, false, {}, {}, 0},
};

// The last argument names each test after its row instead of its index, so a failing showing can
// be told from the test name.
INSTANTIATE_TEST_SUITE_P(Adverts, ShowingTest, ::testing::ValuesIn(kShowings),
                         [](const auto& info) { return info.param.name; });

TEST_F(AdManagerTest, AShowingWithoutAnAdvertAnswersFalseAtOnce) {
  AdManager& manager = *AdManager::Instance();
  // Not loaded yet.
  manager.ShowRewardBasedVideo(Recorder());
  // No frame has passed since the manager was made, so the answer came inside the call.
  EXPECT_EQ(received, std::vector<bool>{false});
  EXPECT_FALSE(manager.HasPendingCallback());
  // Loaded, but the SDK says it cannot be shown.
  Frames(2);
  // The manager still holds a loaded advert here, so being ready must depend on the SDK's answer
  // as well as on having one.
  AdsSdk::SetCanShow(false);
  EXPECT_FALSE(manager.IsRewardedVideoReady());
  manager.ShowRewardBasedVideo(Recorder());
  // The parentheses are needed because the macro would otherwise split its arguments at the comma
  // inside the braces.
  EXPECT_EQ(received, (std::vector<bool>{false, false}));
  // The SDK was never asked to show the advert, so the refusal comes from the manager.
  EXPECT_EQ(manager.GetRewardedAd()->ShowCount(), 0);
  // With no advert and no callback there is nobody to answer, and the call must still return
  // normally.
  EXPECT_NO_THROW(manager.ShowRewardBasedVideo());
}

TEST_F(AdManagerTest, AFailedLoadIsTriedAgainAfterGrowingPausesUntilOneLoads) {
  // Set before the manager exists, so that its very first load fails. Loaded() then returns with
  // that failure already received and the first pause running.
  AdsSdk::SetLoadError("No fill.");
  AdManager& manager = Loaded();
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Rewarded ad failed to load an ad with error : No fill."),
            1u);
  // Each pause (real time) doubles from 5 s and stops growing at 5 min.
  const std::vector<float> pauses = {5, 10, 20, 40, 80, 160, 300, 300};
  // Traced for the first pause: 4.5 s pass and there is still one load, another second makes 5.5 s
  // and starts the second load, and a frame later its failure sets the delay to 10 s for the next
  // round.
  for (std::size_t i = 0; i < pauses.size(); ++i) {
    const float pause = pauses[i];
    SCOPED_TRACE(pause);
    EXPECT_EQ(manager.GetRetryDelay(), pause);
    // A pause can occur more than once and then logs the same text. The first 300 expects one such
    // line, the second expects two.
    const std::size_t announced = static_cast<std::size_t>(std::count(pauses.begin(), pauses.begin() + i + 1, pause));
    EXPECT_EQ(console.CountContaining(fmt::format("Rewarded ad load is tried again in {0} s", pause)), announced);
    player.Tick(1, pause - 0.5);
    EXPECT_EQ(AdsSdk::LoadedUnitIds().size(), i + 1) << "not before the pause is over";
    EXPECT_FALSE(Lua2CsBridge::HasAd());
    player.Tick(1, 1.0);
    EXPECT_EQ(AdsSdk::LoadedUnitIds().size(), i + 2);
    // The answer comes a frame later; the next pause starts with it.
    Frames(1);
  }
  // The first load and the eight retries of the loop have failed, nine in all.
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Rewarded ad failed to load an ad with error : No fill."),
            9u);
  // The SDK has fill again: the waiting retry loads, and the pauses start over.
  AdsSdk::SetLoadError(std::nullopt);
  // The last failure in the loop started another pause of the longest length, so one tick of that
  // length is enough to end it.
  player.Tick(1, AdManager::LongestRetrySeconds);
  Frames(1);
  EXPECT_TRUE(manager.IsRewardedVideoReady());
  EXPECT_TRUE(Lua2CsBridge::HasAd());
  EXPECT_EQ(manager.GetRetryDelay(), 0.0f);
  // One first load, eight failed retries and the one that succeeded make ten, all for the same
  // unit.
  EXPECT_EQ(AdsSdk::LoadedUnitIds(), std::vector<std::string>(10, AppConfig::AdUnitId));

  // The load after a showing fails: the first pause again.
  AdsSdk::SetShowSteps({Step::Closed});
  // Set while an advert is loaded, so the showing itself still works and the load after its
  // closing is the one to fail.
  AdsSdk::SetLoadError("No fill.");
  manager.ShowRewardBasedVideo();
  Frames(3);
  EXPECT_EQ(AdsSdk::LoadedUnitIds().size(), 11u);
  // The success in between has reset the growth: the pause is the first one again and not the
  // longest.
  EXPECT_EQ(manager.GetRetryDelay(), AdManager::FirstRetrySeconds);
}

TEST_F(AdManagerTest, ThePaidImpressionIsReportedToBothServicesInTheirForms) {
  // The amount is given in millionths: 1500000 stands for 1.5 EUR. The final 2 is the precision
  // that appears below as PublisherProvided.
  AdsSdk::SetPaidValue({1500000, "EUR", 2});
  AdsSdk::ResponseInfo info;
  info.loadedAdapter = {"Network X", "77", "Network X (waterfall)", "78"};
  // None of the mediation entries is among the extras, so their three properties must be present
  // with empty text and not be left out.
  info.extras = {{"other", "1"}};
  AdsSdk::SetResponseInfo(info);
  AdsSdk::SetShowSteps({Step::Paid});
  AdManager& manager = Loaded();
  manager.ShowRewardBasedVideo(Recorder());
  Frames(1);
  EXPECT_EQ(console.CountContaining("Rewarded ad paid 1500000 EUR."), 1u);
  const auto reports = sdk::AttributionSdk::AdRevenueReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].adPlatform, "Admob");
  EXPECT_EQ(reports[0].currency, "EUR");
  EXPECT_EQ(reports[0].revenue, 1.5);
  const auto events = RevenueEvents();
  ASSERT_EQ(events.size(), 1u);
  // An ordered_json keeps its insertion order, so comparing the dumps checks the order of the keys
  // as well as their values. The property value_micros carries 1.5, the amount in whole currency
  // units, and 1.5 is exact as a float, so no rounding shows in the text.
  const nlohmann::ordered_json expected = {{"value_micros", 1.5f},
                                           {"currency_code", "EUR"},
                                           {"precision", "PublisherProvided"},
                                           {"ad_unit_id", AppConfig::AdUnitId},
                                           {"ad_source_name", "Network X"},
                                           {"ad_source_id", "77"},
                                           {"ad_source_instance_name", "Network X (waterfall)"},
                                           {"ad_source_instance_id", "78"},
                                           {"mediation_group_name", ""},
                                           {"mediation_abtest_name", ""},
                                           {"mediation_abtest_variant", ""}};
  EXPECT_EQ(events[0].properties.dump(), expected.dump());
  // A number outside the known range, here 7, gets the same name as 0.
  for (const auto& [precision, name] : std::vector<std::pair<int, std::string>>{
           {0, "Unknown"}, {1, "Estimated"}, {2, "PublisherProvided"}, {3, "Precise"}, {7, "Unknown"}}) {
    EXPECT_EQ(AdManager::PrecisionName(precision), name);
  }
}

// A failing step of a paid impression is logged with its own text; the other two still run.
TEST_F(AdManagerTest, EachStepOfAPaidImpressionFailsAlone) {
  struct Row {
    std::string failing;
    std::function<void(AdManagerTest&)> breakIt;
    std::string failText;
  };
  // The callback row breaks nothing beforehand, because its failure is the exception thrown by the
  // callback given below. The analytics row stands last, since nothing in the loop undoes its
  // release of TdManager, while the throwing attribution calls are switched off after each row.
  const Row rows[] = {
      {"callback", [](AdManagerTest&) {}, "AdCallback fail:"},
      {"attribution", [](AdManagerTest&) { sdk::AttributionSdk::SetCallsThrow(true); }, "singular revenue fail:"},
      {"analytics", [](AdManagerTest&) { TdManager::ReleaseExisting(); }, "td revenue fail:"},
  };
  // The closing step loads the next advert, so the one manager can serve all three rows.
  AdsSdk::SetShowSteps({Step::Paid, Step::Closed});
  AdManager& manager = Loaded();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.failing);
    // The log counts below must cover this row alone.
    console.Clear();
    row.breakIt(*this);
    int calls = 0;
    if (row.failing == "callback") {
      // The call is counted before the throw, so a callback that fails still shows that it ran
      // exactly once.
      manager.ShowRewardBasedVideo(System::Action_bool([&calls](bool) {
        ++calls;
        throw std::runtime_error("script broke");
      }));
    } else {
      manager.ShowRewardBasedVideo(System::Action_bool([&calls](bool) { ++calls; }));
    }
    Frames(4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(console.CountContaining(engine::LogType::Error, row.failText), 1u);
    const std::vector<std::string> successes = {"AdCallback success", "singular revenue success",
                                                "td revenue success"};
    std::size_t succeeded = 0;
    for (const std::string& text : successes) succeeded += console.CountContaining(engine::LogType::Log, text);
    // Three steps less the failing one: the two others must each log their success, whichever
    // place the failing step has.
    EXPECT_EQ(succeeded, 2u);
    sdk::AttributionSdk::SetCallsThrow(false);
  }
  EXPECT_EQ(AdsSdk::EscapedFailures(), 0);
}

TEST_F(AdManagerTest, TheReleaseDestroysTheAdvertAndLateAnswersReachNothing) {
  AdsSdk::SetShowSteps({Step::Reward, Step::Paid, Step::Closed});
  AdManager& manager = Loaded();
  // Keeps the advert alive beyond the manager, so that its state can still be read after the
  // release.
  const std::shared_ptr<AdsSdk::RewardedAd> advert = manager.GetRewardedAd();
  manager.ShowRewardBasedVideo(Recorder());
  AdManager::ReleaseSingle();
  EXPECT_TRUE(advert->IsDestroyed());
  // More frames than the three steps need, so a notice still on its way would have arrived by now.
  Frames(5);
  EXPECT_TRUE(received.empty());
  // Still the first load: no closing was handled, so no next advert was asked for.
  EXPECT_EQ(AdsSdk::LoadedUnitIds().size(), 1u);
  EXPECT_FALSE(Lua2CsBridge::HasAd());
  ASSERT_EQ(AdsSdk::Showings().size(), 1u);
  EXPECT_TRUE(AdsSdk::Showings()[0].raised.empty()) << "a destroyed advert raises nothing";
}

TEST_F(AdManagerTest, TheRecordKeepsEveryShowingInOrderUntilTheStandInIsReset) {
  AdsSdk::SetShowSteps({Step::Opened, Step::Reward, Step::Closed});
  AdManager& manager = Loaded();
  // Holding the first advert keeps its address in use, so the comparison below cannot be fooled by
  // a new object in the same place.
  const std::shared_ptr<AdsSdk::RewardedAd> first = manager.GetRewardedAd();
  manager.ShowRewardBasedVideo(Recorder());
  Frames(6);  // closed: the next advert loads
  const std::shared_ptr<AdsSdk::RewardedAd> second = manager.GetRewardedAd();
  ASSERT_NE(second, first);
  // The steps are replaced between the showings, and the record must still keep those that each
  // showing really raised.
  AdsSdk::SetShowSteps({Step::Opened, Step::Closed});
  manager.ShowRewardBasedVideo(Recorder());
  Frames(4);
  const std::vector<AdsSdk::Showing> record = AdsSdk::Showings();
  ASSERT_EQ(record.size(), 2u);
  EXPECT_EQ(record[0].raised, (std::vector<Step>{Step::Opened, Step::Reward, Step::Closed}));
  EXPECT_TRUE(record[0].reward.has_value());
  EXPECT_EQ(record[1].raised, (std::vector<Step>{Step::Opened, Step::Closed}));
  EXPECT_FALSE(record[1].reward.has_value());
  // The second showing closed without a reward or paid notice, so its callback added nothing.
  EXPECT_EQ(received, std::vector<bool>{true});
  // An advert shown before a reset is no part of the new record, even where a new showing takes
  // the place its old entry had.
  AdsSdk::Reset();
  // Made and shown directly, without the manager, so the test decides when each step is raised.
  auto stale = std::make_shared<AdsSdk::RewardedAd>("stale unit", AdsSdk::ResponseInfo{});
  stale->Show({});
  AdsSdk::Reset();
  auto fresh = std::make_shared<AdsSdk::RewardedAd>("fresh unit", AdsSdk::ResponseInfo{});
  fresh->Show({});
  // Both showings were the first entry of their record. If the stale advert found its entry by
  // position alone, this click would land in the fresh one.
  stale->RaiseNow(Step::Click);
  ASSERT_EQ(AdsSdk::Showings().size(), 1u);
  EXPECT_EQ(AdsSdk::Showings()[0].unitId, "fresh unit");
  EXPECT_TRUE(AdsSdk::Showings()[0].raised.empty());
  // The fresh advert's own step is recorded, so the empty list above was not due to recording
  // having stopped.
  fresh->RaiseNow(Step::Reward);
  EXPECT_EQ(AdsSdk::Showings()[0].raised, std::vector<Step>{Step::Reward});
}

// These names are fixed text apart from the enumerators, so renaming a step must leave its string
// as it is.
TEST(AdsSdkStepNames, EachStepHasItsRecordName) {
  const std::pair<Step, std::string> names[] = {
      {Step::Reward, "reward"}, {Step::Paid, "paid"},     {Step::Opened, "opened"},
      {Step::Impression, "impression"}, {Step::Click, "click"}, {Step::Closed, "closed"},
      {Step::FailedToOpen, "failed_to_open"}};
  for (const auto& [step, name] : names) EXPECT_EQ(AdsSdk::StepName(step), name);
}

}  // namespace
}  // namespace club::test
