#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assets/loaders/UIResourceManager.h"
#include "core/app/MonoBehaviourSingle.h"

namespace club {

class AtlasRegistry;
class RenderTextureAtlas;

// Keeps the run-time icon atlases by group name (single instance). The group configuration is set
// once by the start-up from the "atlas_group_config" table; a group gets a new atlas, sized by its
// level, whenever all of its atlases are full. Every frame each atlas may redraw a lost texture.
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
  // The gap before and between the cells of the atlases made here.
  static constexpr std::int32_t Spacing = 1;

  // Logs an error and gives null while unset.
  std::shared_ptr<const AtlasGroupConfig> atlasGroupConfig() const;
  void atlasGroupConfig(std::shared_ptr<const AtlasGroupConfig> config) {
    m_AtlasGroupConfig = std::move(config);
  }

  // The oldest atlas of the group that is not full, else a new one sized by the group's level (web
  // pictures when `isUrl`); null for an empty or unknown name, a group without a level at Level, or
  // a level whose sizes make no usable atlas (logged once per group).
  std::shared_ptr<RenderTextureAtlas> GetAtlas(const std::string& groupName, bool isUrl);
  // The group's level for Level, or null.
  const AtlasLevel* FindLevel(const std::string& groupName) const;
  // Releases every atlas and forgets all groups.
  void ReleaseAll();

  const std::shared_ptr<AtlasRegistry>& Registry() const { return registry_; }
  void Registry(std::shared_ptr<AtlasRegistry> registry) { registry_ = std::move(registry); }

  static void LoadIconTexture(const std::string& iconName, const TextureFlagCallback& completion);
  static void LoadWebIconTexture(const std::string& webGroup, const std::string& url,
                                 const TextureFlagCallback& completion);

  std::size_t AtlasCount(const std::string& groupName) const;

 protected:
  void OnInit() override;
  void OnRelease() override;
  void Update() override;

 private:
  static bool UsableSizes(const AtlasLevel& level);

  std::shared_ptr<const AtlasGroupConfig> m_AtlasGroupConfig;
  std::map<std::string, std::vector<std::shared_ptr<RenderTextureAtlas>>> atlases_;
  std::shared_ptr<AtlasRegistry> registry_;
  std::set<std::string> reportedGroups_;
};

}  // namespace club
