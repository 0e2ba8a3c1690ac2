#pragma once

#include <cstdint>

#include "assets/objects/ObjectManager.h"
#include "platform/engine/Ref.h"

namespace club::bindings {

// What scripts get from ObjectManager.GetObjectList: the manager's own list of one type and state,
// read afresh at every access, so that scripts see the list change as the manager changes it. It
// names the list instead of pointing at it because the manager drops a list once it is empty; a
// dropped list (or a gone manager) reads as empty.
class ObjectInstanceList {
 public:
  ObjectInstanceList(Tessor::Common::ObjectManager* manager, Tessor::Common::ObjectType type,
                     Tessor::Common::ObjectManager::State state)
      : manager_(manager), type_(type), state_(state) {}

  std::int32_t GetCount() const;
  // Throws std::out_of_range past the end, like the other script lists.
  Tessor::Common::ObjectInstance* GetItem(std::int32_t index) const;

 private:
  Tessor::Common::ObjectManager::InstanceList* List() const;

  engine::Ref<Tessor::Common::ObjectManager> manager_;
  Tessor::Common::ObjectType type_;
  Tessor::Common::ObjectManager::State state_;
};

}  // namespace club::bindings
