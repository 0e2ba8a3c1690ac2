#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessor::Common {

// The update-control document ("update_control"): which app versions may run with which resource
// version, the resource steps of the content packages, and where the content server is. Lists keep
// document order; a part missing from the document stays empty (std::nullopt).
class UpdateControl {
 public:
  enum class UpgradeKind : std::int32_t {
    CC_UpdateList = 0,
    CC_AppCanUpgrade = 1,
    CC_AppForceUpgrade = 2,
    CC_None = 3
  };

  struct ClientVersionEntry {
    std::string client_version;
    std::string is_force;
    std::string data_version;
    std::string data_addr;
    std::int32_t ClientVersion() const;
    std::int32_t DataVersion() const;
  };
  struct AvailableVersions {
    std::string client_top;
    std::string check_version;
    std::vector<ClientVersionEntry> version_info;
    std::int32_t ClientTop() const;
    // Whether the version must be upgraded: not listed, or listed with an is_force other than "0".
    bool IsForce(std::int32_t clientVersion) const;
  };
  struct ResInfo {
    std::string from_version;
    std::string to_version;
    std::int32_t FromVersion() const;
    std::int32_t ToVersion() const;
  };
  struct ResVersionList {
    std::vector<ResInfo> res_info;
  };
  struct VersionControl {
    std::optional<AvailableVersions> m_Available;
    std::optional<ResVersionList> resource_version;
    std::optional<ResVersionList> cdn_version;
  };
  struct PlatformAddr {
    std::string key;
    std::string addr;
  };
  struct ClientDownload {
    std::vector<PlatformAddr> platform;
    // The entry of the key, else the "default" entry (the last one) with "{0}" in its address
    // replaced by the key. The stored entries are never changed.
    std::optional<PlatformAddr> FindPlatform(std::string_view key) const;
  };

  std::int32_t version = 0;
  std::optional<VersionControl> m_VersionControl;
  std::optional<ClientDownload> client_download;

  // None for an empty text or one that does not read (logged).
  static std::optional<UpdateControl> Parse(std::string_view text);
  // Reads the XML text; throws std::runtime_error when it is not well formed or "version" is not
  // an int.
  static UpdateControl FromXml(std::string_view text);

  std::int32_t GetDataVersion(std::int32_t clientVersion) const;
  UpgradeKind GetUpgradeKind(std::int32_t clientVersion) const;
  std::string GetDataAddr(std::int32_t clientVersion) const;
  std::int32_t GetResTargetVersion(std::int32_t resVersion) const;
  std::int32_t GetCdnTargetVersion(std::int32_t resVersion) const;
  std::string GetZipDataFoldPath(std::int32_t clientVersion, std::int32_t resVersion) const;
  std::string GetZipDataPath(std::int32_t clientVersion, std::int32_t resVersion) const;
  std::string GetReadmeFilePath(std::int32_t clientVersion, std::int32_t resVersion) const;
  std::string GetCdnDataPath(std::int32_t clientVersion, std::int32_t resVersion) const;
  std::string GetDataPath(std::int32_t clientVersion) const;
  // The first platform entry, remembered from the first look-up on.
  const PlatformAddr* DefaultPlatform();
  std::string GetUpgradeAddr();
  // Every "data_addr" that is not an https address.
  std::vector<std::string> PlainDataAddrs() const;

  // An int of an attribute text: 0 for empty text or text that does not convert.
  static std::int32_t ToInt32(std::string_view text);

 private:
  const ClientVersionEntry* FindClient(std::int32_t clientVersion) const;
  std::optional<std::size_t> defaultPlatform_;
};

}  // namespace Tessor::Common
