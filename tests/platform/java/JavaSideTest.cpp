/*
 * Drives Java classes through JavaObject and JavaClass handles and checks their results, their
 * exceptions and the record kept of the calls. File copies, with and without AES deciphering, work
 * on a temporary folder that the fixture names in the launch settings. Settings, runtime and call
 * record are process-wide, so the fixture sets them up before a test and resets the settings and
 * the runtime after it. Permission answers are queued, and reach their receiver only when the
 * player ticks.
 */
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/java/AndroidPermissions.h"
#include "platform/java/DesktopDevice.h"
#include "platform/java/DesktopJavaClasses.h"
#include "platform/java/JavaCallRecorder.h"
#include "platform/java/JavaMessages.h"
#include "platform/java/JavaRuntime.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/TempDir.h"

using java::JavaCallRecorder;
using java::JavaClass;
using java::JavaException;
using java::JavaObject;
using java::JavaRuntime;
namespace classes = java::classes;

namespace {

// Development values of the cipher (config/dev-settings.json), as bytes and as openssl's hex.
const std::string KeyHex = "50b2cba3e575f4046309f8d035b26801f4aa0f000f280c20442ea5647d07a706";
// 32 hex digits are the 16 bytes of one AES block, and the key's 64 digits are the 32 bytes
// AES-256 needs. The record test below expects these sizes as byte[16] and byte[32].
const std::string IvHex = "de2f2ca652bf081f6e97cd520148e780";

// Reads two digits at a time: "50b2" gives 0x50 and 0xb2. A single digit left at the end is
// dropped, and a pair that does not start with a hex digit makes std::stoi throw.
std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Reads in binary, so the bytes compare exactly. A file that cannot be opened gives an empty
// string, which is why the callers compare with text that is not empty.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The helpers share one temporary folder: packaged files lie in "packaged", outputs go below
// "data", and files directly in the folder count as outside the package.
class JavaSideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests write straight into this folder with std::ofstream, which does not create missing
    // directories.
    std::filesystem::create_directories(packaged());
    engine::LaunchSettings::SetDataDir(dir.Path() / "data");
    Settings({});
  }
  // The settings outlive the fixture object; left in place, they would name this test's temporary
  // folder to the next test.
  void TearDown() override {
    JavaRuntime::Reset();
    engine::LaunchSettings::SetSettings(nlohmann::json::object());
    engine::LaunchSettings::SetDataDir({});
  }
  // Replaces the whole settings, so values from an earlier call do not linger. The packaged folder
  // is written last and wins over one given in `extra`. An empty {} arrives as a null JSON value,
  // which the subscript turns into an object. The runtime is reset once the new settings are in
  // place.
  void Settings(nlohmann::json extra) {
    extra["PackagedFilesDir"] = packaged().string();
    engine::LaunchSettings::SetSettings(extra);
    JavaRuntime::Reset();
  }
  std::filesystem::path packaged() const { return dir.Path() / "packaged"; }
  // Enciphers with the openssl tool, as the packaging tools would.
  void Encipher(const std::string& plain, const std::filesystem::path& out) {
    const auto source = dir.Path() / "plain.tmp";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // openssl reads it.
    std::ofstream(source, std::ios::binary) << plain;
    // openssl enc pads the text to whole 16-byte blocks by default, and the reading side has to
    // remove that padding again.
    const std::string command = "openssl enc -aes-256-cbc -K " + KeyHex + " -iv " + IvHex + " -in '" +
                                source.string() + "' -out '" + out.string() + "'";
    // A fatal assertion in a helper leaves only the helper: the calling test runs on, and its own
    // checks then fail too.
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  engine::Player player;
  test_support::TempDir dir;
  test_support::ConsoleCapture console{false};
};

// Covers the plain call path: typed results, side effects, the record of each call, and the
// mismatches that must throw.
TEST_F(JavaSideTest, CallsAreRecordedWithTypedResults) {
  JavaObject tools(classes::NativeTools);
  EXPECT_TRUE(tools.Call<bool>("Init"));
  EXPECT_EQ(tools.Call<std::int32_t>("GetNetState"), 1);
  tools.Call("CopyTextToClipboard", "invite code 42");
  EXPECT_EQ(engine::Clipboard::GetText(), "invite code 42");
  // No missing.bin was put in the packaged folder, so the call throws. It still enters the record,
  // marked as failed.
  EXPECT_THROW(tools.Call("CopyAndDecryptFile", "missing.bin", (dir.Path() / "x").string(), FromHex(KeyHex),
                          FromHex(IvHex)),
               JavaException);

  const auto calls = JavaCallRecorder::Calls();
  // Making the handle counts as a call: Construct, Init, GetNetState, CopyTextToClipboard and the
  // failed CopyAndDecryptFile make five, which puts the clipboard call at index 3. Text arguments
  // are recorded with quotes around them.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].kind, java::JavaCallKind::Construct);
  EXPECT_EQ(calls[0].className, classes::NativeTools);
  EXPECT_EQ(calls[3].arguments, std::vector<std::string>{"\"invite code 42\""});
  const java::JavaCall* copy = JavaCallRecorder::Last(classes::NativeTools, "CopyAndDecryptFile");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->failed);
  EXPECT_EQ(copy->arguments[2], "byte[32]");  // the key's bytes are never kept in the record
  EXPECT_EQ(copy->arguments[3], "byte[16]");

  // Java failures: missing class, method, wrong arguments, wrong result type.
  EXPECT_THROW(JavaObject("com.example.Missing"), JavaException);
  // In turn: an unknown method, a number where a text is expected, a missing argument, and an
  // integer result asked for as a string.
  EXPECT_THROW(tools.Call("NoSuchMethod"), JavaException);
  EXPECT_THROW(tools.Call("FileExist", 5), JavaException);
  EXPECT_THROW(tools.Call("FileExist"), JavaException);
  EXPECT_THROW(tools.Call<std::string>("GetNetState"), JavaException);
  // Free space moves while other processes write, so the two readings need only be close.
  const std::int64_t reported = tools.Call<std::int64_t>("getFreeDiskSpace");
  EXPECT_GE(reported, 0);
  EXPECT_LE(std::llabs(reported - java::DesktopDevice::GetFreeDiskMegabytes()), 1024);
}

// Without a Java side, object handles, class handles and the current activity all throw on
// creation. Switching it on again is enough for new handles to work.
TEST_F(JavaSideTest, NoJavaSideMakesHandlesFail) {
  JavaRuntime::SetAvailable(false);
  EXPECT_THROW(JavaObject(classes::NativeTools), JavaException);
  EXPECT_THROW(JavaClass(classes::PermissionGranter), JavaException);
  EXPECT_THROW(JavaRuntime::GetCurrentActivity(), JavaException);
  JavaRuntime::SetAvailable(true);
  EXPECT_NO_THROW(JavaObject(classes::NativeTools));

  Settings({{"JavaSide", false}});  // the same from the settings
  EXPECT_THROW(JavaObject(classes::NativeTools), JavaException);
}

TEST_F(JavaSideTest, PackagedFilesAreFoundOnlyInsideTheirFolder) {
  std::filesystem::create_directories(packaged() / "sub");
  std::ofstream(packaged() / "sub" / "androidBundle") << "archive";
  // This file really exists, so a false answer for a path leading to it means the path was
  // refused, not that nothing was there.
  std::ofstream(dir.Path() / "outside.txt") << "secret";
  JavaObject tools(classes::NativeTools);
  JavaObject activity = JavaRuntime::GetCurrentActivity();
  EXPECT_EQ(activity.GetClassName(), JavaRuntime::ActivityClassName);
  // Only a file inside the folder counts, so the directory "sub" itself is false.
  // "sub/../../outside.txt" starts inside but climbs two levels from "sub" and ends beside the
  // packaged folder; the absolute path names the same file directly.
  const struct {
    std::string name;
    bool exists;
  } cases[] = {{"sub/androidBundle", true},
               {"sub", false},
               {"missing", false},
               {"../outside.txt", false},
               {"sub/../../outside.txt", false},
               {(dir.Path() / "outside.txt").string(), false},
               {"", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(tools.Call<bool>("FileExist", c.name), c.exists) << c.name;
    EXPECT_EQ(tools.Call<bool>("checkAssetsFileExist", activity, c.name), c.exists) << c.name;
  }
  // The test does not make the "copy" directory, so the call has to create the destination's
  // parent.
  const auto copy = dir.Path() / "data" / "copy" / "bundle";
  tools.Call("CopyAFile", "sub/androidBundle", copy.string());
  EXPECT_EQ(ReadAll(copy), "archive");
  EXPECT_THROW(tools.Call("CopyAFile", "../outside.txt", copy.string()), JavaException);
  EXPECT_THROW(tools.Call<bool>("checkAssetsFileExist", tools, "x"), JavaException);  // not the activity

  Settings({{"PackagedFilesDir", ""}});
  // Set directly, because the fixture's helper would put the packaged folder back. With no folder
  // configured the file is not found, although it is still on disk.
  engine::LaunchSettings::SetSettings(nlohmann::json::object());
  EXPECT_FALSE(JavaObject(classes::NativeTools).Call<bool>("FileExist", "sub/androidBundle"));
}

TEST_F(JavaSideTest, CopyWithDecipheringMatchesTheCipherOfThePackagingTools) {
  // 3145733 bytes leave 5 over after the last whole 16-byte block, so the enciphered file ends in
  // 11 bytes of padding. Since 7 and 256 share no factor, the pattern below runs through all 256
  // byte values, zero and line breaks included.
  std::string plain(3 * 1024 * 1024 + 5, '\0');  // more than one read buffer, not whole blocks
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>((i * 7) % 256);
  Encipher(plain, packaged() / "androidBundle");
  Encipher("{\"FileList\":[]}", dir.Path() / "a87e543a42797532");

  JavaObject tools(classes::NativeTools);
  const auto archive = dir.Path() / "data" / "androidBundle.7z";
  // The source here is a name inside the packaged folder, while DecryptAndWriteFile below takes a
  // full path and reads a file outside it.
  tools.Call("CopyAndDecryptFile", "androidBundle", archive.string(), FromHex(KeyHex), FromHex(IvHex));
  EXPECT_EQ(ReadAll(archive), plain);

  const auto list = dir.Path() / "data" / "bundle" / "filelist.txt";
  tools.Call("DecryptAndWriteFile", (dir.Path() / "a87e543a42797532").string(), list.string(),
             FromHex(KeyHex), FromHex(IvHex));
  EXPECT_EQ(ReadAll(list), "{\"FileList\":[]}");

  // A wrong key or IV, or a damaged file, fails and leaves the destination as it was.
  auto wrongKey = FromHex(KeyHex);
  // One flipped bit is enough. CBC carries no checksum, but key, IV and text are all fixed, so the
  // outcome is the same on every run.
  wrongKey[0] ^= 1;
  EXPECT_THROW(tools.Call("DecryptAndWriteFile", (dir.Path() / "a87e543a42797532").string(), list.string(),
                          wrongKey, FromHex(IvHex)),
               JavaException);
  // 1000 bytes are 62 whole cipher blocks and 8 bytes of another, so the last block is torn.
  std::ofstream(dir.Path() / "torn", std::ios::binary)
      << ReadAll(packaged() / "androidBundle").substr(0, 1000);
  EXPECT_THROW(tools.Call("DecryptAndWriteFile", (dir.Path() / "torn").string(), list.string(),
                          FromHex(KeyHex), FromHex(IvHex)),
               JavaException);
  // Ten bytes are no AES key size.
  EXPECT_THROW(tools.Call("DecryptAndWriteFile", (dir.Path() / "a87e543a42797532").string(), list.string(),
                          std::vector<std::uint8_t>(10), FromHex(IvHex)),
               JavaException);
  // The three failed calls above all aimed at this file, which must still hold the text of the
  // earlier successful one.
  EXPECT_EQ(ReadAll(list), "{\"FileList\":[]}");
  std::size_t files = 0;
  // Counts what lies beside the destination; a temporary file left by a failed call would make it
  // more than one.
  for (const auto& entry : std::filesystem::directory_iterator(list.parent_path()))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);  // no temporary file left
}

// A source that is no regular file (a FIFO nobody writes, a link to an endless device) is refused
// at once: nothing blocks, nothing is written.
TEST_F(JavaSideTest, CopiesReadOnlyRegularFiles) {
  // Opening a FIFO for reading waits for a writer, and /dev/zero never ends; the guard has to
  // stand before the first call that could hang on either.
  const test_support::HangGuard guard(30);
  test_support::PlantFifo(packaged() / "fifo");
  test_support::PlantLink(dir.Path() / "zero", "/dev/zero");
  JavaObject tools(classes::NativeTools);
  const auto out = dir.Path() / "data" / "out";
  // Turns a call into a text: the exception's message, or "copied" when nothing was thrown, so a
  // copy that wrongly succeeds shows up as a readable mismatch.
  const auto message = [&](auto&&... args) {
    try {
      tools.Call(args...);
    } catch (const JavaException& error) {
      return std::string(error.what());
    }
    return std::string("copied");
  };
  EXPECT_EQ(message("CopyAFile", "fifo", out.string()),
            "java.io.FileNotFoundException: " + (packaged() / "fifo").string() +
                " (it is a FIFO, not a regular file)");
  // The link is followed: the refusal gives the kind of the device behind it, but under the link's
  // own path.
  EXPECT_EQ(message("DecryptAndWriteFile", (dir.Path() / "zero").string(), out.string(), FromHex(KeyHex),
                    FromHex(IvHex)),
            "java.io.FileNotFoundException: " + (dir.Path() / "zero").string() +
                " (it is a character device, not a regular file)");
  EXPECT_FALSE(std::filesystem::exists(out));
}

// Each configured value must come back through the Java method that reports it, whichever class
// offers that method.
TEST_F(JavaSideTest, DeviceAnswersComeFromSettings) {
  Settings({{"NetState", 2},
            {"HasNotch", true},
            {"NotchHeight", 88},
            {"SafeAreaOffset", 75},
            {"DeviceId", "dev-1"},
            {"FreeDiskMegabytes", 499}});
  JavaObject tools(classes::NativeTools);
  JavaObject activity = JavaRuntime::GetCurrentActivity();
  EXPECT_EQ(tools.Call<std::int32_t>("getNetState", activity), 2);
  EXPECT_TRUE(tools.Call<bool>("hasNotchInScreen", activity));
  EXPECT_EQ(tools.Call<std::int32_t>("getOffsetSafeArea", activity), 75);
  EXPECT_EQ(tools.Call<std::int64_t>("getFreeDiskSpace"), 499);
  EXPECT_TRUE(tools.Call<bool>("copyToClipboard", activity, "from tools"));
  EXPECT_EQ(engine::Clipboard::GetText(), "from tools");
  EXPECT_EQ(JavaClass(classes::VideoCommonTools).CallStatic<std::string>("getDeviceId", activity), "dev-1");
  JavaObject notch(classes::NotchLibrary);
  notch.Call("API_InitNotchSetting");
  EXPECT_EQ(notch.Call<std::int32_t>("API_GetNotchHeight"), 88);

  // With the earlier settings gone, the device id must still be non-empty and repeatable, and the
  // notch height further down falls from 88 to 0.
  Settings({});
  const std::string id = java::DesktopDevice::GetDeviceId();
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(java::DesktopDevice::GetDeviceId(), id);  // stable
  java::DesktopDevice::SetDeviceId("given");
  EXPECT_EQ(java::DesktopDevice::GetDeviceId(), "given");
  java::DesktopDevice::SetDeviceId("");
  EXPECT_EQ(JavaObject(classes::NotchLibrary).Call<std::int32_t>("API_GetNotchHeight"), 0);
}

// Collects the answers sent under this callback name, in order of arrival. The lambda holds
// `this`, so it may run only while the component lives; the component is also passed as the owner
// of the registration.
struct PermissionReceiver : engine::MonoBehaviour {
  std::vector<std::string> answers;
  void Awake() override {
    java::JavaMessages::AddReceiver(this, "PermissionRequestCallbackInternal",
                                    [this](const std::string& answer) { answers.push_back(answer); });
  }
};

// Follows a request from the static call through the next tick to the receiver, then changes the
// target, the answer and the grants through the settings.
TEST_F(JavaSideTest, PermissionAnswersArriveLaterAsMessages) {
  auto* manager = engine::GameObject::Create("Receiver")->AddComponent<PermissionReceiver>();
  JavaClass granter(classes::PermissionGranter);
  // No target named: the answer goes nowhere (logged), the grant still happens.
  granter.CallStatic("RequestSendSmsPermission");
  player.Tick(1);
  EXPECT_TRUE(manager->answers.empty());
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "names no object"), 1u);
  EXPECT_TRUE(java::AndroidPermissions::HasUserAuthorizedPermission(java::AndroidPermissions::SendSms));
  // Forgets the SMS grant made above, so that a later check of it cannot pass on this request.
  java::AndroidPermissions::Reset();
  // The target is the name the game object was created with above.
  engine::LaunchSettings::SetSettings({{"PermissionAnswerTarget", "Receiver"}});
  EXPECT_FALSE(java::AndroidPermissions::HasUserAuthorizedPermission(java::AndroidPermissions::Camera));
  granter.CallStatic("RequestCameraPermission");
  EXPECT_TRUE(manager->answers.empty());  // not inside the call
  player.Tick(1);
  EXPECT_EQ(manager->answers, std::vector<std::string>{"PERMISSION_GRANTED"});
  EXPECT_TRUE(java::AndroidPermissions::HasUserAuthorizedPermission(java::AndroidPermissions::Camera));

  // The SMS permission now counts as granted without a request. "audio" selects the answer for the
  // audio request, which must also leave the microphone ungranted.
  engine::LaunchSettings::SetSettings({{"PermissionAnswer", {{"audio", "PERMISSION_DENIED_FOREVER"}}},
                                       {"PermissionAnswerTarget", "Receiver"},
                                       {"GrantedPermissions", {"android.permission.SEND_SMS"}}});
  EXPECT_TRUE(java::AndroidPermissions::HasUserAuthorizedPermission(java::AndroidPermissions::SendSms));
  manager->answers.clear();
  granter.CallStatic("RequestAudioPermission");
  granter.CallStatic("OpenSetting");
  player.Tick(1);
  // Exactly one entry: OpenSetting was called too, but sends no answer.
  EXPECT_EQ(manager->answers, std::vector<std::string>{"PERMISSION_DENIED_FOREVER"});
  EXPECT_FALSE(java::AndroidPermissions::HasUserAuthorizedPermission(java::AndroidPermissions::Microphone));

  // A receiver that is gone gets nothing; the message is logged as undelivered.
  engine::DestroyImmediate(manager->GetGameObject());
  granter.CallStatic("RequestSendSmsPermission");
  player.Tick(1);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "SendMessage Receiver."), 1u);
}

TEST_F(JavaSideTest, ShareAndSmsAreRecorded) {
  JavaClass share(classes::SystemShare);
  share.CallStatic("StartSystemShare", "Join my club", "https://club.example/invite");
  share.CallStatic("SendSMS", "5550100", "Play with me");
  // Counting by class alone covers both methods. Unlike constructing a JavaObject, making the
  // JavaClass handle adds no entry here, or the count would be 3.
  EXPECT_EQ(JavaCallRecorder::Count(classes::SystemShare), 2u);
  const java::JavaCall* sms = JavaCallRecorder::Last(classes::SystemShare, "SendSMS");
  ASSERT_NE(sms, nullptr);
  EXPECT_EQ(sms->arguments, (std::vector<std::string>{"\"5550100\"", "\"Play with me\""}));
  EXPECT_THROW(share.CallStatic("SendSMS", "only one"), JavaException);
}

// A script can pass a 1 MiB text on every call: the record keeps the start of such a text, and as
// many of the newest calls as fit its byte bound; small calls are bounded by their count.
TEST_F(JavaSideTest, TheRecordIsBoundedByBytesAsWellAsByCount) {
  JavaClass share(classes::SystemShare);
  const std::string big(1024 * 1024, 'x');
  // The number passed second tells the calls apart: the newest must be 1499, which shows that old
  // calls are dropped and not new ones.
  for (int i = 0; i < 1500; ++i) share.CallStatic("StartSystemShare", big, std::to_string(i));
  EXPECT_LE(JavaCallRecorder::Bytes(), JavaCallRecorder::kMaxBytes);
  // A lower bound as well, since a record that threw away nearly everything would also stay within
  // its byte limit.
  EXPECT_GE(JavaCallRecorder::Calls().size(), 60u);
  const java::JavaCall* last = JavaCallRecorder::Last(classes::SystemShare, "StartSystemShare");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->arguments[1], "\"1499\"");
  const std::string& excerpt = last->arguments[0];
  EXPECT_LE(excerpt.size(), JavaCallRecorder::kMaxArgumentBytes);
  EXPECT_EQ(excerpt.substr(0, 4), "\"xxx");
  // The ending gives the full length of the text, 1024 * 1024 = 1048576, after the closing quote;
  // this ending is exactly 20 characters long.
  EXPECT_EQ(excerpt.substr(excerpt.size() - 20), "\"... (1048576 bytes)");

  // More small calls than the record holds, so its size settles at exactly kMaxCalls and the large
  // calls are pushed out.
  for (int i = 0; i < 12000; ++i) share.CallStatic("SendSMS", "5550100", "hi");
  EXPECT_EQ(JavaCallRecorder::Calls().size(), JavaCallRecorder::kMaxCalls);
  EXPECT_LE(JavaCallRecorder::Bytes(), JavaCallRecorder::kMaxBytes);
  EXPECT_EQ(JavaCallRecorder::Count(classes::SystemShare, "StartSystemShare"), 0u);
  JavaCallRecorder::Clear();
  EXPECT_EQ(JavaCallRecorder::Bytes(), 0u);
}

}  // namespace
