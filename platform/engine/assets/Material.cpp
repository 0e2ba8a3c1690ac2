/*
 * Stores a material's values by name, with a separate map for each kind. A read looks at the
 * material's own maps first, then at the shader's declared default, and last at a fixed fallback.
 * Shader and textures are held by shared pointers, yet they can stop being alive while held, so
 * the getters test IsAlive and return null for such an object. New and NewCopy hand the material
 * to the asset store and return a plain pointer.
 */
#include "platform/engine/assets/Material.h"

#include <algorithm>

#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Texture.h"

namespace engine {
namespace {
// Turns a caller's plain pointer into a share of its ownership. The object must already be owned
// by a shared pointer, or shared_from_this throws; a null or dead object gives null.
template <class T>
std::shared_ptr<T> SharedOf(T* object) {
  if (!IsAlive(object)) return nullptr;
  return std::static_pointer_cast<T>(object->shared_from_this());
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
  if (shader_) SetName(shader_->GetName());
}

Material* Material::New(Shader* shader) {
  return AssetStore::Instance().Adopt(std::make_shared<Material>(SharedOf(shader)));
}

// The constructor names the copy after the shader, so the source's name is set afterwards. The
// render queue is copied here because CopyPropertiesFrom leaves it out.
Material* Material::NewCopy(const Material& source) {
  auto copy = std::make_shared<Material>(source.shader_);
  copy->SetName(source.GetName());
  copy->renderQueue_ = source.renderQueue_;
  copy->CopyPropertiesFrom(source);
  return AssetStore::Instance().Adopt(std::move(copy));
}

Shader* Material::GetShader() const noexcept {
  return IsAlive(shader_) ? shader_.get() : nullptr;
}

void Material::SetShader(Shader* shader) {
  shader_ = SharedOf(shader);
}

int Material::GetRenderQueue() const noexcept {
  // Any negative queue defers to the shader, and 2000 applies without a live one. A queue of 0 is
  // a real setting and is returned.
  if (renderQueue_ >= 0) return renderQueue_;
  const Shader* shader = GetShader();
  return shader != nullptr ? shader->GetRenderQueue() : 2000;
}

// A texture entry counts even when it holds null. A texture offset or scale alone does not make a
// property exist.
bool Material::HasProperty(std::string_view name) const {
  if (const Shader* shader = GetShader(); shader != nullptr && shader->HasProperty(name)) return true;
  return floats_.find(name) != floats_.end() || colors_.find(name) != colors_.end() ||
         vectors_.find(name) != vectors_.end() || textures_.find(name) != textures_.end();
}

void Material::SetFloat(std::string_view name, float value) {
  floats_.insert_or_assign(std::string(name), value);
}

float Material::GetFloat(std::string_view name) const {
  if (auto it = floats_.find(name); it != floats_.end()) return it->second;
  const Shader* shader = GetShader();
  const ShaderProperty* p = shader != nullptr ? shader->FindProperty(name) : nullptr;
  return p != nullptr ? p->floatValue : 0.0f;
}

void Material::SetColor(std::string_view name, Color value) {
  colors_.insert_or_assign(std::string(name), value);
}

// Colours and vectors stand in for each other: after SetVector with (1, 0.5, 0, 1), this returns r
// = 1, g = 0.5, b = 0, a = 1. When both kinds are set under one name, each getter prefers its own.
Color Material::GetColor(std::string_view name) const {
  if (auto it = colors_.find(name); it != colors_.end()) return it->second;
  if (auto it = vectors_.find(name); it != vectors_.end())
    return {it->second.x, it->second.y, it->second.z, it->second.w};
  const Shader* shader = GetShader();
  const ShaderProperty* p = shader != nullptr ? shader->FindProperty(name) : nullptr;
  return p != nullptr ? p->colorValue : Color{};
}

void Material::SetVector(std::string_view name, Vector4 value) {
  vectors_.insert_or_assign(std::string(name), value);
}

Vector4 Material::GetVector(std::string_view name) const {
  if (auto it = vectors_.find(name); it != vectors_.end()) return it->second;
  if (auto it = colors_.find(name); it != colors_.end())
    return {it->second.r, it->second.g, it->second.b, it->second.a};
  const Shader* shader = GetShader();
  const ShaderProperty* p = shader != nullptr ? shader->FindProperty(name) : nullptr;
  return p != nullptr ? p->vectorValue : Vector4{};
}

void Material::SetTexture(std::string_view name, Texture* texture) {
  // A null texture is stored, not erased, so the name stays listed in GetTexturePropertyNames
  // while GetTexture returns null.
  textures_.insert_or_assign(std::string(name), SharedOf(texture));
}

Texture* Material::GetTexture(std::string_view name) const {
  auto it = textures_.find(name);
  if (it == textures_.end() || !IsAlive(it->second)) return nullptr;
  return it->second.get();
}

// Declared texture properties come first, in the shader's order, then the names only set on the
// material, in the map's sorted order. The search keeps a name that is in both from appearing
// twice.
std::vector<std::string> Material::GetTexturePropertyNames() const {
  std::vector<std::string> names;
  if (const Shader* shader = GetShader()) {
    for (const auto& p : shader->GetProperties()) {
      if (p.type == ShaderPropertyType::Texture) names.push_back(p.name);
    }
  }
  for (const auto& [name, texture] : textures_) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
  // The first write creates the entry with its defaults, so setting only an offset leaves the
  // scale at (1, 1).
  placements_[std::string(name)].offset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  auto it = placements_.find(name);
  return it != placements_.end() ? it->second.offset : Vector2{0, 0};
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
  placements_[std::string(name)].scale = scale;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  auto it = placements_.find(name);
  return it != placements_.end() ? it->second.scale : Vector2{1, 1};
}

void Material::EnableKeyword(std::string_view keyword) {
  keywords_.emplace(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  // Erased through the iterator because find accepts a string_view directly; a keyword that is not
  // on is ignored.
  if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return keywords_.find(keyword) != keywords_.end();
}

// Each map is replaced, not merged, so values that only this material had are lost. Name and
// render queue stay; textures are shared with the other material, not duplicated.
void Material::CopyPropertiesFrom(const Material& other) {
  keywords_ = other.keywords_;
  placements_ = other.placements_;
  floats_ = other.floats_;
  colors_ = other.colors_;
  vectors_ = other.vectors_;
  textures_ = other.textures_;
}

}  // namespace engine
