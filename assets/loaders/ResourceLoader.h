#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assets/loaders/BaseLoader.h"

namespace club {

// Loads one of the engine's built-in resources by its path. It may be released as soon as its
// callbacks have run.
class ResourceLoader : public BaseLoader {
 public:
  ResourceLoader();

  engine::Task LoadRoutine() override;
  engine::Texture2D* Texture() override;
  engine::Object* MainAsset() override { return asset_.Get(); }
  float Progress() override { return asset_ ? 1.0f : 0.0f; }
  std::string Text() override;
  engine::Object* InstantiateMainAsset() override;
  std::vector<engine::Object*> GetAllAssets() override;
  engine::AudioClip* Audio() override;
  // The one asset, whatever the name.
  engine::Object* LoadAsset(std::string_view) override { return asset_.Get(); }
  using BaseLoader::LoadAsset;

 private:
  static engine::Task Run(std::shared_ptr<ResourceLoader> self);

  engine::Ref<engine::Object> asset_;
  std::vector<engine::Object*> all_;
};

}  // namespace club
