#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace club {

// One named pool of copies of a scene template: inactive copies parked under the pool root, handed
// out active and taken back. It grows by one copy whenever it is empty. Main thread only.
class TemplatePool {
 public:
  // Makes and parks `preloadCount` copies. The fourth argument is not used.
  TemplatePool(std::string name, const engine::GameObject* prefab, std::int32_t preloadCount, std::int32_t unused,
               engine::Transform* parent);

  const std::string& GetName() const noexcept { return name_; }

  // A parked copy, or else a new one, activated where it lies (under the pool root, or at the scene
  // root for a new copy); null with a warning when the template is gone.
  engine::GameObject* Take();
  // A new copy at the scene root; null when the template is gone.
  engine::GameObject* MakeCopy();
  // Deactivates the object and parks it under the pool root (its local placement kept).
  void Put(engine::GameObject* object);
  // Put, when the name is the pool's own.
  void Return(std::string_view poolName, engine::GameObject* object);
  // The parked copies when the name is the pool's own, else 0.
  std::int32_t Count(std::string_view poolName) const;
  // Destroys parked copies until no more than `keep` are parked, when the name is the pool's own.
  void Trim(std::string_view poolName, std::int32_t keep);

 private:
  std::string name_;
  engine::Ref<engine::Transform> parent_;
  engine::Ref<engine::GameObject> template_;
  std::vector<engine::Ref<engine::GameObject>> parked_;
};

}  // namespace club
