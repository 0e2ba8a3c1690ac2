#include <stdexcept>
#include <string>

#include "bindings/services/ServiceWraps.h"
#include "core/native/UnityPluginTools.h"

namespace club::bindings {

namespace {

using com::Tarvos::plugin::tools::UnityPluginTools;

// A nil text has nothing to hash.
const std::string& TextToHash(const bridge::NullableString& text, const char* member) {
  if (!text) throw std::invalid_argument(std::string("UnityPluginTools.") + member + ": Value cannot be null. Parameter name: text");
  return *text;
}

}  // namespace

void com_Tarvos_plugin_tools_UnityPluginToolsWrap::Register(bridge::LuaState& L) {
  using bridge::Case;
  using bridge::Fixed;
  L.BeginClass<UnityPluginTools>("UnityPluginTools");
  L.Function("getDeviceId", Fixed<&UnityPluginTools::getDeviceId>);
  L.Function("CopyToClipboard", Fixed<&UnityPluginTools::CopyToClipboard>);
  L.Function("StatusBarHidden", Fixed<&UnityPluginTools::StatusBarHidden>);
  L.Function("IsNotchScreen", Fixed<&UnityPluginTools::IsNotchScreen>);
  L.Function("TryHideStatusBar", Fixed<&UnityPluginTools::TryHideStatusBar>);
  L.Function("FreeDiskSize", Fixed<&UnityPluginTools::FreeDiskSize>);
  L.Function("MD5", Fixed<[](bridge::NullableString text) { return UnityPluginTools::MD5(TextToHash(text, "MD5")); }>);
  L.Function("GetMd5HashFromFilePath", Fixed<[](bridge::NullableString text) {
               return UnityPluginTools::GetMd5HashFromFilePath(TextToHash(text, "GetMd5HashFromFilePath"));
             }>);
  L.Function("AssetFileExist", Fixed<&UnityPluginTools::AssetFileExist>);
  L.Function("CopyAssetsFile", Fixed<&UnityPluginTools::CopyAssetsFile>);
  L.Function("GetNetState", Fixed<&UnityPluginTools::GetNetState>);
  L.Function("GetPhoneIdentifier",
             bridge::Overloads<Case<[] { return UnityPluginTools::GetPhoneIdentifier(); }>,
                               Case<[](bool flag) { return UnityPluginTools::GetPhoneIdentifier(flag); }>>);
  L.Function("GetOffsetSafeArea", Fixed<&UnityPluginTools::GetOffsetSafeArea>);
  L.Function("New", bridge::New<UnityPluginTools>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

}  // namespace club::bindings
