#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace club {

// One file of the resource file list.
struct OrvaneDataInfo {
  std::string DataPath;
  std::uint32_t CRC = 0;
  std::uint32_t Size = 0;
  // Taken from the packaged read-only data instead of the persistent bundle folder.
  bool StreamFile = false;
};

using OrvaneDataList = std::vector<std::shared_ptr<OrvaneDataInfo>>;

// The resource file list ("filelist.txt", the "FileList" asset). Entries may be absent (null) and
// are skipped by every operation.
class OrvaneDLInfo {
 public:
  OrvaneDLInfo();

  OrvaneDataList FileList;

  // The JSON form {"FileList": [{"DataPath", "CRC", "Size", "StreamFile"}]}; null (with the reason in
  // `error`) for text that is not such a list.
  static std::shared_ptr<OrvaneDLInfo> FromJson(std::string_view text, std::string* error = nullptr);
  std::string ToJson() const;

  std::shared_ptr<OrvaneDataInfo> FindFile(std::string_view path) const;
  std::shared_ptr<OrvaneDataInfo> AddOrUpdate(std::string_view path, std::uint32_t crc, std::uint32_t size);
  std::shared_ptr<OrvaneDataInfo> SetCrc(std::string_view path, std::uint32_t crc);
  bool Remove(const std::shared_ptr<OrvaneDataInfo>& entry);
  std::uint64_t TotalSize() const;

  static std::uint64_t TotalSize(const OrvaneDataList* list);
  static std::shared_ptr<OrvaneDataInfo> FindIn(std::string_view path, const OrvaneDataList* list);
  static bool ContainsPath(std::string_view path, const OrvaneDataList* list);
  static bool ExistsInPersistent(std::string_view path);
  static bool ExistsInPackage(std::string_view path);
  // One pass: every persistent entry's file is in the bundle folder.
  static bool CheckAllRes(const OrvaneDLInfo* localListInfo);
  static void CollectMissingStreamFiles(const OrvaneDLInfo* list, std::vector<std::string>& missing);
  // Entries of `newList` to download (new, changed CRC, or missing where the local entry says it
  // lives) and local entries that `newList` no longer has.
  static void Diff(OrvaneDataList* download, OrvaneDataList* removed, const OrvaneDLInfo* local,
                   const OrvaneDLInfo* newList);
  static void CollectRemoved(OrvaneDataList& removed, const OrvaneDLInfo* first, const OrvaneDLInfo* second);
  static bool SetAllStreamFile(OrvaneDLInfo* list, bool value);
  static void CollectPackagedFiles(OrvaneDataList* packaged, std::shared_ptr<OrvaneDLInfo>& local,
                                   const OrvaneDataList* packagedFiles);
};

}  // namespace club
