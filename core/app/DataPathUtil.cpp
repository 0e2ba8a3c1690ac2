/*
 * Builds the paths as plain text on top of one folder string. That string and the fixed paths are
 * function-local statics, so a later change of the engine's data folder is not seen, and the
 * returned references stay valid until the program ends. No path is checked for existence.
 */
#include "core/app/DataPathUtil.h"

#include <fmt/format.h>

#include "core/text/FormatUtil.h"
#include "platform/engine/Application.h"
#include "platform/engine/SystemLanguage.h"

namespace club {

namespace {

const std::string& DataFolder() {
  static const std::string folder = engine::Application::GetDataPath().string();
  return folder;
}

}  // namespace

const std::string& DataPathUtil::ConfRoot() {
  static const std::string root = DataFolder() + "/../conf";
  return root;
}

const std::string& DataPathUtil::EnemyFormationFile() {
  static const std::string file = DataFolder() + "/../enemy_formation.xml";
  return file;
}

const std::string& DataPathUtil::ObstacleFormationFile() {
  static const std::string file = DataFolder() + "/../obstacle_formation.xml";
  return file;
}

std::string DataPathUtil::ConfPath(std::string_view name) {
  return fmt::format("{}/{}", ConfRoot(), name);
}

std::string DataPathUtil::XmlDataPath(std::string_view name) {
  return fmt::format("{}/data_xml/{}.xml", ConfRoot(), name);
}

// Each name is parsed back to its number until one equals the argument; if two names share a
// number, the first listed wins.
std::string DataPathUtil::LanguageXmlPath(int language) {
  for (const std::string& name : FormatUtil::GetEnumNames<engine::SystemLanguage>()) {
    if (static_cast<int>(FormatUtil::ParseEnum<engine::SystemLanguage>(name)) == language) {
      return fmt::format("{0}/data_language/{1}/{1}.xml", ConfRoot(), name);
    }
  }
  return fmt::format("{}/data_language/English/xmlsheet_English.xml", ConfRoot());
}

}  // namespace club
