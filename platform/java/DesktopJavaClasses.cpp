/*
 * Builds the table of Java classes that the desktop stands in for. A function per class fills a
 * definition with lambdas keyed by Java member name; the methods check the argument count first,
 * then fetch typed arguments and hand the work to the file, clipboard, device, permission or
 * message helpers. Permission requests return nothing useful at once: their answer travels as a
 * queued message. The one object kept here is the current activity, which lives until Reset.
 */
#include "platform/java/DesktopJavaClasses.h"

#include "platform/engine/Clipboard.h"
#include "platform/engine/Console.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/Utf8.h"
#include "platform/java/AndroidPermissions.h"
#include "platform/java/DesktopDevice.h"
#include "platform/java/JavaMessages.h"
#include "platform/java/PackagedFiles.h"

namespace java {
namespace {

using Args = JavaClassDefinition::Arguments;
using R = JavaRuntime;

// The methods below ignore their JavaInstance parameter, so an instance needs no data of its own
// and its state is null.
std::shared_ptr<void> NoState(Args) {
  return nullptr;
}

// The name is captured by value because the lambda outlives this call. "<init>" is the JVM's name
// for a constructor.
JavaClassDefinition::Constructor NoArgumentConstructor(std::string className) {
  return [className](Args args) {
    R::ExpectCount(className + ".<init>", args, 0);
    return NoState(args);
  };
}

std::shared_ptr<JavaInstance>& CurrentActivity() {
  static std::shared_ptr<JavaInstance> activity;
  return activity;
}

// Made on first use and then shared, so repeated reads of currentActivity give the same object
// until Reset drops it. A handle still held after Reset keeps the old instance alive.
std::shared_ptr<JavaInstance> GetActivity() {
  auto& activity = CurrentActivity();
  if (!activity) {
    activity = std::make_shared<JavaInstance>();
    activity->className = JavaRuntime::ActivityClassName;
    activity->id = 0;
  }
  return activity;
}

// Compares the class name, not the identity, so an activity fetched before a Reset is still
// accepted after it.
void ExpectActivity(const std::string& member, Args args, std::size_t index) {
  auto object = R::ObjectArg(member, args, index);
  if (object->className != JavaRuntime::ActivityClassName) {
    throw JavaException("java.lang.IllegalArgumentException: " + member + " wants the activity, not " +
                        object->className);
  }
}

// Turns a script's packaged name into a path on disk, or throws what a Java caller would expect.
// The folder is looked at only once resolving has failed, to tell a missing setting from a bad
// name.
std::filesystem::path PackagedSource(const std::string& member, const std::string& name) {
  auto path = PackagedFiles::Resolve(name);
  if (!path) {
    if (PackagedFiles::GetFolder().empty()) {
      throw JavaException("java.io.FileNotFoundException: " + member +
                          ": no packaged files (setting PackagedFilesDir)");
    }
    throw JavaException("java.io.FileNotFoundException: " + engine::Excerpt(name) +
                        " is not a packaged file name");
  }
  return *path;
}

// The member maps hold one entry per exact name, so there are no overloads: "GetNetState" without
// arguments and "getNetState" with the activity are separate entries that differ in case, and both
// must be kept in step.
JavaClassDefinition NativeTools() {
  const std::string c = classes::NativeTools;
  JavaClassDefinition d;
  d.name = c;
  d.constructor = NoArgumentConstructor(c);
  d.methods["Init"] = [c](JavaInstance&, Args a) -> JavaValue {
    R::ExpectCount(c + ".Init", a, 0);
    return true;
  };
  d.methods["FileExist"] = [c](JavaInstance&, Args a) -> JavaValue {
    R::ExpectCount(c + ".FileExist", a, 1);
    return PackagedFiles::Exists(R::StringArg("FileExist", a, 0));
  };
  // The lambdas spell out their JavaValue result because `return {}` gives nothing to deduce a
  // type from. The empty value stands for a void method.
  d.methods["CopyAFile"] = [c](JavaInstance&, Args a) -> JavaValue {
    R::ExpectCount(c + ".CopyAFile", a, 2);
    FileTransfer::Copy(PackagedSource("CopyAFile", R::StringArg("CopyAFile", a, 0)),
                       R::StringArg("CopyAFile", a, 1));
    return {};
  };
  d.methods["CopyAndDecryptFile"] = [c](JavaInstance&, Args a) -> JavaValue {
    const std::string m = "CopyAndDecryptFile";
    R::ExpectCount(c + "." + m, a, 4);
    // The source is resolved as a packaged name, while the target path and the two byte arrays are
    // handed on as the script gave them, in the same order.
    FileTransfer::Decipher(PackagedSource(m, R::StringArg(m, a, 0)), R::StringArg(m, a, 1),
                           R::BytesArg(m, a, 2), R::BytesArg(m, a, 3));
    return {};
  };
  d.methods["DecryptAndWriteFile"] = [c](JavaInstance&, Args a) -> JavaValue {
    const std::string m = "DecryptAndWriteFile";
    R::ExpectCount(c + "." + m, a, 4);
    // Unlike in CopyAndDecryptFile, the source is no packaged name, so it does not go through
    // PackagedSource.
    FileTransfer::Decipher(R::StringArg(m, a, 0), R::StringArg(m, a, 1), R::BytesArg(m, a, 2),
                           R::BytesArg(m, a, 3));
    return {};
  };
  d.methods["GetNetState"] = [c](JavaInstance&, Args a) -> JavaValue {
    R::ExpectCount(c + ".GetNetState", a, 0);
    return DesktopDevice::GetNetState();
  };
  d.methods["CopyTextToClipboard"] = [c](JavaInstance&, Args a) -> JavaValue {
    R::ExpectCount(c + ".CopyTextToClipboard", a, 1);
    engine::Clipboard::SetText(R::StringArg("CopyTextToClipboard", a, 0));
    return {};
  };
  // The activity-taking forms used by the plug-in tools.
  d.methods["copyToClipboard"] = [c](JavaInstance&, Args a) -> JavaValue {
    R::ExpectCount(c + ".copyToClipboard", a, 2);
    ExpectActivity("copyToClipboard", a, 0);
    engine::Clipboard::SetText(R::StringArg("copyToClipboard", a, 1));
    return true;
  };
  d.methods["checkAssetsFileExist"] = [c](JavaInstance&, Args a) -> JavaValue {
    R::ExpectCount(c + ".checkAssetsFileExist", a, 2);
    ExpectActivity("checkAssetsFileExist", a, 0);
    return PackagedFiles::Exists(R::StringArg("checkAssetsFileExist", a, 1));
  };
  d.methods["copyAssetsFile"] = [c](JavaInstance&, Args a) -> JavaValue {
    const std::string m = "copyAssetsFile";
    R::ExpectCount(c + "." + m, a, 3);
    ExpectActivity(m, a, 0);
    FileTransfer::Copy(PackagedSource(m, R::StringArg(m, a, 1)), R::StringArg(m, a, 2));
    return {};
  };
  d.methods["getNetState"] = [c](JavaInstance&, Args a) -> JavaValue {
    R::ExpectCount(c + ".getNetState", a, 1);
    ExpectActivity("getNetState", a, 0);
    return DesktopDevice::GetNetState();
  };
  d.methods["hasNotchInScreen"] = [c](JavaInstance&, Args a) -> JavaValue {
    R::ExpectCount(c + ".hasNotchInScreen", a, 1);
    ExpectActivity("hasNotchInScreen", a, 0);
    return DesktopDevice::HasNotch();
  };
  d.methods["getOffsetSafeArea"] = [c](JavaInstance&, Args a) -> JavaValue {
    R::ExpectCount(c + ".getOffsetSafeArea", a, 1);
    ExpectActivity("getOffsetSafeArea", a, 0);
    return DesktopDevice::GetSafeAreaOffset();
  };
  d.methods["getFreeDiskSpace"] = [c](JavaInstance&, Args a) -> JavaValue {
    R::ExpectCount(c + ".getFreeDiskSpace", a, 0);
    // A 64-bit answer, so it arrives as a Java long: a caller must read it as std::int64_t, since
    // FromValue refuses to narrow it to an int. The network state above is an int and can be read
    // as either.
    return DesktopDevice::GetFreeDiskMegabytes();
  };
  return d;
}

JavaClassDefinition VideoCommonTools() {
  const std::string c = classes::VideoCommonTools;
  JavaClassDefinition d;
  d.name = c;
  d.constructor = NoArgumentConstructor(c);
  d.staticMethods["getDeviceId"] = [c](Args a) -> JavaValue {
    R::ExpectCount(c + ".getDeviceId", a, 1);
    ExpectActivity("getDeviceId", a, 0);
    return DesktopDevice::GetDeviceId();
  };
  return d;
}

JavaClassDefinition NotchLibrary() {
  const std::string c = classes::NotchLibrary;
  JavaClassDefinition d;
  d.name = c;
  d.constructor = NoArgumentConstructor(c);
  d.methods["API_InitNotchSetting"] = [c](JavaInstance&, Args a) -> JavaValue {
    R::ExpectCount(c + ".API_InitNotchSetting", a, 0);
    // Nothing to prepare: the height is looked up on each API_GetNotchHeight call, so the order of
    // the two calls does not matter.
    return {};
  };
  d.methods["API_GetNotchHeight"] = [c](JavaInstance&, Args a) -> JavaValue {
    R::ExpectCount(c + ".API_GetNotchHeight", a, 0);
    return DesktopDevice::GetNotchHeight();
  };
  return d;
}

// A text answers all kinds alike, an object answers by kind, and whatever is absent or not a text
// counts as granted. With {"camera": "DENIED"}, "camera" gives DENIED while "audio" and "sms" give
// PERMISSION_GRANTED.
std::string AnswerFor(const char* kind) {
  const auto& settings = engine::LaunchSettings::GetSettings();
  auto it = settings.find("PermissionAnswer");
  if (it != settings.end() && it->is_string()) return it->get<std::string>();
  if (it != settings.end() && it->is_object()) {
    auto entry = it->find(kind);
    if (entry != it->end() && entry->is_string()) return entry->get<std::string>();
  }
  return "PERMISSION_GRANTED";
}

// Settles the answer now but reports it later. The empty return value tells the script nothing; it
// learns the outcome from the message or by querying the permission.
JavaValue AnswerLater(const char* kind, const char* permission) {
  const std::string answer = AnswerFor(kind);
  // Granted before the message is queued, so a callback that queries the permission already sees
  // it, and it holds even when no target is named. Any other answer changes nothing here: a
  // permission that the setting grants stays granted.
  if (answer == "PERMISSION_GRANTED") AndroidPermissions::Grant(permission);
  // The app names the object its permission manager is on; the Java side knows no such name.
  const std::string target = engine::LaunchSettings::Get<std::string>("PermissionAnswerTarget", "");
  if (target.empty()) {
    engine::Console::LogWarning("permission answer " + answer +
                                " not sent: the setting PermissionAnswerTarget names no object");
    return {};
  }
  JavaMessages::Send(target, "PermissionRequestCallbackInternal", answer);
  return {};
}

// Static members only, so no constructor is set. The kind passed to AnswerLater must match a key
// of the PermissionAnswer object, or that key has no effect.
JavaClassDefinition PermissionGranter() {
  const std::string c = classes::PermissionGranter;
  JavaClassDefinition d;
  d.name = c;
  d.staticMethods["RequestCameraPermission"] = [c](Args a) {
    R::ExpectCount(c + ".RequestCameraPermission", a, 0);
    return AnswerLater("camera", AndroidPermissions::Camera);
  };
  d.staticMethods["RequestAudioPermission"] = [c](Args a) {
    R::ExpectCount(c + ".RequestAudioPermission", a, 0);
    return AnswerLater("audio", AndroidPermissions::Microphone);
  };
  d.staticMethods["RequestSendSmsPermission"] = [c](Args a) {
    R::ExpectCount(c + ".RequestSendSmsPermission", a, 0);
    return AnswerLater("sms", AndroidPermissions::SendSms);
  };
  // The system settings page: nothing to show headless, and no answer comes back from it.
  d.staticMethods["OpenSetting"] = [c](Args a) -> JavaValue {
    R::ExpectCount(c + ".OpenSetting", a, 0);
    return {};
  };
  return d;
}

JavaClassDefinition SystemShare() {
  const std::string c = classes::SystemShare;
  JavaClassDefinition d;
  d.name = c;
  d.staticMethods["StartSystemShare"] = [c](Args a) -> JavaValue {
    R::ExpectCount(c + ".StartSystemShare", a, 2);
    // The texts are fetched and dropped: these calls are here for the argument check alone, as no
    // share sheet is opened.
    R::StringArg("StartSystemShare", a, 0);
    R::StringArg("StartSystemShare", a, 1);
    return {};
  };
  d.staticMethods["SendSMS"] = [c](Args a) -> JavaValue {
    R::ExpectCount(c + ".SendSMS", a, 2);
    R::StringArg("SendSMS", a, 0);
    R::StringArg("SendSMS", a, 1);
    return {};
  };
  return d;
}

JavaClassDefinition PlayerClass() {
  JavaClassDefinition d;
  d.name = JavaRuntime::PlayerClassName;
  // A function rather than a stored value: the activity is made when the field is first read, and
  // a read after Reset gets the new one.
  d.staticFields["currentActivity"] = [] { return JavaValue{GetActivity()}; };
  return d;
}

// A name without members: in this file the activity is only handed around as an argument and
// recognized by its class name.
JavaClassDefinition ActivityClass() {
  JavaClassDefinition d;
  d.name = JavaRuntime::ActivityClassName;
  return d;
}

}  // namespace

// A class function takes effect only by being added here. Each call builds a fresh list, but the
// lambdas in it share the same activity, permissions and receivers.
std::vector<JavaClassDefinition> DesktopJavaClasses::Definitions() {
  std::vector<JavaClassDefinition> all;
  all.push_back(NativeTools());
  all.push_back(VideoCommonTools());
  all.push_back(NotchLibrary());
  all.push_back(PermissionGranter());
  all.push_back(SystemShare());
  all.push_back(PlayerClass());
  all.push_back(ActivityClass());
  return all;
}

// Drops the activity, the run-time permission changes and the message receivers. The id given to
// DesktopDevice and the call record are not touched here.
void DesktopJavaClasses::Reset() {
  CurrentActivity().reset();
  AndroidPermissions::Reset();
  JavaMessages::Reset();
}

}  // namespace java
