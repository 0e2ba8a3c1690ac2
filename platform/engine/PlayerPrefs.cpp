#include "platform/engine/PlayerPrefs.h"

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Console.h"
#include "platform/engine/LaunchSettings.h"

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

// Throws std::runtime_error with the reason when the text is not a whole preferences file.
std::map<std::string, Value> Parse(const std::string& text) {
  nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) throw std::runtime_error("not valid JSON (truncated or damaged)");
  if (!root.is_object() || !root.contains("values") || !root["values"].is_object()) {
    throw std::runtime_error("no \"values\" object");
  }
  std::map<std::string, Value> values;
  for (const auto& [key, entry] : root["values"].items()) {
    if (!entry.is_object() || entry.size() != 1)
      throw std::runtime_error("bad entry for key \"" + key + "\"");
    if (auto s = entry.find("s"); s != entry.end() && s->is_string()) {
      values.emplace(key, s->get<std::string>());
    } else if (auto i = entry.find("i"); i != entry.end() && i->is_number_integer()) {
      const auto number = i->get<std::int64_t>();
      if (number < INT32_MIN || number > INT32_MAX)
        throw std::runtime_error("integer out of range for \"" + key + "\"");
      values.emplace(key, static_cast<std::int32_t>(number));
    } else if (auto f = entry.find("f"); f != entry.end() && FloatFromJson(*f)) {
      values.emplace(key, *FloatFromJson(*f));
    } else {
      throw std::runtime_error("bad entry for key \"" + key + "\"");
    }
  }
  return values;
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
  AtomicFileWriter::RemoveStaleTemps(file);
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    Console::LogError("stored preferences: cannot read " + file.string() + "; starting empty");
    return;
  }
  try {
    store.values = Parse(text.str());
  } catch (const std::exception& reason) {
    // Keep the damaged file for inspection; the next save writes a fresh one.
    std::filesystem::path aside = file;
    aside += ".corrupt";
    std::filesystem::rename(file, aside, error);
    Console::LogError("stored preferences: " + file.string() + " is unreadable (" + reason.what() +
                      "); starting empty, the file is kept as " + aside.filename().string());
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
