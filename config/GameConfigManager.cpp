/*
 * Turns configuration file names into open streams, hands each stream to the XML store or the
 * sheet store, and registers it under the group key that the store returns. Raw reads go straight
 * to those two shared stores, while typed reads look in a cache of this object first and check the
 * record's type there. Groups have to be loaded before they can be read; LocalizedOf is the one
 * read that loads a file itself, when the language changes. Loading errors reach the caller as
 * exceptions, whereas the typed reads by id, code or single language key log them and return null.
 */
#include "config/GameConfigManager.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <fstream>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "assets/loaders/ResourcePaths.h"
#include "assets/loaders/ResourcesSetting.h"
#include "config/ConfigTableError.h"
#include "config/GroupFileStream.h"
#include "config/SheetConfigStore.h"
#include "config/XmlConfigStore.h"
#include "config/records/RecordXml.h"
#include "core/log/LogHook.h"
#include "platform/engine/Application.h"
#include "platform/engine/Console.h"

namespace club {
namespace {

using google::protobuf::Message;

constexpr std::string_view kConfFolder = "conf";
constexpr std::string_view kDataDatFolder = "conf/data_dat";

// The same language code builds two names: "en" gives the sheet "sheet_name_en_key_string" here
// and the file "xmlsheet_en.dat" in LoadLanguageSheet.
std::string LanguageSheetName(std::string_view language) {
  return fmt::format(fmt::runtime(GameConfigManager::TplSheetNameString), language);
}

// Compares descriptor addresses, not names, which works because a generated message class has a
// single descriptor. The typed templates in the header cast without checking, so a cached record
// has to pass this test before it is handed out.
bool IsOfType(const Message& record, const Message& prototype) {
  return record.GetDescriptor() == prototype.GetDescriptor();
}

// `format` is parsed at run time and takes {0} as the id or key and {1} as the message type's
// name.
void LogMiss(std::string_view format, const auto& id, const Message& prototype) {
  LogHook::Error(fmt::format(fmt::runtime(format), id, prototype.GetDescriptor()->name()));
}

}  // namespace

GameConfigManager::GameConfigManager() = default;

GameConfigManager::Location GameConfigManager::DefaultLocation() {
  Location location;
  // Modes 0 and 1 are matched by number; any other value, negative ones included, ends up as Www,
  // for which GetConfigPath has no path.
  switch (ResourcesSetting::ConfigSourceMode) {
    case 0:
      location.mode = LoaderMode::Local;
      break;
    case 1:
      location.mode = LoaderMode::AssetBundle;
      break;
    default:
      location.mode = LoaderMode::Www;
      break;
  }
  location.persistentBundleDir = ResourcePaths::PersistentBundleDir();
  location.dataPath = engine::Application::GetDataPath().string();
  return location;
}

GameConfigManager::~GameConfigManager() {
  CloseAll();
}

// The bundle folder brings its own trailing slash and the data path does not, hence the different
// patterns. With "/p/" the first gives "/p/conf/xml_group.dat"; with "/g/Data" the second gives
// "/g/Data/../conf/data_dat/xml_group.dat". Www yields an empty string, which OpenConfigFile turns
// into an error.
std::string GameConfigManager::GetConfigPath(std::string_view fileName) const {
  const Location location = GetLocation();
  switch (location.mode) {
    case LoaderMode::AssetBundle:
      return fmt::format("{0}{1}/{2}", location.persistentBundleDir, kConfFolder, fileName);
    case LoaderMode::Local:
      return fmt::format("{0}/../{1}/{2}", location.dataPath, kDataDatFolder, fileName);
    case LoaderMode::Www:
      break;
  }
  return {};
}

void GameConfigManager::Init(std::optional<std::vector<std::string>> xmlGroupFiles,
                             std::optional<std::vector<std::string>> sheetGroupFiles) {
  if (xmlGroupFiles) xmlGroupFiles_ = std::move(*xmlGroupFiles);
  if (sheetGroupFiles) sheetGroupFiles_ = std::move(*sheetGroupFiles);
  // Taken out before anything is loaded, because LoadLanguageSheet only records a language while
  // the member is empty. The list of loaded sheet files is emptied for a like reason: a name left
  // in it would make LoadLanguageSheet return without opening the file.
  const std::string language = std::exchange(currentLanguage_, {});
  loadedSheetFiles_.clear();
  ClearAll();
  LoadAllGroups();
  // Clearing dropped the language sheet too; the scripts read it raw, so put it back.
  if (!language.empty()) {
    // A language file that fails is only logged, so Init still succeeds with the main groups in
    // place. A failure in LoadAllGroups above does leave Init, and then the language is not
    // restored.
    try {
      LoadLanguageSheet(language);
    } catch (const std::exception& error) {
      LogHook::Exception(error.what());
    }
  }
}

void GameConfigManager::LoadLanguageSheet(std::string_view language) {
  // Keeps a language that is already set, so loading a second sheet for raw reads doesn't switch
  // the typed ones. LocalizedOf sets the member itself before it calls here.
  if (currentLanguage_.empty()) currentLanguage_ = language;
  const std::string fileName = fmt::format(fmt::runtime(DatSheetNameString), language);
  // The list also holds the names loaded through LoadAllGroups, so a language file named among the
  // sheet groups is not opened a second time.
  if (std::find(loadedSheetFiles_.begin(), loadedSheetFiles_.end(), fileName) != loadedSheetFiles_.end())
    return;
  LoadSheetGroup(fileName);
}

// The given names replace the stored lists although no file is opened by them here:
// ResetSheetDataByBlockName looks for the first sheet name, and a later Init without lists opens
// files of these names.
void GameConfigManager::ReloadFromStreams(const StreamList& xmlStreams, const StreamList& sheetStreams) {
  std::vector<std::shared_ptr<std::istream>> xml;
  std::vector<std::shared_ptr<std::istream>> sheets;
  xmlGroupFiles_.clear();
  sheetGroupFiles_.clear();
  for (const auto& [name, stream] : xmlStreams) {
    xmlGroupFiles_.push_back(name);
    xml.push_back(stream);
  }
  for (const auto& [name, stream] : sheetStreams) {
    sheetGroupFiles_.push_back(name);
    sheets.push_back(stream);
  }
  ClearAll();
  LoadGroupStreams(&xml, &sheets);
}

void GameConfigManager::OnRelease() {
  currentLanguage_.clear();
  CloseAll();
}

// The first file that fails ends the loop with its exception; the groups added before it stay
// loaded and registered.
void GameConfigManager::LoadAllGroups() {
  for (const std::string& name : xmlGroupFiles_) LoadXmlGroup(name);
  for (const std::string& name : sheetGroupFiles_) LoadSheetGroup(name);
}

std::shared_ptr<std::istream> GameConfigManager::OpenConfigFile(std::string_view fileName) const {
  const std::string path = GetConfigPath(fileName);
  if (path.empty()) {
    throw ConfigTableError("no configuration path for '" + std::string(fileName) + "' in this load mode");
  }
  // Filled by Open with the rest of a sentence, since the message below puts "it " in front of it.
  std::string why;
  auto stream = GroupFileStream::Open(path, &why);
  if (stream == nullptr)
    throw ConfigTableError("cannot open the configuration file '" + path + "': it " + why);
  return stream;
}

void GameConfigManager::LoadXmlGroup(std::string_view fileName) {
  AddGroup(GameConfig_Xml, OpenConfigFile(fileName), fileName);
}

void GameConfigManager::LoadSheetGroup(std::string_view fileName) {
  // Listed before it is opened: a file that fails is not tried again until the next Init.
  loadedSheetFiles_.emplace_back(fileName);
  AddGroup(GameConfig_XmlSheet, OpenConfigFile(fileName), fileName);
}

void GameConfigManager::LoadGroupStreams(const std::vector<std::shared_ptr<std::istream>>* xmlStreams,
                                         const std::vector<std::shared_ptr<std::istream>>* sheetStreams) {
  if (xmlStreams != nullptr) {
    for (const auto& stream : *xmlStreams) AddGroup(GameConfig_Xml, stream, "an xml group stream");
  }
  if (sheetStreams != nullptr) {
    for (const auto& stream : *sheetStreams) AddGroup(GameConfig_XmlSheet, stream, "a sheet group stream");
  }
}

// The store has to load the stream first, as the group's key is known only from its result. No key
// means that the store refused the group as a duplicate, which is an error here.
void GameConfigManager::AddGroup(GameConfigType type, std::shared_ptr<std::istream> stream,
                                 std::string_view source) {
  // A stream that no store keeps is closed when the last reference here goes.
  const std::optional<std::string> key = type == GameConfig_Xml ? XmlConfigStore::Instance().Load(stream)
                                                                : SheetConfigStore::Instance().Load(stream);
  if (!key) {
    throw ConfigTableError("the group of " + std::string(source) + " is loaded already");
  }
  // One registry serves both kinds, so this also catches an XML group and a sheet group that share
  // a key. The first one keeps the entry.
  if (FindGroup(*key) != nullptr) {
    // The group stays in its store, which keeps (and in time closes) its stream.
    engine::Console::LogError("fail to add same path >>" + *key);
    return;
  }
  registry_.emplace_back(*key, GroupFileEntry{type, std::move(stream)});
}

// The pointer leads into the registry's vector, so it is good only until a group is added or the
// registry is cleared.
GroupFileEntry* GameConfigManager::FindGroup(std::string_view groupKey) {
  for (auto& [key, entry] : registry_) {
    if (key == groupKey) return &entry;
  }
  return nullptr;
}

// Empties both stores whole and drops the references held here, without calling Close on a stream.
// CloseAll instead goes group by group and closes the file streams explicitly.
void GameConfigManager::ClearAll() {
  registry_.clear();
  XmlConfigStore::Instance().Clear();
  SheetConfigStore::Instance().Clear();
}

void GameConfigManager::CloseAll() {
  // The registry is emptied before the loop, so a second call, such as the destructor's after
  // OnRelease, finds nothing to do. The local copy keeps keys and streams alive while the stores
  // let go of them.
  const auto registry = std::exchange(registry_, {});
  for (const auto& [key, entry] : registry) {
    std::shared_ptr<std::istream> stream = entry.type == GameConfig_XmlSheet
                                               ? SheetConfigStore::Instance().RemoveGroup(key)
                                               : XmlConfigStore::Instance().RemoveGroup(key);
    // The cast gives null both for a null stream and for a stream of another class, such as one
    // passed to ReloadFromStreams; those are not closed explicitly.
    if (auto* file = dynamic_cast<GroupFileStream*>(stream.get())) file->Close();
  }
}

std::optional<std::string> GameConfigManager::GetXMLData(std::string_view name, std::string& typeName) {
  return XmlConfigStore::Instance().GetRecordBytes(name, typeName);
}

std::optional<std::string> GameConfigManager::GetISheetData(std::uint32_t id, std::string& typeName) {
  return GetSheetBytes(TplSheetNameInt, id, typeName);
}

// Asks the store only and never opens a file, so the language's sheet must have been loaded before
// through LoadLanguageSheet or LocalizedOf.
std::optional<std::string> GameConfigManager::GetSSheetData(std::string_view language, std::string_view key,
                                                            std::string& typeName) {
  return GetSheetBytes(LanguageSheetName(language), key, typeName);
}

std::optional<std::string> GameConfigManager::GetMessageCodeData(std::int32_t code, std::string& typeName) {
  return GetSheetBytes(MsgCodeSheetNameString, code, typeName);
}

// The static type of `key` selects among the three overloads: an unsigned id comes here, a signed
// message code goes to the next one, and text to the last. Changing a caller's integer type
// therefore changes which store overload is used.
std::optional<std::string> GameConfigManager::GetSheetBytes(std::string_view sheet, std::uint32_t key,
                                                            std::string& typeName) {
  return SheetConfigStore::Instance().GetRecordBytes(sheet, key, typeName);
}

std::optional<std::string> GameConfigManager::GetSheetBytes(std::string_view sheet, std::int32_t key,
                                                            std::string& typeName) {
  return SheetConfigStore::Instance().GetRecordBytes(sheet, key, typeName);
}

std::optional<std::string> GameConfigManager::GetSheetBytes(std::string_view sheet, std::string_view key,
                                                            std::string& typeName) {
  return SheetConfigStore::Instance().GetRecordBytes(sheet, key, typeName);
}

bool GameConfigManager::ReadXMLData(std::string_view name, RecordBytesSink sink) {
  return XmlConfigStore::Instance().ReadRecordBytes(name, sink);
}

bool GameConfigManager::ReadISheetData(std::uint32_t id, RecordBytesSink sink) {
  return SheetConfigStore::Instance().ReadRecordBytes(TplSheetNameInt, id, sink);
}

bool GameConfigManager::ReadSSheetData(std::string_view language, std::string_view key,
                                       RecordBytesSink sink) {
  // The sheet name is a temporary that lives until the whole call has returned, so it stays valid
  // while the sink runs.
  return SheetConfigStore::Instance().ReadRecordBytes(LanguageSheetName(language), key, sink);
}

bool GameConfigManager::ReadMessageCodeData(std::int32_t code, RecordBytesSink sink) {
  return SheetConfigStore::Instance().ReadRecordBytes(MsgCodeSheetNameString, code, sink);
}

// Works on the first sheet group file only, and on the first registered key that contains its
// name. It depends on group keys containing the file name; without a match nothing is removed.
void GameConfigManager::ResetSheetDataByBlockName(std::string_view sheet) {
  if (sheet.empty() || sheetGroupFiles_.empty()) return;
  const std::string& groupFile = sheetGroupFiles_.front();
  for (const auto& [key, entry] : registry_) {
    if (key.find(groupFile) == std::string::npos) continue;
    if (!key.empty()) SheetConfigStore::Instance().RemoveSheet(key, sheet);
    return;
  }
}

// Unlike the reads by id, this one lets errors out: a cached record of another type throws, as
// does a failed read. A missing record gives null without a log line and is not cached, so the
// next call asks the store again.
GameConfigManager::RecordPtr GameConfigManager::XmlDataOf(const Message& prototype, std::string_view name) {
  const std::string key(name);
  if (auto it = xmlCache_.find(key); it != xmlCache_.end()) {
    if (!IsOfType(*it->second, prototype)) {
      throw ConfigTableError("the record '" + key + "' is a " + it->second->GetDescriptor()->name() +
                             ", not a " + prototype.GetDescriptor()->name());
    }
    return it->second;
  }
  RecordPtr record = XmlConfigStore::Instance().ReadRecord(prototype, name);
  if (record) xmlCache_.emplace(key, record);
  return record;
}

// The cache is keyed by id alone, so an id cached as one type is reported as a miss when asked for
// as another. A signed id arrives converted by the header's overload: -1 is looked up as
// 4294967295.
GameConfigManager::RecordPtr GameConfigManager::TplDataOf(const Message& prototype, std::uint32_t id) {
  try {
    if (auto it = tplCache_.find(id); it != tplCache_.end()) {
      if (IsOfType(*it->second, prototype)) return it->second;
      LogMiss("Miss id:{0},{1}", id, prototype);
      return nullptr;
    }
    RecordPtr record = SheetConfigStore::Instance().ReadRecord(prototype, TplSheetNameInt, id);
    if (!record) {
      LogMiss("Miss id:{0},{1}", id, prototype);
      return nullptr;
    }
    tplCache_.emplace(id, record);
    return record;
  } catch (const std::exception& error) {
    LogHook::Exception(error.what());
    return nullptr;
  }
}

// Follows the same steps as TplDataOf, but with signed codes and a cache of its own, so a code and
// a template id with the same number don't collide.
GameConfigManager::RecordPtr GameConfigManager::MessageCodeOf(const Message& prototype, std::int32_t code) {
  try {
    if (auto it = messageCodeCache_.find(code); it != messageCodeCache_.end()) {
      if (IsOfType(*it->second, prototype)) return it->second;
      LogMiss("Miss MessageCode:{0},{1}", code, prototype);
      return nullptr;
    }
    RecordPtr record = SheetConfigStore::Instance().ReadRecord(prototype, MsgCodeSheetNameString, code);
    if (!record) {
      LogMiss("Miss MessageCode:{0},{1}", code, prototype);
      return nullptr;
    }
    messageCodeCache_.emplace(code, record);
    return record;
  } catch (const std::exception& error) {
    LogHook::Exception(error.what());
    return nullptr;
  }
}

GameConfigManager::RecordPtr GameConfigManager::LocalizedOf(const Message& prototype, std::string_view key,
                                                            std::string_view language) {
  try {
    // A change of language empties the cache first, or a key would still answer with the former
    // language's text. The new language is stored before its file is loaded; if that load throws,
    // this call returns null and the next one for the language goes on to the store without trying
    // the file again.
    if (language != currentLanguage_) {
      languageCache_.clear();
      currentLanguage_ = language;
      LoadLanguageSheet(language);
    } else if (auto it = languageCache_.find(std::string(key)); it != languageCache_.end()) {
      // An entry holds either one record or a list. A key cached by LocalizedListOf gives null
      // here and counts as a miss.
      const RecordPtr* single = std::get_if<RecordPtr>(&it->second);
      if (single != nullptr && IsOfType(**single, prototype)) return *single;
      LogMiss("Miss id:{0},{1}", key, prototype);
      return nullptr;
    }
    RecordPtr record = SheetConfigStore::Instance().ReadRecord(prototype, LanguageSheetName(language), key);
    if (!record) {
      LogMiss("Miss id:{0},{1}", key, prototype);
      return nullptr;
    }
    languageCache_.insert_or_assign(std::string(key), record);
    return record;
  } catch (const std::exception& error) {
    LogHook::Exception(error.what());
    return nullptr;
  }
}

GameConfigManager::RecordList GameConfigManager::LocalizedListOf(const Message& prototype,
                                                                 std::string_view key,
                                                                 std::string_view language) {
  const std::string cacheKey(key);
  if (auto it = languageCache_.find(cacheKey); it != languageCache_.end()) {
    const auto* list = std::get_if<std::shared_ptr<const RecordList>>(&it->second);
    // Every record must be of the requested type for the list to be used. An empty list passes
    // this test, so a key known to have no records returns empty without a log line.
    if (list != nullptr && std::all_of((*list)->begin(), (*list)->end(), [&](const RecordPtr& record) {
          return IsOfType(*record, prototype);
        })) {
      return **list;
    }
    LogMiss("Miss id:{0},{1}", key, prototype);
    return {};
  }
  RecordList records;
  for (auto& record :
       SheetConfigStore::Instance().ReadRecordList(prototype, LanguageSheetName(language), key)) {
    records.push_back(std::move(record));
  }
  // Stored even when empty, which spares the next call a store lookup. Cache and caller get
  // separate vectors that share the same records.
  languageCache_.emplace(cacheKey, std::make_shared<const RecordList>(records));
  return records;
}

std::unique_ptr<Message> GameConfigManager::FromXmlTextOf(const Message& prototype,
                                                          std::string_view xml) const {
  pugi::xml_document document;
  // Parsed here only to tell malformed text, which throws, from well-formed text that FromXml
  // rejects, which gives null. The parsed document is not used further; FromXml receives the raw
  // text.
  const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
  if (!parsed)
    throw ConfigTableError(std::string("the XML text is not well-formed: ") + parsed.description());
  std::unique_ptr<Message> record(prototype.New());
  if (!RecordXml::FromXml(xml, *record)) return nullptr;
  return record;
}

}  // namespace club
