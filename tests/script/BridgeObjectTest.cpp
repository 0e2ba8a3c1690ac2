#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "config/GameConfigManager.h"
#include "config/GroupFileStream.h"
#include "config/SheetConfigStore.h"
#include "config/records/RecordCodec.h"
#include "config/records/Records.pb.h"
#include "core/log/DebugLog.h"
#include "startup/GameManager.h"
#include "core/log/LogUtils.h"
#include "platform/bridge/Conformance.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/media/Animation.h"
#include "bindings/framework/Lua2CsBridge.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/MessagingSdk.h"
#include "services/AnalyticsFacade.h"
#include "services/OrvaneAppLinkObject.h"
#include "services/TdManager.h"
#include "tests/config/GroupFileWriter.h"
#include "tests/core/FreshSingleton.h"
#include "tests/startup/StartUpSingletons.h"
#include "tests/platform/engine_media/MediaAssets.h"
#include "tests/script/ScriptFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "update/ServiceManager.h"

namespace club::test {
namespace {

class BridgeObjectTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    WriteScript("Main.lua", "function Main() end");
    Start();
  }
};

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    text += kDigits[static_cast<unsigned char>(c) >> 4];
    text += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return text;
}

// The two group files of a case: "panel_config" in the xml group, and the sheet group's sheets.
std::vector<std::pair<std::string, std::string>> PanelAndSheetGroups(const std::string& panel,
                                                                     SheetGroupLayout sheets) {
  sheets.groupKey = "xmlsheet_group.dat";
  return {{"xml_group.dat",
           WriteXmlGroup({"xml_group.dat", {Text("panel_config", 0)}, {"ConfUIInfo"}, {{0, panel}}}).bytes},
          {"xmlsheet_group.dat", WriteSheetGroup(sheets).bytes}};
}

// Writes the group files into `folder` and loads them into the configuration manager (mapped).
void LoadGroupFiles(const std::filesystem::path& folder,
                    const std::vector<std::pair<std::string, std::string>>& files) {
  GameConfigManager::StreamList xml;
  GameConfigManager::StreamList sheets;
  for (const auto& [name, bytes] : files) {
    const auto path = folder / name;
    test_support::WriteFile(path, bytes);
    (name == "xml_group.dat" ? xml : sheets).emplace_back(name, GroupFileStream::Open(path.string()));
  }
  GameConfigManager::GetInstance()->ReloadFromStreams(xml, sheets);
}

// The raw reads of mapped tables through the binding: the scripts get the type name and the bytes
// the host reads, zero bytes and all, and two empty strings (with the host's warnings) for none.
TEST_F(BridgeObjectTest, RawReadsHandScriptsTheBytesOfMappedRecords) {
  test_support::TempDir temp;
  const std::string withZero("\x08\x02\x00two", 6);
  const std::string code("\x00\x01", 2);
  const std::string panel(300, '\x7f');
  const std::string hello("hello\x00", 6);
  const std::string language = LanguageManager::Instance()->CurrentLanguage();
  LoadGroupFiles(temp.Path(),
                 PanelAndSheetGroups(panel, {{},
                                             {{std::string(GameConfigManager::TplSheetNameInt), false, {Key(2, 0)}},
                                              {std::string(GameConfigManager::MsgCodeSheetNameString), false,
                                               {Key(10001, 1)}},
                                              {"sheet_name_" + language + "_key_string", true, {Text("hello", 2)}}},
                                             {"PBLocalText", "ConfLang"},
                                             {{0, withZero}, {0, code}, {1, hello}}}));
  GameConfigManager* config = GameConfigManager::GetInstance();
  ASSERT_TRUE(
      SheetConfigStore::Instance().FindIntSheet(GameConfigManager::TplSheetNameInt)->File()->ReadsFromMap());

  Run("function hex(s) return (s:gsub('.', function(c) return string.format('%02x', c:byte()) end)) end");
  struct Read {
    const char* call;
    std::string expected;  // "type:hex of the bytes"
    std::size_t warnings;  // "GetISheetData Failed", in builds with the debug log
  };
  const Read reads[] = {
      {"Lua2CsBridge.GetISheetData(2, true, nil, nil)", "PBLocalText:" + Hex(withZero), 0},
      {"Lua2CsBridge.GetISheetData(3, false, nil, nil)", ":", 1},
      {"Lua2CsBridge.GetMessageCodeData(10001, nil, nil)", "PBLocalText:" + Hex(code), 0},
      {"Lua2CsBridge.GetMessageCodeData(1, nil, nil)", ":", 0},
      {"Lua2CsBridge.GetSSheetData('hello', nil, nil)", "ConfLang:" + Hex(hello), 0},
      {"Lua2CsBridge.GetSSheetData('bye', nil, nil)", ":", 0},
      {"Lua2CsBridge.GetXMLData('panel_config', nil, nil)", "ConfUIInfo:" + Hex(panel), 0},
      {"Lua2CsBridge.GetXMLData('', nil, nil)", ":", 0},
  };
  for (const Read& read : reads) {
    // With the two placeholders, and with the keys alone.
    const std::string withSlots = read.call;
    const std::string keysAlone = withSlots.substr(0, withSlots.size() - std::string(", nil, nil)").size()) + ")";
    for (const std::string& call : {withSlots, keysAlone}) {
      SCOPED_TRACE(call);
      console.Clear();
      Run("t, bytes = " + call);
      EXPECT_EQ(Result("select('#', " + call + ")"), "2");
      EXPECT_EQ(Result("type(t) .. type(bytes)"), "stringstring");
      EXPECT_EQ(Result("t .. ':' .. hex(bytes)"), read.expected);
      EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "GetISheetData Failed"),
                DebugLog::Enabled() ? read.warnings : 0u);
    }
  }
  // The host's out values agree.
  std::string typeName;
  bridge::Bytes bytes;
  Lua2CsBridge::GetISheetData(2, true, typeName, bytes);
  EXPECT_EQ(typeName + ":" + Hex(std::string(bytes.begin(), bytes.end())), "PBLocalText:" + Hex(withZero));
  Lua2CsBridge::GetXMLData("no such record", typeName, bytes);
  EXPECT_EQ(typeName + ":" + Hex(std::string(bytes.begin(), bytes.end())), ":");
  config->ReloadFromStreams({}, {});
}

// A script's finalizer may run inside any allocation, so also inside the pushes of a raw read's
// results; one that destroys the configuration manager drops every group file while the read still
// hands over the record's bytes and type name. The scripts get the record whole, and the next read
// finds nothing.
TEST_F(BridgeObjectTest, RawReadsSurviveAFinalizerThatDropsTheTables) {
  test_support::TempDir temp;
  const std::string body(1 << 16, '\x5a');
  // An earlier case's quit may have released the language manager: the text-key read needs one.
  const std::string language = FreshSingleton<LanguageManager>()->CurrentLanguage();
  const auto files = PanelAndSheetGroups(
      body, {{},
             {{std::string(GameConfigManager::TplSheetNameInt), false, {Key(2, 0)}},
              {std::string(GameConfigManager::MsgCodeSheetNameString), false, {Key(10001, 0)}},
              {"sheet_name_" + language + "_key_string", true, {Text("hello", 0)}}},
             {"PBLocalText"},
             {{0, body}}});
  // The finalizer's object is garbage, the collector (between cycles) finishes a whole cycle,
  // finalizers included, in one step, and that step is due at the very next allocation: the first
  // push of the read.
  Run("function armDropOfTables() "
      "  collectgarbage('collect') "
      "  local p = newproxy(true) "
      "  getmetatable(p).__gc = function() "
      "    dropped = true "
      "    engine.Object.DestroyImmediate(engine.GameObject.Find('!_GameConfigManager')) "
      "  end "
      "  p = nil "
      "  collectgarbage('setstepmul', 0) collectgarbage('stop') collectgarbage('restart') "
      "end");
  const std::pair<const char*, const char*> reads[] = {
      {"Lua2CsBridge.GetXMLData('panel_config', nil, nil)", "ConfUIInfo"},
      {"Lua2CsBridge.GetISheetData(2, true, nil, nil)", "PBLocalText"},
      {"Lua2CsBridge.GetMessageCodeData(10001, nil, nil)", "PBLocalText"},
      {"Lua2CsBridge.GetSSheetData('hello', nil, nil)", "PBLocalText"},
  };
  for (const auto& [read, typeName] : reads) {
    SCOPED_TRACE(read);
    GameConfigManager::ResetForTests();
    LoadGroupFiles(temp.Path(), files);
    Run("dropped = false armDropOfTables() t, bytes = " + std::string(read) +
        " collectgarbage('setstepmul', 200)");
    EXPECT_EQ(Result("tostring(dropped)"), "true");
    EXPECT_EQ(Result("t .. ':' .. #bytes .. ':' .. tostring(bytes == string.rep('Z', #bytes))"),
              std::string(typeName) + ":" + std::to_string(body.size()) + ":true");
    EXPECT_EQ(Result("select(2, " + std::string(read) + ")"), "");
  }
}

// The localised text, like the other record reads, takes its key alone or with its placeholder.
TEST_F(BridgeObjectTest, LocalisedTextTakesItsKeyAloneOrWithItsPlaceholder) {
  test_support::TempDir temp;
  ConfLang greeting;
  greeting.set_id("greeting");
  greeting.set_text("Hello");
  ResetSingletonTypes<LanguageManager, GameConfigManager>();  // an earlier case may have released them
  const std::string language = LanguageManager::Instance()->CurrentLanguage();
  // The current language's sheet file, where the texts are read from.
  const SheetGroupLayout sheet{"xmlsheet_" + language + ".dat",
                               {{"sheet_name_" + language + "_key_string", true, {Text("greeting", 0)}}},
                               {"ConfLang"},
                               {{0, RecordCodec::Encode(greeting)}}};
  test_support::WriteFile(temp.Path() / "conf" / sheet.groupKey, WriteSheetGroup(sheet).bytes);
  GameConfigManager::GetInstance()->SetLocation(
      {GameConfigManager::LoaderMode::AssetBundle, temp.Path().string() + "/", ""});
  const std::pair<const char*, const char*> reads[] = {
      {"Lua2CsBridge.GetLocalizationText('greeting')", "Hello"},
      {"Lua2CsBridge.GetLocalizationText('greeting', nil)", "Hello"},
      {"Lua2CsBridge.GetLocalizationText('no_such_key')", "no_such_key"},
      {"Lua2CsBridge.GetLocalizationText(12)", "12"},
      {"select('#', Lua2CsBridge.GetLocalizationText('greeting'))", "1"},
      {"select('#', Lua2CsBridge.GetLocalizationText('greeting', nil))", "1"},
  };
  for (const auto& [call, text] : reads) EXPECT_EQ(Result(call), text) << call;
  const std::pair<const char*, const char*> misuses[] = {
      {"Lua2CsBridge.GetLocalizationText()", "no overload for method takes '0' arguments"},
      {"Lua2CsBridge.GetLocalizationText('greeting', nil, nil)", "no overload for method takes '3' arguments"},
      {"Lua2CsBridge.GetLocalizationText({})",
       "bad argument #1 to 'GetLocalizationText' (string expected, got table)"},
  };
  for (const auto& [call, error] : misuses) EXPECT_EQ(ErrorOf(call), error) << call;
}

// Lua2CsBridge: counts, slots, byte strings, 64-bit values, properties and misuse texts.
TEST_F(BridgeObjectTest, BridgeObjectMembersFromScripts) {
  EXPECT_EQ(Result("Lua2CsBridge.GetPlatform()"), "2");
  EXPECT_EQ(ErrorOf("Lua2CsBridge.GetPlatform(1)"), "no overload for method takes '1' arguments");
  EXPECT_EQ(ErrorOf("Lua2CsBridge.GetXMLData('x', nil)"), "no overload for method takes '2' arguments");
  EXPECT_EQ(ErrorOf("Lua2CsBridge.GetXMLData()"), "no overload for method takes '0' arguments");
  // The raw reads' wrong arguments are Lua errors.
  const std::pair<const char*, const char*> misuses[] = {
      {"Lua2CsBridge.GetXMLData({}, nil, nil)", "bad argument #1 to 'GetXMLData' (string expected, got table)"},
      {"Lua2CsBridge.GetISheetData('x', true, nil, nil)",
       "bad argument #1 to 'GetISheetData' (number expected, got string)"},
      {"Lua2CsBridge.GetISheetData(nil, true, nil, nil)",
       "bad argument #1 to 'GetISheetData' (number expected, got nil)"},
      {"Lua2CsBridge.GetMessageCodeData({}, nil, nil)",
       "bad argument #1 to 'GetMessageCodeData' (number expected, got table)"},
      {"Lua2CsBridge.GetISheetData(1, nil, nil)", "no overload for method takes '3' arguments"},
  };
  for (const auto& [call, error] : misuses) EXPECT_EQ(ErrorOf(call), error) << call;
  Run("t, bytes = Lua2CsBridge.GetXMLData('NoSuchRecord', nil, nil)");
  EXPECT_EQ(Result("type(t) .. ':' .. #bytes"), "string:0");
  Run("t, bytes = Lua2CsBridge.GetISheetData(-1, true, nil, nil)");
  EXPECT_EQ(Result("#bytes"), "0");
  EXPECT_EQ(Result("Lua2CsBridge.GetLocalizationText('no_such_key', nil)"), "no_such_key");
  EXPECT_EQ(Result("Lua2CsBridge.GetPanelManager()"), "nil");
  EXPECT_EQ(Result("Lua2CsBridge.GetNetManager()"), "nil");
  EXPECT_EQ(Result("Lua2CsBridge.HasAd()"), "false");
  EXPECT_EQ(Result("Lua2CsBridge.IsDebug"), "false");
  EXPECT_EQ(Result("Lua2CsBridge.DeleteAccountUrl .. Lua2CsBridge.ServerId .. '|'"), "|");
  // The resource version: the packaged one until an update stores its own.
  engine::PlayerPrefs::DeleteKey("ResVersionKey");
  EXPECT_EQ(Result("Lua2CsBridge.ResVersion"), std::to_string(ServiceManager::PackResVersion.ToInt()));
  engine::PlayerPrefs::SetInt("ResVersionKey", 10150003);
  EXPECT_EQ(Result("Lua2CsBridge.ResVersion"), "10150003");

  // Ticks: a 64-bit value both ways, past 2^53.
  Run("Lua2CsBridge.Ticks = int64.new('9007199254740993')");
  EXPECT_EQ(AppConfig::Ticks, 9007199254740993LL);
  EXPECT_EQ(Result("Lua2CsBridge.Ticks"), "9007199254740993");
  Run("Lua2CsBridge.Ticks = 1700000000000");
  EXPECT_EQ(AppConfig::Ticks, 1700000000000LL);
  Run("Lua2CsBridge.GameToken = 'tok'");
  EXPECT_EQ(AppConfig::GameToken, "tok");
  Run("Lua2CsBridge.GameToken = nil");
  EXPECT_EQ(AppConfig::GameToken, "");

  // OnCallLuaFunc: the same bytes back; the length is logged also without a function.
  Run("got = nil Lua2CsBridge.OnCallLuaFunc('a\\0b', function(s) got = s end)");
  EXPECT_EQ(Result("#got .. ':' .. tostring(got == 'a\\0b')"), "3:true");
  console.Clear();
  Run("Lua2CsBridge.OnCallLuaFunc('xy', nil)");
  EXPECT_TRUE(console.Contains("OnCallLuaFunc length:>>2"));
}

// Each misuse of the bridge object, the game manager and the Lua manager ends in a Lua error with
// its own text, and the script function it was given is not called.
TEST_F(BridgeObjectTest, MisuseGivesTheTextOfEachCase) {
  using bridge::texts::BadArgument;
  using bridge::texts::Expected;
  using bridge::texts::ReadOnlyVariable;
  engine::GameObject* holder = engine::GameObject::Create("holder");
  holder->SetActive(false);
  lua->GetState()->PushObject(lua->GetState()->GetMain(), holder->AddComponent<ClubFramework::GameManager>());
  lua_setglobal(lua->GetState()->GetMain(), "gm");
  OrvaneAppLinkObject::CachedSingularDDLMessage = "club://join/7";
  struct Case {
    const char* code;
    std::string error;
  };
  const Case cases[] = {
      {"Lua2CsBridge.IsDebug = true", ReadOnlyVariable("Lua2CsBridge", "IsDebug")},
      {"Lua2CsBridge.ResVersion = '1'", ReadOnlyVariable("Lua2CsBridge", "ResVersion")},
      {"Lua2CsBridge.OnCallLuaFunc(nil, function() called = true end)", "OnCallLuaFunc: the data is nil"},
      {"Lua2CsBridge.OnCallLuaFunc({}, nil)",
       BadArgument(1, "OnCallLuaFunc", Expected("string or byte[]", "table"))},
      {"Lua2CsBridge.OnJsonCallFunc(nil, function() called = true end)", "OnJsonCallFunc: the text is nil"},
      {"Lua2CsBridge.TraceBIEvent('e', nil)", "the parameter table is nil"},
      {"Lua2CsBridge.TraceTDEvent('e', nil)", "the parameter table is nil"},
      {"Lua2CsBridge.TraceTDUserSetEvent(5)",
       BadArgument(1, "TraceTDUserSetEvent", Expected("table", "number"))},
      {"Lua2CsBridge.TraceBIEvent('e', 'x')", BadArgument(2, "TraceBIEvent", Expected("table", "string"))},
      {"Lua2CsBridge.GetISheetData('k', true, nil, nil)",
       BadArgument(1, "GetISheetData", Expected("number", "string"))},
      {"Lua2CsBridge.GetISheetData(1, nil, nil, nil)",
       BadArgument(2, "GetISheetData", Expected("boolean", "nil"))},
      {"Lua2CsBridge.AddDeepLinkHandler(nil)", "the callback is null"},
      {"Lua2CsBridge.Push('x')", BadArgument(1, "Push", Expected("number", "string"))},
      {"Lua2CsBridge.Push()", bridge::texts::NoOverload(0)},
      {"gm.isDebug = 1", BadArgument(2, "isDebug", Expected("boolean", "number"))},
      {"gm.FPS = 3", ReadOnlyVariable("ClubFramework.GameManager", "FPS")},
      {"ClubFramework.LuaManager.OutLog = 1", BadArgument(2, "OutLog", Expected("boolean", "number"))},
      {"ClubFramework.LuaManager.DoFile(5, 'x')",
       BadArgument(1, "DoFile", Expected("ClubFramework.LuaManager", "number"))},
      {"LogUtils.RegisterLogType(3)",
       BadArgument(1, "RegisterLogType", Expected("engine.LogType", "number"))},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.code), c.error) << c.code;
  EXPECT_EQ(Result("called"), "nil");
  EXPECT_FALSE(ClubFramework::LuaManager::OutLog);
  OrvaneAppLinkObject::CachedSingularDDLMessage.clear();
}

// The registered names in the order scripts see them.
TEST_F(BridgeObjectTest, TheBridgeObjectRegistersItsMembersInOrder) {
  EXPECT_EQ(bridge::conformance::Names(*lua->GetState(), "Lua2CsBridge"),
            (std::vector<std::string>{"GetIapManger",
                                      "ClubObjectMgr",
                                      "GetType",
                                      "GetPanelManager",
                                      "GetNetManager",
                                      "GetLocalDatabaseMgrManager",
                                      "OnCallLuaFunc",
                                      "OnJsonCallFunc",
                                      "SetNoticeGranted",
                                      "InitLocalPushMessage",
                                      "CancelAllNotifications",
                                      "GetXMLData",
                                      "GetISheetData",
                                      "GetSSheetData",
                                      "GetLocalizationText",
                                      "GetMessageCodeData",
                                      "RestSheetDataByBlockName",
                                      "ResetAni",
                                      "Push",
                                      "GetPlatform",
                                      "TraceEvent",
                                      "TraceBIEvent",
                                      "TraceTDEvent",
                                      "TraceTDUserSetEvent",
                                      "AddDeepLinkHandler",
                                      "EscapeURL",
                                      "HasAd",
                                      "IsDebug",
                                      "ResVersion",
                                      "DeleteAccountUrl",
                                      "GameToken",
                                      "Ticks",
                                      "ServerId",
                                      "AFConversionData"}));
}

// GetType finds a bound class by its full name; ResetAni shows a clip's first frame and holds it.
TEST_F(BridgeObjectTest, GetTypeAndResetAni) {
  EXPECT_EQ(Result("Lua2CsBridge.GetType('ClubFramework.PanelManager') == ClubFramework.PanelManager"),
            "true");
  EXPECT_EQ(Result("Lua2CsBridge.GetType('QVNetwork.NetManager') == QVNetwork.NetManager"), "true");
  EXPECT_EQ(Result("Lua2CsBridge.GetType('No.Such.Type')"), "nil");
  EXPECT_EQ(ErrorOf("Lua2CsBridge.GetType()"), bridge::texts::NoOverload(0));

  const nlohmann::json slide = {
      {{"property", "localPosition.x"},
       {"keys",
        {{{"time", 0}, {"value", 0}, {"outTangent", 10}}, {{"time", 1}, {"value", 10}, {"inTangent", 10}}}}}};
  std::shared_ptr<engine::AnimationClip> clip = media_test::MakeAnimationClip("pop", 1.0f, false, slide);
  auto* animation = engine::GameObject::Create("Widget")->AddComponent<engine::Animation>();
  animation->AddClip(clip.get(), "pop");
  bridge::LuaState& state = *lua->GetState();
  bridge::Stack<engine::Animation*>::Push(state.GetMain(), state, animation);
  lua_setglobal(state.GetMain(), "anim");
  animation->Play("pop");
  player.Tick(2, 0.25);
  engine::Transform* transform = animation->GetTransform();
  EXPECT_NEAR(transform->GetLocalPosition().x, 5.0f, 1e-4f);
  Run("Lua2CsBridge.ResetAni(anim, 'pop')");
  EXPECT_NEAR(transform->GetLocalPosition().x, 0.0f, 1e-6f);
  player.Tick(3, 0.25);
  EXPECT_NEAR(transform->GetLocalPosition().x, 0.0f, 1e-6f);
  EXPECT_FALSE(animation->IsPlaying("pop"));
  Run("Lua2CsBridge.ResetAni(anim, 'no such clip')");
  EXPECT_EQ(ErrorOf("Lua2CsBridge.ResetAni(nil, 'pop')"), "ResetAni: the animation is nil");
  EXPECT_EQ(ErrorOf("Lua2CsBridge.ResetAni(Lua2CsBridge.GetType('QVNetwork.NetManager'), 'pop')"),
            bridge::texts::BadArgument(1, "ResetAni", bridge::texts::Expected("engine.Animation", "table")));
}

// The JSON payload may hold account data: its start and length are logged, never the whole text.
TEST_F(BridgeObjectTest, OnJsonCallFuncLogsOnlyThePrefixAndLength) {
  const std::string secret(40, 'x');
  Run("payload = '" + std::string(20, 'p') + secret + "'");
  Run("Lua2CsBridge.OnJsonCallFunc(payload, function(s) echoed = #s end)");
  EXPECT_EQ(Result("echoed"), "60");
  EXPECT_TRUE(console.Contains("OnJsonCallback data:>>" + std::string(20, 'p') + std::string(12, 'x') +
                               " lenght:>>60"));
  EXPECT_FALSE(console.Contains(secret));
}

TEST_F(BridgeObjectTest, EventsDeepLinksAndTraces) {
  // Push raises the event at once: with no listener it is gone, nothing waits for a later tick.
  using TessorEngine::ClientEvents::ClientEvent;
  using TessorEngine::ClientEvents::ClientEventManager;
  ClientEventManager& events = *ClientEventManager::Instance();
  const std::size_t freeBefore = events.FreeCount();
  Run("Lua2CsBridge.Push(12345)");
  EXPECT_EQ(events.DelayedCount(), 0u);
  EXPECT_EQ(events.FreeCount(), std::max<std::size_t>(freeBefore, 1));  // the event went back to the pool
  int heard = 0;
  bool withoutArgs = false;
  const ClientEventManager::EventDelegate listener([&](ClientEvent& event) {
    ++heard;
    withoutArgs = !event.GetParams().has_value();
  });
  events.AddListener(12345, listener);
  player.Tick(2);
  EXPECT_EQ(heard, 0);
  Run("Lua2CsBridge.Push(12345)");
  EXPECT_EQ(heard, 1);  // before Push returned
  EXPECT_TRUE(withoutArgs);
  events.RemoveListener(12345, listener);
  OrvaneAppLinkObject::CachedSingularDDLMessage = "club://join/7";
  Run("Lua2CsBridge.AddDeepLinkHandler(function(m) link = m end)");
  EXPECT_EQ(Result("link"), "club://join/7");
  OrvaneAppLinkObject::CachedSingularDDLMessage.clear();
  Run("link = nil Lua2CsBridge.AddDeepLinkHandler(function(m) link = m end)");
  EXPECT_EQ(Result("link"), "nil");
  ResetSingletonTypes<FirebaseManager>();
  sdk::MessagingSdk::Reset();
  Run("Lua2CsBridge.TraceEvent('e', nil) Lua2CsBridge.TraceBIEvent('e', {a = 1, b = 'x'})");
  ASSERT_EQ(sdk::MessagingSdk::LoggedEvents().size(), 1u) << "the event reached the messaging SDK";
  EXPECT_EQ(sdk::MessagingSdk::LoggedEvents()[0].name, "e");
  EXPECT_EQ(sdk::MessagingSdk::LoggedEvents()[0].parameters.size(), 2u);
  Run("Lua2CsBridge.EscapeURL('x', nil)");
}

// The analytics calls keep the kinds of the table's values: the messaging SDK gets their texts, the
// analytics SDK the numbers and booleans themselves; other kinds are left out.
TEST_F(BridgeObjectTest, TraceEventsKeepTheValueKindsOfTheirTables) {
  ResetSingletonTypes<FirebaseManager, TdManager>();
  sdk::MessagingSdk::Reset();
  sdk::AnalyticsSdk::Clear();
  TdManager::Instance();
  sdk::AnalyticsSdk::Clear();
  Run("Lua2CsBridge.TraceBIEvent('e', {n = 12, b = true, s = 'x', f = 0.5, off = false, t = {}, fn = "
      "print})");
  ASSERT_EQ(sdk::MessagingSdk::LoggedEvents().size(), 1u);
  std::vector<std::string> texts;
  const auto events = sdk::MessagingSdk::LoggedEvents();
  for (const auto& parameter : events[0].parameters) {
    texts.push_back(parameter.name + "=" + parameter.value);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"b=True", "f=0.5", "n=12", "off=False", "s=x"}));
  Run("Lua2CsBridge.TraceBIEvent('empty', {})");
  ASSERT_EQ(sdk::MessagingSdk::LoggedEvents().size(), 2u);
  EXPECT_TRUE(sdk::MessagingSdk::LoggedEvents()[1].parameters.empty());

  Run("Lua2CsBridge.TraceTDEvent('buy', {price = 4.99, n = 12, vip = true, s = 'x'})");
  Run("Lua2CsBridge.TraceTDUserSetEvent({level = 3, paid = false})");
  const auto calls = sdk::AnalyticsSdk::Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, sdk::AnalyticsSdk::CallKind::Track);
  EXPECT_EQ(calls[0].eventName, "buy");
  EXPECT_EQ(calls[0].properties.dump(), R"({"n":12,"price":4.99,"s":"x","vip":true})");
  EXPECT_EQ(calls[1].kind, sdk::AnalyticsSdk::CallKind::UserSet);
  EXPECT_EQ(calls[1].properties.dump(), R"({"level":3,"paid":false})");

  // A failing SDK call is logged and the script goes on.
  sdk::MessagingSdk::SetLogEventThrows(true);
  console.Clear();
  Run("Lua2CsBridge.TraceBIEvent('refused', {n = 1}) after = true");
  sdk::MessagingSdk::SetLogEventThrows(false);
  EXPECT_EQ(Result("after"), "true");
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "FirebaseManager.LogEvent refused: "), 1u);
  EXPECT_EQ(sdk::MessagingSdk::LoggedEvents().size(), 2u);
}

// LogUtils: any count for the logging functions, exact counts for the rest.
TEST_F(BridgeObjectTest, LogUtilsFromScripts) {
  Run("LogUtils.Debug() LogUtils.Debug(nil, 'x') LogUtils.RegisterLogType()");
  EXPECT_EQ(LogUtils::GetTypeMask(), 0);
  Run("LogUtils.RegisterLogType(engine.LogType.Warning, engine.LogType.Error)");
  EXPECT_EQ(LogUtils::GetTypeMask(), (1 << 2) | (1 << 0));
  console.Clear();
  // One line: the values' texts joined by one space, null entries left out; errors and warnings
  // both reach the console's warning log.
  Run("LogUtils.Warn('w', 1, 2.5, nil, 'x') LogUtils.Error(nil, 'e') LogUtils.Debug('not registered')");
  EXPECT_EQ(console.Texts(engine::LogType::Warning), (std::vector<std::string>{"w 1 2.5 x", "e"}));
  EXPECT_EQ(console.Count(engine::LogType::Log), 0u);
  Run("LogUtils.RegisterLogType(engine.LogType.Log) LogUtils.Debug(nil, 'x', -3)");
  EXPECT_EQ(console.Texts(engine::LogType::Log), (std::vector<std::string>{"x -3"}));
  EXPECT_EQ(ErrorOf("LogUtils.UpdateTime(1)"), "no overload for method takes '1' arguments");
  EXPECT_EQ(ErrorOf("LogUtils.RegisterLogger()"), "no overload for method takes '0' arguments");
  Run("LogUtils.UpdateTime() LogUtils.InitLogWithDuration() LogUtils.FlushFile() "
      "LogUtils.RegisterLogger(nil)");
}

// What scripts hand the logger, as it prints it: host lists as their elements, objects as their
// text, nils skipped, and no arguments as an empty line.
TEST_F(BridgeObjectTest, LogUtilsPrintsEachKindOfValue) {
  Run("LogUtils.RegisterLogType(engine.LogType.Log) "
      "list = System.Collections.Generic.List_string.New() list:Add('1') list:Add('2') "
      "go = engine.GameObject.New('holder')");
  const struct {
    const char* chunk;
    const char* line;
  } cases[] = {
      {"LogUtils.Debug('a', list, 'b')", "a [ 1 2 ] b"},
      {"LogUtils.Debug(System.Collections.Generic.List_string.New())", "[ ]"},
      {"LogUtils.Debug(go)", "holder (engine.GameObject)"},
      {"LogUtils.Debug(nil, 'x')", "x"},
      {"LogUtils.Debug(1.5, true, false, nil, 'z')", "1.5 True False z"},
      {"LogUtils.Debug()", ""},
  };
  for (const auto& c : cases) {
    console.Clear();
    Run(c.chunk);
    EXPECT_EQ(console.Texts(engine::LogType::Log), std::vector<std::string>{c.line}) << c.chunk;
  }
}

// Numbers as the host writes them, not as Lua's own conversion does: whole numbers with every
// digit, others the shortest text that reads back the same, and the host's names for not-a-number
// and the infinities.
TEST_F(BridgeObjectTest, LogUtilsWritesNumbersAsTheHostDoes) {
  Run("LogUtils.RegisterLogType(engine.LogType.Log)");
  const struct {
    const char* number;
    const char* text;
  } cases[] = {
      {"1234567890123456", "1234567890123456"}, {"2^53", "9007199254740992"},
      {"-1e20", "-100000000000000000000"},      {"2^70", "1180591620717411303424"},
      {"7", "7"},                               {"0.1", "0.1"},
      {"1/3", "0.3333333333333333"},            {"-2.5", "-2.5"},
      {"123456.789", "123456.789"},             {"1e-7", "1E-07"},
      {"0/0", "NaN"},                           {"1/0", "Infinity"},
      {"-1/0", "-Infinity"},
  };
  for (const auto& c : cases) {
    console.Clear();
    Run(std::string("LogUtils.Debug('n', ") + c.number + ")");
    EXPECT_EQ(console.Texts(engine::LogType::Log), std::vector<std::string>{std::string("n ") + c.text}) << c.number;
  }
}

TEST_F(BridgeObjectTest, GameManagerFromScripts) {
  // On an inactive object: a game manager that has woken closes the Lua state when it goes.
  engine::GameObject* holder = engine::GameObject::Create("holder");
  holder->SetActive(false);
  auto* manager = holder->AddComponent<ClubFramework::GameManager>();
  lua->GetState()->PushObject(lua->GetState()->GetMain(), manager);
  lua_setglobal(lua->GetState()->GetMain(), "gm");
  ClubFramework::GameManager::initialize = false;
  EXPECT_EQ(Result("ClubFramework.GameManager.initialize"), "false");
  Run("ClubFramework.GameManager.initialize = true");
  EXPECT_TRUE(ClubFramework::GameManager::initialize);
  Run("gm.isDebug = true");
  EXPECT_TRUE(manager->isDebug);
  Run("gm.m_notchFit = nil");
  EXPECT_EQ(Result("gm.m_notchFit"), "nil");
  EXPECT_EQ(Result("gm.FPS"), "0");
  EXPECT_EQ(ErrorOf("ClubFramework.GameManager.OnApplicationQuit()"),
            "no overload for method takes '0' arguments");
  Run("gm:OnApplicationQuit()");
  EXPECT_TRUE(manager->IsQuitting());
  EXPECT_TRUE(LanguageManager::IsReleased()) << "the quit releases the singletons at once";
  // A script that still asks for tables and texts gets the empty results, with a warning each.
  struct Lookup {
    const char* code;
    const char* result;
    const char* operation;
  };
  const Lookup lookups[] = {
      {"Lua2CsBridge.GetLocalizationText('hello_key', nil)", "hello_key", "GetLocalizationText"},
      {"select(2, Lua2CsBridge.GetSSheetData('k', nil, nil))", "", "GetSSheetData"},
      {"select(2, Lua2CsBridge.GetXMLData('ConfLang', nil, nil))", "", "GetXMLData"},
      {"select(2, Lua2CsBridge.GetISheetData(7, true, nil, nil))", "", "GetISheetData"},
      {"select(2, Lua2CsBridge.GetMessageCodeData(7, nil, nil))", "", "GetMessageCodeData"},
      {"(Lua2CsBridge.RestSheetDataByBlockName('block'))", "nil", "RestSheetDataByBlockName"},
  };
  for (const Lookup& lookup : lookups) {
    console.Clear();
    EXPECT_EQ(Result(lookup.code), lookup.result) << lookup.code;
    EXPECT_EQ(console.CountContaining(engine::LogType::Warning,
                                      std::string("Lua2CsBridge.") + lookup.operation + ": "),
              1u)
        << lookup.code;
  }
  ResetStartUpSingletons();
  EXPECT_EQ(Result("gm == gm"), "true");
  engine::DestroyImmediate(manager);
  EXPECT_EQ(ErrorOf("return gm.isDebug"), "attempt to index isDebug on a nil value");
}

TEST_F(BridgeObjectTest, LuaManagerFromScripts) {
  lua->GetState()->PushObject(lua->GetState()->GetMain(), lua);
  lua_setglobal(lua->GetState()->GetMain(), "lm");
  Run("lm:OpenZbsDebugger()");
  EXPECT_EQ(Result("DebugServerIp"), "localhost");
  Run("lm:OpenZbsDebugger('10.0.0.2')");
  EXPECT_EQ(Result("DebugServerIp"), "10.0.0.2");
  EXPECT_EQ(ErrorOf("lm:OpenZbsDebugger('a', 'b')"),
            "invalid arguments to method: ClubFramework.LuaManager.OpenZbsDebugger");
  EXPECT_EQ(Result("lm:GetTable('NoSuchTable')"), "nil");
  Run("Cfg = {a = 1}");
  EXPECT_EQ(Result("lm:GetTable('Cfg').a"), "1");
  Run("lm:CallLuaFunc('NoSuchFunction') function Hit() hit = true end lm:CallLuaFunc('Hit')");
  EXPECT_EQ(Result("hit"), "true");
  Run("ClubFramework.LuaManager.OutLog = true");
  EXPECT_TRUE(ClubFramework::LuaManager::OutLog);
  EXPECT_EQ(ErrorOf("lm:DoFile()"), "no overload for method takes '1' arguments");
  WriteScript("Logic/Extra.lua", "extra = (extra or 0) + 1");
  Run("lm:RequireFile('Logic/Extra') lm:RequireFile('Logic/Extra') lm:DoFile('Logic/Extra.lua') lm:LuaGC()");
  EXPECT_EQ(Result("extra"), "2");
  EXPECT_NE(ErrorOf("lm:RequireFile('No/Module')").find("No/Module"), std::string::npos);
  // InitStart hands back a task that has not run.
  Run("task = lm:InitStart(true)");
  EXPECT_EQ(Result("task:IsDone()"), "false");
  // The flag is a boolean only: a number or a text is the type error, another count the count error.
  for (const auto& [call, error] : std::vector<std::pair<const char*, const char*>>{
           {"lm:InitStart(1)", "bad argument #2 to 'InitStart' (boolean expected, got number)"},
           {"lm:InitStart('true')", "bad argument #2 to 'InitStart' (boolean expected, got string)"},
           {"lm:InitStart()", "no overload for method takes '1' arguments"},
           {"lm:InitStart(true, 1)", "no overload for method takes '3' arguments"}}) {
    EXPECT_EQ(ErrorOf(call), error) << call;
  }
  EXPECT_EQ(Result("lm == lm"), "true");
  // Close from a script: the state is released after the call, at the next frame.
  Run("lm:Close() after = 'still running'");
  EXPECT_EQ(lua->GetState(), nullptr);
  player.Tick(1);
}

}  // namespace
}  // namespace club::test
