// The account SDK's five face tables used from Lua as a script author would, wrong arguments
// included: what reaches the host, what the frame refuses, and that the inert faces keep nothing
// and never call back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/bridge/Bridge.h"
#include "platform/bridge/Conformance.h"
#include "platform/bridge/Texts.h"
#include "services/account/CustomSDK_Event.h"
#include "services/account/CustomSDK_Passport.h"
#include "services/account/CustomSDK_Utils.h"
#include "services/account/CustomSDK_facebook.h"
#include "tests/services/AccountLuaFixture.h"

namespace club {
namespace {

namespace texts = bridge::texts;
using Names = std::vector<std::string>;

class AccountFacesTest : public AccountLuaFixture {
 protected:
  AccountFacesTest() {
    CustomSDK_Utils::WebViewShown = [this](const CustomSDK_Utils::WebViewRequest& request) {
      shown.push_back(request);
    };
    Run("sdk = CustomSDK.Instance");
  }
  ~AccountFacesTest() override {
    CustomSDK_Utils::WebViewShown = nullptr;
    CustomSDK_Passport::ResetForTests();
    CustomSDK_facebook::ResetForTests();
  }
  void ExpectErrors(const Rows& rows) {
    for (const auto& [code, expected] : rows) EXPECT_EQ(ErrorOf(code), expected) << code;
  }

  std::vector<CustomSDK_Utils::WebViewRequest> shown;
};

TEST_F(AccountFacesTest, NamesInRegistrationOrder) {
  EXPECT_EQ(bridge::conformance::Names(lua, "CustomSDK_Event"),
            (Names{"TraceEvent", "TraceCompleteTutorial", "SetMBIProperty", "SetUserProperties", "SetSessionTimeout",
                   "SetTracerUserId", "SetCrashlyticsProperties", "TraceRTBIEvent", "BIAttrs", "MBIBasics",
                   "MBIProperties", "ADJAttribution", "AFAttrs"}));
  EXPECT_EQ(bridge::conformance::Names(lua, "CustomSDK_Passport"),
            (Names{"AddPassportHandler", "Login", "Logout", "ResetAccount", "SwitchAccount", "BindAccount",
                   "UnbindAccount", "UpdateBindAccount", "EnterGame", "OfflineUser", "IsBound", "IsConnected",
                   "Disconnect"}));
  EXPECT_EQ(bridge::conformance::Names(lua, "CustomSDK_Push"),
            (Names{"AddPushDeviceTokenHandler", "AddRecvNotificationHandler", "RegistNotifications",
                   "ClearAllNotifications", "CancelAllNotifications", "SendLocalNotification", "PushDeviceAttrs"}));
  EXPECT_EQ(bridge::conformance::Names(lua, "CustomSDK_Utils"),
            (Names{"AddDeepLinkHandler", "StoreReview", "StoreDetails", "ShowWebView", "SetHelpshiftConfig", "ShowFAQs",
                   "ShowSurvey", "HasGranted", "RequestAuthorization", "Authorized", "AddHeadsetConnectHandler",
                   "AddScreenChangeHandler", "AddSilentModeHandler"}));
  EXPECT_EQ(bridge::conformance::Names(lua, "CustomSDK_facebook"),
            (Names{"__gc", "LoginWithFacebook", "GetApplink", "appLinkCallback", "Invite", "ShareLink", "Request",
                   "Friends", "New", "__tostring", "deeplinkURL"}));
  for (const bridge::MemberRecord& member : bridge::conformance::Members(lua, "CustomSDK_facebook")) {
    EXPECT_FALSE(member.isInstance) << member.name << ": members are called with a dot";
    if (member.name == "deeplinkURL") {
      EXPECT_EQ(bridge::conformance::Access(member), "rw");
    }
  }
  EXPECT_EQ(bridge::conformance::BaseName(lua, "CustomSDK_facebook"), "System.Object");
  // The enumerations the faces take have no table.
  EXPECT_EQ(Eval("LoginType == nil and EventChannel == nil and AuthorizationKind == nil and "
                 "AuthorizationType == nil"),
            "true");
}

// What each call gives: "" when it runs, else the first line of its error.
TEST_F(AccountFacesTest, ArgumentsAreCheckedByCountThenKind) {
  const std::string login = texts::InvalidArguments("CustomSDK_Passport", "Login");
  const std::string reset = texts::InvalidArguments("CustomSDK_Passport", "ResetAccount");
  const std::string webView = texts::InvalidArguments("CustomSDK_Utils", "ShowWebView");
  const std::string nullReference(texts::kNullReference);
  ExpectErrors({
      // The text form of the login (a string, a number or nil), which does nothing; any other
      // argument list fits no form.
      {"CustomSDK_Passport.Login(sdk, 'token')", ""},
      {"CustomSDK_Passport.Login(nil, 'token')", ""},
      {"CustomSDK_Passport.Login(sdk, 10)", ""},
      {"CustomSDK_Passport.Login(sdk, nil)", ""},
      {"CustomSDK_Passport.Login(sdk)", login},
      {"CustomSDK_Passport.Login(sdk, {})", login},
      {"CustomSDK_Passport.Login(sdk, true)", login},
      {"CustomSDK_Passport.Login(sdk, 'a', 'b')", login},
      {"CustomSDK_Passport.Login('sdk', 'token')",
       "bad argument #1 to 'Login' (CustomSDK expected, got string)"},
      {"CustomSDK_Passport.ResetAccount(sdk, 'text')", ""},
      {"CustomSDK_Passport.ResetAccount(sdk, 'a', 'b')", reset},
      {"CustomSDK_Passport.ResetAccount()", reset},
      {"CustomSDK_Passport.IsConnected(sdk, 10)",
       "bad argument #2 to 'IsConnected' (YQSocialType expected, got number)"},
      {"CustomSDK_Passport.IsConnected(sdk)", texts::NoOverload(1)},
      {"CustomSDK_Passport.SwitchAccount(sdk, nil, true)", nullReference},
      {"CustomSDK_Passport.EnterGame(sdk, YQPlayer.New())", ""},
      {"CustomSDK_Passport.EnterGame(sdk, YQUser.New())",
       "bad argument #2 to 'EnterGame' (YQPlayer expected, got YQUser)"},
      {"CustomSDK_Passport.AddPassportHandler(sdk, 5)",
       "bad argument #2 to 'AddPassportHandler' (System.Action_YQPassportHandlerType_YQPassportResult "
       "expected, got "
       "number)"},
      // A count error names the count given; a nil facade is a facade.
      {"CustomSDK_Event.TraceCompleteTutorial()", texts::NoOverload(0)},
      {"CustomSDK_Event.TraceCompleteTutorial(nil)", ""},
      {"CustomSDK_Event.TraceCompleteTutorial(sdk, sdk)", texts::NoOverload(2)},
      {"CustomSDK_Event.TraceCompleteTutorial(CustomSDK.New())", ""},
      // Enumerations are host objects: numbers are refused and nil is a null reference.
      {"CustomSDK_Event.TraceEvent(sdk, 1, 'e', nil)",
       "bad argument #2 to 'TraceEvent' (EventChannel expected, got number)"},
      {"CustomSDK_Event.TraceEvent(sdk, nil, 'e', nil)", nullReference},
      {"CustomSDK_Utils.HasGranted(sdk, 0, nil)",
       "bad argument #2 to 'HasGranted' (AuthorizationKind expected, got number)"},
      {"CustomSDK_Utils.RequestAuthorization(sdk, 0, nil)",
       "bad argument #2 to 'RequestAuthorization' (AuthorizationType expected, got number)"},
      {"CustomSDK_Utils.ShowFAQs(sdk, AccountSdkEnum.IntToEnum(3))", ""},
      {"CustomSDK_Utils.ShowFAQs(sdk, 3)",
       "bad argument #2 to 'ShowFAQs' (AccountSdkEnum expected, got number)"},
      // Dictionaries are host dictionaries of the named kind, never Lua tables.
      {"CustomSDK_Event.SetUserProperties(sdk, {})",
       "bad argument #2 to 'SetUserProperties' (System.Collections.Generic.Dictionary_string_string "
       "expected, got "
       "table)"},
      {"CustomSDK_Event.SetUserProperties(sdk, CustomSDK_Event.BIAttrs(sdk))",
       "bad argument #2 to 'SetUserProperties' (System.Collections.Generic.Dictionary_string_string "
       "expected, got "
       "System.Collections.Generic.Dictionary_string_object)"},
      {"CustomSDK_Event.SetCrashlyticsProperties(sdk, CustomSDK_Event.BIAttrs(sdk))", ""},
      {"CustomSDK_Event.SetCrashlyticsProperties(sdk, nil)", ""},
      // 64-bit integers, flags, texts and callbacks.
      {"CustomSDK_Event.SetSessionTimeout(sdk, int64.new(30000))", ""},
      {"CustomSDK_Event.SetSessionTimeout(sdk, 30000)", ""},
      {"CustomSDK_Event.SetSessionTimeout(sdk, 'soon')",
       "bad argument #2 to 'SetSessionTimeout' (long expected, got string)"},
      {"CustomSDK_Event.TraceRTBIEvent(sdk, 'e', 'yes', nil, nil)",
       "bad argument #3 to 'TraceRTBIEvent' (boolean expected, got string)"},
      {"CustomSDK_Event.SetMBIProperty(sdk, 5, nil)", ""},
      {"CustomSDK_Event.SetTracerUserId(sdk, {})",
       "bad argument #2 to 'SetTracerUserId' (string expected, got table)"},
      {"CustomSDK_Push.RegistNotifications(sdk, 'f')",
       "bad argument #2 to 'RegistNotifications' (System.Action_bool expected, got string)"},
      {"CustomSDK_Push.SendLocalNotification(sdk, nil)", ""},
      {"CustomSDK_Push.SendLocalNotification(sdk, YQResult.New())",
       "bad argument #2 to 'SendLocalNotification' (club.LocalPushMessage expected, got YQResult)"},
      {"CustomSDK_Push.ClearAllNotifications(sdk, nil)", texts::NoOverload(2)},
      // The web view: a link and at most three more; its kinds are checked in order.
      {"CustomSDK_Utils.ShowWebView(sdk)", webView},
      {"CustomSDK_Utils.ShowWebView(sdk, 'l', false, '#000000', nil, 'x')", webView},
      {"CustomSDK_Utils.ShowWebView(sdk, 'l', 'no')",
       "bad argument #3 to 'ShowWebView' (boolean expected, got string)"},
      {"CustomSDK_Utils.ShowWebView(sdk, 'l', false, '#000000', 5)",
       "bad argument #5 to 'ShowWebView' (System.Action_YQResult expected, got number)"},
      {"CustomSDK_Utils.ShowWebView(5, 'l')",
       "bad argument #1 to 'ShowWebView' (CustomSDK expected, got number)"},
      // The Facebook class: members with a dot, a constructor without arguments.
      {"CustomSDK_facebook.New(1)", texts::InvalidCtorArguments("CustomSDK_facebook")},
      {"CustomSDK_facebook.New(nil)", texts::InvalidCtorArguments("CustomSDK_facebook")},
      {"CustomSDK_facebook.appLinkCallback()", ""},
      {"CustomSDK_facebook.appLinkCallback(CustomSDK_facebook.New())", texts::NoOverload(1)},
      {"CustomSDK_facebook.Friends(1)",
       "bad argument #1 to 'Friends' (System.Action_string expected, got number)"},
      {"CustomSDK_facebook.deeplinkURL = {}",
       "bad argument #2 to 'deeplinkURL' (string expected, got table)"},
  });
  EXPECT_TRUE(shown.empty()) << "refused calls reach no host member";
  // The text form takes a number as its text, never as a login type (1 is Guest, 10 FB, 16 SIWA):
  // no sign-in starts and the passport handler is not called.
  Run("passports = 0 CustomSDK_Passport.AddPassportHandler(sdk, function() passports = passports + 1 end)");
  console.Clear();
  for (const char* login : {"CustomSDK_Passport.Login(sdk, 10)", "CustomSDK_Passport.Login(sdk, 1)",
                            "CustomSDK_Passport.Login(sdk, 16)", "CustomSDK_Passport.Login(sdk, 'FB')",
                            "CustomSDK_Passport.Login(sdk, nil)"}) {
    EXPECT_EQ(ErrorOf(login), "") << login;
  }
  EXPECT_EQ(Eval("passports"), "0");
  EXPECT_FALSE(console.Contains("login---->"));
  // A failure of the host operation is a Lua error too.
  EXPECT_EQ(ErrorOf("CustomSDK_facebook.ShareLink('t', 'd', 'not a link', '')"),
            "ShareLink: the content link is not an absolute link");
}

// The web view face receives the link and the defaults (false, "#FFFFFF", no callback) for what
// the script leaves out; nil gives no text and no callback.
TEST_F(AccountFacesTest, ShowWebViewFillsTheDefaults) {
  using Text = CustomSDK_Utils::Text;
  const struct {
    const char* code;
    bool hasSdk;
    Text link;
    bool flag;
    Text colour;
    bool hasCallback;
  } cases[] = {
      {"CustomSDK_Utils.ShowWebView(sdk, 'https://q.example/1')", true, "https://q.example/1", false, "#FFFFFF", false},
      {"CustomSDK_Utils.ShowWebView(nil, 42)", false, "42", false, "#FFFFFF", false},
      {"CustomSDK_Utils.ShowWebView(sdk, nil)", true, std::nullopt, false, "#FFFFFF", false},
      {"CustomSDK_Utils.ShowWebView(sdk, 'l', true)", true, "l", true, "#FFFFFF", false},
      {"CustomSDK_Utils.ShowWebView(sdk, 'l', true, nil)", true, "l", true, std::nullopt, false},
      {"CustomSDK_Utils.ShowWebView(sdk, 'l', false, '#102030', nil)", true, "l", false, "#102030", false},
      {"CustomSDK_Utils.ShowWebView(sdk, 'l', false, '#102030', function() end)", true, "l", false, "#102030", true},
  };
  for (const auto& c : cases) {
    shown.clear();
    ASSERT_EQ(ErrorOf(c.code), "") << c.code;
    ASSERT_EQ(shown.size(), 1u) << c.code;
    EXPECT_EQ(shown[0].hasSdk, c.hasSdk) << c.code;
    EXPECT_EQ(shown[0].link, c.link) << c.code;
    EXPECT_EQ(shown[0].flag, c.flag) << c.code;
    EXPECT_EQ(shown[0].colour, c.colour) << c.code;
    EXPECT_EQ(shown[0].hasCallback, c.hasCallback) << c.code;
  }
  EXPECT_EQ(Eval("select('#', CustomSDK_Utils.ShowWebView(sdk, 'l'))"), "0");
}

// Every result-giving member pushes one new, empty dictionary of text keys and any values.
TEST_F(AccountFacesTest, ResultsAreNewEmptyDictionaries) {
  Run(R"(
    function fresh(get)
      local first = get(sdk)
      first:Add("device_id", "kept?")
      local second = get(sdk)
      return tostring(rawequal(first, second)) .. " " .. second.Count .. " " ..
             tostring(bridge.typeof(second) == System.Collections.Generic.Dictionary_string_object) .. " " ..
             select('#', get(sdk))
    end
  )");
  for (const char* member : {"CustomSDK_Event.BIAttrs", "CustomSDK_Event.MBIBasics", "CustomSDK_Event.MBIProperties",
                             "CustomSDK_Event.ADJAttribution", "CustomSDK_Event.AFAttrs",
                             "CustomSDK_Push.PushDeviceAttrs"}) {
    EXPECT_EQ(Eval(std::string("fresh(") + member + ")"), "false 0 true 1") << member;
  }
  EXPECT_EQ(CustomSDK_Event::BIAttrs(nullptr)->GetCount(), 0);
  // The passport's answers.
  EXPECT_EQ(Eval("CustomSDK_Passport.OfflineUser(sdk)"), "nil");
  EXPECT_EQ(Eval("CustomSDK_Passport.IsBound(sdk, YQSocialUser.New().Type)"), "false");
  EXPECT_EQ(Eval("CustomSDK_Passport.IsConnected(nil, YQSocialUser.New().Type)"), "true");
  EXPECT_EQ(Eval("select('#', CustomSDK_Passport.Logout(sdk))"), "0");
}

// The inert faces call none of the callbacks they are given, also frames later, and keep none of
// what they are given: once the script lets go, the collector takes it. The passport handler,
// which the passport keeps by design, shows that a kept function would stay.
TEST_F(AccountFacesTest, InertFacesNeverCallBackAndKeepNothing) {
  auto given = std::make_shared<bridge::ObjectDictionary>();
  const std::weak_ptr<bridge::ObjectDictionary> watched = given;
  bridge::Stack<std::shared_ptr<bridge::ObjectDictionary>>::Push(lua.GetMain(), lua, given);
  lua_setglobal(lua.GetMain(), "given");
  given.reset();
  Run(R"(
    called = 0
    kept = setmetatable({}, {__mode = "k"})
    local function cb(name)
      local f = function() called = called + 1 end
      kept[f] = name
      return f
    end
    local sdk = CustomSDK.Instance
    CustomSDK_Event.TraceRTBIEvent(sdk, "e", true, given, cb("TraceRTBIEvent"))
    CustomSDK_Event.SetCrashlyticsProperties(sdk, given)
    CustomSDK_Push.AddPushDeviceTokenHandler(sdk, cb("AddPushDeviceTokenHandler"))
    CustomSDK_Push.AddRecvNotificationHandler(sdk, cb("AddRecvNotificationHandler"))
    CustomSDK_Push.RegistNotifications(sdk, cb("RegistNotifications"))
    CustomSDK_Utils.AddDeepLinkHandler(sdk, cb("AddDeepLinkHandler"))
    CustomSDK_Utils.ShowWebView(sdk, "https://q.example/survey", true, "#000000", cb("ShowWebView"))
    CustomSDK_Utils.SetHelpshiftConfig(sdk, given)
    CustomSDK_Utils.ShowSurvey(sdk, "survey", given, cb("ShowSurvey"))
    CustomSDK_Utils.AddHeadsetConnectHandler(sdk, cb("AddHeadsetConnectHandler"))
    CustomSDK_Utils.AddScreenChangeHandler(sdk, cb("AddScreenChangeHandler"))
    CustomSDK_Utils.AddSilentModeHandler(sdk, cb("AddSilentModeHandler"))
    CustomSDK_Passport.AddPassportHandler(sdk, cb("AddPassportHandler"))
    given = nil
  )");
  player.Tick(120);
  Run("collectgarbage() collectgarbage()");
  EXPECT_EQ(Eval("called"), "0");
  EXPECT_TRUE(watched.expired()) << "a face kept the dictionary it was given";
  Run("names = {} for _, name in pairs(kept) do names[#names + 1] = name end table.sort(names)");
  EXPECT_EQ(Eval("table.concat(names, ',')"), "AddPassportHandler") << "only the passport keeps its handler";
}

TEST_F(AccountFacesTest, PassportAndFacebookMembersReachTheirFaces) {
  // A reset answers the script's passport handler at once, as the device's guest account.
  Run(R"(
    actions = {}
    CustomSDK_Passport.AddPassportHandler(sdk, function(action, result)
      actions[#actions + 1] = tostring(action) .. ":" .. result.Code
    end)
    CustomSDK_Passport.ResetAccount(sdk)
    CustomSDK_Passport.Login(sdk, "token")
  )");
  EXPECT_EQ(Eval("table.concat(actions, ',')"), "Reset:0");
  Run("CustomSDK_Passport.AddPassportHandler(nil, nil) CustomSDK_Passport.ResetAccount(nil)");
  EXPECT_EQ(Eval("#actions"), "1") << "a nil handler empties the slot";

  // The stored deep link is a static property; the app-link callback gets it.
  EXPECT_EQ(Eval("CustomSDK_facebook.deeplinkURL"), "");
  Run("CustomSDK_facebook.deeplinkURL = 'https://links.example/room/7'");
  EXPECT_EQ(CustomSDK_facebook::deeplinkURL(), "https://links.example/room/7");
  EXPECT_EQ(Eval("CustomSDK_facebook.deeplinkURL"), "https://links.example/room/7");
  Run("CustomSDK_facebook.GetApplink(function(link) got = link end)");
  EXPECT_EQ(Eval("got"), "https://links.example/room/7");
  Run("CustomSDK_facebook.deeplinkURL = 12");
  EXPECT_EQ(Eval("CustomSDK_facebook.deeplinkURL"), "12");
  EXPECT_EQ(Eval("bridge.typeof(CustomSDK_facebook.New()) == CustomSDK_facebook"), "true");
  EXPECT_EQ(Eval("rawequal(CustomSDK_facebook.New(), CustomSDK_facebook.New())"), "false");
}

}  // namespace
}  // namespace club
