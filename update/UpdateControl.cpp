/*
 * Answers version and address questions from a parsed update-control document. Numbers stay as
 * text in the parsed structures and are converted at each look-up, so one malformed attribute does
 * not reject the whole document. Parse is the tolerant way in, logging problems and returning
 * nothing on failure, while FromXml lets exceptions through. The look-ups scan their lists in
 * document order and take the first match, with -1 or an empty string for no match, and the path
 * builders join those results without checking them.
 */
#include "update/UpdateControl.h"

#include <charconv>
#include <stdexcept>

#include "assets/loaders/ResourcesSetting.h"
#include "core/log/DebugLog.h"
#include "core/log/LogHelper.h"
#include "update/XmlHelper.h"

namespace Tessor::Common {
namespace {

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The address with a closing "/" (an empty one stays empty).
std::string WithSlash(std::string addr) {
  if (!addr.empty() && addr.back() != '/') addr.push_back('/');
  return addr;
}

}  // namespace

namespace {

// Whether the text reads as a 32-bit int (an empty text reads as 0).
bool ReadInt32(std::string_view text, std::int32_t& value) {
  value = 0;
  if (text.empty()) return true;
  std::string_view digits = Trim(text);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  // from_chars accepts a minus sign but no plus, hence the removal above. It also stops quietly at
  // the first character that is no digit, so the end position is compared as well: " +12 " gives
  // 12, while "12a" and "3000000000" are refused.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    // Needed because from_chars has already stored 12 for a text such as "12a".
    value = 0;
    return false;
  }
  return true;
}

// A version that does not read (beyond 32 bits, or no number) silently turns a step off: say so once,
// when the control is loaded, in every build.
void WarnUnreadable(const char* attribute, const std::string& text) {
  std::int32_t value = 0;
  if (ReadInt32(text, value)) return;
  club::LogHelper::Warning("update control: " + std::string(attribute) + "=\"" + text +
                           "\" is not a 32-bit whole number; it reads as 0 and what it names is not offered");
}

void WarnUnreadableSteps(const std::optional<UpdateControl::ResVersionList>& list) {
  if (!list) return;
  for (const UpdateControl::ResInfo& step : list->res_info) {
    WarnUnreadable("from_version", step.from_version);
    WarnUnreadable("to_version", step.to_version);
  }
}

// Looks at the numeric attributes of both step lists and of the version entries; parts absent from
// the document are skipped, as they are valid.
void WarnUnreadableNumbers(const UpdateControl& control) {
  if (!control.m_VersionControl) return;
  const UpdateControl::VersionControl& versions = *control.m_VersionControl;
  if (versions.m_Available) {
    WarnUnreadable("client_top", versions.m_Available->client_top);
    for (const UpdateControl::ClientVersionEntry& entry : versions.m_Available->version_info) {
      WarnUnreadable("client_version", entry.client_version);
      WarnUnreadable("data_version", entry.data_version);
    }
  }
  WarnUnreadableSteps(versions.resource_version);
  WarnUnreadableSteps(versions.cdn_version);
}

}  // namespace

// Never fails for the caller: unreadable text is logged and gives 0. Since the conversion runs at
// each look-up, that log line can repeat, unlike the warning given at load.
std::int32_t UpdateControl::ToInt32(std::string_view text) {
  std::int32_t value = 0;
  if (!ReadInt32(text, value))
    club::DebugLog::LogException("Input string was not in a correct format: " + std::string(text));
  return value;
}

std::int32_t UpdateControl::ClientVersionEntry::ClientVersion() const {
  return ToInt32(client_version);
}
std::int32_t UpdateControl::ClientVersionEntry::DataVersion() const {
  return ToInt32(data_version);
}
std::int32_t UpdateControl::AvailableVersions::ClientTop() const {
  return ToInt32(client_top);
}
std::int32_t UpdateControl::ResInfo::FromVersion() const {
  return ToInt32(from_version);
}
std::int32_t UpdateControl::ResInfo::ToVersion() const {
  return ToInt32(to_version);
}

bool UpdateControl::AvailableVersions::IsForce(std::int32_t clientVersion) const {
  for (const ClientVersionEntry& entry : version_info) {
    // The flag is compared as text, so only exactly "0" means not forced; "false" or an empty flag
    // forces the upgrade. If a version is listed twice, the first entry decides.
    if (entry.ClientVersion() == clientVersion) return entry.is_force != "0";
  }
  return true;
}

std::optional<UpdateControl::PlatformAddr> UpdateControl::ClientDownload::FindPlatform(
    std::string_view key) const {
  const PlatformAddr* fallback = nullptr;
  for (const PlatformAddr& entry : platform) {
    // Noted before the key test and overwritten by later ones, so the last "default" entry serves
    // as the fallback. Asking for the key "default" itself returns the first such entry with its
    // "{0}" left in place.
    if (entry.key == "default") fallback = &entry;
    if (entry.key == key) return entry;
  }
  if (fallback == nullptr) {
    club::DebugLog::LogException("FindPlatform: no default platform");
    return std::nullopt;
  }
  // Works on a copy, so the stored address keeps its placeholder for the next key.
  PlatformAddr formatted = *fallback;
  if (const auto at = formatted.addr.find("{0}"); at != std::string::npos) {
    formatted.addr = club::LogHelper::Format(formatted.addr, std::string(key));
  }
  return formatted;
}

std::optional<UpdateControl> UpdateControl::Parse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  try {
    // Anything thrown while reading the XML ends in the handler below, so callers need only test
    // for an empty result. The number warnings are given on this path only; FromXml skips them.
    UpdateControl control = XmlHelper::FromXmlText<UpdateControl>(text);
    WarnUnreadableNumbers(control);
    return control;
  } catch (const std::exception& error) {
    club::LogHelper::Warning("Load update_control failed ! ");
    club::DebugLog::LogException(std::string("Load update_control failed ! ") + error.what());
    return std::nullopt;
  }
}

UpdateControl UpdateControl::FromXml(std::string_view text) {
  return XmlHelper::FromXmlText<UpdateControl>(text);
}

// The pointer refers to an element of version_info, so it is valid only while that list is
// unchanged.
const UpdateControl::ClientVersionEntry* UpdateControl::FindClient(std::int32_t clientVersion) const {
  if (!m_VersionControl || !m_VersionControl->m_Available) return nullptr;
  for (const ClientVersionEntry& entry : m_VersionControl->m_Available->version_info) {
    if (entry.ClientVersion() == clientVersion) return &entry;
  }
  return nullptr;
}

// Returns -1 for a version that is not listed, but 0 for a listed one whose data_version is empty
// or unreadable.
std::int32_t UpdateControl::GetDataVersion(std::int32_t clientVersion) const {
  if (!m_VersionControl || !m_VersionControl->m_Available) {
    club::DebugLog::Log("m_VersionControl == null || m_VersionControl.m_Available == null");
    return -1;
  }
  const ClientVersionEntry* entry = FindClient(clientVersion);
  return entry != nullptr ? entry->DataVersion() : -1;
}

// Without the version part nothing is forced, yet once that part exists, a version absent from it
// is, because IsForce returns true for unlisted versions.
UpdateControl::UpgradeKind UpdateControl::GetUpgradeKind(std::int32_t clientVersion) const {
  if (m_VersionControl && m_VersionControl->m_Available &&
      m_VersionControl->m_Available->IsForce(clientVersion))
    return UpgradeKind::CC_AppForceUpgrade;
  return UpgradeKind::CC_None;
}

std::string UpdateControl::GetDataAddr(std::int32_t clientVersion) const {
  const ClientVersionEntry* entry = FindClient(clientVersion);
  return entry != nullptr ? entry->data_addr : std::string();
}

// Gives one step, not the end of the chain: with steps 3 to 4 and 4 to 5, version 3 yields 4, and
// the caller asks again once 4 is installed.
std::int32_t UpdateControl::GetResTargetVersion(std::int32_t resVersion) const {
  if (!m_VersionControl || !m_VersionControl->resource_version) return -1;
  for (const ResInfo& step : m_VersionControl->resource_version->res_info) {
    if (step.FromVersion() == resVersion) return step.ToVersion();
  }
  return -1;
}

std::int32_t UpdateControl::GetCdnTargetVersion(std::int32_t resVersion) const {
  if (!m_VersionControl || !m_VersionControl->cdn_version) return -1;
  for (const ResInfo& step : m_VersionControl->cdn_version->res_info) {
    if (step.FromVersion() == resVersion) return step.ToVersion();
  }
  return -1;
}

// With a data address "cdn" and a step 5 to 7, resource version 5 gives "cdn/7", and "cdn/" gives
// the same. Without a step the last part becomes "-1", so whether a step exists has to be asked of
// GetResTargetVersion.
std::string UpdateControl::GetZipDataFoldPath(std::int32_t clientVersion, std::int32_t resVersion) const {
  return WithSlash(GetDataAddr(clientVersion)) + std::to_string(GetResTargetVersion(resVersion));
}

std::string UpdateControl::GetZipDataPath(std::int32_t clientVersion, std::int32_t resVersion) const {
  return GetZipDataFoldPath(clientVersion, resVersion) + "/" + club::ResourcesSetting::PlatformFolder() +
         ".7z";
}

std::string UpdateControl::GetReadmeFilePath(std::int32_t clientVersion, std::int32_t resVersion) const {
  return GetZipDataFoldPath(clientVersion, resVersion) + "/readme.xml";
}

// Shares the client's data address with the package path but takes the target from cdn_version, so
// the two can name different folders for the same resource version.
std::string UpdateControl::GetCdnDataPath(std::int32_t clientVersion, std::int32_t resVersion) const {
  return WithSlash(GetDataAddr(clientVersion)) + std::to_string(GetCdnTargetVersion(resVersion));
}

// Uses the data_version listed for the client, independent of any step; an unlisted client gives a
// path starting with "-1/".
std::string UpdateControl::GetDataPath(std::int32_t clientVersion) const {
  return WithSlash(GetDataAddr(clientVersion)) + std::to_string(GetDataVersion(clientVersion)) + "/" +
         club::ResourcesSetting::PlatformBundleSubPath();
}

const UpdateControl::PlatformAddr* UpdateControl::DefaultPlatform() {
  if (!client_download || client_download->platform.empty()) return nullptr;
  // An index is remembered, not a pointer, so it stays meaningful when the whole control is
  // copied. The check above keeps position 0 in range. This is the first entry whatever its key,
  // unlike the "default" entry FindPlatform falls back to.
  if (!defaultPlatform_) defaultPlatform_ = 0;
  return &client_download->platform[*defaultPlatform_];
}

std::string UpdateControl::GetUpgradeAddr() {
  const PlatformAddr* platform = DefaultPlatform();
  return platform != nullptr ? platform->addr : std::string();
}

std::vector<std::string> UpdateControl::PlainDataAddrs() const {
  std::vector<std::string> plain;
  if (!m_VersionControl || !m_VersionControl->m_Available) return plain;
  for (const ClientVersionEntry& entry : m_VersionControl->m_Available->version_info) {
    // The prefix test is case-sensitive and looks at the start of the address only. Empty
    // addresses are left out, and repeated ones are returned as often as they are listed.
    if (!entry.data_addr.empty() && !entry.data_addr.starts_with("https://"))
      plain.push_back(entry.data_addr);
  }
  return plain;
}

}  // namespace Tessor::Common
