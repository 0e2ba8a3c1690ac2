/*
 * Manages a renderer's material slots, which hold either shared materials or private copies.
 * Reading through GetMaterial or GetMaterials swaps a shared material for a private copy, so
 * changes to it stay with this renderer; the shared getters leave the slots untouched. Slots only
 * refer to materials, while ownCopies_ keeps the private ones alive. Each setter therefore ends by
 * releasing copies that no slot uses.
 */
#include "platform/engine/media/Renderer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Shader.h"

namespace engine {
namespace {

// The renderer owns its copies (they go with its memory), so they are not handed to the asset
// store as Material::NewCopy would.
std::shared_ptr<Material> CopyOf(const Material& original, std::string name) {
  std::shared_ptr<Shader> shader;
  // The copy shares the original's shader. shared_from_this needs a shader that is already owned
  // by a shared_ptr.
  if (Shader* raw = original.GetShader()) shader = std::static_pointer_cast<Shader>(raw->shared_from_this());
  auto copy = std::make_shared<Material>(std::move(shader));
  copy->SetName(std::move(name));
  copy->SetRenderQueue(original.GetRenderQueue());
  copy->CopyPropertiesFrom(original);
  return copy;
}

}  // namespace

Renderer::Renderer(const Renderer& other)
    : Component(other),
      enabled_(other.enabled_),
      sortingOrder_(other.sortingOrder_),
      sortingLayerName_(other.sortingLayerName_),
      materials_(other.materials_) {
  // Shared materials stay shared, but the source's private copies are duplicated: otherwise both
  // renderers would change the same material, and it would go away with the source. The name is
  // kept, so no second suffix is added.
  for (Ref<Material>& slot : materials_) {
    Material* material = slot.Get();
    if (material == nullptr || !other.OwnsMaterial(material)) continue;
    ownCopies_.push_back(CopyOf(*material, material->GetName()));
    slot = ownCopies_.back();
  }
}

bool Renderer::IsVisible() const {
  GameObject* object = GetGameObject();
  return enabled_ && object != nullptr && object->ActiveInHierarchy();
}

Material* Renderer::GetSharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front().Get();
}

void Renderer::SetSharedMaterial(Material* material) {
  if (materials_.empty()) {
    materials_.emplace_back(material);
  } else {
    // Only the first slot changes; the others keep their materials.
    materials_.front() = material;
  }
  DropUnusedCopies();
}

// Call it after the slots are updated, since they decide what survives. Setting a private copy
// back into a slot keeps it, while raw pointers to a dropped copy must no longer be used.
void Renderer::DropUnusedCopies() {
  // Copies that no slot holds any more would pile up under set/get loops.
  std::erase_if(ownCopies_, [this](const std::shared_ptr<Material>& own) {
    return std::none_of(materials_.begin(), materials_.end(),
                        [&own](const Ref<Material>& slot) { return slot.Get() == own.get(); });
  });
}

Material* Renderer::GetMaterial() {
  return materials_.empty() ? nullptr : InstanceAt(0);
}

std::vector<Material*> Renderer::GetSharedMaterials() const {
  std::vector<Material*> result;
  result.reserve(materials_.size());
  for (const Ref<Material>& slot : materials_) result.push_back(slot.Get());
  return result;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
  materials_.assign(materials.begin(), materials.end());
  DropUnusedCopies();
}

std::vector<Material*> Renderer::GetMaterials() {
  std::vector<Material*> result;
  result.reserve(materials_.size());
  // Copies are made per slot, so one shared material in two slots becomes two independent copies.
  for (std::size_t slot = 0; slot < materials_.size(); ++slot) result.push_back(InstanceAt(slot));
  return result;
}

bool Renderer::OwnsMaterial(const Material* material) const {
  return material != nullptr && std::any_of(ownCopies_.begin(), ownCopies_.end(),
                                            [material](const auto& own) { return own.get() == material; });
}

// The slot must exist; callers check that. The first call turns "Stone" into a copy named "Stone
// (Instance)", and later calls return that same copy until the slot is set to something else.
Material* Renderer::InstanceAt(std::size_t slot) {
  Material* material = materials_[slot].Get();
  if (material == nullptr || OwnsMaterial(material)) return material;
  // The copy is stored in ownCopies_ before the slot refers to it, because the slot alone would
  // not keep it alive.
  ownCopies_.push_back(CopyOf(*material, material->GetName() + " (Instance)"));
  materials_[slot] = ownCopies_.back();
  return ownCopies_.back().get();
}

void Renderer::DumpFields(nlohmann::json& fields) const {
  Component::DumpFields(fields);
  fields["enabled"] = enabled_;
  fields["sortingLayerName"] = sortingLayerName_;
  fields["sortingOrder"] = sortingOrder_;
  nlohmann::json materials = nlohmann::json::array();
  for (const Ref<Material>& slot : materials_) {
    // Empty slots are dumped as null, so positions in the array match the slot numbers.
    materials.push_back(slot ? nlohmann::json(slot->GetName()) : nlohmann::json(nullptr));
  }
  fields["materials"] = std::move(materials);
}

}  // namespace engine
