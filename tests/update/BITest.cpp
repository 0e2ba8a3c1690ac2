/*
 * Checks which events the BI helper hands to the installed sender and what they contain. The state
 * lives in statics of two classes, so the fixture resets both around every test. Install registers
 * a sender that records each call, and the tests then log through the helper and read the recorded
 * dictionaries back. An event carries its kind under "msg_type", its content under "payload" and
 * the role and version data under "base".
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "config/records/Records.pb.h"
#include "services/bi/BIBase.h"
#include "services/bi/BIHelper.h"
#include "services/bi/BISingleValuePayload.h"
#include "tests/update/UpdateFixture.h"

namespace club::test {
namespace {

struct Sent {
  std::int32_t type;
  std::string name;
  BIBase::Dictionary event;
};

class BITest : public UpdateFixture {
 protected:
  // Both classes keep static state, so whatever an earlier test in the same process left behind
  // has to go first.
  BITest() {
    BIBase::ResetForTests();
    BIHelper::ResetForTests();
  }
  // The installed sender captures this fixture, so it must be dropped before the fixture is gone;
  // otherwise a later event would write into a destroyed vector.
  ~BITest() override {
    BIBase::ResetForTests();
    BIHelper::ResetForTests();
  }
  // Passing nullopt leaves the event type unset, which is how the fallback type is tested.
  void Install(std::optional<std::int32_t> type) {
    BIBase::Init(
        "1.14", "unused",
        [this](std::int32_t t, const std::string& n, const BIBase::Dictionary& e) {
          sent.push_back({t, n, e});
        },
        type);
  }
  // Returns the first value under the key, as a reference into the dictionary, so the dictionary
  // must outlive it. A missing key gives an empty std::any, on which a value any_cast throws and
  // fails the test.
  static const std::any& Get(const BIBase::Dictionary& d, const std::string& key) {
    for (const auto& [k, v] : d)
      if (k == key) return v;
    static const std::any none;
    return none;
  }
  // any_cast matches the exact stored type, so the event must hold a shared_ptr to the const base
  // Message, not to the concrete record. The cast makes a temporary pointer; the copy inside the
  // event keeps the message alive, so the result is valid as long as s is. Another record type
  // makes the dynamic_cast throw.
  static const PBBILoginProcess& Payload(const Sent& s) {
    return dynamic_cast<const PBBILoginProcess&>(
        *std::any_cast<std::shared_ptr<const google::protobuf::Message>>(Get(s.event, "payload")));
  }
  std::vector<Sent> sent;
};

TEST_F(BITest, EventsBeforeInitAreDroppedQuietly) {
  // Taken before the calls, so the last check proves that dropping an event logs nothing either.
  const std::size_t logged = console.Count();
  BIHelper::LogLoginProcess("hotfix_xml");
  BIHelper::LogPlot(7, true);
  BIHelper::LogLoading("s_main", 1.0f);
  BIHelper::Send("custom", std::string("text"));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(console.Count(), logged);
}

TEST_F(BITest, LoginProcessRecordAndBase) {
  Install(9);
  BIHelper::InitRoleInfo("k", "r1", "Ann", 3, 12);
  BIHelper::LogLoginProcess("hotfix_check");
  // A list with one element is written as a plain JSON object, not as an array, as the detail
  // check below shows.
  BIHelper::LogLoginProcessJson("hotfix_download", {BISingleValuePayload{"10140005"}});
  BIHelper::LogLoginProcessJson("x", {});
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].type, 9);
  EXPECT_EQ(sent[0].name, "custom");
  std::vector<std::string> keys;
  for (const auto& [key, value] : sent[0].event) keys.push_back(key);
  // The comparison includes the order, so the keys must be iterated in exactly this sequence.
  EXPECT_EQ(keys, (std::vector<std::string>{"msg_type", "payload", "base"}));
  EXPECT_EQ(std::any_cast<std::string>(Get(sent[0].event, "msg_type")), "login_process");
  EXPECT_EQ(Payload(sent[0]).action(), "hotfix_check");
  EXPECT_FALSE(Payload(sent[0]).has_detail());  // empty detail stays unset
  EXPECT_FALSE(Payload(sent[0]).has_device_id());
  EXPECT_EQ(Payload(sent[1]).detail(), R"({"value":"10140005"})");
  EXPECT_FALSE(Payload(sent[2]).has_detail());
  const auto& base = std::any_cast<const BIBase::Dictionary&>(Get(sent[0].event, "base"));
  keys.clear();
  for (const auto& [key, value] : base) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"role_id", "role_name", "role_level", "server_id", "server_ip",
                                            "kelmid", "sid", "game_version", "res_version"}));
  EXPECT_EQ(std::any_cast<std::string>(Get(base, "role_id")), "r1");
  EXPECT_EQ(std::any_cast<std::int32_t>(Get(base, "role_level")), 12);
  // This is the first argument Install gave to Init, not part of the role info.
  EXPECT_EQ(std::any_cast<std::string>(Get(base, "res_version")), "1.14");
  // The test never supplies a sid, so it can only require that one was filled in.
  EXPECT_FALSE(std::any_cast<std::string>(Get(base, "sid")).empty());
}

TEST_F(BITest, MissingEventTypeFallsBackToSixWithAnError) {
  Install(std::nullopt);
  BIHelper::LogLoginProcess("hotfix_xml");
  BIHelper::LogPlot(1, false);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].type, 6);
  EXPECT_EQ(sent[1].type, 6);
  // Two events fall back to 6, yet the console holds the message once, so it is not repeated for
  // each event.
  EXPECT_EQ(console.CountContaining("BIBase.eventType not has value return Default 6"), 1u);
}

TEST_F(BITest, EachEventKindCarriesItsPayload) {
  Install(9);
  // Each row pairs a call with the kind and the one-line protobuf text it must produce, so a
  // missing or extra field shows as a difference. Loading times go from seconds to whole
  // milliseconds: 1.2345 gives 1234, cut off and not rounded up, and 1e10 is far beyond 32 bits
  // and stops at 2147483647.
  const struct {
    std::function<void()> log;
    const char* kind;
    const char* payload;
  } rows[] = {
      {[] { BIHelper::LogMapTask(3, "t9", 2, "gold"); }, "map_task",
       R"(map_id: 3 task_id: "t9" action: 2 reward: "gold")"},
      {[] { BIHelper::LogPlot(7, true); }, "plot", R"(plot_id: "7" action: "Skip")"},
      {[] { BIHelper::LogPlot(8, false); }, "plot", R"(plot_id: "8" action: "Next")"},
      {[] { BIHelper::LogGuide(4, 41); }, "guid", R"(guid_id: "41" group_id: "4")"},
      {[] { BIHelper::LogNaming("Ann", 2, "ok"); }, "naming", R"(name: "Ann" gender: 2 result: "ok")"},
      {[] { BIHelper::LogLoading("s_main", 1.2345f); }, "loading", R"(scene: "s_main" use_time: 1234)"},
      {[] { BIHelper::LogLoading("s_far", 1e10f); }, "loading", R"(scene: "s_far" use_time: 2147483647)"},
      {[] { BIHelper::LogPushMessage("daily", "T", "S", "C"); }, "loading",
       R"(message_type: "daily" title: "T" sub_title: "S" content: "C")"},
  };
  for (const auto& row : rows) {
    // Each row expects exactly one event, so the previous row's event must be removed first.
    sent.clear();
    row.log();
    ASSERT_EQ(sent.size(), 1u) << row.kind;
    EXPECT_EQ(std::any_cast<std::string>(Get(sent[0].event, "msg_type")), row.kind);
    const auto& payload = *std::any_cast<std::shared_ptr<const google::protobuf::Message>>(Get(sent[0].event, "payload"));
    EXPECT_EQ(payload.ShortDebugString(), row.payload) << row.kind;
  }
  // The guide pair stays in the context.
  EXPECT_EQ(BIHelper::GetGuideGroupId(), 4u);
  // LogGuide(4, 41) takes the group first and the id second; the context keeps both as numbers,
  // while the payload carries them as text.
  EXPECT_EQ(BIHelper::GetGuideId(), 41u);

  // A script's own kind with a text payload.
  sent.clear();
  // The text arrives as the same std::string, neither parsed as JSON nor wrapped in a record.
  BIHelper::Send("shop_open", std::string("{\"id\":5}"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(std::any_cast<std::string>(Get(sent[0].event, "msg_type")), "shop_open");
  EXPECT_EQ(std::any_cast<std::string>(Get(sent[0].event, "payload")), "{\"id\":5}");
}

TEST_F(BITest, TheRoleKeyIsReadableAndNoCallNeedsASender) {
  BIHelper::InitRoleInfo("quest-key", "r1", "Ann", 3, 12);
  EXPECT_EQ(BIHelper::GetKey(), "quest-key");
  EXPECT_EQ(BIHelper::GetRoleId(), "r1");
  // The event type is given here, so the null sender is the only thing missing.
  BIBase::Init("1.14", "unused", nullptr, 9);
  // Counted after Init, so that only lines logged by the four calls below could change it.
  const std::size_t logged = console.Count();
  BIHelper::LogPlot(1, true);
  BIHelper::LogGuide(1, 2);
  BIHelper::LogLoading("s", 0.5f);
  BIHelper::Send("x", std::string("y"));
  EXPECT_EQ(console.Count(), logged) << "events without a sender are dropped quietly";
}

TEST_F(BITest, PanelActivityIsReportedOnlyForWatchedPanels) {
  Install(9);
  BIHelper::LogInterface("p_loginPanel", true);
  EXPECT_TRUE(sent.empty());  // the watch list starts empty
  // The list is static, so the entry stays for the calls below. Of those three, the two for the
  // shop panel pass and the login panel is still left out.
  BIHelper::InterfaceWatchList.insert("p_shopPanel");
  BIHelper::LogInterface("p_shopPanel", true);
  BIHelper::LogInterface("p_shopPanel", false);
  BIHelper::LogInterface("p_loginPanel", false);
  ASSERT_EQ(sent.size(), 2u);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(std::any_cast<std::string>(Get(sent[i].event, "msg_type")), "interface");
    const auto& payload = dynamic_cast<const PBBIInterface&>(
        *std::any_cast<std::shared_ptr<const google::protobuf::Message>>(Get(sent[i].event, "payload")));
    EXPECT_EQ(payload.interface_id(), "p_shopPanel");
    // The flag chooses the action: true was sent first and gives "Open", false gives "Close".
    EXPECT_EQ(payload.action(), i == 0 ? "Open" : "Close");
  }
}

}  // namespace
}  // namespace club::test
