// The account records' dictionary form, the mapper and its value conversion.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "services/account/YQHttpResult.h"
#include "services/account/LocalPushMessage.h"
#include "services/account/SdkContext.h"
#include "services/account/YQKVMapper.h"
#include "services/account/YQPassportResult.h"
#include "services/account/YQPlayer.h"
#include "services/account/YQUtils.h"

namespace club {
namespace {

using Json = nlohmann::ordered_json;

// KeyValues leaves out optional fields that hold nothing but writes plain numbers and flags even
// at zero or false. Json is an ordered_json, so dump() shows the order in which keys were
// inserted, and these string comparisons check the order as well as the content.
TEST(AccountRecordsTest, KeyValuesListPresentValuesInDeclarationOrderBaseLast) {
  YQUser user;
  user.KelmId = "k1";
  EXPECT_EQ(user.KeyValues().dump(), R"({"kelmId":"k1","createTime":0,"isNew":false})");

  // The result's own user comes before the code and message it inherits. With no message given the
  // key is missing altogether, not written as null.
  YQPassportResult result(0, std::nullopt);
  result.User = std::make_shared<YQUser>(user);
  EXPECT_EQ(result.ToJSON(), R"({"user":{"kelmId":"k1","createTime":0,"isNew":false},"code":0})");
  result.Message = "Success";
  EXPECT_EQ(result.KeyValues().dump(),
            R"({"user":{"kelmId":"k1","createTime":0,"isNew":false},"code":0,"message":"Success"})");

  YQSocialUser apple;
  apple.Type = SocialType::SIWA;
  // A platform is stored as its number, not its name, so SIWA becomes 16. A platform never set is
  // still written, as 0.
  const Json values = apple.KeyValues();
  ASSERT_TRUE(values.at("type").is_number_integer());
  EXPECT_EQ(values.at("type"), 16);
  EXPECT_EQ(YQSocialUser().KeyValues().dump(), R"({"type":0})");

  // Every record names its properties with a lower-case first letter, the order of declaration.
  LocalPushMessage push;
  push.Title = "t";
  push.Delay = 5;
  push.Kind = PushMessageKind::Custom;
  EXPECT_EQ(push.ToJSON(), R"({"title":"t","delay":5,"kind":1})");
  YQPlayer player;
  player.Level = "12";
  EXPECT_EQ(player.ToJSON(), R"({"level":"12","createTime":0})");
  YQHttpResult http(0, "ok");
  // The payload keeps its own key order too: b was put in before a and comes out before it, so
  // nothing sorts the keys on the way to text.
  http.Data = Json{{"b", 1}, {"a", 2}};
  EXPECT_EQ(http.ToJSON(), R"({"data":{"b":1,"a":2},"code":0,"message":"ok"})");
  EXPECT_TRUE(YQKVObject::PropertyMaps().empty());
}

TEST(AccountRecordsTest, FromDictionaryTypesAndShapes) {
  // The input mixes a nested record, a key that no property of the user matches, and a null for a
  // plain flag. None of these may stop the fields around them from being read.
  const Json user = Json::parse(R"({"kelmId":"k","facebook":{"openId":"fb-1","type":10},"nothing":1,"isNew":null})");
  // A null result is about the requested type, not the data: a plain string and the bare base
  // record both give null here, although the same dictionary fills a YQUser further down.
  EXPECT_EQ(YQKVMapper::FromDictionary<std::string>(user), nullptr);
  EXPECT_EQ(YQKVMapper::FromDictionary<YQKVObject>(user), nullptr);

  // A null dictionary still gives a record, with every field at its default, so a caller can't use
  // a null result to detect missing input.
  const auto fresh = YQKVMapper::FromDictionary<YQUser>(nullptr);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->KeyValues().dump(), R"({"createTime":0,"isNew":false})");

  const auto read = YQKVMapper::FromDictionary<YQUser>(user);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->KelmId, "k");
  ASSERT_NE(read->Facebook, nullptr);
  EXPECT_EQ(read->Facebook->OpenId, "fb-1");
  EXPECT_EQ(read->Facebook->Type, SocialType::FB);

  // Wrong shapes give empty fields, never a failure.
  struct Row {
    const char* json;
    const char* keyValues;
  };
  // The first two rows aren't objects and give a default record. A bad value for a nested record
  // differs from a bad scalar: the key is present, so facebook and siwa come back as empty social
  // users with type 0, while kelmId stays unset. Scalars are converted where possible: openId 7
  // becomes "7", and "True" becomes true.
  const Row rows[] = {
      {R"([1,2])", R"({"createTime":0,"isNew":false})"},
      {R"("text")", R"({"createTime":0,"isNew":false})"},
      {R"({"kelmId":{"a":1},"createTime":"soon","isNew":"yes"})", R"({"createTime":0,"isNew":false})"},
      {R"({"facebook":"fb","siwa":[1],"createTime":[2]})",
       R"({"createTime":0,"isNew":false,"facebook":{"type":0},"siwa":{"type":0}})"},
      {R"({"facebook":{"type":"nope","openId":7}})", R"({"createTime":0,"isNew":false,"facebook":{"openId":"7","type":0}})"},
      {R"({"createTime":"1700000000123","isNew":"True","kelmId":12.5})",
       R"({"kelmId":"12.5","createTime":1700000000123,"isNew":true})"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.json);
    const auto record = YQKVMapper::FromDictionary<YQUser>(Json::parse(row.json));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->KeyValues().dump(), row.keyValues);
  }
}

TEST(AccountRecordsTest, ConvertValueRows) {
  // An enumeration value can come as digits in text, as its exact name or as a number. Text
  // matching none of these falls back to zero.
  EXPECT_EQ(YQUtils::ConvertValue<SocialType>(Json("16")), SocialType::SIWA);
  EXPECT_EQ(YQUtils::ConvertValue<SocialType>(Json("SIWA")), SocialType::SIWA);
  EXPECT_EQ(YQUtils::ConvertValue<SocialType>(Json(12)), SocialType::VK);
  EXPECT_EQ(YQUtils::ConvertValue<SocialType>(Json("siwa")), SocialType{});  // names are exact
  // The optional target keeps failure apart from a real zero: "x" gives nullopt here, where the
  // plain form would give the zero value.
  EXPECT_EQ(YQUtils::ConvertValue<std::optional<SocialType>>(Json("")), std::nullopt);
  EXPECT_EQ(YQUtils::ConvertValue<std::optional<SocialType>>(Json("x")), std::nullopt);
  EXPECT_EQ(YQUtils::ConvertValue<std::optional<PassportAction>>(Json("Bind")), PassportAction::Bind);

  EXPECT_EQ(YQUtils::ConvertValue<std::int32_t>(Json("abc")), 0);
  // Spaces around the digits are accepted, but text with a fraction is refused outright and gives
  // 0. A JSON number with a fraction is rounded instead, so "1.5" and 2.5 take different paths.
  EXPECT_EQ(YQUtils::ConvertValue<std::int32_t>(Json(" -42 ")), -42);
  EXPECT_EQ(YQUtils::ConvertValue<std::int32_t>(Json("1.5")), 0);
  EXPECT_EQ(YQUtils::ConvertValue<std::int32_t>(Json("2147483648")), 0);  // out of range
  EXPECT_EQ(YQUtils::ConvertValue<std::int32_t>(Json(2.5)), 2);          // half to even
  EXPECT_EQ(YQUtils::ConvertValue<std::int32_t>(Json(3.5)), 4);
  EXPECT_EQ(YQUtils::ConvertValue<std::int32_t>(Json(1e300)), 0);
  EXPECT_EQ(YQUtils::ConvertValue<std::int32_t>(Json(true)), 1);
  EXPECT_EQ(YQUtils::ConvertValue<std::optional<std::int32_t>>(Json("abc")), std::nullopt);
  // This value is 2^53 + 1, which a double can't hold. Parsing the text by way of a double would
  // give 9007199254740992, so it has to be read as an integer.
  EXPECT_EQ(YQUtils::ConvertValue<std::int64_t>(Json("9007199254740993")), 9007199254740993LL);
  // Both inputs lie above the 64-bit signed maximum of about 9.22e18. They must give 0; a plain
  // cast of the second would wrap to -1.
  EXPECT_EQ(YQUtils::ConvertValue<std::int64_t>(Json(9.3e18)), 0);
  EXPECT_EQ(YQUtils::ConvertValue<std::int64_t>(Json(std::numeric_limits<std::uint64_t>::max())), 0);

  // Case doesn't matter for the words, and a number counts as true when it isn't zero, so 0.5 is
  // true and isn't rounded first. "no" isn't a known word: the plain form gives false and the
  // optional form nullopt.
  EXPECT_EQ(YQUtils::ConvertValue<bool>(Json("TRUE")), true);
  EXPECT_EQ(YQUtils::ConvertValue<bool>(Json("no")), false);
  EXPECT_EQ(YQUtils::ConvertValue<bool>(Json(0.5)), true);
  EXPECT_EQ(YQUtils::ConvertValue<std::optional<bool>>(Json("no")), std::nullopt);
  EXPECT_EQ(YQUtils::ConvertValue<double>(Json("4.99")), 4.99);
  EXPECT_EQ(YQUtils::ConvertValue<double>(Json("4,99")), 0.0);  // "." is the one decimal point

  EXPECT_EQ(YQUtils::ConvertValue<std::optional<std::string>>(Json(4.99)), "4.99");
  // Large numbers turn to text with a capital E and a signed exponent, and flags with a capital
  // first letter. Objects and null have no text form and give nullopt.
  EXPECT_EQ(YQUtils::ConvertValue<std::optional<std::string>>(Json(1e20)), "1E+20");
  EXPECT_EQ(YQUtils::ConvertValue<std::optional<std::string>>(Json(false)), "False");
  EXPECT_EQ(YQUtils::ConvertValue<std::optional<std::string>>(Json::object()), std::nullopt);
  EXPECT_EQ(YQUtils::ConvertValue<std::optional<std::string>>(Json()), std::nullopt);
  EXPECT_EQ(YQUtils::ConvertValue<std::int32_t>(Json()), 0);

  // A record from an object value, and same-named properties from another record.
  const auto social = YQUtils::ConvertValue<std::shared_ptr<YQSocialUser>>(Json{{"nickname", "n"}});
  ASSERT_NE(social, nullptr);
  EXPECT_EQ(social->Nickname, "n");
  auto player = std::make_shared<YQPlayer>();
  // CreateTime exists in both record types and PlayerId only in the player, so the conversion
  // below has one field to carry over and one to drop.
  player->CreateTime = 77;
  player->PlayerId = "p";
  const auto asUser = YQUtils::ConvertValue<std::shared_ptr<YQUser>>(std::shared_ptr<YQKVObject>(player));
  ASSERT_NE(asUser, nullptr);
  EXPECT_EQ(asUser->CreateTime, 77);
  EXPECT_EQ(asUser->KelmId, std::nullopt);
  // When the record already has the target type the same pointer comes back, not a copy, so a
  // change made through the result also shows in the source.
  EXPECT_EQ(YQUtils::ConvertValue<std::shared_ptr<YQPlayer>>(std::shared_ptr<YQKVObject>(player)), player);
}

// A filled user read back field for field from its own dictionary form: a slip in one property's
// description (name, member or kind) shows here.
TEST(AccountRecordsTest, DictionaryFormRoundTrip) {
  YQUser user;
  user.ClientId = "c";
  user.KelmId = "k";
  user.SessionKey = "s";
  user.CreateTime = 1700000000123;
  user.IsNew = true;
  // Each text is built from the id plus its own suffix, so two swapped properties, or two swapped
  // platforms, can't give equal values.
  auto social = [](const char* id, SocialType type) {
    auto s = std::make_shared<YQSocialUser>();
    s->OpenId = id;
    s->Token = std::string(id) + "-t";
    s->Nickname = std::string(id) + "-n";
    s->AvatarUrl = std::string(id) + "-a";
    s->Email = std::string(id) + "-e";
    s->Type = type;
    return s;
  };
  user.Facebook = social("fb", SocialType::FB);
  user.Vk = social("vk", SocialType::VK);
  user.Google = social("g", SocialType::GSI);
  user.Gamecenter = social("gc", SocialType::GC);
  user.Twitter = social("tw", SocialType::TWTR);
  user.Siwa = social("ap", SocialType::SIWA);
  user.Other = social("o", SocialType::LINE);
  user.GameParams = std::make_shared<YQGameParams>();
  user.GameParams->GameId = "9999";
  user.GameParams->Channel = "ch";
  user.GameParams->ServerIndex = 3;

  const Json values = user.KeyValues();
  const auto back = YQKVMapper::FromDictionary<YQUser>(values);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->KeyValues(), values);
  // The comparison above can't notice a property left out of the description, since it would be
  // missing on both sides. Reading members directly and checking the full key list below closes
  // that gap.
  EXPECT_EQ(back->SessionKey, "s");
  EXPECT_EQ(back->CreateTime, 1700000000123);
  ASSERT_NE(back->Other, nullptr);
  EXPECT_EQ(back->Other->Type, SocialType::LINE);
  ASSERT_NE(back->GameParams, nullptr);
  EXPECT_EQ(back->GameParams->ServerIndex, 3);

  std::vector<std::string> keys;
  for (auto it = values.begin(); it != values.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"clientId", "kelmId", "sessionKey", "createTime", "isNew", "facebook", "vk",
                                            "google", "gamecenter", "twitter", "siwa", "other", "gameParams"}));

  // The other records the same way.
  YQPassportResult result(51005, "m");
  result.User = std::make_shared<YQUser>(user);
  EXPECT_EQ(YQKVMapper::FromDictionary<YQPassportResult>(result.KeyValues())->KeyValues(), result.KeyValues());
  YQPlayer player;
  player.PlayerId = "1";
  player.PlayerName = "2";
  player.ServerId = "3";
  player.Level = "4";
  player.VipLevel = "5";
  // A negative time checks that the sign survives the trip.
  player.CreateTime = -6;
  EXPECT_EQ(YQKVMapper::FromDictionary<YQPlayer>(player.KeyValues())->KeyValues(), player.KeyValues());
  SdkContext context;
  context.AppVersion = "1.14";
  context.ResVersion = "10140000";
  context.Language = "English";
  EXPECT_EQ(YQKVMapper::FromDictionary<SdkContext>(context.KeyValues())->KeyValues(), context.KeyValues());
  LocalPushMessage push;
  push.Title = "a";
  push.Subtitle = "b";
  push.Body = "c";
  push.Data = "d";
  push.Sound = "e";
  push.Delay = 9;
  push.Kind = PushMessageKind::Custom;
  EXPECT_EQ(YQKVMapper::FromDictionary<LocalPushMessage>(push.KeyValues())->KeyValues(), push.KeyValues());
  YQScreenInfo screen;
  screen.Width = 1920;
  screen.Height = 1080;
  EXPECT_EQ(YQKVMapper::FromDictionary<YQScreenInfo>(screen.KeyValues())->KeyValues(), screen.KeyValues());
}

TEST(AccountRecordsTest, SharedInstancesAreOneEachAndSeparateFromNewRecords) {
  EXPECT_EQ(YQPlayer::Instance(), YQPlayer::Instance());
  EXPECT_EQ(&SdkContext::Instance(), &SdkContext::Instance());
  // The write goes to a separate record, so the shared player stays untouched for other tests in
  // the same process.
  YQPlayer other;
  other.Level = "3";
  EXPECT_NE(YQPlayer::Instance()->Level, "3");
}

}  // namespace
}  // namespace club
