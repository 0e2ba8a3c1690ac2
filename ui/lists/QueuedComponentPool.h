#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "ui/lists/QueuedPoolItem.h"

namespace club {

// Lends copies of a template component and parks the ones handed back (inactive, shrunk to
// nothing, under the pool root) for the next loan. Without a template or a root the pool makes
// its own, an object named "T_" followed by the component type's name. Main thread only.
template <class T>
class QueuedComponentPool {
 public:
  explicit QueuedComponentPool(std::string typeName) : typeName_(std::move(typeName)) {}

  void SetRoot(engine::GameObject* root) { root_ = root; }
  engine::GameObject* GetRoot() const { return root_.Get(); }
  void SetTemplate(T* source) { template_ = source; }
  T* GetTemplate() const { return template_.Get(); }
  std::size_t ParkedCount() const { return parked_ ? parked_->size() : 0; }

  // A parked item, woken up, or a new active copy of the template.
  T* Get() {
    Queue& parked = Parked();
    while (!parked.empty()) {
      T* item = parked.front().Get();
      parked.pop_front();
      // A parked item a scene change took is gone: the next one serves.
      if (item == nullptr) continue;
      item->GetGameObject()->SetActive(true);
      return item;
    }
    T* source = template_.Get();
    if (source == nullptr) {
      engine::GameObject* holder = engine::GameObject::Create("T_" + typeName_);
      source = holder->AddComponent<T>();
      template_ = source;
    }
    engine::GameObject* copy = engine::Instantiate(source->GetGameObject());
    if (copy == nullptr) return nullptr;
    copy->SetActive(true);
    return copy->template GetComponent<T>();
  }

  // Parks the item: Clear, under the root, placement zeroed, inactive, queued.
  void Release(T* item) {
    if (!engine::IsAlive(item)) {
      engine::Console::LogError("t is null");
      return;
    }
    item->Clear();
    engine::Transform* transform = item->GetTransform();
    transform->SetParent(Root()->GetTransform());
    transform->SetLocalPosition(engine::Vector3::Zero());
    transform->SetLocalEulerAngles(engine::Vector3::Zero());
    transform->SetLocalScale(engine::Vector3::Zero());
    item->GetGameObject()->SetActive(false);
    Parked().push_back(engine::Ref<T>(item));
  }

 private:
  using Queue = std::deque<engine::Ref<T>>;

  Queue& Parked() {
    if (!parked_) parked_ = std::make_unique<Queue>();
    return *parked_;
  }

  engine::GameObject* Root() {
    if (engine::GameObject* root = root_.Get()) return root;
    engine::GameObject* root = engine::GameObject::Create("T_" + typeName_);
    engine::Transform* t = root->GetTransform();
    t->SetLocalPosition(engine::Vector3::Zero());
    t->SetLocalEulerAngles(engine::Vector3::Zero());
    t->SetLocalScale(engine::Vector3::Zero());
    root_ = root;
    return root;
  }

  std::string typeName_;
  engine::Ref<engine::GameObject> root_;
  engine::Ref<T> template_;
  std::unique_ptr<Queue> parked_;  // made on first use
};

}  // namespace club
