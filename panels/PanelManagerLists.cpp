// The recycling lists and follow markers of the panel manager: lists start with an item handler
// that ties every item object to its Lua table, and the other members forward to the list.
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "panels/ControlLuaBehaviour.h"
#include "panels/PanelManager.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "ui/motion/UIFollowTarget.h"
#include "ui/lists/UIWarpContent.h"
#include "ui/lists/UIWarpLoopContent.h"
#include "ui/lists/UIWarpMultiContent.h"

namespace ClubFramework {

namespace {

// What the item handler of one list start works with, fixed when the list starts.
struct ItemBinding {
  // A weak reference, so a list that outlives its panel does not hold it; BindItem finds it null
  // then and leaves the item alone.
  engine::Ref<LuaBehaviour> panel;
  // The id the list was started with. It is handed to each control's Init and is not read again
  // from the panel later.
  std::int32_t panelId = LuaBehaviour::INVALID_ID;
  // The Lua table name that Init gets. The forwarding members leave it empty, since they make no
  // binding.
  std::string tableName;
  // Only a pointer is kept, so the text must outlive the list; the Init members pass string
  // literals.
  const char* listName = "";
};

// Runs a script callback of the list; its failure is logged and the list goes on.
template <class F>
void CallGuarded(F&& call, const engine::Object* context) {
  // Only exceptions derived from std::exception stop here; anything else thrown goes on to the
  // caller.
  try {
    call();
  } catch (const std::exception& error) {
    engine::Console::LogError(error.what(), context);
  }
}

// Binds one item object: its control behaviour (added when missing) registered in the panel's
// behaviour gives the item id; the control's Init calls "<table>.Create" with the data index; then
// `callScript(itemId)`. ".Create" and the callback may destroy the item or start the list again,
// so each step looks again at what it uses.
template <class CallScript>
void BindItem(const ItemBinding& binding, engine::GameObject* item, std::int32_t dataIndex, CallScript callScript) {
  // The item is held weakly too, because the callback further down runs after Init, when the item
  // may already be gone and its log context has to be looked up again.
  engine::Ref<engine::GameObject> object(item);
  LuaBehaviour* panel = binding.panel.Get();
  if (!object || panel == nullptr) return;
  ControlLuaBehaviour* control = item->GetComponent<ControlLuaBehaviour>();
  // A recycled item keeps its control behaviour, so the component is added only the first time the
  // object is bound.
  if (control == nullptr) control = item->AddComponent<ControlLuaBehaviour>();
  const std::int32_t itemId = panel->AddBehaviour(control);
  // A failed registration is logged but does not end the binding: Init and the callback still run.
  if (itemId == LuaBehaviour::INVALID_ID) {
    engine::Console::LogError(fmt::format("!!!!!!!!!!!!!!!!!{0} t_luaBeh.PanelId == -1", binding.listName), item);
  }
  if (control == nullptr) return;
  engine::Ref<ControlLuaBehaviour> alive(control);
  // Init is guarded on its own, so an error in ".Create" is logged and the list's callback still
  // gets its turn.
  CallGuarded([&] { control->Init(binding.panelId, itemId, dataIndex, binding.tableName); }, item);
  if (ControlLuaBehaviour* still = alive.Get()) {
    // The id is read from the control again instead of reusing itemId, because a restart of the
    // list during Init can have registered the same control under another id.
    const std::int32_t id = still->PanelId;
    CallGuarded([&] { callScript(id); }, object.Get());
  }
}

// The list of the kind at (panel id, component index) while the panel's behaviour has an id; the
// binding the list's item handler will use.
template <class List>
List* FindList(std::int32_t panelId, std::int32_t widgetId, const std::string& itemName, const char* listName,
               std::shared_ptr<const ItemBinding>* binding = nullptr) {
  LuaBehaviour* panel = PanelManager::GetLuaBehaviourByID(panelId);
  // A panel whose behaviour exists but has no id yet, or no longer has one, counts as missing.
  // Callers get null for this just as for an absent component, and do nothing.
  if (panel == nullptr || panel->PanelId == LuaBehaviour::INVALID_ID) return nullptr;
  List* list = panel->GetBehaviour<List>(widgetId);
  // The binding is built only when the list was found and the caller asked for it. It is shared
  // and const, so copies of the handler that the list makes all read one unchanging object.
  if (list != nullptr && binding != nullptr) {
    *binding = std::make_shared<const ItemBinding>(ItemBinding{engine::Ref<LuaBehaviour>(panel), panelId, itemName,
                                                               listName});
  }
  return list;
}

// The short form for members that only pass a call on: no binding pointer goes in, so nothing is
// allocated.
template <class List>
List* FindList(std::int32_t panelId, std::int32_t widgetId) {
  return FindList<List>(panelId, widgetId, std::string(), "");
}

}  // namespace

// Starting the same list again replaces its handler, so later items use the new table name and
// callback. When the panel or list is not found the call ends before anything is changed.
void PanelManager::InitWarpContent(std::int32_t panelId, std::int32_t widgetId, const std::string& itemName,
                                   std::int32_t count, bool resetPosition, const System::Action_int_int& onItem) {
  std::shared_ptr<const ItemBinding> binding;
  auto* list = FindList<club::UIWarpContent>(panelId, widgetId, itemName, "InitWarpContent", &binding);
  if (list == nullptr) return;
  // The handler has to be in place before Init, which may fill items at once. It holds the binding
  // and onItem by value because it outlives this call.
  list->onInitializeItem = club::UIWarpContent::InitializeItemHandler(
      [binding, onItem](engine::GameObject* item, int dataIndex) {
        // The inner lambda may capture by reference: BindItem calls it before returning and does
        // not store it.
        BindItem(*binding, item, dataIndex, [&](std::int32_t id) {
          if (onItem) onItem(id, dataIndex);
        });
      });
  list->Init(count, resetPosition);
}

// Here the number of entries comes from templateIndices: each element is the template of one data
// index, so {0, 0, 1} describes three entries, the last with template 1.
void PanelManager::InitWarpMultiContent(std::int32_t panelId, std::int32_t widgetId, const std::string& itemName,
                                        const std::vector<std::int32_t>& templateIndices,
                                        const System::Action_int_int_int& onItem) {
  std::shared_ptr<const ItemBinding> binding;
  auto* list = FindList<club::UIWarpMultiContent>(panelId, widgetId, itemName, "InitWarpMultiContent", &binding);
  if (list == nullptr) return;
  list->onInitializeItem = club::UIWarpMultiContent::InitializeItemHandler(
      [binding, onItem](engine::GameObject* item, int dataIndex, int templateIndex) {
        // Only the callback learns the template index; Init gets the data index alone, as for the
        // other lists.
        BindItem(*binding, item, dataIndex, [&](std::int32_t id) {
          if (onItem) onItem(id, dataIndex, templateIndex);
        });
      });
  list->Init(std::vector<int>(templateIndices.begin(), templateIndices.end()));
}

// Both filling and selecting an item go through BindItem, so a selection also runs the control's
// Init again before onSelect is called.
void PanelManager::InitWarpLoopContent(std::int32_t panelId, std::int32_t widgetId, const std::string& itemName,
                                       std::int32_t count, const System::Action_int_int_int& onItem,
                                       const System::Action_int_int_int& onSelect) {
  std::shared_ptr<const ItemBinding> binding;
  auto* list = FindList<club::UIWarpLoopContent>(panelId, widgetId, itemName, "InitWarpLoopContent", &binding);
  if (list == nullptr) return;
  // The position index goes second to the callbacks; ".Create" gets the data index.
  auto handler = [binding](const System::Action_int_int_int& callback) {
    return [binding, callback](engine::GameObject* item, int position, int dataIndex) {
      BindItem(*binding, item, dataIndex, [&](std::int32_t id) {
        if (callback) callback(id, position, dataIndex);
      });
    };
  };
  list->onInitializeItem = club::UIWarpLoopContent::InitializeItemHandler(handler(onItem));
  // Set before Init as well, so that a selection made while the list starts already reaches the
  // script.
  list->onSelectIndex = club::UIWarpLoopContent::SelectIndexHandler(handler(onSelect));
  list->Init(count);
}

void PanelManager::ClearWarpMultiContent(std::int32_t panelId, std::int32_t widgetId) {
  if (auto* list = FindList<club::UIWarpMultiContent>(panelId, widgetId)) list->Clear();
}

// Writes the field and calls nothing on the list, so any effect waits until the list next reads
// viewCount.
void PanelManager::SetViewCount(std::int32_t panelId, std::int32_t widgetId, std::int32_t count) {
  if (auto* list = FindList<club::UIWarpContent>(panelId, widgetId)) list->viewCount = count;
}

void PanelManager::ClearWarpLoopContent(std::int32_t panelId, std::int32_t widgetId) {
  if (auto* list = FindList<club::UIWarpLoopContent>(panelId, widgetId)) list->Clear();
}

void PanelManager::SetWarpLoopContentIndex(std::int32_t panelId, std::int32_t widgetId, std::int32_t index,
                                           bool immediate) {
  if (auto* list = FindList<club::UIWarpLoopContent>(panelId, widgetId)) list->SetIndex(index, immediate);
}

void PanelManager::RemoveItem(std::int32_t panelId, std::int32_t widgetId, std::int32_t index) {
  if (auto* list = FindList<club::UIWarpContent>(panelId, widgetId)) list->RemoveItem(index);
}

void PanelManager::InsertItem(std::int32_t panelId, std::int32_t widgetId, std::int32_t index) {
  if (auto* list = FindList<club::UIWarpContent>(panelId, widgetId)) list->InsertItem(index);
}

void PanelManager::JumpToIndex(std::int32_t panelId, std::int32_t widgetId, std::int32_t index) {
  if (auto* list = FindList<club::UIWarpContent>(panelId, widgetId)) list->JumpToIndex(index);
}

void PanelManager::JumpToIndexNew(std::int32_t panelId, std::int32_t widgetId, std::int32_t index) {
  if (auto* list = FindList<club::UIWarpContent>(panelId, widgetId)) list->JumpToIndexNew(index);
}

// The list receives onEnd. When the panel or list is not found, onEnd is not called, so a script
// must not wait for it in that case.
void PanelManager::JumpToIndex_Bottom_MultiWarp(std::int32_t panelId, std::int32_t widgetId, std::int32_t index,
                                                bool notify, const System::Action& onEnd) {
  if (auto* list = FindList<club::UIWarpMultiContent>(panelId, widgetId)) list->JumpToIndexBottom(index, notify, onEnd);
}

void PanelManager::JumpToPosByPercent(std::int32_t panelId, std::int32_t widgetId, float percent) {
  if (auto* list = FindList<club::UIWarpContent>(panelId, widgetId)) list->JumpToPosByPercent(percent);
}

void PanelManager::RemoveItemBydataIndex(std::int32_t panelId, std::int32_t widgetId, std::int32_t dataIndex) {
  if (auto* list = FindList<club::UIWarpMultiContent>(panelId, widgetId)) list->RemoveItemByDataIndex(dataIndex);
}

void PanelManager::InsertItemBytemplateIdx(std::int32_t panelId, std::int32_t widgetId, std::int32_t dataIndex,
                                           std::int32_t templateIndex) {
  if (auto* list = FindList<club::UIWarpMultiContent>(panelId, widgetId)) {
    list->InsertItemByTemplateIndex(dataIndex, templateIndex);
  }
}

// Unlike the other members this one goes through the object of the widget entry and asks it for
// the list, so the entry itself may be another component on the same object. The number is cast
// without a range check and must be a value of the Arrangement enum.
void PanelManager::OnChangeArrangement(std::int32_t panelId, std::int32_t widgetId, std::int32_t arrangement) {
  engine::GameObject* object = WidgetAddress(panelId, widgetId).EntryObject();
  auto* list = object != nullptr ? object->GetComponent<club::UIWarpContent>() : nullptr;
  if (list != nullptr) list->arrangement = static_cast<club::UIWarpContent::Arrangement>(arrangement);
}

// The marker is found through the widget address, not FindList; without a marker there the call
// does nothing.
void PanelManager::SetHpBarFollowItem(const WidgetAddress& at, std::int32_t itemId) {
  if (auto* marker = at.Get<club::UIFollowTarget>()) marker->SetFollowItem(itemId);
}

void PanelManager::ClearFollowItem(const WidgetAddress& at) {
  if (auto* marker = at.Get<club::UIFollowTarget>()) marker->Clear();
}

}  // namespace ClubFramework
