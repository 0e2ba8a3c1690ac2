#pragma once

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RectTransform.h"
#include "platform/listview/OrvanelistVItem2.h"

namespace RecycleScrollView {

// The spare items of one template. Items returned during a pass stay visible until the pass ends,
// so that a take in the same pass gets the item just given back (the one the script still knows).
class ItemPool {
 public:
  ItemPool(engine::GameObject* prefab, float padding, float startPosOffset, int initCreateCount,
           engine::RectTransform* container);

  const std::string& GetPrefabName() const { return prefabName_; }
  // The last item returned in this pass, else the last pooled, else a new copy; made active, with
  // the pool's padding. Null when the template is gone.
  OrvanelistVItem2* Take();
  void Return(OrvanelistVItem2* item);
  // Ends a pass: the items returned in it are hidden and kept.
  void HideReturned();
  // Destroys every spare copy (shown items are not the pool's).
  void DestroyAll();

 private:
  OrvanelistVItem2* MakeCopy();

  engine::Ref<engine::GameObject> prefab_;
  std::string prefabName_;
  float padding_;
  float startPosOffset_;
  engine::Ref<engine::RectTransform> container_;
  std::vector<engine::Ref<OrvanelistVItem2>> pooled_;
  std::vector<engine::Ref<OrvanelistVItem2>> returned_;
};

}  // namespace RecycleScrollView
