/*
 * Forwards script calls to managers that may already be released: such look-ups test for release
 * first and then answer with null, false, the key or empty out values. Record reads come in pairs,
 * where a Get function hands its Read twin to ReadInto, whose sink copies the record, and the Read
 * twin reaches the tables through Config or ConfigWithLanguage. Three of the tracing calls pass
 * their script table through ToParameters, which walks it on the main Lua stack. The file holds no
 * state of its own; the token and the ticks live in AppConfig.
 */
#include "bindings/framework/Lua2CsBridge.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "assets/objects/ObjectManager.h"
#include "config/GameConfigManager.h"
#include "config/LanguageManager.h"
#include "config/records/Records.pb.h"
#include "core/app/AppConfig.h"
#include "core/app/AppContainer.h"
#include "core/events/ClientEventManager.h"
#include "core/log/DebugLog.h"
#include "core/app/LocalDatabaseManager.h"
#include "platform/engine/Console.h"
#include "platform/engine/media/Animation.h"
#include "platform/engine/web/WebRequest.h"
#include "services/AdManager.h"
#include "services/AnalyticsFacade.h"
#include "services/account/CustomSDK.h"
#include "services/account/CustomSDK_Push.h"
#include "services/account/CustomSDK_Utils.h"
#include "services/IAPManager.h"
#include "services/OrvaneAppLinkObject.h"
#include "update/ServiceManager.h"

namespace club {

namespace {

// The container is tested before it is used, so a call outside its lifetime gives null, just as an
// unregistered name may; callers cannot tell the two apart.
engine::Component* Registered(const std::string& name) {
  if (!AppContainerExists()) return nullptr;
  return AppContainer().FindManagerComponent(name);
}

// The text-keyed entries of a script table with their kinds: texts, numbers (whole numbers as
// integers) and booleans; other values are left out. Sorted by key, so that both VMs give the same
// order.
AnalyticsFacade::Parameters ToParameters(const bridge::TableHolder& table) {
  // Covers both an empty holder and one whose table is gone; it throws before the Lua stack is
  // touched, so nothing has to be undone.
  if (!table || !table->IsAlive()) throw std::invalid_argument("the parameter table is nil");
  std::vector<std::pair<std::string, AnalyticsFacade::Parameters>> entries;
  bridge::LuaState& state = table->GetStateOrThrow();
  lua_State* L = state.GetMain();
  const int top = lua_gettop(L);
  table->Push(L);
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    // The key's type is tested before lua_tolstring because that call turns a number into a string
    // in place, and a changed key would confuse the next lua_next. An array entry such as t[1] is
    // therefore skipped, not sent as "1".
    if (lua_type(L, -2) == LUA_TSTRING) {
      std::size_t keyLength = 0;
      const char* key = lua_tolstring(L, -2, &keyLength);
      std::string name(key, keyLength);
      switch (lua_type(L, -1)) {
        case LUA_TSTRING: {
          std::size_t length = 0;
          const char* text = lua_tolstring(L, -1, &length);
          entries.emplace_back(std::move(name), std::string(text, length));
          break;
        }
        case LUA_TNUMBER: {
          const double number = lua_tonumber(L, -1);
          // The bound lies just under 2^63 (about 9.223e18), so the cast to a 64-bit integer
          // cannot overflow. 3.0 becomes the integer 3, while 2.5 and 1e19 stay doubles, as do NaN
          // and the infinities, which fail isfinite.
          const bool whole =
              std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.2e18;
          if (whole) {
            entries.emplace_back(std::move(name), static_cast<std::int64_t>(number));
          } else {
            entries.emplace_back(std::move(name), number);
          }
          break;
        }
        case LUA_TBOOLEAN:
          entries.emplace_back(std::move(name), lua_toboolean(L, -1) != 0);
          break;
        default:
          break;
      }
    }
    // Removes the value only; the key has to stay on top, since lua_next continues from it.
    lua_pop(L, 1);
  }
  // lua_next has popped the last key by now; this drops the table itself and brings the stack back
  // to its height on entry.
  lua_settop(L, top);
  // Comparing keys alone settles the order, as a Lua table cannot hold the same string key twice.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Starting from an object means that a table without usable entries gives an empty object, not a
  // null value.
  AnalyticsFacade::Parameters parameters = AnalyticsFacade::Parameters::object();
  for (auto& [name, value] : entries) parameters[name] = std::move(value);
  return parameters;
}

// After the quit has released the configuration tables (or the language manager) the look-ups
// give their empty result; the script's late call is worth a warning in every build.
void WarnReleased(std::string_view operation, std::string_view what) {
  engine::Console::LogWarning(fmt::format("Lua2CsBridge.{0}: {1} has been released", operation, what));
}

// The operation name serves only the warning. The result can be null, so callers test it before
// use.
GameConfigManager* Config(std::string_view operation) {
  if (GameConfigManager::IsReleased()) {
    WarnReleased(operation, "GameConfigManager");
    return nullptr;
  }
  return GameConfigManager::GetInstance();
}

// The configuration tables and the current language, or null.
GameConfigManager* ConfigWithLanguage(std::string_view operation, std::string& language) {
  // Tested before the configuration, so when both are released only this warning is written.
  if (LanguageManager::IsReleased()) {
    WarnReleased(operation, "LanguageManager");
    return nullptr;
  }
  GameConfigManager* config = Config(operation);
  LanguageManager* languages = config != nullptr ? LanguageManager::Instance() : nullptr;
  if (languages == nullptr) return nullptr;
  // Set only once both managers are at hand; on each null return the caller's string is left as it
  // was.
  language = languages->CurrentLanguage();
  return config;
}

// A raw read into the out values: the type name and the bytes, both empty when nothing is read.
template <class Reader>
void ReadInto(std::string& typeName, bridge::Bytes& bytes, Reader&& reader) {
  // Cleared up front because the reader may never call the sink, and the caller's strings could
  // still hold an earlier record.
  typeName.clear();
  bytes.clear();
  const bool read = reader([&](std::string_view body, std::string_view type) {
    const auto* begin = reinterpret_cast<const std::uint8_t*>(body.data());
    bytes.assign(begin, begin + body.size());
    typeName.assign(type);
  });
  // The sink may have run before the reader reported failure, so what it copied is thrown away.
  if (!read) {
    typeName.clear();
    bytes.clear();
  }
}

}  // namespace

IAPManager* Lua2CsBridge::GetIapManger() {
  return IAPManager::IsReleased() ? nullptr : IAPManager::Instance();
}

Tessor::Common::ObjectManager* Lua2CsBridge::ClubObjectMgr() {
  using Tessor::Common::ObjectManager;
  return ObjectManager::IsReleased() ? nullptr : ObjectManager::Instance();
}

bridge::TableHolder Lua2CsBridge::GetType(bridge::LuaState& state, const std::string& fullName) {
  const bridge::ClassInfo* cls = state.FindClass(fullName);
  // An unknown name and a class that is known but not yet registered both give an empty holder;
  // the reference below is used only for registered classes.
  if (cls == nullptr || !cls->registered) return nullptr;
  lua_State* L = state.GetMain();
  // Pushes the class table for MakeTable to take its holder from; the pop afterwards leaves the
  // stack balanced.
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->ref);
  bridge::TableHolder type = state.MakeTable(L, -1);
  lua_pop(L, 1);
  return type;
}

engine::Component* Lua2CsBridge::GetPanelManager() {
  return Registered("PanelManager");
}
engine::Component* Lua2CsBridge::GetNetManager() {
  return Registered("NetManagertoLua");
}

LocalDatabaseManager* Lua2CsBridge::GetLocalDatabaseMgrManager() {
  // The cast gives null both when nothing is registered under the name and when the component is
  // of another type.
  return dynamic_cast<LocalDatabaseManager*>(Registered("LocalDatabaseManager"));
}

void Lua2CsBridge::OnCallLuaFunc(const bridge::Bytes* data, const bridge::FunctionHolder& function) {
  // Checked before the function, so nil data throws even when there is no function to call.
  if (data == nullptr) throw std::invalid_argument("OnCallLuaFunc: the data is nil");
  if (function) function->Call(*data);
  engine::Console::LogWarning("OnCallLuaFunc length:>>" + std::to_string(data->size()));
}

void Lua2CsBridge::OnJsonCallFunc(const bridge::NullableString& text,
                                  const bridge::FunctionHolder& function) {
  if (!text) throw std::invalid_argument("OnJsonCallFunc: the text is nil");
  // The payload may carry account data: only its start and length go to the log, the whole text
  // only in debug builds.
  std::size_t units = 0;
  // Counts UTF-16 units from UTF-8 bytes: continuation bytes (10xxxxxx) add nothing, and a lead
  // byte from 0xF0 up adds two, for a surrogate pair. "a", "é" and an emoji take 1 + 2 + 4 = 7
  // bytes and count as 1 + 1 + 2 = 4.
  for (unsigned char c : *text) {
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
  }
  constexpr std::size_t kPrefix = 32;
  std::string shown = text->substr(0, kPrefix);
  if constexpr (AppConfig::IsDebug) shown = *text;
  // Written before the callback runs, whereas OnCallLuaFunc logs after it.
  engine::Console::LogWarning("OnJsonCallback data:>>" + shown + " lenght:>>" + std::to_string(units));
  if (function) function->Call(*text);
}

void Lua2CsBridge::SetNoticeGranted() {
  // Registration is requested only from the answer's callback, and only on a refusal. The lambda
  // captures nothing, so it stays valid however late the answer comes.
  CustomSDK_Utils::HasGranted(&CustomSDK::Instance(), AuthorizationKind::Notification,
                              System::Action_bool([](bool granted) {
                                if (!granted)
                                  CustomSDK_Push::RegistNotifications(&CustomSDK::Instance(), nullptr);
                              }));
}

void Lua2CsBridge::InitLocalPushMessage(const std::string& a, const std::string& b, const std::string& c,
                                        std::int32_t d) {
  // The script chooses title, subtitle, body and delay; data, sound and kind are the same for each
  // message sent from here.
  auto message = std::make_shared<LocalPushMessage>();
  message->Title = a;
  message->Subtitle = b;
  message->Body = c;
  message->Data = "{\"data\" : \"push data\"}";
  message->Sound = "push_sound_1.mp3";
  message->Delay = d;
  message->Kind = PushMessageKind::System;
  CustomSDK_Push::SendLocalNotification(&CustomSDK::Instance(), message);
  engine::Console::LogWarning("*************  SendLocalNotification  ****************");
}

void Lua2CsBridge::CancelAllNotifications() {
  CustomSDK_Push::CancelAllNotifications(&CustomSDK::Instance());
}

void Lua2CsBridge::GetXMLData(const std::string& name, std::string& typeName, bridge::Bytes& bytes) {
  ReadInto(typeName, bytes, [&](RecordBytesSink sink) { return ReadXMLData(name, sink); });
}

void Lua2CsBridge::GetISheetData(std::uint32_t key, bool flag, std::string& typeName, bridge::Bytes& bytes) {
  ReadInto(typeName, bytes, [&](RecordBytesSink sink) { return ReadISheetData(key, flag, sink); });
}

void Lua2CsBridge::GetSSheetData(const std::string& key, std::string& typeName, bridge::Bytes& bytes) {
  ReadInto(typeName, bytes, [&](RecordBytesSink sink) { return ReadSSheetData(key, sink); });
}

void Lua2CsBridge::GetMessageCodeData(std::int32_t code, std::string& typeName, bridge::Bytes& bytes) {
  ReadInto(typeName, bytes, [&](RecordBytesSink sink) { return ReadMessageCodeData(code, sink); });
}

bool Lua2CsBridge::ReadXMLData(const std::string& name, RecordBytesSink sink) {
  GameConfigManager* config = Config("GetXMLData");
  return config != nullptr && config->ReadXMLData(name, sink);
}

bool Lua2CsBridge::ReadISheetData(std::uint32_t key, bool flag, RecordBytesSink sink) {
  GameConfigManager* config = Config("GetISheetData");
  // Noted by the wrapping sink below, because the return value alone does not tell an empty record
  // from a filled one.
  bool hasBytes = false;
  const bool read =
      config != nullptr && config->ReadISheetData(key, [&](std::string_view body, std::string_view type) {
        hasBytes = !body.empty();
        sink(body, type);
      });
  // A record with an empty body is warned about but still returns true. After a release the
  // warning from Config comes first and this one follows.
  if (!read || !hasBytes) {
    // Both forms of the flag write the same warning.
    if (flag) {
      DebugLog::WarningFormat("GetISheetData Failed: {0}", key);
    } else {
      DebugLog::LogWarningFormat("GetISheetData Failed: {0}", key);
    }
  }
  return read;
}

bool Lua2CsBridge::ReadSSheetData(const std::string& key, RecordBytesSink sink) {
  std::string language;
  GameConfigManager* config = ConfigWithLanguage("GetSSheetData", language);
  return config != nullptr && config->ReadSSheetData(language, key, sink);
}

bool Lua2CsBridge::ReadMessageCodeData(std::int32_t code, RecordBytesSink sink) {
  GameConfigManager* config = Config("GetMessageCodeData");
  return config != nullptr && config->ReadMessageCodeData(code, sink);
}

void Lua2CsBridge::GetLocalizationText(const std::string& key, std::string& text) {
  std::string language;
  GameConfigManager* config = ConfigWithLanguage("GetLocalizationText", language);
  std::shared_ptr<const ConfLang> record =
      config != nullptr ? config->GetLocalizedData<ConfLang>(key, language) : nullptr;
  // The key stands in both for a missing record and for a released manager, so the caller always
  // has a text to show.
  text = record ? record->text() : key;
}

void Lua2CsBridge::RestSheetDataByBlockName(const std::string& blockName) {
  if (GameConfigManager* config = Config("RestSheetDataByBlockName"))
    config->ResetSheetDataByBlockName(blockName);
}

void Lua2CsBridge::ResetAni(engine::Animation* animation, const std::string& clipName) {
  if (animation == nullptr) throw engine::NullReferenceError("ResetAni: the animation is nil");
  animation->Play(clipName);
  engine::AnimationState* state = animation->GetState(clipName);
  // An unknown clip ends here, after Play has already been called with its name.
  if (state == nullptr) return;
  state->SetTime(0);
  // Order matters: the time is set to 0 first, Sample then applies that pose, and disabling comes
  // last so that the clip does not run on from it.
  animation->Sample();
  state->SetEnabled(false);
}

void Lua2CsBridge::Push(std::int32_t eventId) {
  // Without a manager the event is dropped silently; it is not queued for later.
  if (TessorEngine::ClientEvents::ClientEventManager* events =
          TessorEngine::ClientEvents::ClientEventManager::Instance()) {
    events->PushImmediateEvent(eventId, std::nullopt);
  }
}

void Lua2CsBridge::TraceBIEvent(const std::string& name, const bridge::TableHolder& table) {
  // ToParameters throws on a nil table, so in that case no event is sent; the other two calls
  // using it behave alike.
  AnalyticsFacade::LogFirebaseEvent(name, ToParameters(table));
}

void Lua2CsBridge::TraceTDEvent(const std::string& name, const bridge::TableHolder& table) {
  AnalyticsFacade::TraceTDEvent(name, ToParameters(table));
}

void Lua2CsBridge::TraceTDUserSetEvent(const bridge::TableHolder& table) {
  AnalyticsFacade::TraceTDUserSet(ToParameters(table));
}

void Lua2CsBridge::AddDeepLinkHandler(const System::Action_string& handler) {
  // The handler is called at once or not at all, and is not kept for a later message. The cached
  // message is not cleared here, so a second call hands it over again.
  const std::string& message = OrvaneAppLinkObject::CachedSingularDDLMessage;
  if (message.empty()) return;
  handler(message);  // a nil handler is a null reference
}

void Lua2CsBridge::EscapeURL(const std::string& text, const System::Action_string& callback) {
  // The result arrives through the callback before this function returns; without a callback the
  // text is not escaped at all.
  if (callback) callback(engine::WebRequest::EscapeURL(text));
}

bool Lua2CsBridge::HasAd() {
  return AdManager::IsReleased() ? false : AdManager::Instance()->IsRewardedVideoReady();
}

bool Lua2CsBridge::IsDebug() {
  return AppConfig::IsDebug;
}
std::string Lua2CsBridge::ResVersion() {
  return std::to_string(ServiceManager::LocalResVersion());
}
std::string Lua2CsBridge::DeleteAccountUrl() {
  return AppConfig::DeleteAccountUrl();
}
std::string Lua2CsBridge::ServerId() {
  return AppConfig::ServerId();
}
std::string Lua2CsBridge::AFConversionData() {
  return AppConfig::AFConversionData();
}
const std::string& Lua2CsBridge::GetGameToken() {
  // Hands out a reference to the stored token itself, so a reference kept by the caller shows
  // later changes made by SetGameToken.
  return AppConfig::GameToken;
}
void Lua2CsBridge::SetGameToken(const bridge::NullableString& token) {
  // A nil token is accepted and replaced by a default, unlike the nil text in OnJsonCallFunc,
  // which throws.
  AppConfig::GameToken = token.value_or("");
}
std::int64_t Lua2CsBridge::GetTicks() {
  return AppConfig::Ticks;
}
void Lua2CsBridge::SetTicks(std::int64_t ticks) {
  AppConfig::Ticks = ticks;
}

}  // namespace club
