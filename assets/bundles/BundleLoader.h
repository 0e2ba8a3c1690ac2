#pragma once

#include <memory>
#include <string>

#include "assets/loaders/BaseLoader.h"
#include "assets/loaders/LoaderBundleViews.h"

namespace club {

// Loads a bundle file of the downloaded bundle folder. A ".bundle" file with the enciphered first
// byte (AppConfig::BundleEncrypted) is read into memory and its first byte restored before the
// bundle is made; other files load straight from disk. The loader stays 1 s after its load, then
// may be released; one whose path holds "shader" stays for the run.
class BundleLoader : public BaseLoader {
 public:
  BundleLoader();

  engine::AssetBundle* Bundle() const { return views_.Bundle(); }

  engine::Task LoadRoutine() override;
  void Unload(bool unloadAllLoadedObjects) override;
  engine::Texture2D* Texture() override { return nullptr; }
  engine::Object* MainAsset() override { return views_.MainAsset(); }
  float Progress() override { return 1.0f; }
  std::string Text() override { return {}; }
  engine::Object* InstantiateMainAsset() override { return views_.InstantiateMainAsset(); }
  std::vector<engine::Object*> GetAllAssets() override { return views_.GetAllAssets(); }
  engine::AudioClip* Audio() override { return nullptr; }
  void Reset() override;
  engine::Object* LoadAsset(std::string_view name) override { return views_.LoadAsset(name, nullptr); }
  engine::Object* LoadAsset(std::string_view name, const engine::TypeInfo* type) override {
    return views_.LoadAsset(name, type);
  }
  using BaseLoader::LoadAsset;

 private:
  static engine::Task Run(std::shared_ptr<BundleLoader> self);

  LoaderBundleViews views_;
};

}  // namespace club
