#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MonoBehaviourSingle.h"

namespace club {

// Keeps the run-time icon atlases by group name (single instance). The group configuration is set
// once by the start-up from the "atlas_group_config" table; the atlases grow here.
class AtlasManager : public TessorEngine::Utility::MonoBehaviourSingle<AtlasManager> {
 public:
  struct AtlasLevel {
    std::int32_t value = 0;
    std::int32_t atlasWidth = 0;
    std::int32_t atlasHeight = 0;
    std::int32_t iconWidth = 0;
    std::int32_t iconHeight = 0;
  };
  struct AtlasGroup {
    std::string key;
    // Absent when the table's group has no level list.
    std::optional<std::vector<AtlasLevel>> levels;
  };
  struct AtlasGroupConfig {
    std::string name;
    // Absent when the table has no group list.
    std::optional<std::vector<AtlasGroup>> atlas_groups;
  };

  // The level value that selects which level of a group sizes new atlases.
  static inline std::int32_t Level = 0;

  const std::shared_ptr<const AtlasGroupConfig>& atlasGroupConfig() const { return m_AtlasGroupConfig; }
  void atlasGroupConfig(std::shared_ptr<const AtlasGroupConfig> config) {
    m_AtlasGroupConfig = std::move(config);
  }

 private:
  std::shared_ptr<const AtlasGroupConfig> m_AtlasGroupConfig;
};

}  // namespace club
