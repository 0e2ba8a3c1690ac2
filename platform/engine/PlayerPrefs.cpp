#include "platform/engine/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Console.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/RegularFile.h"

namespace engine {
namespace {

using Value = std::variant<std::string, std::int32_t, float>;

// File layout: {"format": 1, "values": {"key": {"s": "text"} | {"i": 5} | {"f": 1.5}}}. Floats that
// JSON cannot hold (NaN, infinities) are written as the texts "nan", "inf", "-inf".
constexpr int FormatVersion = 1;

struct Store {
  bool loaded = false;
  bool changed = false;
  std::filesystem::path file;
  std::map<std::string, Value> values;
};

Store& GetStore() {
  static Store store;
  return store;
}

nlohmann::json FloatToJson(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return static_cast<double>(value);  // exact: every float is a double
}

std::optional<float> FloatFromJson(const nlohmann::json& json) {
  if (json.is_number()) return static_cast<float>(json.get<double>());
  if (json.is_string()) {
    const std::string& text = json.get_ref<const std::string&>();
    if (text == "nan") return std::nanf("");
    if (text == "inf") return HUGE_VALF;
    if (text == "-inf") return -HUGE_VALF;
  }
  return std::nullopt;
}

// One stored entry, or nullopt when it is damaged.
std::optional<Value> ParseEntry(const nlohmann::json& entry) {
  if (!entry.is_object() || entry.size() != 1) return std::nullopt;
  if (auto s = entry.find("s"); s != entry.end() && s->is_string()) return Value(s->get<std::string>());
  if (auto i = entry.find("i"); i != entry.end() && i->is_number_integer()) {
    if (i->is_number_unsigned() && i->get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) {
      return std::nullopt;
    }
    const auto number = i->get<std::int64_t>();
    if (number < INT32_MIN || number > INT32_MAX) return std::nullopt;
    return Value(static_cast<std::int32_t>(number));
  }
  if (auto f = entry.find("f"); f != entry.end()) {
    if (auto value = FloatFromJson(*f)) return Value(*value);
  }
  return std::nullopt;
}

struct ParsedFile {
  std::map<std::string, Value> values;
  std::vector<std::string> damagedKeys;  // entries that were dropped
};

// Throws std::runtime_error with the reason when the text is not a preferences file at all; a
// damaged entry only drops that entry.
ParsedFile Parse(const std::string& text) {
  nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) throw std::runtime_error("not valid JSON (truncated or damaged)");
  if (!root.is_object() || !root.contains("values") || !root["values"].is_object()) {
    throw std::runtime_error("no \"values\" object");
  }
  ParsedFile parsed;
  for (const auto& [key, entry] : root["values"].items()) {
    if (auto value = ParseEntry(entry)) {
      parsed.values.emplace(key, std::move(*value));
    } else {
      parsed.damagedKeys.push_back(key);
    }
  }
  return parsed;
}

// Gives the file the first free "<file>.corrupt", "<file>.corrupt.1", ... name (never replacing an
// older rescue copy). Returns the new path, or an empty path when it could not be moved.
std::filesystem::path MoveDamagedAside(const std::filesystem::path& file) {
  for (int n = 0; n < 1000; ++n) {
    std::filesystem::path aside = file;
    aside += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
    if (::link(file.c_str(), aside.c_str()) != 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    ::unlink(file.c_str());
    return aside;
  }
  return {};
}

// Writes the damaged file's bytes to the first free "<file>.corrupt", "<file>.corrupt.1", ...,
// created exclusively so that an older rescue copy is never overwritten. Returns the copy's
// path, or an empty path when none could be written.
std::filesystem::path KeepDamagedCopy(const std::filesystem::path& file, const std::string& bytes) {
  for (int n = 0; n < 1000; ++n) {
    std::filesystem::path aside = file;
    aside += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (step < 0 && errno == EINTR) continue;
      if (step <= 0) break;
      written += static_cast<std::size_t>(step);
    }
    const bool whole = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (whole) return aside;
    ::unlink(aside.c_str());
    return {};
  }
  return {};
}

std::string Serialize(const std::map<std::string, Value>& values) {
  nlohmann::json entries = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (const auto* s = std::get_if<std::string>(&value)) {
      entries[key] = {{"s", *s}};
    } else if (const auto* i = std::get_if<std::int32_t>(&value)) {
      entries[key] = {{"i", *i}};
    } else {
      entries[key] = {{"f", FloatToJson(std::get<float>(value))}};
    }
  }
  nlohmann::json root = {{"format", FormatVersion}, {"values", std::move(entries)}};
  // JSON holds UTF-8 only: a byte sequence that is not UTF-8 is written as U+FFFD.
  return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void Load(Store& store, const std::filesystem::path& file) {
  store = Store{};
  store.loaded = true;
  store.file = file;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return;
  std::string why;
  const std::optional<std::string> read = RegularFile::Read(file, PlayerPrefs::kMaxFileSize, &why);
  if (!read) {
    struct stat info {};
    // A regular file too large to read is kept under another name; the next save writes a new one.
    const std::filesystem::path aside = ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)
                                            ? MoveDamagedAside(file)
                                            : std::filesystem::path();
    Console::LogError("stored preferences: cannot read " + file.string() + ": it " + why +
                      "; starting empty" +
                      (aside.empty() ? std::string() : ", the file is kept as " + aside.filename().string()));
    return;
  }
  const std::string& bytes = *read;
  try {
    ParsedFile parsed = Parse(bytes);
    store.values = std::move(parsed.values);
    if (parsed.damagedKeys.empty()) return;
    for (const std::string& key : parsed.damagedKeys) {
      Console::LogError("stored preferences: the entry \"" + key + "\" in " + file.string() +
                        " is unreadable; it is dropped, every other key is kept");
    }
    // The file still holds the good keys: copy it aside and rewrite it at the next save.
    store.changed = true;
    const std::filesystem::path aside = KeepDamagedCopy(file, bytes);
    if (!aside.empty()) Console::LogError("stored preferences: the damaged file is kept as " + aside.filename().string());
  } catch (const std::exception& reason) {
    // Nothing in it can be read: keep it for inspection; the next save writes a fresh one.
    const std::filesystem::path aside = KeepDamagedCopy(file, bytes);
    if (!aside.empty()) std::filesystem::remove(file, error);
    Console::LogError("stored preferences: " + file.string() + " is unreadable (" + reason.what() +
                      "); starting empty, the file is kept as " +
                      (aside.empty() ? file.filename().string() : aside.filename().string()));
  }
}

Store& Loaded() {
  Store& store = GetStore();
  const std::filesystem::path file = PlayerPrefs::GetFilePath();
  if (!store.loaded || store.file != file) Load(store, file);
  return store;
}

template <class T>
T GetAs(const std::string& key, T fallback) {
  const Store& store = Loaded();
  auto it = store.values.find(key);
  if (it == store.values.end()) return fallback;
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  return fallback;
}

void Set(const std::string& key, Value value) {
  Store& store = Loaded();
  store.values[key] = std::move(value);
  store.changed = true;
}

}  // namespace

void PlayerPrefs::CheckSizes(std::string_view setter, std::string_view key, std::string_view value) {
  const auto refuse = [setter](const char* what, std::size_t size, std::size_t limit) {
    throw std::invalid_argument(std::string(setter) + ": the " + what + " is " + std::to_string(size) +
                                " bytes long, above the limit of " + std::to_string(limit));
  };
  if (key.size() > kMaxKeySize) refuse("key", key.size(), kMaxKeySize);
  if (value.size() > kMaxValueSize) refuse("value", value.size(), kMaxValueSize);
}

void PlayerPrefs::SetString(const std::string& key, std::string value) {
  Set(key, std::move(value));
}
void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) {
  Set(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
  Set(key, value);
}

std::string PlayerPrefs::GetString(const std::string& key, std::string fallback) {
  return GetAs<std::string>(key, std::move(fallback));
}
std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t fallback) {
  return GetAs<std::int32_t>(key, fallback);
}
float PlayerPrefs::GetFloat(const std::string& key, float fallback) {
  return GetAs<float>(key, fallback);
}

bool PlayerPrefs::HasKey(const std::string& key) {
  return Loaded().values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  Store& store = Loaded();
  if (store.values.erase(key) > 0) store.changed = true;
}

void PlayerPrefs::DeleteAll() {
  Store& store = Loaded();
  if (!store.values.empty()) store.changed = true;
  store.values.clear();
}

bool PlayerPrefs::Save() {
  Store& store = Loaded();
  try {
    std::filesystem::create_directories(store.file.parent_path());
    AtomicFileWriter::Write(store.file, Serialize(store.values));
    store.changed = false;
    return true;
  } catch (const std::exception& error) {
    Console::LogError(std::string("stored preferences: save failed: ") + error.what());
    return false;
  }
}

bool PlayerPrefs::SaveIfChanged() {
  Store& store = GetStore();
  if (!store.loaded || !store.changed) return false;
  if (store.file != GetFilePath()) return false;  // the folder changed under us: nothing of it is ours
  return Save();
}

std::filesystem::path PlayerPrefs::GetFilePath() {
  return LaunchSettings::GetDataDir() / FileName;
}

void PlayerPrefs::Unload() {
  GetStore() = Store{};
}

}  // namespace engine
