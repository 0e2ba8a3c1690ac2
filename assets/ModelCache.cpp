#include "assets/ModelCache.h"

namespace club {

void ModelCache::OnLoaded(LoaderGroup* group) {
  std::string key;
  BaseLoader* main = LoadedMain(group, key);
  if (main == nullptr) return;
  if (auto* object = main->GetAsset<engine::GameObject>()) Add(key, object);
}

engine::Object* ModelCache::Get(const std::string& key, engine::GameObject* owner, bool instantiate) {
  if (key.empty()) return nullptr;
  return GetTemplate(key, owner, instantiate);
}

}  // namespace club
