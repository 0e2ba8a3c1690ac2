#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assets/loaders/BaseLoader.h"
#include "assets/loaders/LoaderBundleViews.h"
#include "platform/engine/web/WebRequest.h"

namespace club {

// Downloads a URL (GET, 3 s time-out). The body is decoded on demand, once per view, into the text,
// a texture, a sound or a bundle; the loader owns what it decoded and Reset frees it. The loader
// stays 1 s after its download, then may be released.
class WebLoader : public BaseLoader {
 public:
  static constexpr int TimeoutSeconds = 3;

  WebLoader();

  // The downloaded bundle once the request is done without error; null otherwise.
  engine::AssetBundle* Bundle();
  const std::shared_ptr<engine::WebRequest>& Request() const { return request_; }

  engine::Task LoadRoutine() override;
  void Unload(bool unloadAllLoadedObjects) override;
  engine::Texture2D* Texture() override;
  engine::Object* MainAsset() override { return views_.MainAsset(); }
  float Progress() override { return request_ != nullptr ? request_->GetDownloadProgress() : 0.0f; }
  std::string Text() override;
  engine::Object* InstantiateMainAsset() override;
  std::vector<engine::Object*> GetAllAssets() override;
  engine::AudioClip* Audio() override;
  void Reset() override;
  engine::Object* LoadAsset(std::string_view name) override;
  engine::Object* LoadAsset(std::string_view name, const engine::TypeInfo* type) override;
  using BaseLoader::LoadAsset;

 private:
  static engine::Task Run(std::shared_ptr<WebLoader> self);
  bool BodyReady() const { return request_ != nullptr && request_->IsDone(); }
  // Destroys what the views made from the body and forgets the request.
  void DropBody();

  std::shared_ptr<engine::WebRequest> request_;
  LoaderBundleViews views_;
  engine::Ref<engine::Texture2D> texture_;
  engine::Ref<engine::AudioClip> audio_;
  bool textureDecoded_ = false;
  bool audioDecoded_ = false;
  bool bundleDecoded_ = false;
};

}  // namespace club
