#include "platform/engine/assets/Shader.h"

#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/Resources.h"

namespace engine {

Shader::Shader(std::string name, std::vector<ShaderProperty> properties, int renderQueue)
    : Object(std::move(name)), properties_(std::move(properties)), renderQueue_(renderQueue) {}

Shader* Shader::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  for (Shader* shader : AssetStore::Instance().FindAll<Shader>()) {
    if (shader->GetName() == name) return shader;
  }
  return Resources::FindBuiltinShader(name);
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const noexcept {
  for (const auto& property : properties_) {
    if (property.name == name) return &property;
  }
  return nullptr;
}

}  // namespace engine
