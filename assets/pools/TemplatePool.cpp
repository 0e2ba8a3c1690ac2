/*
 * Stores inactive copies of one template on a stack and clones another when the stack has none to
 * give. Take and Put move objects out and in, while Return, Count and Trim first compare the given
 * name with the pool's own and do nothing, or give 0, on a mismatch. Objects that are out are not
 * tracked here.
 */
#include "assets/pools/TemplatePool.h"

#include "core/log/LogHook.h"
#include "platform/engine/Instantiate.h"

namespace club {

TemplatePool::TemplatePool(std::string name, const engine::GameObject* prefab, std::int32_t preloadCount,
                           std::int32_t /*unused*/, engine::Transform* parent)
    : name_(std::move(name)), parent_(parent), template_(const_cast<engine::GameObject*>(prefab)) {
  for (std::int32_t i = 0; i < preloadCount; ++i) {
    engine::GameObject* copy = MakeCopy();
    // Without a template the remaining rounds would fail too, so the pool simply starts with fewer
    // copies.
    if (copy == nullptr) break;
    Put(copy);
  }
}

engine::GameObject* TemplatePool::MakeCopy() {
  const engine::GameObject* prefab = template_.Get();
  return prefab == nullptr ? nullptr : engine::Instantiate(prefab);
}

engine::GameObject* TemplatePool::Take() {
  engine::GameObject* object = nullptr;
  while (object == nullptr && !parked_.empty()) {
    object = parked_.back().Get();  // a parked copy destroyed by someone else is skipped
    parked_.pop_back();
  }
  if (object == nullptr) object = MakeCopy();
  if (object == nullptr) {
    LogHook::Warning("No object available & cannot grow pool: " + name_);
    return nullptr;
  }
  object->SetActive(true);
  return object;
}

void TemplatePool::Put(engine::GameObject* object) {
  if (!engine::IsAlive(object)) return;
  object->SetActive(false);
  parked_.emplace_back(object);
  object->GetTransform()->SetParent(parent_.Get(), false);
}

void TemplatePool::Return(std::string_view poolName, engine::GameObject* object) {
  if (poolName == name_) Put(object);
}

std::int32_t TemplatePool::Count(std::string_view poolName) const {
  return poolName == name_ ? static_cast<std::int32_t>(parked_.size()) : 0;
}

void TemplatePool::Trim(std::string_view poolName, std::int32_t keep) {
  if (poolName != name_) return;
  // The newest copies go first, and a negative keep counts as 0: with 5 parked and keep 2, the
  // last three parked are destroyed.
  while (static_cast<std::int32_t>(parked_.size()) > std::max(keep, 0)) {
    engine::Destroy(parked_.back().Get());
    parked_.pop_back();
  }
}

}  // namespace club
