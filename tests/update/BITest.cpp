#include <gtest/gtest.h>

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
  BITest() {
    BIBase::ResetForTests();
    BIHelper::ResetForTests();
  }
  ~BITest() override {
    BIBase::ResetForTests();
    BIHelper::ResetForTests();
  }
  void Install(std::optional<std::int32_t> type) {
    BIBase::Init(
        "1.14", "unused",
        [this](std::int32_t t, const std::string& n, const BIBase::Dictionary& e) {
          sent.push_back({t, n, e});
        },
        type);
  }
  static const std::any& Get(const BIBase::Dictionary& d, const std::string& key) {
    for (const auto& [k, v] : d)
      if (k == key) return v;
    static const std::any none;
    return none;
  }
  static const PBBILoginProcess& Payload(const Sent& s) {
    return dynamic_cast<const PBBILoginProcess&>(
        *std::any_cast<std::shared_ptr<const google::protobuf::Message>>(Get(s.event, "payload")));
  }
  std::vector<Sent> sent;
};

TEST_F(BITest, EventsBeforeInitAreDroppedQuietly) {
  const std::size_t logged = console.Count();
  BIHelper::LogLoginProcess("hotfix_xml");
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(console.Count(), logged);
}

TEST_F(BITest, LoginProcessRecordAndBase) {
  Install(9);
  BIHelper::InitRoleInfo("k", "r1", "Ann", 3, 12);
  BIHelper::LogLoginProcess("hotfix_check");
  BIHelper::LogLoginProcessJson("hotfix_download", {BISingleValuePayload{"10140005"}});
  BIHelper::LogLoginProcessJson("x", {});
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].type, 9);
  EXPECT_EQ(sent[0].name, "custom");
  std::vector<std::string> keys;
  for (const auto& [key, value] : sent[0].event) keys.push_back(key);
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
  EXPECT_EQ(std::any_cast<std::string>(Get(base, "res_version")), "1.14");
  EXPECT_FALSE(std::any_cast<std::string>(Get(base, "sid")).empty());
}

TEST_F(BITest, MissingEventTypeFallsBackToSixWithAnError) {
  Install(std::nullopt);
  BIHelper::LogLoginProcess("hotfix_xml");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 6);
  EXPECT_TRUE(console.Contains("BIBase.eventType not has value return Default 6"));
}

TEST_F(BITest, PanelActivityIsReportedOnlyForWatchedPanels) {
  Install(9);
  BIHelper::LogInterface("p_loginPanel", true);
  EXPECT_TRUE(sent.empty());  // the watch list starts empty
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
    EXPECT_EQ(payload.action(), i == 0 ? "Open" : "Close");
  }
}

}  // namespace
}  // namespace club::test
