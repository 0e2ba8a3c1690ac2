#include "platform/engine/LaunchSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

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

nlohmann::json LaunchSettings::ReadSettingsFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open settings file " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json settings = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (settings.is_discarded()) throw std::runtime_error("settings file " + file.string() + " is not valid JSON");
  if (!settings.is_object()) {
    throw std::runtime_error("settings file " + file.string() + " must hold a JSON object of names and values");
  }
  return settings;
}

}  // namespace engine
