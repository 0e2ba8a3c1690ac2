#include "assets/atlas/AtlasManager.h"

#include <algorithm>
#include <string>

#include "assets/atlas/AtlasRegistry.h"
#include "assets/atlas/RenderTextureAtlas.h"
#include "platform/engine/Console.h"
#include "platform/engine/assets/Texture2D.h"

namespace club {

std::shared_ptr<const AtlasManager::AtlasGroupConfig> AtlasManager::atlasGroupConfig() const {
  if (!m_AtlasGroupConfig) engine::Console::LogError("AtlasManager.atlasGroupConfig.get m_AtlasGroupConfig is null");
  return m_AtlasGroupConfig;
}

void AtlasManager::OnInit() {
  if (!IsRegisteredInstance()) return;
  atlases_.clear();
  registry_ = std::make_shared<AtlasRegistry>();
}

void AtlasManager::OnRelease() {
  registry_.reset();
  ReleaseAll();
}

void AtlasManager::Update() {
  if (registry_) registry_->TickAll();
}

bool AtlasManager::UsableSizes(const AtlasLevel& level) {
  const auto side = [](std::int32_t value) { return value > 0 && value <= engine::Texture2D::kMaxSide; };
  if (!side(level.atlasWidth) || !side(level.atlasHeight) || level.iconWidth <= 0 || level.iconHeight <= 0) {
    return false;
  }
  // At least one cell with its spacing on both sides.
  return level.iconWidth + 2 * Spacing <= level.atlasWidth && level.iconHeight + 2 * Spacing <= level.atlasHeight;
}

std::shared_ptr<RenderTextureAtlas> AtlasManager::GetAtlas(const std::string& groupName, bool isUrl) {
  if (groupName.empty()) return nullptr;
  if (auto group = atlases_.find(groupName); group != atlases_.end()) {
    for (const std::shared_ptr<RenderTextureAtlas>& atlas : group->second) {
      if (atlas && !atlas->IsFull()) return atlas;
    }
  }
  const AtlasLevel* level = FindLevel(groupName);
  if (level == nullptr) return nullptr;
  if (!UsableSizes(*level)) {
    if (reportedGroups_.insert(groupName).second) {
      engine::Console::LogError("AtlasManager: the atlas group " + groupName + " has unusable sizes at level " +
                                std::to_string(level->value) + " (atlas " + std::to_string(level->atlasWidth) + "x" +
                                std::to_string(level->atlasHeight) + ", icon " + std::to_string(level->iconWidth) +
                                "x" + std::to_string(level->iconHeight) + "); no atlas is made");
    }
    return nullptr;
  }
  RenderTextureAtlas::TextureSource source;
  if (isUrl) {
    source = [groupName](const std::string& url, const TextureFlagCallback& completion) {
      LoadWebIconTexture(groupName, url, completion);
    };
  } else {
    source = [](const std::string& iconName, const TextureFlagCallback& completion) {
      LoadIconTexture(iconName, completion);
    };
  }
  std::shared_ptr<RenderTextureAtlas> atlas =
      RenderTextureAtlas::Create(level->atlasWidth, level->atlasHeight, engine::RenderTextureFormat::ARGB32,
                                 level->iconWidth, level->iconHeight, Spacing, std::move(source));
  atlases_[groupName].push_back(atlas);
  return atlas;
}

const AtlasManager::AtlasLevel* AtlasManager::FindLevel(const std::string& groupName) const {
  const std::shared_ptr<const AtlasGroupConfig> config = atlasGroupConfig();
  if (!config || !config->atlas_groups) return nullptr;
  for (const AtlasGroup& group : *config->atlas_groups) {
    if (group.key != groupName || !group.levels) continue;
    for (const AtlasLevel& level : *group.levels) {
      if (level.value == Level) return &level;
    }
  }
  return nullptr;
}

void AtlasManager::ReleaseAll() {
  // Taken out first: a release may reach back into the manager.
  auto atlases = std::move(atlases_);
  atlases_.clear();
  for (auto& [group, list] : atlases) {
    for (const std::shared_ptr<RenderTextureAtlas>& atlas : list) {
      if (atlas) atlas->Release();
    }
  }
}

void AtlasManager::LoadIconTexture(const std::string& iconName, const TextureFlagCallback& completion) {
  if (UIResourceManager* resources = UIResourceManager::Instance()) resources->LoadIcon(iconName, nullptr, completion);
}

void AtlasManager::LoadWebIconTexture(const std::string& webGroup, const std::string& url,
                                      const TextureFlagCallback& completion) {
  if (UIResourceManager* resources = UIResourceManager::Instance()) {
    resources->LoadWebTexture(webGroup, url, nullptr, completion);
  }
}

std::size_t AtlasManager::AtlasCount(const std::string& groupName) const {
  auto it = atlases_.find(groupName);
  return it != atlases_.end() ? it->second.size() : 0;
}

}  // namespace club
