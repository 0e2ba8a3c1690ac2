#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "config/RecordBytesSink.h"
#include "core/app/MonoBehaviourSingle.h"

namespace google::protobuf {
class Message;
}

namespace club {

enum GameConfigType { GameConfig_Xml = 0, GameConfig_XmlSheet = 1 };

// A loaded group file: its kind and its open stream.
struct GroupFileEntry {
  GameConfigType type = GameConfig_Xml;
  std::shared_ptr<std::istream> stream;
};

// The game's configuration tables at run time: opens the packed group files, registers each group
// under its key, loads a language's sheet file on demand, and serves records raw (body bytes and
// type name, for the scripts) or decoded and cached (for host code). A single-instance component of a
// scene object that survives scene changes; releasing it closes every group file. Main thread only.
//
// The typed reads are templates over the generated record classes; only their callers need the
// generated header.
class GameConfigManager : public TessorEngine::Utility::MonoBehaviourSingle<GameConfigManager> {
 public:
  static constexpr std::string_view TplSheetNameInt = "sheet_name_default_key_int";
  static constexpr std::string_view TplSheetNameString = "sheet_name_{0}_key_string";
  static constexpr std::string_view MsgCodeSheetNameString = "sheet_name_message_code";
  static constexpr std::string_view DatSheetNameString = "xmlsheet_{0}.dat";

  // Where the files are read from: the resources' load mode with the content folders it uses.
  enum class LoaderMode { Local = 0, AssetBundle = 1, Www = 2 };
  struct Location {
    LoaderMode mode = LoaderMode::AssetBundle;
    std::string persistentBundleDir;  // with its trailing "/"
    std::string dataPath;             // the application's data folder (development layout)
  };
  // File name to open stream, in the order given.
  using StreamList = std::vector<std::pair<std::string, std::shared_ptr<std::istream>>>;

  GameConfigManager();
  GameConfigManager(const GameConfigManager&) = delete;
  GameConfigManager& operator=(const GameConfigManager&) = delete;
  // Closes the groups still open (the instance has closed its own in the release hook).
  ~GameConfigManager() override;

  // The configuration source mode of the resource settings over the app's folders, as they are
  // now; used until a location is set.
  static Location DefaultLocation();
  void SetLocation(Location location) { location_ = std::move(location); }
  Location GetLocation() const { return location_ ? *location_ : DefaultLocation(); }
  std::string GetConfigPath(std::string_view fileName) const;

  // Starts over: forgets every group (closing its file) and the loaded language files, then loads
  // the lists' groups; a list that is given replaces the stored one. The language whose sheet was
  // loaded before is loaded again, so the scripts' raw language reads keep working. A file that
  // cannot be opened or read is a ConfigTableError.
  void Init(std::optional<std::vector<std::string>> xmlGroupFiles = std::nullopt,
            std::optional<std::vector<std::string>> sheetGroupFiles = std::nullopt);
  // Loads "xmlsheet_{language}.dat" unless it was taken up since the last Init.
  void LoadLanguageSheet(std::string_view language);
  void ReloadFromStreams(const StreamList& xmlStreams, const StreamList& sheetStreams);

  void LoadAllGroups();
  void LoadXmlGroup(std::string_view fileName);
  void LoadSheetGroup(std::string_view fileName);
  void LoadGroupStreams(const std::vector<std::shared_ptr<std::istream>>* xmlStreams,
                        const std::vector<std::shared_ptr<std::istream>>* sheetStreams);
  void ClearAll();
  void CloseAll();

  // Raw reads for the scripts: the record's body, with its type name (empty when nothing is found).
  std::optional<std::string> GetXMLData(std::string_view name, std::string& typeName);
  std::optional<std::string> GetISheetData(std::uint32_t id, std::string& typeName);
  std::optional<std::string> GetSSheetData(std::string_view language, std::string_view key,
                                           std::string& typeName);
  std::optional<std::string> GetMessageCodeData(std::int32_t code, std::string& typeName);
  std::optional<std::string> GetSheetBytes(std::string_view sheet, std::uint32_t key, std::string& typeName);
  std::optional<std::string> GetSheetBytes(std::string_view sheet, std::int32_t key, std::string& typeName);
  std::optional<std::string> GetSheetBytes(std::string_view sheet, std::string_view key,
                                           std::string& typeName);
  // The same raw reads in place, for a caller that only passes the bytes on (the scripts' binding):
  // the record is handed to `sink` as views valid only during that call, and false (the sink not
  // called) when nothing is found. See SheetConfigStore::ReadRecordBytes.
  bool ReadXMLData(std::string_view name, RecordBytesSink sink);
  bool ReadISheetData(std::uint32_t id, RecordBytesSink sink);
  bool ReadSSheetData(std::string_view language, std::string_view key, RecordBytesSink sink);
  bool ReadMessageCodeData(std::int32_t code, RecordBytesSink sink);

  // Removes a sheet of the sheet group file, so that it is found no more.
  void ResetSheetDataByBlockName(std::string_view sheet);

  // Typed reads for host code, cached. Nothing (null) when the record is missing.
  template <class T>
  std::shared_ptr<const T> GetXmlData(std::string_view name) {
    return std::static_pointer_cast<const T>(XmlDataOf(T::default_instance(), name));
  }
  template <class T>
  std::shared_ptr<const T> GetTplData(std::uint32_t id) {
    return std::static_pointer_cast<const T>(TplDataOf(T::default_instance(), id));
  }
  template <class T>
  std::shared_ptr<const T> GetTplData(std::int32_t id) {
    return GetTplData<T>(static_cast<std::uint32_t>(id));
  }
  template <class T>
  std::shared_ptr<const T> GetMessageCodeRecord(std::int32_t code) {
    return std::static_pointer_cast<const T>(MessageCodeOf(T::default_instance(), code));
  }
  template <class T>
  std::shared_ptr<const T> GetLocalizedData(std::string_view key, std::string_view language) {
    return std::static_pointer_cast<const T>(LocalizedOf(T::default_instance(), key, language));
  }
  template <class T>
  std::vector<std::shared_ptr<const T>> GetLocalizedDataList(std::string_view key,
                                                             std::string_view language) {
    std::vector<std::shared_ptr<const T>> records;
    for (const auto& record : LocalizedListOf(T::default_instance(), key, language)) {
      records.push_back(std::static_pointer_cast<const T>(record));
    }
    return records;
  }
  // The record that an XML text describes, when it is one of type T; text that is not well-formed
  // XML is a ConfigTableError.
  template <class T>
  std::unique_ptr<T> FromXmlText(std::string_view xml) const {
    return std::unique_ptr<T>(static_cast<T*>(FromXmlTextOf(T::default_instance(), xml).release()));
  }

  const std::vector<std::string>& XmlGroupFiles() const { return xmlGroupFiles_; }
  const std::vector<std::string>& SheetGroupFiles() const { return sheetGroupFiles_; }
  const std::vector<std::string>& LoadedSheetFiles() const { return loadedSheetFiles_; }
  const std::string& CurrentLanguage() const { return currentLanguage_; }
  // Registered groups in registration order.
  const std::vector<std::pair<std::string, GroupFileEntry>>& Registry() const { return registry_; }

  using RecordPtr = std::shared_ptr<const google::protobuf::Message>;
  using RecordList = std::vector<RecordPtr>;

 protected:
  void OnInit() override {}
  // Forgets the current language and closes every group; safe to repeat.
  void OnRelease() override;

 private:
  std::shared_ptr<std::istream> OpenConfigFile(std::string_view fileName) const;
  void AddGroup(GameConfigType type, std::shared_ptr<std::istream> stream, std::string_view source);
  GroupFileEntry* FindGroup(std::string_view groupKey);

  RecordPtr XmlDataOf(const google::protobuf::Message& prototype, std::string_view name);
  RecordPtr TplDataOf(const google::protobuf::Message& prototype, std::uint32_t id);
  RecordPtr MessageCodeOf(const google::protobuf::Message& prototype, std::int32_t code);
  RecordPtr LocalizedOf(const google::protobuf::Message& prototype, std::string_view key,
                        std::string_view language);
  RecordList LocalizedListOf(const google::protobuf::Message& prototype, std::string_view key,
                             std::string_view language);
  std::unique_ptr<google::protobuf::Message> FromXmlTextOf(const google::protobuf::Message& prototype,
                                                           std::string_view xml) const;

  std::optional<Location> location_;
  std::vector<std::string> xmlGroupFiles_{"xml_group.dat"};
  std::vector<std::string> sheetGroupFiles_{"xmlsheet_group.dat"};
  std::string currentLanguage_;
  std::vector<std::string> loadedSheetFiles_;
  std::vector<std::pair<std::string, GroupFileEntry>> registry_;
  std::unordered_map<std::string, RecordPtr> xmlCache_;
  std::unordered_map<std::uint32_t, RecordPtr> tplCache_;
  std::unordered_map<std::string, std::variant<RecordPtr, std::shared_ptr<const RecordList>>> languageCache_;
  std::unordered_map<std::int32_t, RecordPtr> messageCodeCache_;
};

}  // namespace club
