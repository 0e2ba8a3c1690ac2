/*
 * Reads and writes the resource file list as JSON, edits its entries, and compares one list with
 * another, with the bundle folder and with the package. Path lookups go through FindIn, an exact
 * scan in which the first match wins. Entries are shared pointers: the lists filled by Diff,
 * CollectRemoved and CollectPackagedFiles hold the same objects as their sources, so changing an
 * entry through one list changes it in the others.
 */
#include "update/OrvaneDLInfo.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "assets/loaders/ResourcePaths.h"
#include "core/log/LogHelper.h"
#include "core/native/AndroidNativeToolsBridge.h"

namespace club {
namespace {

// Throws for anything but a whole number that fits 32 bits: 4294967295 passes, while 4294967296,
// -1, 1.0 and null do not. FromJson catches the exception and hands its text to the caller.
std::uint32_t UnsignedOf(const nlohmann::json& value, const char* name) {
  if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
      value.get<std::uint64_t>() > 0xFFFFFFFFull)
    throw std::runtime_error(std::string("\"") + name + "\" is not an unsigned 32-bit number");
  return static_cast<std::uint32_t>(value.get<std::uint64_t>());
}

}  // namespace

OrvaneDLInfo::OrvaneDLInfo() {
  LogHelper::Log("----new DataListInfo");
}

// All or nothing: one malformed entry discards the whole list. A missing or null "FileList" is not
// a failure and gives an empty list. `error` is written only on failure, so its old content
// survives a success.
std::shared_ptr<OrvaneDLInfo> OrvaneDLInfo::FromJson(std::string_view text, std::string* error) {
  try {
    const nlohmann::json document = nlohmann::json::parse(text);
    if (!document.is_object()) throw std::runtime_error("the file list is not a JSON object");
    auto list = std::make_shared<OrvaneDLInfo>();
    const auto files = document.find("FileList");
    if (files == document.end() || files->is_null()) return list;
    if (!files->is_array()) throw std::runtime_error("\"FileList\" is not an array");
    for (const nlohmann::json& item : *files) {
      // A null entry keeps its slot here, but ToJson leaves it out, so a list written and read
      // back can be shorter.
      if (item.is_null()) {
        list->FileList.push_back(nullptr);
        continue;
      }
      if (!item.is_object()) throw std::runtime_error("a file entry is not an object");
      auto entry = std::make_shared<OrvaneDataInfo>();
      // A null path counts as a missing one and leaves DataPath empty; null for the other three
      // fields is an error.
      if (const auto it = item.find("DataPath"); it != item.end() && !it->is_null()) {
        if (!it->is_string()) throw std::runtime_error("\"DataPath\" is not a string");
        entry->DataPath = it->get<std::string>();
      }
      if (const auto it = item.find("CRC"); it != item.end()) entry->CRC = UnsignedOf(*it, "CRC");
      if (const auto it = item.find("Size"); it != item.end()) entry->Size = UnsignedOf(*it, "Size");
      if (const auto it = item.find("StreamFile"); it != item.end()) {
        if (!it->is_boolean()) throw std::runtime_error("\"StreamFile\" is not true or false");
        entry->StreamFile = it->get<bool>();
      }
      list->FileList.push_back(std::move(entry));
    }
    return list;
  } catch (const std::exception& failure) {
    if (error != nullptr) *error = failure.what();
    return nullptr;
  }
}

// The ordered JSON type keeps the keys in the order given here. The dump throws if a path is not
// valid UTF-8.
std::string OrvaneDLInfo::ToJson() const {
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  for (const auto& entry : FileList) {
    if (!entry) continue;
    files.push_back({{"DataPath", entry->DataPath},
                     {"CRC", entry->CRC},
                     {"Size", entry->Size},
                     {"StreamFile", entry->StreamFile}});
  }
  return nlohmann::ordered_json{{"FileList", std::move(files)}}.dump();
}

std::shared_ptr<OrvaneDataInfo> OrvaneDLInfo::FindFile(std::string_view path) const {
  return FindIn(path, &FileList);
}

// A known entry is changed in place and keeps its StreamFile flag; a new one starts with the flag
// false.
std::shared_ptr<OrvaneDataInfo> OrvaneDLInfo::AddOrUpdate(std::string_view path, std::uint32_t crc,
                                                          std::uint32_t size) {
  std::shared_ptr<OrvaneDataInfo> entry = FindFile(path);
  if (!entry) {
    entry = std::make_shared<OrvaneDataInfo>();
    FileList.push_back(entry);
  }
  entry->DataPath = std::string(path);
  entry->CRC = crc;
  entry->Size = size;
  return entry;
}

std::shared_ptr<OrvaneDataInfo> OrvaneDLInfo::SetCrc(std::string_view path, std::uint32_t crc) {
  std::shared_ptr<OrvaneDataInfo> entry = FindFile(path);
  if (entry) entry->CRC = crc;
  return entry;
}

// Searches by identity first, so that among entries with the same path the very one passed in
// goes. Only if that object is not in the list does the first entry with its path go instead. At
// most one entry is removed.
bool OrvaneDLInfo::Remove(const std::shared_ptr<OrvaneDataInfo>& entry) {
  if (!entry) return false;
  for (auto it = FileList.begin(); it != FileList.end(); ++it) {
    if (*it == entry) {
      FileList.erase(it);
      return true;
    }
  }
  for (auto it = FileList.begin(); it != FileList.end(); ++it) {
    if (*it && (*it)->DataPath == entry->DataPath) {
      FileList.erase(it);
      return true;
    }
  }
  return false;
}

std::uint64_t OrvaneDLInfo::TotalSize() const {
  return TotalSize(&FileList);
}

std::uint64_t OrvaneDLInfo::TotalSize(const OrvaneDataList* list) {
  // Sums in 64 bits because the sizes are 32-bit: two files of 3,000,000,000 bytes already exceed
  // that range.
  std::uint64_t total = 0;
  if (list == nullptr) return 0;
  for (const auto& entry : *list) {
    if (entry) total += entry->Size;
  }
  return total;
}

std::shared_ptr<OrvaneDataInfo> OrvaneDLInfo::FindIn(std::string_view path, const OrvaneDataList* list) {
  if (list == nullptr) return nullptr;
  for (const auto& entry : *list) {
    if (entry && entry->DataPath == path) return entry;
  }
  return nullptr;
}

bool OrvaneDLInfo::ContainsPath(std::string_view path, const OrvaneDataList* list) {
  return FindIn(path, list) != nullptr;
}

// The folder and path are joined as plain text, so one of them has to supply the separator. A
// failed query counts as absent instead of throwing.
bool OrvaneDLInfo::ExistsInPersistent(std::string_view path) {
  std::error_code error;
  return std::filesystem::exists(ResourcePaths::PersistentBundleDir() + std::string(path), error);
}

bool OrvaneDLInfo::ExistsInPackage(std::string_view path) {
  return AndroidNativeToolsBridge::Instance().FileExist(std::string(path));
}

// Tests presence only, not size or CRC, and stops at the first missing file. An empty list passes,
// a null one does not.
bool OrvaneDLInfo::CheckAllRes(const OrvaneDLInfo* localListInfo) {
  if (localListInfo == nullptr) {
    LogHelper::Log("CheckAllRes localListInfo == null!!!");
    return false;
  }
  for (const auto& entry : localListInfo->FileList) {
    if (!entry || entry->StreamFile) continue;
    if (!ExistsInPersistent(entry->DataPath)) {
      LogHelper::Log(ResourcePaths::PersistentBundleDir() + entry->DataPath + "----no file!!!!");
      return false;
    }
  }
  return true;
}

// Appends to `missing` without clearing it.
void OrvaneDLInfo::CollectMissingStreamFiles(const OrvaneDLInfo* list, std::vector<std::string>& missing) {
  if (list == nullptr) return;
  for (const auto& entry : list->FileList) {
    if (entry && entry->StreamFile && !entry->DataPath.empty() && !ExistsInPersistent(entry->DataPath))
      missing.push_back(entry->DataPath);
  }
}

// If local has a (CRC 1) and b (CRC 2), and the new list has b (CRC 3) and c, then b and c are
// downloaded and a is removed. With a null argument both outputs keep their old content.
void OrvaneDLInfo::Diff(OrvaneDataList* download, OrvaneDataList* removed, const OrvaneDLInfo* local,
                        const OrvaneDLInfo* newList) {
  if (download == nullptr || removed == nullptr || local == nullptr || newList == nullptr) return;
  download->clear();
  removed->clear();
  for (const auto& entry : newList->FileList) {
    if (!entry) continue;
    const std::shared_ptr<OrvaneDataInfo> known = local->FindFile(entry->DataPath);
    // The local entry's flag, not the new one's, says where to look. A file whose CRC is unchanged
    // but which has vanished is thus fetched again.
    const bool present =
        known && (known->StreamFile ? ExistsInPackage(entry->DataPath) : ExistsInPersistent(entry->DataPath));
    if (!known || known->CRC != entry->CRC || !present) download->push_back(entry);
  }
  CollectRemoved(*removed, local, newList);
}

// Appends without clearing; a null `second` makes every non-null entry of `first` count as
// removed.
void OrvaneDLInfo::CollectRemoved(OrvaneDataList& removed, const OrvaneDLInfo* first,
                                  const OrvaneDLInfo* second) {
  if (first == nullptr) return;
  for (const auto& entry : first->FileList) {
    if (entry && !ContainsPath(entry->DataPath, second != nullptr ? &second->FileList : nullptr))
      removed.push_back(entry);
  }
}

bool OrvaneDLInfo::SetAllStreamFile(OrvaneDLInfo* list, bool value) {
  if (list == nullptr) return false;
  for (const auto& entry : list->FileList) {
    if (entry) entry->StreamFile = value;
  }
  return true;
}

// Creates `local` when it is null, but only once both list pointers have passed the check.
void OrvaneDLInfo::CollectPackagedFiles(OrvaneDataList* packaged, std::shared_ptr<OrvaneDLInfo>& local,
                                        const OrvaneDataList* packagedFiles) {
  if (packagedFiles == nullptr || packaged == nullptr) return;
  packaged->clear();
  if (!local) local = std::make_shared<OrvaneDLInfo>();
  for (const auto& entry : *packagedFiles) {
    if (!entry) continue;
    // Set before the package lookup: if `local` shares this object and the package lacks the file,
    // the false below must be the value that stays.
    entry->StreamFile = true;
    if (ExistsInPackage(entry->DataPath)) {
      packaged->push_back(entry);
    } else if (const auto known = local->FindFile(entry->DataPath)) {
      known->StreamFile = false;
    }
  }
}

}  // namespace club
