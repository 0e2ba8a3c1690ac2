#include "platform/engine/LaunchSettings.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "platform/engine/JsonKeyedSax.h"
#include "platform/engine/RegularFile.h"

namespace engine {
namespace {

struct Store {
  std::filesystem::path dataDir;
  nlohmann::json settings = nlohmann::json::object();
};

Store& GetStore() {
  static Store store;
  return store;
}

}  // namespace

std::filesystem::path LaunchSettings::GetDataDir() {
  const Store& store = GetStore();
  if (!store.dataDir.empty()) return store.dataDir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "club-client";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "club-client";
  }
  return std::filesystem::current_path() / "club-client-data";
}

void LaunchSettings::SetDataDir(std::filesystem::path dir) { GetStore().dataDir = std::move(dir); }

const nlohmann::json& LaunchSettings::GetSettings() { return GetStore().settings; }

void LaunchSettings::SetSettings(nlohmann::json settings) {
  if (!settings.is_object()) throw std::invalid_argument("settings must be a JSON object");
  GetStore().settings = std::move(settings);
}

namespace {

// Finds whole numbers that JSON readers would silently turn into floating point: the text of a
// number without fraction or exponent that did not fit 64 bits.
class WideIntegerFinder : public JsonKeyedSax<nlohmann::json> {
 public:
  std::string found;  // "<key>: <digits>" of the first one
  bool number_float(number_float_t, const string_t& text) override {
    if (found.empty() && text.find_first_of(".eE") == std::string::npos) {
      found = Where() + "the whole number " + text;
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& error) override {
    // 406: a number beyond what a double holds (1e400).
    if (found.empty() && error.id == 406) {
      found = Where() + "the number " + token;
      beyondDouble = true;
    }
    return false;
  }
  bool beyondDouble = false;

 private:
  std::string Where() const { return LastKey().empty() ? std::string() : "setting " + LastKey() + ": "; }
};

// Line and column (both from 1) of the byte at `offset` (1-based, as the JSON reader counts).
std::string LineAndColumn(const std::string& text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  const std::size_t end = std::min(text.size(), offset > 0 ? offset - 1 : 0);
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

const char* KindText(LaunchSettings::Kind kind) {
  switch (kind) {
    case LaunchSettings::Kind::Text: return "a text";
    case LaunchSettings::Kind::Bool: return "true or false";
    case LaunchSettings::Kind::Int32: return "a whole number (32 bits)";
    case LaunchSettings::Kind::Int64: return "a whole number";
    case LaunchSettings::Kind::Number: return "a number";
    case LaunchSettings::Kind::TextOrObject: return "a text or an object of texts";
    case LaunchSettings::Kind::TextList: return "a list of texts";
    case LaunchSettings::Kind::ExistingFile: return "the path of a file";
  }
  return "a value";
}

bool HasKind(const nlohmann::json& value, LaunchSettings::Kind kind) {
  switch (kind) {
    case LaunchSettings::Kind::Text:
    case LaunchSettings::Kind::ExistingFile:
      return value.is_string();
    case LaunchSettings::Kind::Bool:
      return value.is_boolean();
    case LaunchSettings::Kind::Int32:
      if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= INT32_MAX;
      return value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
             value.get<std::int64_t>() <= INT32_MAX;
    case LaunchSettings::Kind::Int64:
      if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX);
      return value.is_number_integer();
    case LaunchSettings::Kind::Number:
      return value.is_number();
    case LaunchSettings::Kind::TextOrObject:
      if (value.is_string()) return true;
      if (!value.is_object()) return false;
      for (const auto& entry : value) {
        if (!entry.is_string()) return false;
      }
      return true;
    case LaunchSettings::Kind::TextList:
      if (!value.is_array()) return false;
      for (const auto& entry : value) {
        if (!entry.is_string()) return false;
      }
      return true;
  }
  return false;
}

std::string Lower(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

nlohmann::json LaunchSettings::ReadSettingsFile(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) {
    throw std::runtime_error("settings file " + file.string() + " is a folder, not a file");
  }
  if (!std::filesystem::exists(file, error))
    throw std::runtime_error("cannot open settings file " + file.string());
  // Only a regular file of a settings file's size: a FIFO or a device would block or never end.
  std::string why;
  const std::optional<std::string> read = RegularFile::Read(file, MaxSettingsFileBytes, &why);
  if (!read) throw std::runtime_error("settings file " + file.string() + " " + why);
  const std::string& text = *read;
  nlohmann::json settings;
  try {
    settings = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& failure) {
    throw std::runtime_error("settings file " + file.string() + " is not valid JSON at " +
                             LineAndColumn(text, failure.byte));
  } catch (const nlohmann::json::out_of_range&) {
    WideIntegerFinder finder;
    nlohmann::json::sax_parse(text, &finder);
    throw std::runtime_error("settings file " + file.string() + ": " +
                             (finder.found.empty() ? std::string("a number") : finder.found) +
                             " is out of range (beyond a 64-bit floating-point number)");
  }
  if (!settings.is_object()) {
    throw std::runtime_error("settings file " + file.string() + " must hold a JSON object of names and values");
  }
  WideIntegerFinder finder;
  nlohmann::json::sax_parse(text, &finder);
  if (!finder.found.empty()) {
    throw std::runtime_error("settings file " + file.string() + ": " + finder.found +
                             " is out of range (beyond 64 bits)");
  }
  return settings;
}

const std::vector<LaunchSettings::Setting>& LaunchSettings::PlatformSettings() {
  static const std::vector<Setting> settings = {
      {"CaFile", Kind::ExistingFile},
      {"PackagedFilesDir", Kind::Text},
      {"systemLanguage", Kind::Text},
      {"JavaSide", Kind::Bool},
      {"NetState", Kind::Int32},
      {"HasNotch", Kind::Bool},
      {"NotchHeight", Kind::Int32},
      {"SafeAreaOffset", Kind::Int32},
      {"FreeDiskMegabytes", Kind::Int64},
      {"DeviceId", Kind::Text},
      {"PermissionAnswer", Kind::TextOrObject},
      {"PermissionAnswerTarget", Kind::Text},
      {"GrantedPermissions", Kind::TextList},
      {"LaunchURL", Kind::Text},
      // The device facts of SystemInfo.
      {"GraphicsDeviceID", Kind::Int32},
      {"GraphicsDeviceName", Kind::Text},
      {"GraphicsDeviceType", Kind::Int32},
      {"GraphicsDeviceVendor", Kind::Text},
      {"GraphicsDeviceVendorID", Kind::Int32},
      {"GraphicsDeviceVersion", Kind::Text},
      {"GraphicsMemorySize", Kind::Int32},
      {"GraphicsMultiThreaded", Kind::Bool},
      {"GraphicsShaderLevel", Kind::Int32},
      {"MaxTextureSize", Kind::Int32},
      {"NpotSupport", Kind::Int32},
      {"ProcessorCount", Kind::Int32},
      {"ProcessorFrequency", Kind::Int32},
      {"ProcessorType", Kind::Text},
      {"SupportsImageEffects", Kind::Bool},
      {"SupportsInstancing", Kind::Bool},
      {"SupportsRawShadowDepthSampling", Kind::Bool},
      {"SupportsRenderTextures", Kind::Bool},
      {"SupportsShadows", Kind::Bool},
      {"BatteryLevel", Kind::Number},
      {"BatteryStatus", Kind::Int32},
      // The store stand-in's catalogue and outcomes.
      {"StoreProducts", Kind::TextOrObject},
      {"StoreInitFailure", Kind::Int32},
      {"StorePurchaseOutcome", Kind::Int32},
  };
  return settings;
}

void LaunchSettings::CheckKinds(const nlohmann::json& settings, const std::vector<Setting>& known) {
  if (!settings.is_object()) throw std::invalid_argument("settings must be a JSON object");
  for (const Setting& setting : known) {
    const auto it = settings.find(setting.name);
    if (it == settings.end()) continue;
    if (!HasKind(*it, setting.kind)) {
      throw std::invalid_argument(std::string("setting ") + setting.name + " must be " + KindText(setting.kind));
    }
    if (setting.kind == Kind::ExistingFile) {
      const std::string& path = it->get_ref<const std::string&>();
      std::error_code error;
      if (path.empty() || !std::filesystem::is_regular_file(path, error) || ::access(path.c_str(), R_OK) != 0) {
        throw std::invalid_argument(std::string("setting ") + setting.name + ": no readable file " + path);
      }
    }
  }
}

std::string LaunchSettings::NearestName(const std::string& name, const std::vector<std::string>& known) {
  const std::string wanted = Lower(name);
  std::string best;
  std::size_t bestDistance = std::max<std::size_t>(2, wanted.size() / 3) + 1;
  for (const std::string& candidate : known) {
    const std::size_t distance = EditDistance(wanted, Lower(candidate));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  return best;
}

}  // namespace engine
