#pragma once

#include <string>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace club {

// The pool bookkeeping of a row object that a TemplateCache hands out: the key of its pool and
// whether it is out. Main thread only.
class PooledItem : public engine::MonoBehaviour {
 public:
  std::string objKey;
  bool isUsing = false;
  engine::Ref<engine::Transform> mTrans;

  virtual void OnSpawn(const std::string& key) {
    objKey = key;
    isUsing = true;
  }
  virtual void OnDespawn() { isUsing = false; }

  void Awake() override { mTrans = GetTransform(); }
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace club
