// The Util table as scripts use it: conversions, texts, files, stored settings, screenshots, the
// pooled-object helpers and the misuse texts, through the real bindings.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "assets/objects/AudioMgr.h"
#include "assets/pools/ObjectPoolManager.h"
#include "core/app/LocalDatabaseManager.h"
#include "core/app/ManagerWrapper.h"
#include "platform/bridge/Conformance.h"
#include "platform/bridge/Texts.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Vibration.h"
#include "services/bi/BIHelper.h"
#include "tests/script/ScriptFixture.h"
#include "tests/update/UpdateFixture.h"
#include "update/ServiceManager.h"

namespace club::test {
namespace {

// Runs short script snippets against the Util table and compares what comes back with fixed texts.
// A test hands an expression to Result for its value as text, a call or assignment to ErrorOf for
// the message it raises, and plain statements to Run for their effects. Those effects are then
// read from the native side: the stored preferences, the BI role data, the sound manager, the
// console or the pools. Much of that state is static and outlives a single test, so the set-up and
// tear-down reset it around the script start. Within a test the order of the snippets matters,
// since later checks often read what earlier ones left.
class UtilLuaTest : public ScriptFixture {
 protected:
  // The stored preferences are wiped before the start, so checks of defaults, such as MusicEnable
  // reading true, do not depend on what an earlier test in the same process stored. Main.lua has
  // to be on disk before Start, and its empty Main leaves the state untouched.
  void SetUp() override {
    ScriptFixture::SetUp();
    Util::ResetForTests();
    engine::PlayerPrefs::DeleteAll();
    WriteScript("Main.lua", "function Main() end");
    Start();
  }
  // Drops the loaded service configuration and the role data before the base fixture takes the
  // script side down. Without it, the resource version loaded in one test could show up where
  // another expects V0.0.0.0.
  void TearDown() override {
    ServiceManager::ResetForTests();
    BIHelper::ResetForTests();
    ScriptFixture::TearDown();
  }
  // Registers the object pool manager as the start-up does, with one pool of the template.
  ObjectPoolManager* AddPools(const std::string& pool, int preload) {
    // The facade keeps the manager, and the caller gets a plain pointer that it must not delete.
    // If registration failed the pointer is null and no pool is made, which is why callers assert
    // on the result before using it.
    AppFacade::Instance().AddManagerSync<ObjectPoolManager>("ObjectPoolManager", std::make_shared<SyncManagerWrapper>());
    ObjectPoolManager* pools = AppFacade::Instance().ObjectPoolManager();
    if (pools != nullptr) pools->CreatePool(pool, preload, 0, prefab.get());
    return pools;
  }
  std::filesystem::path Root() const { return std::filesystem::path(ResourcePaths::PersistentRoot()); }

  // Shared by the pools a test creates, which receive it as a raw pointer. As a fixture member it
  // is destroyed after TearDown, so it is still alive while the managers are being taken down.
  std::shared_ptr<engine::GameObject> prefab = engine::GameObject::CreateTemplate("card");
};

// Compares the registered names as an ordered list, so a member that is added, dropped, renamed or
// merely moved fails the test. A new binding therefore needs its entry here at the matching
// position.
TEST_F(UtilLuaTest, RegistrationKeepsItsOrderAndBase) {
  const bridge::LuaState& state = *lua->GetState();
  EXPECT_EQ(bridge::conformance::BaseName(state, "Util"), "System.Object");
  // The spellings are the ones scripts call, including GetCurLanuage, CheckAcountRight and
  // GetObjPostion. Correcting one here or in the binding would break scripts that use it.
  const std::vector<std::string> functions{
      "Int", "Float", "Long", "Random", "Uid", "GetTime", "md5", "md5file", "ComputeCRC32", "ClearMemory",
      "GetRelativePath", "GetFileText", "AppContentBundlePath", "Log", "LogWarning", "LogError", "LogException",
      "LogBILog", "InitRoleInfo", "SetRoleName", "SetRoleLevel", "CopyToClipboard", "CheckAcountRight", "CheckEmoji",
      "GetSecurityMd5String", "GetPlatform", "GetVersion", "GetCurLanuage", "GetCurAPPVersionInt", "GetCurAPPVersion",
      "GetCurResourceVersion", "IsFileExistByPath", "IsFileExist", "CaptureScreenshotEx", "GetNetState",
      "GetRefreshTime", "GetTickTime", "PlayBgMusic", "StopBgAudio", "PlayEffSound", "StopEffSound",
      "StopAllEffSound", "ChangeAudioVolume", "Vibrate", "WeiXinIsExist", "AppIsExist", "FormatTime",
      "GetObjByPoolName", "GetObjMJPai", "ReleaseObjByPoolName", "SetParent", "SetObjActive", "GetObjPostion",
      "SetObjPostion", "GetWorldObjPostion", "SetWorldObjPostion", "GetLocalData_Bool", "GetBattery",
      "SetLocalData_Bool", "GetLocalData_String", "SetLocalData_String", "GetLocalData_Int", "SetLocalData_Int",
      "ClearChild", "IsArm64bit", "New", "__tostring"};
  // "rw" stands for a property with a getter and a setter, "r" for one with a getter alone. They
  // are registered after the functions, so they are appended last to the expected list.
  const std::vector<std::pair<std::string, std::string>> properties{
      {"MusicEnable", "rw"}, {"SFXEnable", "rw"}, {"MusicVolume", "rw"}, {"SFXVolume", "rw"}, {"DataPath", "r"},
      {"PBDataPath", "r"},   {"NetAvailable", "r"}, {"IsWifi", "r"},    {"ClipBoard", "rw"}};
  // Guards the list itself: a forgotten comma would make C++ join two neighbouring literals into
  // one name, and the count would drop to 66. With the collector and the nine properties the table
  // has 77 names.
  ASSERT_EQ(functions.size(), 67u);
  std::vector<std::string> expected{"__gc"};  // the bridge's collector comes first
  expected.insert(expected.end(), functions.begin(), functions.end());
  for (const auto& property : properties) expected.push_back(property.first);
  EXPECT_EQ(bridge::conformance::Names(state, "Util"), expected);
  // A name not found among the properties must be registered as a function, "f". That also covers
  // __gc, New and __tostring.
  for (const bridge::MemberRecord& member : bridge::conformance::Members(state, "Util")) {
    const auto property = std::find_if(properties.begin(), properties.end(),
                                       [&](const auto& p) { return p.first == member.name; });
    EXPECT_EQ(bridge::conformance::Access(member), property == properties.end() ? "f" : property->second)
        << member.name;
  }
}

TEST_F(UtilLuaTest, ConversionsFromEveryKind) {
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Float first
  // rounds to two decimals in the same way and then narrows to single precision, so 0.125 becomes
  // 0.12 and prints as 0.11999999731779099. Long hands back a userdata, because a double cannot
  // hold 9007199254740993, which is 2^53 + 1. Uid keeps what follows the last underscore, or the
  // whole text if there is none.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Util.Int(2.5)", "2"},
      {"Util.Int(3.5)", "4"},
      {"Util.Int(-2.5)", "-2"},
      {"Util.Int('12')", "12"},
      {"Util.Int(' -7 ')", "-7"},
      {"Util.Int(nil)", "0"},
      {"Util.Int(true)", "1"},
      {"Util.Int(int64.new('-3'))", "-3"},
      {"string.format('%.17g', Util.Float(0.125))", "0.11999999731779099"},
      {"string.format('%.2f', Util.Float(0.375))", "0.38"},
      {"Util.Float(1.005)", "1"},
      {"Util.Float(2)", "2"},
      {"Util.Float('2.5')", "2.5"},
      {"Util.Float(false)", "0"},
      {"type(Util.Long(5))", "userdata"},
      {"Util.Long('9007199254740993')", "9007199254740993"},
      {"Util.Long(-2.5)", "-2"},
      {"Util.Uid('room_12_345')", "345"},
      {"Util.Uid('plain')", "plain"},
      {"Util.Uid('ends_') == ''", "true"},
      {"Util.Random(2, 2)", "2"},
  };
  // Streaming the expression names the failing row, which the line number alone would not show in
  // a table-driven loop.
  for (const auto& [expression, expected] : cases) EXPECT_EQ(Result(expression), expected) << expression;

  // What cannot be converted, or lies outside the target's range, is a script error naming why.
  const std::pair<const char*, const char*> bad[] = {
      {"Util.Int('1.5')", "the text '1.5' is not a whole number"},
      {"Util.Int('x')", "the text 'x' is not a whole number"},
      {"Util.Int({})", "cannot convert a table to a 32-bit integer"},
      {"Util.Int(print)", "cannot convert a function to a 32-bit integer"},
      {"Util.Int(1e10)", "10000000000 is outside the range of a 32-bit integer"},
      {"Util.Int(0/0)", "NaN is outside the range of a 32-bit integer"},
      {"Util.Int(math.huge)", "Infinity is outside the range of a 32-bit integer"},
      {"Util.Int('2147483648')", "'2147483648' is outside the range of a 32-bit integer"},
      {"Util.Long(2^63)", "9.223372036854776E+18 is outside the range of a 64-bit integer"},
      {"Util.Long(-math.huge)", "-Infinity is outside the range of a 64-bit integer"},
      {"Util.Float(1e39)", "1E+39 is outside the range of a single-precision number"},
      {"Util.Float(0/0)", "NaN is outside the range of a single-precision number"},
      {"Util.Float('one')", "the text 'one' is not a number"},
      {"Util.Float(Vector3.one)", "cannot convert a table to a number"},
  };
  // Text is parsed before its range is checked: '1.5' fails as no whole number, while
  // '2147483648', one above the largest 32-bit value, parses and then fails on range. 2^63 is
  // likewise one past the largest 64-bit value. Vector3.one is reported as a table because that is
  // what it is in Lua.
  for (const auto& [expression, error] : bad) EXPECT_EQ(ErrorOf(expression), error) << expression;
  // A wrong argument count is reported before any conversion. Int and Float take a value of any
  // kind and convert it themselves, whereas Random has typed parameters, so its bad text gives the
  // binding's standard argument message instead.
  EXPECT_EQ(ErrorOf("Util.Int()"), "no overload for method takes '0' arguments");
  EXPECT_EQ(ErrorOf("Util.Float(1, 2)"), "no overload for method takes '2' arguments");
  EXPECT_EQ(ErrorOf("Util.Random(1)"), "no overload for method takes '1' arguments");
  EXPECT_EQ(ErrorOf("Util.Random('a', 2)"), "bad argument #1 to 'Random' (number expected, got string)");
}

TEST_F(UtilLuaTest, HashesChecksAndTimes) {
  const std::filesystem::path empty = dataDir.Path() / "empty.bin";
  // Creates a file of zero bytes; the temporary stream closes it at the end of the statement. A
  // missing file and an empty one both give checksum 0, so a script cannot tell them apart by
  // ComputeCRC32.
  std::ofstream(empty, std::ios::binary).flush();
  std::ofstream(dataDir.Path() / "check.bin", std::ios::binary) << "123456789";
  // Sets a script global that the expressions below prepend to file names, hence the closing
  // slash. Run has to come before the loop, or dir would be nil in them.
  Run("dir = '" + dataDir.Path().string() + "/'");
  // The doubled backslashes let Lua, not C++, read the escapes. md5 drops carriage returns and
  // line feeds before hashing, so 'a\r\nb\rc\n' hashes like 'abc'. GetSecurityMd5String joins its
  // two texts with a space and returns upper case. FormatTime does not wrap at a day: 90061 is 25
  // * 3600 + 61 and gives 25:01:01. CheckAcountRight accepts one trailing line feed.
  // GetRefreshTime depends on the clock, so its shape alone is compared.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Util.md5('a\\r\\nb\\rc\\n') == Util.md5('abc')", "true"},
      {"Util.md5('')", "d41d8cd98f00b204e9800998ecf8427e"},
      {"Util.GetSecurityMd5String('a', 'b') == string.upper(Util.md5('a b'))", "true"},
      {"Util.GetSecurityMd5String('a', 'b'):find('%l') == nil", "true"},
      {"Util.ComputeCRC32(dir .. 'missing.bin')", "0"},
      {"Util.ComputeCRC32(dir .. 'empty.bin')", "0"},
      {"Util.ComputeCRC32(dir .. 'check.bin')", "3421780262"},
      {"Util.md5file(dir .. 'check.bin')", "25f9e794323b453885f5181f1b624d0b"},
      {"Util.GetFileText(dir .. 'check.bin')", "123456789"},
      {"Util.IsFileExistByPath(dir .. 'check.bin')", "true"},
      {"Util.IsFileExistByPath(dir)", "false"},
      {"Util.CheckAcountRight('user_01')", "1"},
      {"Util.CheckAcountRight('user_01\\n')", "1"},
      {"Util.CheckAcountRight('a b')", "0"},
      {"Util.CheckAcountRight('')", "0"},
      {"Util.CheckAcountRight(nil)", "0"},
      {"Util.CheckEmoji('\xC2\xA9')", "true"},
      {"Util.CheckEmoji('1')", "false"},
      {"Util.FormatTime(3599)", "00:59:59"},
      {"Util.FormatTime(3600)", "01:00:00"},
      {"Util.FormatTime(90061)", "25:01:01"},
      {"Util.FormatTime(59)", "00:00:59"},
      {"Util.FormatTime(-5)", "00:00:-05"},
      {"Util.GetRefreshTime():match('^%d%d:%d%d$') ~= nil", "true"},
      {"type(Util.GetTime())", "userdata"},
  };
  for (const auto& [expression, expected] : cases) EXPECT_EQ(Result(expression), expected) << expression;
  // rfind with start 0 can match at the beginning alone, so this is a prefix test. The rest of the
  // message comes from the failed file access and is printed if the check fails.
  EXPECT_EQ(ErrorOf("Util.md5file(dir .. 'missing.bin')").rfind("md5file() fail, error:", 0), 0u)
      << ErrorOf("Util.md5file(dir .. 'missing.bin')");
  EXPECT_NE(ErrorOf("Util.GetFileText(dir .. 'missing.bin')").find("Could not find file"), std::string::npos);
  // Nil is an error for md5, unlike CheckAcountRight, which answers 0 for it.
  EXPECT_EQ(ErrorOf("Util.md5(nil)"), "md5: the text is nil");
  EXPECT_EQ(ErrorOf("Util.FormatTime('soon')"), "bad argument #1 to 'FormatTime' (number expected, got string)");
}

// The system's file calls end a path at its first zero byte, which here names a file that exists:
// such a path is refused, and a 1 MiB path is echoed by its start only.
TEST_F(UtilLuaTest, PathsWithAZeroByteAreRefusedAndLongPathsAreCutInTexts) {
  // The file must exist under the shortened name: if a call cut 'x\0y' at the zero byte it would
  // succeed on this file, and the missing error would show it.
  std::ofstream(dataDir.Path() / "x", std::ios::binary) << "secret";
  const std::string dir = dataDir.Path().string() + "/";
  Run("dir = '" + dir + "'");
  // These four take a full path, so dir is put in front. IsFileExist takes a bare name and is
  // checked on its own after the loop.
  for (const std::string member : {"GetFileText", "IsFileExistByPath", "md5file", "ComputeCRC32"}) {
    EXPECT_EQ(ErrorOf("Util." + member + "(dir .. 'x\\0y')"), "Util." + member + ": the path holds a zero byte");
  }
  EXPECT_EQ(ErrorOf("Util.IsFileExist('x\\0y')"), "Util.IsFileExist: the path holds a zero byte");
  // 1 << 20 is 1048576 letters, and the folder's own length comes on top. The message therefore
  // shows the first 200 bytes of the whole path, folder included, and gives path.size() as the
  // total.
  const std::string path = dir + std::string(1 << 20, 'a');
  EXPECT_EQ(ErrorOf("Util.GetFileText(dir .. string.rep('a', 2^20))"),
            "Could not find file '" + path.substr(0, 200) + "... (" + std::to_string(path.size()) + " bytes)'.");
}

// Only a regular file has an end: md5file refuses a device or a pipe (which it would read for ever,
// or wait on for a writer) as it refuses a folder.
TEST_F(UtilLuaTest, Md5FileRefusesAnythingButARegularFile) {
  const std::filesystem::path pipe = dataDir.Path() / "pipe";
  // Nothing ever opens this pipe for writing, so an md5file that tried to read it would hang the
  // test rather than fail it. The assertion matters because without the pipe the error would be
  // about a missing file.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string prefix = "md5file() fail, error:Access to the path '";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/dev/zero", prefix + "/dev/zero' is denied (not a regular file)."},
      {"/dev/null", prefix + "/dev/null' is denied (not a regular file)."},
      {pipe.string(), prefix + pipe.string() + "' is denied (not a regular file)."},
      {dataDir.Path().string(), prefix + dataDir.Path().string() + "' is denied (a folder)."},
  };
  // /dev/null is refused although reading it would end at once, so the rule goes by the kind of
  // file and not by whether a read would finish. A folder gets its own wording.
  for (const auto& [path, text] : cases) EXPECT_EQ(ErrorOf("Util.md5file('" + path + "')"), text) << path;
}

// A volume is kept as the read side takes it back: what is no number is refused, a negative one
// stored as 0.
TEST_F(UtilLuaTest, VolumesThatAreNoNumberAreRefusedAndNegativeOnesStoredAsZero) {
  for (const char* name : {"MusicVolume", "SFXVolume"}) {
    // Lua divides by zero without an error, so these expressions produce the infinities and NaN,
    // and it is the property setter that refuses them.
    for (const auto& [value, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"1/0", "Infinity"}, {"-1/0", "-Infinity"}, {"0/0", "NaN"}}) {
      EXPECT_EQ(ErrorOf(std::string("Util.") + name + " = " + value),
                std::string("Util.") + name + ": the volume " + text + " is no finite number");
    }
    // An assignment is not an expression in Lua, so it is wrapped in a function that is called on
    // the spot and returns the value read back.
    EXPECT_EQ(Result(std::string("(function() Util.") + name + " = -5 return Util." + name + " end)()"), "0");
    EXPECT_EQ(Result(std::string("(function() Util.") + name + " = 7 return Util." + name + " end)()"), "7");
  }
  // The volume is stored as text with two decimals. The value 7 from the last round on MusicVolume
  // is kept as it is: the setting has a lower bound of 0 but is not cut to 1.
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("MusicVolume"), "7.00");
}

// The stored preferences are one file rewritten on every write: an oversized key or value from a
// script is refused, by every setter scripts have, and nothing is stored.
TEST_F(UtilLuaTest, OversizedPreferencesAreRefused) {
  // 2^20 is 1048576, far above both limits. Keys are limited to 1024 bytes and values to 65536,
  // and the message starts with the name of the function the script called, so each row adds its
  // own prefix.
  const std::string key = ": the key is 1048576 bytes long, above the limit of 1024";
  const std::string value = ": the value is 1048576 bytes long, above the limit of 65536";
  for (const auto& [code, text] : std::initializer_list<std::pair<std::string, std::string>>{
           {"Util.SetLocalData_String(string.rep('k', 2^20), 'v')", "Util.SetLocalData_String" + key},
           {"Util.SetLocalData_String('k', string.rep('v', 2^20))", "Util.SetLocalData_String" + value},
           {"Util.SetLocalData_Int(string.rep('k', 2^20), 1)", "Util.SetLocalData_Int" + key},
           {"Util.SetLocalData_Bool(string.rep('k', 2^20), true)", "Util.SetLocalData_Bool" + key},
           {"LocalDatabaseManager.SetStringDatabase('k', string.rep('v', 2^20))",
            "LocalDatabaseManager.SetStringDatabase" + value},
           {"LocalDatabaseManager.SetIntDatabase(string.rep('k', 2^20), 1)", "LocalDatabaseManager.SetIntDatabase" + key},
           {"LocalDatabaseManager.SetBoolDatabase(string.rep('k', 2^20), 1)",
            "LocalDatabaseManager.SetBoolDatabase" + key},
           {"engine.PlayerPrefs.SetString('k', string.rep('v', 2^20))", "PlayerPrefs.SetString" + value},
           {"engine.PlayerPrefs.SetInt(string.rep('k', 2^20), 1)", "PlayerPrefs.SetInt" + key}}) {
    EXPECT_EQ(ErrorOf(code), text) << code;
  }
  // The rows with an oversized value use the short key 'k', so this is the key that would exist if
  // one of those writes had gone through.
  EXPECT_FALSE(LocalDatabaseManager::ExistKey("k"));
}

TEST_F(UtilLuaTest, StoredPreferencesAndSoundSettings) {
  // The rows run in order and depend on it: the defaults of MusicEnable and MusicVolume are read
  // before the rows that change them. For a key that was never written, the Bool getter gives
  // true, the Int getter -1 and the String getter an empty text.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Util.GetLocalData_Bool('never')", "true"},
      {"Util.GetLocalData_Int('never')", "-1"},
      {"Util.GetLocalData_String('never') == ''", "true"},
      {"(function() Util.SetLocalData_Int('n', 42) return Util.GetLocalData_Int('n') end)()", "42"},
      {"(function() Util.SetLocalData_Bool('b', false) return Util.GetLocalData_Bool('b') end)()", "false"},
      {"(function() Util.SetLocalData_String('s', 'x') return Util.GetLocalData_String('s') end)()", "x"},
      {"Util.MusicEnable", "true"},
      {"(function() Util.MusicEnable = false return Util.MusicEnable end)()", "false"},
      {"Util.SFXEnable", "true"},
      {"string.format('%.2f', Util.MusicVolume)", "0.80"},
      {"(function() Util.MusicVolume = 0.5 return Util.MusicVolume end)()", "0.5"},
  };
  for (const auto& [expression, expected] : cases) EXPECT_EQ(Result(expression), expected) << expression;
  // These look at what the last rows stored: the switch has an entry of its own, 0.5 is written as
  // "0.50", and a false flag is kept as the integer 0.
  EXPECT_TRUE(LocalDatabaseManager::ExistKey("MusicEnable"));
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("MusicVolume"), "0.50");
  EXPECT_EQ(LocalDatabaseManager::GetIntDatabase("b"), 0);

  // A damaged stored volume no longer breaks the settings screen: 0.8, a warning, and a repaired entry.
  engine::PlayerPrefs::SetString("SFXVolume", "loud");
  // The read itself does the repair, so it must come before the two checks that follow. The
  // repaired entry is written as "0.8", while the setter would have written "0.80".
  EXPECT_EQ(Result("string.format('%.2f', Util.SFXVolume)"), "0.80");
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "SFXVolume"), 1u);
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("SFXVolume"), "0.8");

  EXPECT_EQ(ErrorOf("Util.SetLocalData_Int('n', 'many')"),
            "bad argument #2 to 'SetLocalData_Int' (number expected, got string)");
  // No conversion between numbers and flags takes place here, although
  // LocalDatabaseManager.SetBoolDatabase is called with a number elsewhere in these tests.
  EXPECT_EQ(ErrorOf("Util.SetLocalData_Bool('b', 1)"),
            "bad argument #2 to 'SetLocalData_Bool' (boolean expected, got number)");
  EXPECT_EQ(ErrorOf("Util.GetLocalData_Int()"), "no overload for method takes '0' arguments");
  // An assigned value counts as argument 2, so a property error says #2 even though the script
  // wrote a single value.
  EXPECT_EQ(ErrorOf("Util.MusicEnable = 'yes'"), "bad argument #2 to 'MusicEnable' (boolean expected, got string)");
  for (const char* readOnly : {"DataPath", "PBDataPath", "NetAvailable", "IsWifi"}) {
    EXPECT_EQ(ErrorOf(std::string("Util.") + readOnly + " = 'x'"), bridge::texts::ReadOnlyVariable("Util", readOnly))
        << readOnly;
  }
}

TEST_F(UtilLuaTest, PathsPlatformAndVersions) {
  // The path ends with a separator, which is why "conf/" can be appended directly. It is read from
  // Util at run time because the root differs between runs.
  const std::string data = Util::DataPath();
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Util.DataPath", data},
      {"Util.PBDataPath", data + "conf/"},
      {"Util.GetRelativePath()", "file://" + data},
      {"Util.AppContentBundlePath()", ResourcePaths::BuiltinBundleDir()},
      {"Util.GetPlatform()", "android"},
      {"Util.GetVersion()", "V0.0.0.0"},
      {"Util.GetCurAPPVersion()", "1.14"},
      {"Util.GetCurAPPVersionInt()", "114"},
      {"Util.GetCurResourceVersion()", "10140000"},
      {"Util.IsArm64bit()", "true"},
      {"Util.GetBattery()", "0"},
      {"Util.WeiXinIsExist()", "false"},
      {"Util.AppIsExist('com.other.app')", "true"},
      {"Util.NetAvailable", "true"},
      {"Util.IsWifi", "true"},
      {"select('#', Util.GetNetState(nil, nil))", "2"},
      {"select(2, Util.GetNetState(nil, nil))", "0"},
      {"(function() Util.ClipBoard = 'copied' return Util.ClipBoard end)()", "copied"},
      {"Util.IsFileExist('nothing.here')", "false"},
  };
  for (const auto& [expression, expected] : cases) EXPECT_EQ(Result(expression), expected) << expression;

  // The version digits once the update control names a resource version.
  ServiceManager::SetPoster([](const std::string&, const nlohmann::ordered_json&, ServiceManager::ReplyCallback callback) {
    YQHttpResult reply(0, "success");
    reply.Data = nlohmann::ordered_json{
        {"val", nlohmann::ordered_json{{"bod_ndefz_diluno", ControlXml("https://cdn.example/c", 10140005, {})}}.dump()}};
    callback(reply);
  });
  ServiceManager::GetInstance()->FirstLoadServerAddr();
  ServiceManager::GetInstance()->StartLoadServiceConf([](int) {});
  ServiceManager::SetPoster(nullptr);
  // The eight digits 10140005 come out as 1, 1, 40 and 5, with the leading zeros of the parts
  // dropped.
  EXPECT_EQ(Result("Util.GetVersion()"), "V1.1.40.5");

  // The source mode is static, so it is put back to 1 straight after the check; otherwise later
  // tests would find no PBDataPath. Util is reset between the change and the read so that nothing
  // it holds from mode 1 can answer.
  ResourcesSetting::ConfigSourceMode = 2;
  Util::ResetForTests();
  EXPECT_EQ(Result("Util.PBDataPath"), "nil");
  ResourcesSetting::ConfigSourceMode = 1;

  Run("Util.Vibrate()");
  // 300 is also the length that Vibration.Vibrate() records when it is called without an argument.
  EXPECT_EQ(engine::Vibration::GetRecorded().back(), 300);
  Run("Util.SetRoleName('hero') Util.SetRoleLevel(12)");
  EXPECT_EQ(BIHelper::GetRoleName(), "hero");
  EXPECT_EQ(BIHelper::GetRoleLevel(), 12);
  // InitRoleInfo replaces what the two setters above stored: its second argument becomes the role
  // id and its fifth the level, so the level goes from 12 to 4 and not to 3.
  Run("Util.InitRoleInfo('key', 'r1', 'name', 3, 4) Util.LogBILog('custom', '{}')");
  EXPECT_EQ(BIHelper::GetRoleId(), "r1");
  EXPECT_EQ(BIHelper::GetRoleLevel(), 4);
  EXPECT_EQ(ErrorOf("Util.SetRoleLevel('high')"), "bad argument #1 to 'SetRoleLevel' (number expected, got string)");
  // The sound shortcuts reach the sound manager's single instance.
  Run("Util.ChangeAudioVolume(2) Util.StopAllEffSound() Util.StopEffSound('none') Util.StopBgAudio()");
  // The request for 2 is cut to 1. The same call sets music and effects together, so one volume is
  // checked here and the other after the call with 0.25.
  EXPECT_FLOAT_EQ(AudioMgr::Instance()->MusicVolume(), 1.0f);
  Run("Util.ChangeAudioVolume(0.25)");
  EXPECT_FLOAT_EQ(AudioMgr::Instance()->EffectVolume(), 0.25f);
  EXPECT_EQ(ErrorOf("Util.ChangeAudioVolume()"), "no overload for method takes '0' arguments");
  // Every log member is silent while the debug switch is off.
  const std::size_t lines = console.Count();
  Run("Util.Log(1, 'a') Util.LogWarning(1, 'b') Util.LogError(1, 'c') Util.LogException(1, 'd')");
  EXPECT_EQ(console.Count(), lines);
}

// The vibration package's library: the default vibration, a length of the script's, and the
// refusals a script can provoke.
TEST_F(UtilLuaTest, VibrationFromScripts) {
  engine::Vibration::SetHasVibrator(true);
  // The recorded list is static and may still hold entries from other tests, while the check below
  // compares the whole list.
  engine::Vibration::ClearRecorded();
  EXPECT_EQ(Result("Vibration.HasVibrator()"), "true");
  // Lengths of 0 and -5 are ignored without an error, so four calls leave two entries: the default
  // 300 and the 40.
  Run("Vibration.Vibrate() Vibration.Vibrate(40) Vibration.Vibrate(0) Vibration.Vibrate(-5)");
  EXPECT_EQ(engine::Vibration::GetRecorded(), (std::vector<int>{300, 40}));
  EXPECT_EQ(ErrorOf("Vibration.Vibrate('long')"), "bad argument #1 to 'Vibrate' (number expected, got string)");
  EXPECT_EQ(ErrorOf("Vibration.HasVibrator(1)"), "no overload for method takes '1' arguments");
  // Without a vibrator the calls still succeed but record nothing, so the count stays at 2. The
  // two lines at the end put the shared state back for other tests.
  engine::Vibration::SetHasVibrator(false);
  Run("Vibration.Vibrate() Vibration.Vibrate(40)");
  EXPECT_EQ(engine::Vibration::GetRecorded().size(), 2u);
  engine::Vibration::SetHasVibrator(true);
  engine::Vibration::ClearRecorded();
}

TEST_F(UtilLuaTest, ScreenshotsAndTheUtilObject) {
  const std::filesystem::path saved = std::filesystem::path(ResourcePaths::PersistentRoot() + "/Screenshot.png");
  EXPECT_EQ(Result("Util.CaptureScreenshotEx(Rect.New(0, 0, 4, 3)).Length > 8"), "true");
  // A PNG starts with one non-text byte followed by the letters PNG, so characters 2 to 4 are
  // compared. The picture comes back to the script whether or not it is saved; with the flag false
  // or left out no file may appear.
  EXPECT_EQ(Result("bridge.tolstring(Util.CaptureScreenshotEx(Rect(10, 10, 2, 2), false)):sub(2, 4)"), "PNG");
  EXPECT_FALSE(std::filesystem::exists(saved));
  // A rectangle that starts outside the screen is accepted, since its position is not limited. Its
  // width and height are: both must lie within 1 to 16384, as the refusals of 0 and 1e9 below
  // show.
  Run("Util.CaptureScreenshotEx(Rect.New(-5, -5, 2, 2), true)");
  EXPECT_TRUE(std::filesystem::exists(saved));
  EXPECT_TRUE(console.Contains("screenshot a picture: " + saved.string()));
  EXPECT_EQ(ErrorOf("Util.CaptureScreenshotEx()"), "invalid arguments to method: Util.CaptureScreenshotEx");
  EXPECT_EQ(ErrorOf("Util.CaptureScreenshotEx(Rect.New(0, 0, 1, 1), true, 3)"),
            "invalid arguments to method: Util.CaptureScreenshotEx");
  EXPECT_NE(ErrorOf("Util.CaptureScreenshotEx(Rect.New(0, 0, 0, 4))").find("outside 1 to 16384"), std::string::npos);
  EXPECT_NE(ErrorOf("Util.CaptureScreenshotEx(Rect.New(0, 0, 1e9, 1e9))").find("outside 1 to 16384"),
            std::string::npos);
  EXPECT_EQ(ErrorOf("Util.CaptureScreenshotEx('0 0 1 1')"),
            "bad argument #1 to 'CaptureScreenshotEx' (Rect expected, got string)");

  // GetTickTime belongs to an object, so it needs one from Util.New and the colon call. Passing
  // the Util table itself is refused, because that is the class and not an instance.
  EXPECT_EQ(Result("Util.New():GetTickTime()"), "0");
  EXPECT_EQ(ErrorOf("Util.New(1)"), "invalid arguments to ctor method: Util.New");
  EXPECT_EQ(ErrorOf("Util.GetTickTime(Util)"), "bad argument #1 to 'GetTickTime' (Util expected, got table)");
  EXPECT_EQ(ErrorOf("Util.GetTickTime()"), "no overload for method takes '0' arguments");
  EXPECT_NE(Result("tostring(Util.New())"), "nil");
}

TEST_F(UtilLuaTest, PooledObjectsFromScripts) {
  // Before the pool manager is registered the pool members fail clearly.
  EXPECT_NE(ErrorOf("Util.GetObjByPoolName('card')").find("\"ObjectPoolManager\" is not registered"),
            std::string::npos)
      << ErrorOf("Util.GetObjByPoolName('card')");
  ASSERT_NE(AddPools("card", 2), nullptr);
  // Placed at x = 100 so that local and world positions of its children differ; the position
  // checks below rest on that offset.
  engine::GameObject* table = engine::GameObject::Create("table");
  table->GetTransform()->SetPosition({100, 0, 0});
  engine::GameObject::Create("card");  // the pool's own parent by name

  // Scripts hold an index into the pool's spawned objects, not the object. The two preloaded
  // copies are 0 and 1, and an unknown pool gives -1 instead of an error.
  EXPECT_EQ(Result("Util.GetObjByPoolName('card')"), "0");
  EXPECT_EQ(Result("Util.GetObjByPoolName('nowhere')"), "-1");
  // Takes the next object, index 1, and hangs it under the scene object with the given name.
  EXPECT_EQ(Result("Util.GetObjMJPai('card', 'table')"), "1");
  engine::GameObject* second = AppFacade::Instance().ObjectPoolManager()->GetSpawned("card", 1);
  EXPECT_EQ(second->GetTransform()->GetParent(), table->GetTransform());

  Run("Util.SetObjPostion('card', 1, Vector3.New(1, 2, 3))");
  EXPECT_EQ(second->GetName(), "1");
  // The three nils are placeholders for the coordinates and must be passed, as the two-argument
  // call below shows. Local x stays 1, while world x is 100 + 1 = 101.
  EXPECT_EQ(Result("table.concat({Util.GetObjPostion('card', 1, nil, nil, nil)}, ',')"), "1,2,3");
  EXPECT_EQ(Result("table.concat({Util.GetWorldObjPostion('card', 1, nil, nil, nil)}, ',')"), "101,2,3");
  Run("Util.SetWorldObjPostion('card', 1, 5, 0, 0)");
  // World x 5 under a parent at 100 is local x -95. The extra parentheses keep the first of the
  // three returned values.
  EXPECT_EQ(Result("(Util.GetObjPostion('card', 1, nil, nil, nil))"), "-95");
  Run("Util.SetObjPostion('card', 0, 7, 8, 9)");
  // Setting a position also renames the object to its index, so scripts can find it by that name
  // under its parent.
  EXPECT_EQ(AppFacade::Instance().ObjectPoolManager()->GetSpawned("card", 0)->GetName(), "0");
  // Reading from an unknown pool or with index -1 gives zeros without an error. SetObjActive is
  // stricter and raises one for an index out of range.
  EXPECT_EQ(Result("table.concat({Util.GetObjPostion('nowhere', 0, nil, nil, nil)}, ',')"), "0,0,0");
  EXPECT_EQ(Result("table.concat({Util.GetObjPostion('card', -1, nil, nil, nil)}, ',')"), "0,0,0");
  EXPECT_EQ(ErrorOf("Util.GetObjPostion('nowhere', 0)"), "no overload for method takes '2' arguments");
  EXPECT_EQ(ErrorOf("Util.SetObjPostion('card', 0)"), "invalid arguments to method: Util.SetObjPostion");

  // SetParent by pool name (under the object named like the pool) and by two objects.
  Run("Util.SetParent('card', 0)");
  engine::GameObject* first = AppFacade::Instance().ObjectPoolManager()->GetSpawned("card", 0);
  EXPECT_EQ(first->GetTransform()->GetParent()->GetName(), "card");
  // Reparenting by pool name clears the local position, so the 7, 8, 9 set above is gone.
  EXPECT_EQ(first->GetTransform()->GetLocalPosition(), engine::Vector3::Zero());
  // lua_setglobal pops the value that PushObject left, so the stack of the main state is level
  // again after each pair.
  lua->GetState()->PushObject(lua->GetState()->GetMain(), table);
  lua_setglobal(lua->GetState()->GetMain(), "tableObject");
  lua->GetState()->PushObject(lua->GetState()->GetMain(), first);
  lua_setglobal(lua->GetState()->GetMain(), "firstObject");
  // In the two-object form the parent comes first and the child second.
  Run("Util.SetParent(tableObject, firstObject)");
  EXPECT_EQ(first->GetTransform()->GetParent(), table->GetTransform());
  // A nil parent leaves the child where it is; it does not detach it.
  Run("Util.SetParent(nil, firstObject)");
  EXPECT_EQ(first->GetTransform()->GetParent(), table->GetTransform());
  EXPECT_EQ(ErrorOf("Util.SetParent({}, {})"), "invalid arguments to method: Util.SetParent");
  EXPECT_EQ(ErrorOf("Util.SetParent('card')"), "invalid arguments to method: Util.SetParent");

  Run("Util.SetObjActive('card', 0, false)");
  EXPECT_FALSE(first->ActiveSelf());
  // A bad index is an error and changes nothing; a release vacates the slot once.
  EXPECT_EQ(ErrorOf("Util.SetObjActive('card', 9, true)"),
            "ObjectPoolManager.GetSpawned: index 9 is outside the 2 spawned objects");
  Run("Util.ReleaseObjByPoolName('card', 1)");
  EXPECT_EQ(ErrorOf("Util.ReleaseObjByPoolName('card', 1)"), "ObjectPoolManager.Despawn: card index 1 is despawned already");
  // Still 1 after two release calls: the refused second release must not add the slot again, or
  // two later requests could be given the same object. The next request then takes the vacated
  // index 1.
  EXPECT_EQ(AppFacade::Instance().ObjectPoolManager()->VacatedSlots(), 1);
  EXPECT_EQ(Result("Util.GetObjByPoolName('card')"), "1");

  // ClearChild destroys every child at the end of the frame; nil does nothing.
  engine::GameObject::Create("a", table);
  engine::GameObject::Create("b", table);
  lua->GetState()->PushObject(lua->GetState()->GetMain(), table->GetTransform());
  lua_setglobal(lua->GetState()->GetMain(), "tableTransform");
  Run("Util.ClearChild(tableTransform) Util.ClearChild(nil)");
  // Destruction waits for the end of the frame, so the children are still attached until this
  // tick. The object behind first is also a child of table by now and goes with a and b.
  player.Tick(1);
  EXPECT_EQ(table->GetTransform()->GetChildCount(), 0u);
}

// The pool handles as scripts see them: preloaded copies first, vacated slots kept per pool, a
// pool made again starting over.
TEST_F(UtilLuaTest, PoolHandlesFromScripts) {
  ObjectPoolManager* pools = AddPools("a", 3);
  ASSERT_NE(pools, nullptr);
  pools->CreatePool("b", 0, 0, prefab.get());
  // The fourth request exceeds the three preloaded copies, so the pool makes a new one and gives
  // it the next index, 3.
  Run("got = {} for i = 1, 4 do got[i] = Util.GetObjByPoolName('a') end");
  EXPECT_EQ(Result("table.concat(got, ',')"), "0,1,2,3");
  Run("Util.ReleaseObjByPoolName('a', 1)");
  EXPECT_EQ(Result("Util.GetObjByPoolName('b')"), "0") << "b has no vacated slot of its own";
  EXPECT_EQ(Result("Util.GetObjByPoolName('a')"), "1");
  // With the vacated slot 1 used up, the pool grows again and index 4 follows 3.
  EXPECT_EQ(Result("Util.GetObjByPoolName('a')"), "4");
  // Making the pool again under the same name discards the old handles. Index 3 was valid a moment
  // ago, but the new pool has spawned one object, so releasing 3 is refused.
  pools->CreatePool("a", 1, 0, prefab.get());
  EXPECT_EQ(Result("Util.GetObjByPoolName('a')"), "0");
  EXPECT_EQ(ErrorOf("Util.ReleaseObjByPoolName('a', 3)"),
            "ObjectPoolManager.Despawn: index 3 is outside the 1 spawned objects");
}

}  // namespace
}  // namespace club::test
