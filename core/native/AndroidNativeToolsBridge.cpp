/*
 * Forwards file, network and clipboard requests to a single Java object. The calls into Java go
 * through Tools(), which makes that object once and then returns the kept one. The bridge sits in
 * a function-local slot that Instance fills and ResetForTests empties, with no lock around it.
 */
#include "core/native/AndroidNativeToolsBridge.h"

#include <exception>
#include <memory>

#include "core/crypto/CryptoUtil.h"
#include "core/log/LogHelper.h"
#include "platform/java/DesktopJavaClasses.h"

namespace club {

namespace {

std::unique_ptr<AndroidNativeToolsBridge>& Slot() {
  static std::unique_ptr<AndroidNativeToolsBridge> bridge;
  return bridge;
}

}  // namespace

AndroidNativeToolsBridge& AndroidNativeToolsBridge::Instance() {
  if (Slot() == nullptr) {
    Slot().reset(new AndroidNativeToolsBridge());
    try {
      // The bridge stays in the slot even when this throws, so later Instance calls skip the block
      // and the retry comes from the next method that uses Tools().
      Slot()->Tools();
    } catch (const std::exception& error) {
      LogHelper::Error(std::string("AndroidNativeToolsBridge: ") + error.what());
    }
  }
  return *Slot();
}

void AndroidNativeToolsBridge::ResetForTests() {
  Slot().reset();
}

const java::JavaObject& AndroidNativeToolsBridge::Tools() {
  if (!tools_) {
    // Init runs on a local object that is moved into tools_ only after it returns, so a throw
    // leaves tools_ empty instead of keeping an uninitialised helper.
    java::JavaObject tools(java::classes::NativeTools);
    tools.Call<bool>("Init");
    tools_ = std::move(tools);
  }
  return tools_;
}

bool AndroidNativeToolsBridge::FileExist(const std::string& path) {
  return Tools().Call<bool>("FileExist", path);
}

void AndroidNativeToolsBridge::CopyAFile(const std::string& source, const std::string& destination) {
  if (source.empty() || destination.empty()) return;
  Tools().Call("CopyAFile", source, destination);
}

void AndroidNativeToolsBridge::CopyAndDecryptFile(const std::string& source, const std::string& destination) {
  if (source.empty() || destination.empty()) return;
  Tools().Call("CopyAndDecryptFile", source, destination, CryptoUtil::Key(), CryptoUtil::IV());
}

void AndroidNativeToolsBridge::DecryptAndWriteFile(const std::string& source,
                                                   const std::string& destination) {
  if (source.empty() || destination.empty()) return;
  Tools().Call("DecryptAndWriteFile", source, destination, CryptoUtil::Key(), CryptoUtil::IV());
}

std::int32_t AndroidNativeToolsBridge::GetNetState() {
  // Tools() is called inside the try, so a failure to make the helper also ends as -1.
  try {
    return Tools().Call<std::int32_t>("GetNetState");
  } catch (const std::exception& error) {
    LogHelper::Error(error.what());
    return -1;
  }
}

void AndroidNativeToolsBridge::CopyTextToClipboard(const std::string& text) {
  if (text.empty()) return;
  try {
    Tools().Call("CopyTextToClipboard", text);
  } catch (const std::exception& error) {
    LogHelper::Error(error.what());
  }
}

}  // namespace club
