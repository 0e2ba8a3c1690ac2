// The account SDK's script tables (facade, records, enumeration, store product) used from Lua as a
// script author would, wrong arguments included.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/bridge/Bridge.h"
#include "platform/bridge/Conformance.h"
#include "platform/bridge/Texts.h"
#include "platform/engine/Engine.h"
#include "startup/LuaBinder.h"
#include "services/account/YQPassportResult.h"
#include "services/account/YQPlayer.h"
#include "tests/services/AccountLuaFixture.h"
#include "tests/support/ConsoleCapture.h"

namespace club {
namespace {

namespace texts = bridge::texts;
using Rows = AccountLuaFixture::Rows;

// Adds nothing to the fixture; it only gives these tests a suite name of their own. Each test gets
// a new Lua state, so globals set in one are not seen in another.
class AccountTablesTest : public AccountLuaFixture {};

// The lists are compared whole, so a member added, dropped or moved in a binding fails here.
// Methods come first, then New and __tostring, then fields, with the static Instance last.
TEST_F(AccountTablesTest, NamesInRegistrationOrder) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(bridge::conformance::Names(lua, "YQKVObject"),
            (Names{"__gc", "KeyValues", "ToJSON", "PropertyMaps", "New", "__tostring"}));
  EXPECT_EQ(bridge::conformance::Names(lua, "YQResult"), (Names{"__gc", "New", "__tostring", "Code", "Message"}));
  // A derived table lists only its own members. Code and Message are absent here because they
  // belong to YQResult, which scripts reach through the base link checked at the end of this test.
  EXPECT_EQ(bridge::conformance::Names(lua, "YQPassportResult"), (Names{"__gc", "New", "__tostring", "User"}));
  EXPECT_EQ(bridge::conformance::Names(lua, "YQUser"),
            (Names{"__gc", "New", "__tostring", "ClientId", "KelmId", "SessionKey", "CreateTime", "IsNew", "Facebook",
                   "Vk", "Google", "Gamecenter", "Twitter", "Siwa", "Other", "GameParams"}));
  EXPECT_EQ(bridge::conformance::Names(lua, "YQSocialUser"),
            (Names{"__gc", "New", "__tostring", "OpenId", "Token", "Nickname", "AvatarUrl", "Email", "Type"}));
  EXPECT_EQ(bridge::conformance::Names(lua, "YQPlayer"),
            (Names{"__gc", "New", "__tostring", "PlayerId", "PlayerName", "ServerId", "Level", "VipLevel",
                   "CreateTime", "Instance"}));
  // The enumeration has no New and no named values; IntToEnum is the one way its table offers to
  // make a value.
  EXPECT_EQ(bridge::conformance::Names(lua, "AccountSdkEnum"), (Names{"__gc", "IntToEnum"}));
  EXPECT_EQ(bridge::conformance::Names(lua, "CustomSDK"),
            (Names{"__gc", "SetGameInfo", "Init", "Version", "initDeviceFinger", "Exit", "AddExitHandler",
                   "RestoreAccount", "OpenAccountDelete", "New", "__tostring", "Instance"}));
  EXPECT_EQ(bridge::conformance::Names(lua, "CustomProduct"),
            (Names{"__gc", "New", "__tostring", "ProductId", "Currency", "Price"}));
  // The loop asserts nothing about a name it doesn't meet, so it relies on the list above to prove
  // that both members exist.
  for (const bridge::MemberRecord& member : bridge::conformance::Members(lua, "YQPlayer")) {
    if (member.name == "Instance") {
      EXPECT_EQ(bridge::conformance::Access(member), "r");
    }
    if (member.name == "Level") {
      EXPECT_EQ(bridge::conformance::Access(member), "rw");
    }
  }
  EXPECT_EQ(bridge::conformance::BaseName(lua, "YQPassportResult"), "YQResult");
  EXPECT_EQ(bridge::conformance::BaseName(lua, "YQPlayer"), "YQKVObject");

}

TEST_F(AccountTablesTest, RecordsFromLua) {
  // These globals are shared by all the rows below. keys() flattens a dictionary into "key=value"
  // pairs in enumeration order, so one string comparison checks content and order together.
  Run(R"(
    u = YQUser.New() r = YQResult.New() s = YQSocialUser.New() p = YQPassportResult.New()
    function keys(d) local t = {} for k, v in d:GetEnumerator() do t[#t + 1] = k .. "=" .. tostring(v) end return table.concat(t, ",") end
  )");
  // Eval wraps each row in tostring(...), so a row has to be an expression; rows that need
  // statements use a function called on the spot. The rows run in order and build on each other:
  // the Nickname 'n1' written to s reappears in the dictionary of a later user, and the User and
  // Message set on p show up in the ToJSON row. CreateTime reaches Lua as userdata, not as a
  // number, which is why it is compared with int64.new(0).
  ExpectRows({
      {"u.ClientId", "nil"}, {"u.KelmId", "nil"}, {"u.SessionKey", "nil"}, {"u.Facebook", "nil"}, {"u.Other", "nil"},
      {"u.GameParams", "nil"}, {"u.CreateTime", "0"}, {"type(u.CreateTime)", "userdata"}, {"u.IsNew", "false"},
      {"r.Code", "0"}, {"r.Message", "nil"}, {"p.User", "nil"}, {"p.Code", "0"},
      {"YQSocialType == nil", "true"},
      // A new social user's platform is 0, which has no name.
      {"tostring(s.Type)", "0"},
      // A written number is stored as its text; an integer field truncates toward zero.
      {"(function() local q = YQPlayer.New() q.Level = 12 return type(q.Level) .. ':' .. q.Level end)()", "string:12"},
      {"(function() r.Code = 3.9 return r.Code end)()", "3"},
      {"(function() r.Code = -3.9 return r.Code end)()", "-3"},
      {"(function() r.Code = '7' return r.Code end)()", "7"},
      {"(function() r.Message = 5 return r.Message end)()", "5"},
      {"(function() r.Message = nil return r.Message end)()", "nil"},
      {"(function() u.CreateTime = 1700000000123 return u.CreateTime end)()", "1700000000123"},
      // One social user written into two users: the same object behind both.
      {"(function() local a, b = YQUser.New(), YQUser.New() a.Facebook = s b.Facebook = s "
       "s.Nickname = 'n1' return b.Facebook.Nickname .. tostring(rawequal(a.Facebook, b.Facebook)) end)()",
       "n1true"},
      // The dictionary form before and after a social user is set, in declaration order.
      {"keys(YQUser.New():KeyValues())", "createTime=0,isNew=false"},
      {"(function() local v = YQUser.New() v.KelmId = 'k' v.Facebook = s "
       "local d = v:KeyValues() return keys(d) .. '|' .. keys(d.facebook) end)()",
       "kelmId=k,createTime=0,isNew=false,facebook=" + std::string("System.Collections.Generic.Dictionary_string_object") +
           "|nickname=n1,type=0"},
      {"(function() p.User = YQUser.New() return keys(p:KeyValues()) end)()",
       "user=System.Collections.Generic.Dictionary_string_object,code=0"},
      {"(function() p.Message = 'm' return keys(p:KeyValues()) end)()",
       "user=System.Collections.Generic.Dictionary_string_object,code=0,message=m"},
      {"YQUser.New():KeyValues().createTime == int64.new(0)", "true"},
      {"p:ToJSON()", R"({"user":{"createTime":0,"isNew":false},"code":0,"message":"m"})"},
      // The key renames: a new, empty dictionary on every call.
      {"YQKVObject.PropertyMaps().Count", "0"},
      {"rawequal(YQKVObject.PropertyMaps(), YQKVObject.PropertyMaps())", "false"},
      {"YQPlayer.Instance == YQPlayer.Instance", "true"},
      {"rawequal(YQPlayer.Instance, YQPlayer.New())", "false"},
      {"(function() local q = YQPlayer.New() q.PlayerId = 'mine' return tostring(YQPlayer.Instance.PlayerId) end)()",
       "nil"},
      // The enumeration without named values: IntToEnum makes any of its values.
      {"tostring(AccountSdkEnum.IntToEnum(7))", "7"},
      {"tostring(AccountSdkEnum.IntToEnum('7'))", "7"},
      {"tostring(AccountSdkEnum.IntToEnum())", "0"},
      {"tostring(AccountSdkEnum.IntToEnum('x'))", "0"},
      {"AccountSdkEnum.IntToEnum(7) == AccountSdkEnum.IntToEnum(7, 'ignored')", "true"},
      {"AccountSdkEnum.Login", "nil"},
  });
  // Checks from the C++ side that the id written to a new player in Lua didn't land in the shared
  // one.
  EXPECT_EQ(YQPlayer::Instance()->PlayerId, std::nullopt);

  // The proxy of a platform value read from a social user is written back as such.
  Run("local v = YQSocialUser.New() v.Type = s.Type");
  // A script can't write a platform as a plain number, so a record with a named platform is made
  // in C++ and handed to Lua.
  auto signedIn = std::make_shared<YQSocialUser>();
  signedIn->Type = SocialType::SIWA;
  // Push leaves the record on top of the Lua stack and lua_setglobal takes it off again under the
  // name apple, so the two calls belong together and leave the stack level.
  bridge::Stack<std::shared_ptr<YQSocialUser>>::Push(lua.GetMain(), lua, signedIn);
  lua_setglobal(lua.GetMain(), "apple");
  // The same platform shows as its name through tostring but as 16 in the dictionary form. The
  // second row assigns the value read from apple to s, and it keeps its name.
  ExpectRows({{"tostring(apple.Type)", "SIWA"},
              {"(function() s.Type = apple.Type return tostring(s.Type) end)()", "SIWA"},
              {"keys(apple:KeyValues())", "type=16"}});
}

TEST_F(AccountTablesTest, RecordMisuseFromLua) {
  // Nickname and Code start with values other than their defaults, so the check at the end can
  // tell a refused write from one that reset the field.
  Run("u = YQUser.New() s = YQSocialUser.New() s.Nickname = 'kept' r = YQResult.New() r.Code = 5");
  // Both forms pass one argument too many: New(1) passes the number, and name:New() passes the
  // class table itself as a hidden first argument. rfind(expected, 0) returning 0 means the error
  // starts with the expected text, whatever follows it.
  for (const char* record : {"YQKVObject", "YQResult", "YQPassportResult", "YQUser", "YQSocialUser", "YQPlayer"}) {
    const std::string name = record;
    const std::string expected = texts::InvalidCtorArguments(name);
    EXPECT_EQ(ErrorOf(name + ".New(1)").rfind(expected, 0), 0u) << name;
    EXPECT_EQ(ErrorOf(name + ":New()").rfind(expected, 0), 0u) << name;
  }
  // These are instance fields reached through the class table, with no object behind them. Reading
  // and writing must both fail with the same message, and that message names the field, not the
  // table.
  const std::vector<std::pair<std::string, std::string>> variables = {
      {"YQResult", "Code"}, {"YQResult", "Message"}, {"YQPassportResult", "User"}, {"YQUser", "KelmId"},
      {"YQUser", "CreateTime"}, {"YQUser", "GameParams"}, {"YQSocialUser", "Type"}, {"YQSocialUser", "Token"},
      {"YQPlayer", "Level"}, {"CustomProduct", "ProductId"}, {"CustomProduct", "Currency"}, {"CustomProduct", "Price"}};
  for (const auto& [table, name] : variables) {
    EXPECT_EQ(ErrorOf("return " + table + "." + name), texts::AttemptToIndex(name)) << name;
    EXPECT_EQ(ErrorOf(table + "." + name + " = nil"), texts::AttemptToIndex(name)) << name;
  }
  // Counts and positions include the object itself: u:KeyValues(1) has two arguments, u.ToJSON()
  // has none, and the value in a field assignment is argument 2. Passing nil as the object, or as
  // a platform value, gives the null reference error instead of a type mismatch. Numeric text such
  // as '7' is accepted for Code in the test above, so 'abc' fails for its content and not for
  // being a string.
  const Rows errors = {
      {"u:KeyValues(1)", texts::NoOverload(2)},
      {"YQKVObject.KeyValues()", texts::NoOverload(0)},
      {"u.ToJSON()", texts::NoOverload(0)},
      {"YQKVObject.PropertyMaps(u)", texts::NoOverload(1)},
      {"YQKVObject.KeyValues(nil)", std::string(texts::kNullReference)},
      {"YQKVObject.KeyValues(5)", "bad argument #1 to 'KeyValues' (YQKVObject expected, got number)"},
      {"s.Nickname = {}", "bad argument #2 to 'Nickname' (string expected, got table)"},
      {"s.Nickname = true", "bad argument #2 to 'Nickname' (string expected, got boolean)"},
      {"r.Code = 'abc'", "bad argument #2 to 'Code' (number expected, got string)"},
      {"u.IsNew = nil", "bad argument #2 to 'IsNew' (boolean expected, got nil)"},
      {"u.CreateTime = 'soon'", "bad argument #2 to 'CreateTime' (long expected, got string)"},
      {"u.Facebook = u", "bad argument #2 to 'Facebook' (YQSocialUser expected, got YQUser)"},
      {"u.Facebook = {}", "bad argument #2 to 'Facebook' (YQSocialUser expected, got table)"},
      {"s.Type = 16", "bad argument #2 to 'Type' (YQSocialType expected, got number)"},
      {"s.Type = AccountSdkEnum.IntToEnum(16)", "bad argument #2 to 'Type' (YQSocialType expected, got AccountSdkEnum)"},
      {"s.Type = nil", std::string(texts::kNullReference)},
      {"YQPlayer.Instance = YQPlayer.New()", texts::ReadOnlyVariable("YQPlayer", "Instance")},
  };
  // ErrorOf returns an empty string when a chunk runs without error, so a wrongly accepted call
  // fails here too. It also keeps just the first line, which leaves out any further lines of the
  // message.
  for (const auto& [code, expected] : errors) EXPECT_EQ(ErrorOf(code), expected) << code;
  // The records are as they were.
  ExpectRows({{"s.Nickname", "kept"}, {"r.Code", "5"}, {"u.IsNew", "false"}, {"u.Facebook", "nil"},
              {"tostring(s.Type)", "0"}, {"u.CreateTime", "0"}});
  // An instance field read through the class table has no object.
  EXPECT_EQ(ErrorOf("YQUser.KelmId(r)"), texts::AttemptToIndex("KelmId"));
}

// YQGameParams has no script table of its own, so Lua sees it through its base, YQKVObject. The
// object behind it is still the full record, which is why gameId and serverIndex appear in its
// JSON.
TEST_F(AccountTablesTest, GameParamsReadAsTheNearestBoundBase) {
  auto user = std::make_shared<YQUser>();
  user->GameParams = std::make_shared<YQGameParams>();
  user->GameParams->GameId = "9999";
  bridge::Stack<std::shared_ptr<YQUser>>::Push(lua.GetMain(), lua, user);
  lua_setglobal(lua.GetMain(), "u");
  // The order matters: the last row clears GameParams, so the rows that read it must come before.
  // The row that copies it into a new user shows that the value keeps its real type even though
  // Lua knows it only as the base.
  ExpectRows({{"bridge.typeof(u.GameParams) == YQKVObject", "true"},
              {"u.GameParams:ToJSON()", R"({"gameId":"9999","serverIndex":0})"},
              {"u.GameParams:KeyValues().gameId", "9999"},
              {"rawequal(u.GameParams, u.GameParams)", "true"},
              // Written back, it is the host record again.
              {"(function() local v = YQUser.New() v.GameParams = u.GameParams return v:ToJSON() end)()",
               R"({"createTime":0,"isNew":false,"gameParams":{"gameId":"9999","serverIndex":0}})"},
              {"(function() u.GameParams = nil return u.GameParams end)()", "nil"}});
  // The field is read several times above, yet the warning that mentions the type may appear only
  // once.
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "YQGameParams"), 1u);
  // Being read as a YQKVObject doesn't make every YQKVObject acceptable: a bare base record isn't
  // a YQGameParams and is refused. The error uses the C++ name, club.YQGameParams, as the expected
  // type.
  EXPECT_EQ(ErrorOf("u.GameParams = YQKVObject.New()"),
            "bad argument #2 to 'GameParams' (club.YQGameParams expected, got YQKVObject)");
  EXPECT_EQ(ErrorOf("u.GameParams = {}"), "bad argument #2 to 'GameParams' (club.YQGameParams expected, got table)");
  EXPECT_EQ(ErrorOf("YQUser.GameParams = nil"), texts::AttemptToIndex("GameParams"));
}

TEST_F(AccountTablesTest, FacadeFromLua) {
  // cb counts its calls in the global called, so any callback that fires shows up as a number
  // other than 0. sdk is the shared object and other a separate one, so methods can be tried on
  // both.
  Run(R"(
    called = 0
    function cb() called = called + 1 end
    sdk = CustomSDK.Instance
    other = CustomSDK.New()
    settings = nil
  )");
  // select('#', ...) counts the returned values, so "0" means that the call returns nothing at
  // all, which a comparison with nil couldn't tell apart from a returned nil.
  ExpectRows({
      {"rawequal(CustomSDK.Instance, CustomSDK.Instance)", "true"},
      {"rawequal(sdk, other)", "false"},
      {"sdk:Version() == ''", "true"},
      {"type(other:Version())", "string"},
      {"select('#', sdk:Init())", "0"},
      {"select('#', sdk:Init(nil))", "0"},
      {"select('#', sdk:Init(nil, nil))", "0"},
      {"select('#', sdk:SetGameInfo(nil))", "0"},
      {"select('#', CustomSDK.SetGameInfo(other, nil))", "0"},
  });
  // Callbacks are passed both as bare Lua functions and wrapped in a delegate type, and both forms
  // must be accepted. The keys go in as b, then a, so the joined order also shows that the
  // dictionary isn't sorted.
  Run(R"(
    local d = System.Collections.Generic.Dictionary_string_object.New()
    d:Add("b", 1) d:Add("a", 2)
    sdk:Init(d) sdk:Init(d, cb) sdk:Init(nil, System.Action_YQResult(cb))
    sdk:initDeviceFinger("x", cb)
    sdk:AddExitHandler(cb)
    sdk:RestoreAccount("a", "b", cb)
    sdk:OpenAccountDelete("a", "b", System.Action_string(cb))
    sdk:Exit()
    order = {} for k, v in d:GetEnumerator() do order[#order + 1] = k end order = table.concat(order)
  )");
  // Ticking the player gives work put off to a later frame a chance to run before the count is
  // read. It must still be 0: none of these calls reaches its callback.
  player.Tick(5);
  ExpectRows({{"called", "0"}, {"order", "ba"}});

  // Init takes one to three arguments, the object included, and reports a wrong count with a
  // message of its own, while the single-form methods below report the number they were given. No
  // arguments and four arguments fall on either side of that range.
  const std::string init = texts::InvalidArguments("CustomSDK", "Init");
  EXPECT_EQ(ErrorOf("CustomSDK.Init()").rfind(init, 0), 0u) << ErrorOf("CustomSDK.Init()");
  EXPECT_EQ(ErrorOf("sdk:Init(nil, nil, nil)").rfind(init, 0), 0u);
  // With a fitting count, the error names the first argument of the wrong type, counting the
  // object as number 1: in sdk:Init(nil, 5) the nil passes as the dictionary and the 5 is argument
  // 3. Delegate types aren't interchangeable, so an Action_string is refused where an
  // Action_YQResult is expected, although both wrap the same function.
  const Rows errors = {
      {"sdk:Init({})", "bad argument #2 to 'Init' (System.Collections.Generic.Dictionary_string_object expected, got table)"},
      {"sdk:Init(nil, 5)", "bad argument #3 to 'Init' (System.Action_YQResult expected, got number)"},
      {"sdk:Init(nil, System.Action_string(cb))",
       "bad argument #3 to 'Init' (System.Action_YQResult expected, got System.Action_string)"},
      {"sdk.Version()", texts::NoOverload(0)},
      {"sdk:Version(1)", texts::NoOverload(2)},
      {"sdk:SetGameInfo()", texts::NoOverload(1)},
      {"sdk:SetGameInfo(sdk)", "bad argument #2 to 'SetGameInfo' (club.SdkContext expected, got CustomSDK)"},
      {"sdk:initDeviceFinger({}, cb)", "bad argument #2 to 'initDeviceFinger' (string expected, got table)"},
      {"sdk:RestoreAccount('a', true, cb)", "bad argument #3 to 'RestoreAccount' (string expected, got boolean)"},
      {"sdk:RestoreAccount('a', 'b', {})", "bad argument #4 to 'RestoreAccount' (System.Action_string expected, got table)"},
      {"sdk:AddExitHandler(cb, cb)", texts::NoOverload(3)},
      {"CustomSDK.Exit(nil)", std::string(texts::kNullReference)},
      {"CustomSDK.Exit(YQUser.New())", "bad argument #1 to 'Exit' (CustomSDK expected, got YQUser)"},
      {"CustomSDK.Version(5)", "bad argument #1 to 'Version' (CustomSDK expected, got number)"},
      {"CustomSDK.Instance = other", texts::ReadOnlyVariable("CustomSDK", "Instance")},
  };
  for (const auto& [code, expected] : errors) {
    EXPECT_EQ(ErrorOf(code), expected) << code;
  }
  EXPECT_EQ(ErrorOf("CustomSDK.New(1)").rfind(texts::InvalidCtorArguments("CustomSDK"), 0), 0u);
  // The refused assignment to Instance above must not have replaced the shared object.
  EXPECT_EQ(Eval("rawequal(sdk, CustomSDK.Instance)"), "true");
  // Ticks once more after the failing calls, several of which carried cb, to show that a refused
  // call leaves no callback waiting to run.
  player.Tick(2);
  EXPECT_EQ(Eval("called"), "0");
}

TEST_F(AccountTablesTest, ProductRecordFromLua) {
  Run("p = CustomProduct.New()");
  // Price is text, so the number 4.99 is stored and read back as the string "4.99". The rows share
  // p, and the price set here is the value that the check after the failed write depends on.
  ExpectRows({{"p.ProductId", "nil"}, {"p.Currency", "nil"}, {"p.Price", "nil"},
              {"(function() p.Price = 4.99 return type(p.Price) .. ':' .. p.Price end)()", "string:4.99"},
              {"(function() p.Currency = 'EUR' p.ProductId = 'coins_100' return p.Currency .. p.ProductId end)()",
               "EURcoins_100"},
              {"(function() p.Currency = nil return p.Currency end)()", "nil"}});
  EXPECT_EQ(ErrorOf("p.Price = {}"), "bad argument #2 to 'Price' (string expected, got table)");
  // The refused table leaves the earlier price in place instead of clearing it.
  EXPECT_EQ(Eval("p.Price"), "4.99");
  EXPECT_EQ(ErrorOf("CustomProduct.New('x')").rfind(texts::InvalidCtorArguments("CustomProduct"), 0), 0u);
}

}  // namespace
}  // namespace club
