#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/MaterialPropertyBlock.h"

namespace engine {

// What draws an object: enabled flag, sorting layer and order, and its materials. The shared
// materials are assets used by many renderers; GetMaterial/GetMaterials give this renderer its
// own copies (made on first use, named "<name> (Instance)", kept for the renderer's life), so that
// changing them affects no other renderer. A copy of the renderer (Instantiate) makes copies of
// its own for the slots that held the original's copies. A copy that no slot holds any more
// (after a new material was set) is released; the rest go with the renderer.
class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other);

  bool IsEnabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Enabled and on an active object.
  bool IsVisible() const;

  int GetSortingOrder() const noexcept { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // Sorting layers by name ("Default" unless set; any name is taken).
  const std::string& GetSortingLayerName() const noexcept { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }

  // The first slot as it is (shared asset or this renderer's copy); null when there is none.
  Material* GetSharedMaterial() const;
  void SetSharedMaterial(Material* material);
  // This renderer's own copy of the first slot (made now when the slot holds a shared one); null
  // when the slot is empty.
  Material* GetMaterial();
  // Same as SetSharedMaterial: the slot takes the material as given.
  void SetMaterial(Material* material) { SetSharedMaterial(material); }

  std::vector<Material*> GetSharedMaterials() const;
  void SetSharedMaterials(const std::vector<Material*>& materials);
  // Copies for every filled slot (see GetMaterial).
  std::vector<Material*> GetMaterials();
  void SetMaterials(const std::vector<Material*>& materials) { SetSharedMaterials(materials); }

  // Values drawn over this renderer's materials without copying them: GetPropertyBlock fills
  // `block` with the renderer's current values, SetPropertyBlock replaces them.
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = propertyBlock_; }
  void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock_ = block; }

  // True when `material` is one of this renderer's own copies.
  bool OwnsMaterial(const Material* material) const;

  void DumpFields(nlohmann::json& fields) const override;

 private:
  Material* InstanceAt(std::size_t slot);
  void DropUnusedCopies();

  bool enabled_ = true;
  int sortingOrder_ = 0;
  std::string sortingLayerName_ = "Default";
  std::vector<Ref<Material>> materials_;
  std::vector<std::shared_ptr<Material>> ownCopies_;
  MaterialPropertyBlock propertyBlock_;
};

}  // namespace engine
