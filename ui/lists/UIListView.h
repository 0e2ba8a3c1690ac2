#pragma once

#include <memory>
#include <string>

#include "platform/bridge/Containers.h"
#include "platform/bridge/Callback.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "core/events/SystemDelegates.h"

namespace club {

// A short list that scripts fill: one copy of the item template per index under the content,
// named "000" to "998", kept by name for good (items beyond the count are hidden, never
// destroyed), each index and name handed to the script's callback. A layout on the content
// arranges the items; nothing recycles on scroll.
class UIListView : public engine::MonoBehaviour {
 public:
  using ItemList = bridge::HostList<engine::Ref<engine::GameObject>>;
  using ItemDictionary = bridge::HostDictionary<std::string, engine::Ref<engine::GameObject>>;
  static constexpr int kMaxCount = 999;

  engine::Ref<engine::GameObject> m_Content;
  engine::Ref<engine::GameObject> m_ItemPerfab;
  std::shared_ptr<ItemDictionary> m_dictItems = std::make_shared<ItemDictionary>();
  std::shared_ptr<ItemList> m_usingItems = std::make_shared<ItemList>();

  // The creation step: hides the template.
  void Awake() override;
  // Makes the list hold count items (a negative count does nothing), then calls the callback with
  // each item's position and name. A missing template, content or list throws the null-reference
  // failure.
  void InitListViewContent(int count, const System::Action_int_string& onCallBallInit);
  void OnChangeValue(int count, const System::Action_int_string& onCallBallInit) {
    InitListViewContent(count, onCallBallInit);
  }
  // Hides one item (it stays in use and in the dictionary).
  void RecycleItem(engine::GameObject* item);

  std::shared_ptr<engine::Component> Clone() const override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::GameObject* GetItem(int index);
};

}  // namespace club
