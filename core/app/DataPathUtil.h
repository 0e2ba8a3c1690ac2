#pragma once

#include <string>
#include <string_view>

namespace club {

// The development data paths beside the app's data folder, fixed when first used.
class DataPathUtil {
 public:
  // The app's data folder followed by "/../conf".
  static const std::string& ConfRoot();
  // The data folder followed by "/../enemy_formation.xml" and "/../obstacle_formation.xml".
  static const std::string& EnemyFormationFile();
  static const std::string& ObstacleFormationFile();

  // "{conf root}/{name}".
  static std::string ConfPath(std::string_view name);
  // "{conf root}/data_xml/{name}.xml".
  static std::string XmlDataPath(std::string_view name);
  // "{conf root}/data_language/{Name}/{Name}.xml" of the system language with that number, or the
  // English sheet "{conf root}/data_language/English/xmlsheet_English.xml" for any other number.
  static std::string LanguageXmlPath(int language);
};

}  // namespace club
