#include "assets/loaders/ResourceLoader.h"

#include "platform/engine/Console.h"
#include "platform/engine/assets/AssetCopy.h"
#include "platform/engine/assets/AssetTypes.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/VideoClip.h"

namespace club {

ResourceLoader::ResourceLoader() : all_(1, nullptr) {
  engine::Console::LogWarning("----new ResourceLoader");
}

engine::Task ResourceLoader::LoadRoutine() {
  return Run(std::static_pointer_cast<ResourceLoader>(shared_from_this()));
}

engine::Task ResourceLoader::Run(std::shared_ptr<ResourceLoader> self) {
  std::shared_ptr<engine::ResourceRequest> request = engine::Resources::LoadAsync(self->Path);
  co_await request;
  self->asset_ = request->GetAsset();
  self->Finish(self->asset_ ? std::string() : std::string("ResLoad Failed"));
  self->AutoRelease = true;
  self->TryRelease();
}

engine::Texture2D* ResourceLoader::Texture() {
  engine::Object* asset = asset_.Get();
  return engine::IsExactly<engine::Texture2D>(asset) ? static_cast<engine::Texture2D*>(asset) : nullptr;
}

std::string ResourceLoader::Text() {
  auto* text = dynamic_cast<engine::TextAsset*>(asset_.Get());
  return text != nullptr ? std::string(text->GetText()) : std::string();
}

engine::AudioClip* ResourceLoader::Audio() {
  engine::Object* asset = asset_.Get();
  return engine::IsExactly<engine::AudioClip>(asset) ? static_cast<engine::AudioClip*>(asset) : nullptr;
}

engine::Object* ResourceLoader::InstantiateMainAsset() {
  engine::Object* asset = asset_.Get();
  if (asset == nullptr) return nullptr;
  // Textures and video clips are shared, never copied.
  if (dynamic_cast<engine::Texture*>(asset) != nullptr ||
      dynamic_cast<engine::VideoClip*>(asset) != nullptr) {
    return asset;
  }
  engine::Object* copy = engine::InstantiateAsset(asset);
  if (copy != nullptr) copy->SetName(asset->GetName());
  return copy;
}

std::vector<engine::Object*> ResourceLoader::GetAllAssets() {
  all_[0] = asset_.Get();
  return all_;
}

}  // namespace club
