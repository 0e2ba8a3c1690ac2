// The show/hide helpers of the panel manager on widget addresses (any entry).
#include <algorithm>
#include <any>
#include <vector>

#include "core/events/ClientEventManager.h"
#include "panels/PanelManager.h"
#include "platform/engine/GameObject.h"

namespace ClubFramework {

// Walks up to the root, then joins the names in reverse: a Button in Panel in Canvas gives
// "Canvas/Panel/Button". Null gives an empty path.
std::string PanelManager::ObjectPath(const engine::GameObject* object) {
  std::vector<const engine::GameObject*> chain;
  for (const engine::GameObject* at = object; at != nullptr; at = at->GetParent()) chain.push_back(at);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->GetName();
  }
  return path;
}

void PanelManager::SetObjectActive(engine::GameObject* object, bool active) {
  if (object == nullptr) return;
  // SetActive can run code that destroys the object; the reference reveals that before the path is
  // read from it.
  engine::Ref<engine::GameObject> alive(object);
  object->SetActive(active);
  if (widgetActiveNotices_.empty() || !alive) return;
  const std::string path = ObjectPath(object);
  std::vector<std::string> endings;
  for (const auto& [id, ending] : widgetActiveNotices_) {
    // Several notices may share an ending; it is reported once. Endings are collected first, so
    // event handlers that change the notices do not disturb this loop.
    if (path.ends_with(ending) && std::find(endings.begin(), endings.end(), ending) == endings.end()) {
      endings.push_back(ending);
    }
  }
  using TessorEngine::ClientEvents::ClientEventManager;
  if (endings.empty() || ClientEventManager::IsReleased()) return;
  ClientEventManager* hub = ClientEventManager::Instance();
  if (hub == nullptr) return;
  for (const std::string& ending : endings) {
    // Sent on every call, even when the object already had this state.
    hub->PushImmediateEvent(GameEventID_Task_GuideObjActiveChange,
                            std::vector<std::any>{std::any(ending), std::any(active)});
  }
}

void PanelManager::SetActive(const WidgetAddress& at, bool active) { SetObjectActive(at.EntryObject(), active); }

// Reads the object's own flag, so a widget under a hidden parent can still report true.
bool PanelManager::GetActive(const WidgetAddress& at) {
  const engine::GameObject* object = at.EntryObject();
  return object != nullptr && object->ActiveSelf();
}

std::string PanelManager::GetPath(const WidgetAddress& at) {
  const engine::GameObject* object = at.EntryObject();
  return object != nullptr ? ObjectPath(object) : std::string();
}

}  // namespace ClubFramework
