/*
 * Finds shaders by name, first among the objects in the asset store and then among the built-in
 * files, and keeps a process-wide table of global matrices.
 */
#include "platform/engine/assets/Shader.h"

#include <map>
#include <string>

#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/Resources.h"

namespace engine {

Shader::Shader(std::string name, std::vector<ShaderProperty> properties, int renderQueue)
    : Object(std::move(name)), properties_(std::move(properties)), renderQueue_(renderQueue) {}

Shader* Shader::Find(std::string_view name) {
  // An empty name would otherwise match a shader that has no name.
  if (name.empty()) return nullptr;
  for (Shader* shader : AssetStore::Instance().FindAll<Shader>()) {
    if (shader->GetName() == name) return shader;
  }
  return Resources::FindBuiltinShader(name);
}

namespace {

std::map<std::string, Matrix4x4, std::less<>>& GlobalMatrices() {
  static std::map<std::string, Matrix4x4, std::less<>> matrices;
  return matrices;
}

}  // namespace

void Shader::SetGlobalMatrix(std::string_view name, const Matrix4x4& value) {
  GlobalMatrices().insert_or_assign(std::string(name), value);
}

// A name that was not set gives the identity matrix, so callers cannot tell it from one set to
// identity.
Matrix4x4 Shader::GetGlobalMatrix(std::string_view name) {
  const auto& matrices = GlobalMatrices();
  auto it = matrices.find(name);
  return it != matrices.end() ? it->second : Matrix4x4::Identity();
}

// The pointer leads into the shader's own list and must not outlive the shader.
const ShaderProperty* Shader::FindProperty(std::string_view name) const noexcept {
  for (const auto& property : properties_) {
    if (property.name == name) return &property;
  }
  return nullptr;
}

}  // namespace engine
