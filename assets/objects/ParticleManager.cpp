/*
 * Takes instances from a pool, readies each one under the active root and files it by type in one
 * of three maps: real, placeholder or failed. The cap is decided by counting the live entries of
 * the real map, so it holds only while the maps stay accurate. Recycling clears an instance before
 * the pool takes it back, and the final release does this type by type before it empties the pool.
 */
#include "assets/objects/ParticleManager.h"

#include <utility>

#include "assets/caches/RefLists.h"
#include "core/scene/TouchUtil.h"
#include "platform/engine/GameObject.h"

namespace club {

ParticleInstance* ParticleManager::Create(const std::string& key, ParticleType type, std::int32_t layer) {
  if (key.empty()) return nullptr;
  ParticleInstance* instance = pool_.Get();
  if (instance == nullptr) return nullptr;
  engine::GameObject* object = instance->GetGameObject();
  engine::Transform* transform = object->GetTransform();
  transform->SetParent(ActiveRoot(), false);
  // A reused object may still sit where its last user put it. The reset follows the parenting
  // because the position is relative to the root.
  transform->SetLocalPosition(engine::Vector3{0, 0, 0});
  object->SetActive(true);
  object->SetName(key);
  instance->SetType(type);
  instance->manager_ = this;
  // Decided before the new instance counts: the cap holds exactly FakeNum real effects.
  const bool placeholder = ShouldFake(type);
  instance->Init(key, placeholder, layer);
  const engine::Ref<ParticleInstance> ref(instance);
  if (instance->IsFailed()) {
    failed_.Add(type, ref, false, true);
  } else if (instance->IsPlaceholder()) {
    fake_.Add(type, ref, false, true);
  } else {
    real_.Add(type, ref, false, true);
  }
  return instance;
}

ParticleInstance* ParticleManager::CreateAt(const std::string& key, ParticleType type,
                                            const engine::Vector3& position) {
  ParticleInstance* instance = Create(key, type, 0);
  // Set after Create returns, so whatever Init runs still sees the object at the root's origin.
  if (instance != nullptr) instance->SetPosition(position);
  return instance;
}

void ParticleManager::Recycle(ParticleInstance* instance) {
  if (!engine::IsAlive(instance)) return;
  instance->Clear(true);
  // The finished callback may have recycled it already.
  if (engine::IsAlive(instance)) pool_.Release(instance);
}

void ParticleManager::ScheduleRecycle(ParticleInstance* instance, float delay, bool detach) {
  if (engine::IsAlive(instance)) instance->ScheduleRecycle(delay, detach);
}

void ParticleManager::ScheduleFinish(ParticleInstance* instance, float delay, float afterSwitch, bool detach,
                                     ParticleInstance::FinishedCallback finished) {
  // For a null or destroyed instance the finished callback is dropped without being called.
  if (engine::IsAlive(instance)) instance->ScheduleFinish(delay, afterSwitch, detach, std::move(finished));
}

ParticleManager::Instances* ParticleManager::MapOf(State state) {
  switch (state) {
    case State::State_Real:
      return &real_;
    case State::State_Fake:
      return &fake_;
    case State::State_Failed:
      return &failed_;
    default:
      return nullptr;
  }
}

std::int32_t ParticleManager::Count(ParticleType type, State state) {
  if (state == State::State_All) {
    return Count(type, State::State_Real) + Count(type, State::State_Fake) + Count(type, State::State_Failed);
  }
  Instances* map = MapOf(state);
  if (map == nullptr) return 0;
  // Without this, instances destroyed from outside would keep filling the cap.
  DropDeadEntries(*map, type);
  return map->Count(type);
}

ParticleManager::InstanceList* ParticleManager::GetList(ParticleType type, State state) {
  Instances* map = MapOf(state);
  if (map == nullptr) return nullptr;
  DropDeadEntries(*map, type);
  return map->GetList(type, false);
}

ParticleManager::InstanceList ParticleManager::GetAll(ParticleType type) {
  InstanceList all;
  for (State state : {State::State_Real, State::State_Fake, State::State_Failed}) {
    TouchUtil::AddRange(&all, GetList(type, state), true);
  }
  return all;
}

// With FakeNum 50, 49 live real instances give false and the next one becomes the 50th; after that
// the answer is true until one goes. Placeholders and failed instances do not count, and FakeNum 0
// gives true for every type.
bool ParticleManager::ShouldFake(ParticleType type) { return Count(type, State::State_Real) >= FakeNum; }

void ParticleManager::ReleaseType(ParticleType type) {
  // GetAll returns a copy, so recycling may change the maps during the loop.
  for (const auto& instance : GetAll(type)) Recycle(instance.Get());
}

void ParticleManager::MarkFailed(ParticleInstance* instance) {
  if (!engine::IsAlive(instance)) return;
  const engine::Ref<ParticleInstance> ref(instance);
  // Only the maps change here, not the instance's flags. Both removals run, so the caller need not
  // know which map held the entry.
  failed_.Add(instance->Type(), ref, false, true);
  real_.Remove(instance->Type(), ref);
  fake_.Remove(instance->Type(), ref);
}

void ParticleManager::Unregister(ParticleInstance* instance) {
  if (!engine::IsAlive(instance)) return;
  const engine::Ref<ParticleInstance> ref(instance);
  // Tests the flags in the order Create does. They and the type must still match the map entry, so
  // call this before they are reset.
  Instances& map = instance->IsFailed() ? failed_ : instance->IsPlaceholder() ? fake_ : real_;
  map.Remove(instance->Type(), ref);
}

engine::Transform* ParticleManager::ActiveRoot() { return ActiveRootOf(activeRoot_, "Fx_Active"); }

void ParticleManager::Update() { pool_.FlushReleased(); }

void ParticleManager::OnRelease() {
  // Runs over 0 to 22, the gap in the enum included; a value without instances yields an empty
  // list.
  for (std::int32_t type = 0; type <= static_cast<std::int32_t>(ParticleType::Max); ++type) {
    ReleaseType(static_cast<ParticleType>(type));
  }
  pool_.Clear();
}

}  // namespace club
