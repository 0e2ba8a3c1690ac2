/*
 * Exposes Util to scripts as a class table: functions, readable and writable properties, a
 * constructor and a text conversion. A script call goes through the bridge adapter, which works
 * from the C++ signature, and then straight into the matching Util member; a small lambda stands
 * between them where the signature needs adapting. The three number conversions first pass their
 * argument through a translation from the bridge's variant to Util's own, which keeps Util free of
 * bridge types. Nothing here holds state, so the work is one registration pass per script state.
 */
#include <stdexcept>

#include "bindings/framework/FrameworkWraps.h"
#include "bindings/framework/Util.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace club::bindings {

namespace {

using bridge::Case;
using bridge::Fixed;
using bridge::Get;
using bridge::Overloads;
using bridge::Set;

// A script value as the conversions take it: what they cannot take keeps only its kind's name.
Util::AnyValue AnyOf(const bridge::Variant& value) {
  // The lambda is compiled once for each kind the variant can hold, and if constexpr drops the
  // branches that do not fit that kind.
  return std::visit(
      [](const auto& held) -> Util::AnyValue {
        using T = std::decay_t<decltype(held)>;
        // These kinds exist in both variants and pass through unchanged. Nil stays std::monostate,
        // which is how Util::Int(nil) comes to 0 instead of an error.
        if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, bool> || std::is_same_v<T, double> ||
                      std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::string>) {
          return held;
        } else if constexpr (std::is_same_v<T, std::uint64_t>) {
          // AnyValue has no unsigned kind. 9223372036854775807 still fits and stays an exact
          // integer, while a plain cast of 9223372036854775808 would turn it negative.
          if (held <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(held);
          }
          // Above the signed range the value keeps its size but may lose low digits:
          // 9223372036854775809 becomes 9223372036854775808.0. Int and Long then refuse it as out
          // of range, while Float can still take it.
          return static_cast<double>(held);
        } else if constexpr (std::is_same_v<T, bridge::FunctionHolder>) {
          return Util::Other{"function"};
        } else if constexpr (std::is_same_v<T, bridge::Variant::Boxed>) {
          return Util::Other{"host object"};
        } else {
          // Every kind not named above ends here, so a kind newly added to the variant is reported
          // as "table" until it gets its own branch.
          return Util::Other{"table"};
        }
      },
      value.GetStorage());
}

// Turns nil into an error that names the member, such as "md5: the text is nil", and otherwise
// returns a copy of the text.
std::string NotNull(const bridge::NullableString& text, const char* member) {
  if (!text) throw std::invalid_argument(std::string(member) + ": the text is nil");
  return *text;
}

}  // namespace

// Everything between BeginClass and EndClass lands in the Util class. The quoted names are what
// scripts look up, so changing a spelling here breaks callers even when the C++ member stays the
// same.
void UtilWrap::Register(bridge::LuaState& L) {
  L.BeginClass<Util>("Util", "Util");
  // Taking a Variant lets any script kind through to AnyOf, so Util decides what converts and
  // words the error.
  L.Function("Int", Fixed<[](bridge::Variant v) { return Util::Int(AnyOf(v)); }>);
  L.Function("Float", Fixed<[](bridge::Variant v) { return Util::Float(AnyOf(v)); }>);
  L.Function("Long", Fixed<[](bridge::Variant v) { return Util::Long(AnyOf(v)); }>);
  L.Function("Random", Fixed<&Util::Random>);
  // Util takes a string_view here; the lambda's own std::string keeps the characters alive until
  // the call returns.
  L.Function("Uid", Fixed<[](std::string text) { return Util::Uid(text); }>);
  L.Function("GetTime", Fixed<&Util::GetTime>);
  // A NullableString parameter lets nil reach NotNull, which reports it under the member's name.
  L.Function("md5", Fixed<[](bridge::NullableString text) { return Util::md5(NotNull(text, "md5")); }>);
  L.Function("md5file", Fixed<&Util::md5file>);
  L.Function("ComputeCRC32", Fixed<[](std::string path) { return Util::ComputeCRC32(path); }>);
  L.Function("ClearMemory", Fixed<&Util::ClearMemory>);
  L.Function("GetRelativePath", Fixed<&Util::GetRelativePath>);
  L.Function("GetFileText", Fixed<&Util::GetFileText>);
  L.Function("AppContentBundlePath", Fixed<&Util::AppContentBundlePath>);
  // Util ignores the level, but it must stay in the signature because scripts pass it before the
  // text.
  L.Function("Log", Fixed<[](std::int32_t level, std::string text) { Util::Log(level, text); }>);
  L.Function("LogWarning", Fixed<[](std::int32_t level, std::string text) { Util::LogWarning(level, text); }>);
  L.Function("LogError", Fixed<[](std::int32_t level, std::string text) { Util::LogError(level, text); }>);
  L.Function("LogException", Fixed<[](std::int32_t level, std::string text) { Util::LogException(level, text); }>);
  L.Function("LogBILog", Fixed<&Util::LogBILog>);
  L.Function("InitRoleInfo", Fixed<&Util::InitRoleInfo>);
  L.Function("SetRoleName", Fixed<&Util::SetRoleName>);
  L.Function("SetRoleLevel", Fixed<&Util::SetRoleLevel>);
  L.Function("CopyToClipboard", Fixed<&Util::CopyToClipboard>);
  L.Function("CheckAcountRight", Fixed<[](std::string text) { return Util::CheckAcountRight(text); }>);
  L.Function("CheckEmoji", Fixed<[](std::string text) { return Util::CheckEmoji(text); }>);
  L.Function("GetSecurityMd5String",
             Fixed<[](std::string a, std::string b) { return Util::GetSecurityMd5String(a, b); }>);
  L.Function("GetPlatform", Fixed<&Util::GetPlatform>);
  L.Function("GetVersion", Fixed<&Util::GetVersion>);
  L.Function("GetCurLanuage", Fixed<&Util::GetCurLanuage>);
  L.Function("GetCurAPPVersionInt", Fixed<&Util::GetCurAPPVersionInt>);
  L.Function("GetCurAPPVersion", Fixed<&Util::GetCurAPPVersion>);
  L.Function("GetCurResourceVersion", Fixed<&Util::GetCurResourceVersion>);
  L.Function("IsFileExistByPath", Fixed<&Util::IsFileExistByPath>);
  L.Function("IsFileExist", Fixed<&Util::IsFileExist>);
  // A default argument is not part of a function's type, so the form without save needs its own
  // case that passes false.
  L.Function("CaptureScreenshotEx",
             Overloads<Case<[](engine::Rect rect) {
                         return std::make_shared<bridge::ByteArray>(Util::CaptureScreenshotEx(rect, false));
                       }>,
                       Case<[](engine::Rect rect, bool save) {
                         return std::make_shared<bridge::ByteArray>(Util::CaptureScreenshotEx(rect, save));
                       }>>);
  L.Function("GetNetState", Fixed<&Util::GetNetState>);
  L.Function("GetRefreshTime", Fixed<&Util::GetRefreshTime>);
  // Unlike the other members registered here, this one is not static, so a script needs a Util
  // object, such as one made by New.
  L.Function("GetTickTime", Fixed<&Util::GetTickTime>);
  L.Function("PlayBgMusic", Fixed<&Util::PlayBgMusic>);
  L.Function("StopBgAudio", Fixed<&Util::StopBgAudio>);
  L.Function("PlayEffSound", Fixed<&Util::PlayEffSound>);
  L.Function("StopEffSound", Fixed<&Util::StopEffSound>);
  L.Function("StopAllEffSound", Fixed<&Util::StopAllEffSound>);
  L.Function("ChangeAudioVolume", Fixed<&Util::ChangeAudioVolume>);
  L.Function("Vibrate", Fixed<&Util::Vibrate>);
  L.Function("WeiXinIsExist", Fixed<&Util::WeiXinIsExist>);
  L.Function("AppIsExist", Fixed<&Util::AppIsExist>);
  L.Function("FormatTime", Fixed<&Util::FormatTime>);
  L.Function("GetObjByPoolName", Fixed<&Util::GetObjByPoolName>);
  L.Function("GetObjMJPai", Fixed<&Util::GetObjMJPai>);
  L.Function("ReleaseObjByPoolName", Fixed<&Util::ReleaseObjByPoolName>);
  // The name is overloaded in C++, so a bare &Util::SetParent would be ambiguous. Each lambda
  // fixes one form, and the argument kinds tell them apart: text and index, or two scene objects.
  L.Function("SetParent",
             Overloads<Case<[](std::string pool, std::int32_t index) { Util::SetParent(pool, index); }>,
                       Case<[](engine::GameObject* parent, engine::GameObject* child) {
                         Util::SetParent(parent, child);
                       }>>);
  L.Function("SetObjActive", Fixed<&Util::SetObjActive>);
  L.Function("GetObjPostion", Fixed<&Util::GetObjPostion>);
  // The two forms differ in count: three arguments with a vector, five with separate coordinates.
  L.Function("SetObjPostion",
             Overloads<Case<[](std::string pool, std::int32_t index, engine::Vector3 position) {
                         Util::SetObjPostion(pool, index, position);
                       }>,
                       Case<[](std::string pool, std::int32_t index, float x, float y, float z) {
                         Util::SetObjPostion(pool, index, x, y, z);
                       }>>);
  L.Function("GetWorldObjPostion", Fixed<&Util::GetWorldObjPostion>);
  L.Function("SetWorldObjPostion", Fixed<&Util::SetWorldObjPostion>);
  L.Function("GetLocalData_Bool", Fixed<&Util::GetLocalData_Bool>);
  L.Function("GetBattery", Fixed<&Util::GetBattery>);
  L.Function("SetLocalData_Bool", Fixed<&Util::SetLocalData_Bool>);
  L.Function("GetLocalData_String", Fixed<&Util::GetLocalData_String>);
  L.Function("SetLocalData_String", Fixed<&Util::SetLocalData_String>);
  L.Function("GetLocalData_Int", Fixed<&Util::GetLocalData_Int>);
  L.Function("SetLocalData_Int", Fixed<&Util::SetLocalData_Int>);
  L.Function("ClearChild", Fixed<&Util::ClearChild>);
  L.Function("IsArm64bit", Fixed<[] { return Util::IsArm64bit(); }>);
  L.Function("New", bridge::New<Util>);
  L.Function("__tostring", &bridge::ObjectToString);
  // Reading the property calls the overload without arguments and assigning calls the one taking a
  // value; the lambdas pick between them.
  L.Variable("MusicEnable", Get<[] { return Util::MusicEnable(); }>, Set<[](bool on) { Util::MusicEnable(on); }>);
  L.Variable("SFXEnable", Get<[] { return Util::SFXEnable(); }>, Set<[](bool on) { Util::SFXEnable(on); }>);
  L.Variable("MusicVolume", Get<[] { return Util::MusicVolume(); }>,
             Set<[](float volume) { Util::MusicVolume(volume); }>);
  L.Variable("SFXVolume", Get<[] { return Util::SFXVolume(); }>, Set<[](float volume) { Util::SFXVolume(volume); }>);
  // A null setter leaves the property without a write path.
  L.Variable("DataPath", Get<[] { return Util::DataPath(); }>, nullptr);
  // The optional is wrapped as a NullableString so that a missing folder stays distinct from an
  // empty text.
  L.Variable("PBDataPath", Get<[] { return bridge::NullableString(Util::PBDataPath()); }>, nullptr);
  L.Variable("NetAvailable", Get<[] { return Util::NetAvailable(); }>, nullptr);
  L.Variable("IsWifi", Get<[] { return Util::IsWifi(); }>, nullptr);
  L.Variable("ClipBoard", Get<[] { return Util::ClipBoard(); }>, Set<[](std::string text) { Util::ClipBoard(text); }>);
  L.EndClass();
}

}  // namespace club::bindings
