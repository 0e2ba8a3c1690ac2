// The text, button and show/hide helpers of the panel manager, addressed by widget address.
#include <algorithm>
#include <any>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/ClientEventManager.h"
#include "panels/ControlLuaBehaviour.h"
#include "panels/PanelManager.h"
#include "panels/TextUnescape.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace ClubFramework {

namespace {

engine::UI::Text* ButtonLabel(engine::UI::Button* button) {
  if (button == nullptr) return nullptr;
  engine::Transform* child = button->GetTransform()->Find("Text");
  return child != nullptr ? child->GetGameObject()->GetComponent<engine::UI::Text>() : nullptr;
}

engine::GameObject* AnyEntryObject(LuaBehaviour* behaviour, std::int32_t widgetId) {
  if (behaviour == nullptr) return nullptr;
  engine::Component* entry = behaviour->GetBehaviour(widgetId);
  return entry != nullptr ? entry->GetGameObject() : nullptr;
}

std::string ObjectPath(const engine::GameObject* object) {
  std::vector<const engine::GameObject*> chain;
  for (const engine::GameObject* at = object; at != nullptr; at = at->GetParent()) chain.push_back(at);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->GetName();
  }
  return path;
}

template <class T>
T* Typed(LuaBehaviour* behaviour, std::int32_t widgetId) {
  return behaviour != nullptr ? behaviour->GetBehaviour<T>(widgetId) : nullptr;
}

void SetText(engine::UI::Text* label, const std::optional<std::string>& text) {
  if (label == nullptr) return;
  if (!text) throw std::invalid_argument("PanelManager.SetTextValue: the text is null");
  label->SetText(UnescapeText(*text));
}

std::string TextOf(const engine::UI::Text* label) { return label != nullptr ? label->GetText() : std::string(); }

// The child behaviour of a one-child address must be a control behaviour in some operations.
LuaBehaviour* ControlChild(std::int32_t panelId, std::int32_t childId) {
  LuaBehaviour* panel = PanelManager::GetLuaBehaviourByID(panelId);
  return panel != nullptr ? panel->GetBehaviour<ControlLuaBehaviour>(childId) : nullptr;
}

}  // namespace

void PanelManager::SetTextValue(std::int32_t p, std::int32_t w, const std::optional<std::string>& text) {
  SetText(Typed<engine::UI::Text>(GetLuaBehaviourByID(p), w), text);
}
void PanelManager::SetTextValue(std::int32_t p, std::int32_t c, std::int32_t w, const std::optional<std::string>& text) {
  SetText(Typed<engine::UI::Text>(GetLuaBehaviourByID2(p, c), w), text);
}
void PanelManager::SetTextValue(std::int32_t p, std::int32_t c, std::int32_t g, std::int32_t w,
                                const std::optional<std::string>& text) {
  SetText(Typed<engine::UI::Text>(GetLuaBehaviourByID3(p, c, g), w), text);
}
std::string PanelManager::GetTextValue(std::int32_t p, std::int32_t w) {
  return TextOf(Typed<engine::UI::Text>(GetLuaBehaviourByID(p), w));
}
std::string PanelManager::GetTextValue(std::int32_t p, std::int32_t c, std::int32_t w) {
  return TextOf(Typed<engine::UI::Text>(GetLuaBehaviourByID2(p, c), w));
}
std::string PanelManager::GetTextValue(std::int32_t p, std::int32_t c, std::int32_t g, std::int32_t w) {
  return TextOf(Typed<engine::UI::Text>(GetLuaBehaviourByID3(p, c, g), w));
}
std::int32_t PanelManager::GetTextLength(std::int32_t p, std::int32_t w) { return Utf16Length(GetTextValue(p, w)); }
std::int32_t PanelManager::GetTextLength(std::int32_t p, std::int32_t c, std::int32_t w) {
  return Utf16Length(GetTextValue(p, c, w));
}
std::int32_t PanelManager::GetTextLength(std::int32_t p, std::int32_t c, std::int32_t g, std::int32_t w) {
  return Utf16Length(GetTextValue(p, c, g, w));
}

void PanelManager::SetButtonEnable(std::int32_t p, std::int32_t w, bool interactable) {
  if (auto* button = Typed<engine::UI::Button>(GetLuaBehaviourByID(p), w)) button->SetInteractable(interactable);
}
void PanelManager::SetButtonEnable(std::int32_t p, std::int32_t c, std::int32_t w, bool interactable) {
  if (auto* button = Typed<engine::UI::Button>(ControlChild(p, c), w)) button->SetInteractable(interactable);
}
void PanelManager::SetButtonEnable(std::int32_t p, std::int32_t c, std::int32_t g, std::int32_t w, bool interactable) {
  if (auto* button = Typed<engine::UI::Button>(GetLuaBehaviourByID3(p, c, g), w)) button->SetInteractable(interactable);
}

void PanelManager::SetButtonValue(std::int32_t p, std::int32_t w, const std::string& text) {
  if (auto* label = ButtonLabel(Typed<engine::UI::Button>(GetLuaBehaviourByID(p), w))) label->SetText(text);
}
void PanelManager::SetButtonValue(std::int32_t p, std::int32_t c, std::int32_t w, const std::string& text) {
  if (auto* label = ButtonLabel(Typed<engine::UI::Button>(GetLuaBehaviourByID2(p, c), w))) label->SetText(text);
}
void PanelManager::SetButtonValue(std::int32_t p, std::int32_t c, std::int32_t g, std::int32_t w,
                                  const std::string& text) {
  if (auto* label = ButtonLabel(Typed<engine::UI::Button>(GetLuaBehaviourByID3(p, c, g), w))) label->SetText(text);
}
std::string PanelManager::GetButtonValue(std::int32_t p, std::int32_t w) {
  return TextOf(ButtonLabel(Typed<engine::UI::Button>(GetLuaBehaviourByID(p), w)));
}
std::string PanelManager::GetButtonValue(std::int32_t p, std::int32_t c, std::int32_t w) {
  return TextOf(ButtonLabel(Typed<engine::UI::Button>(GetLuaBehaviourByID2(p, c), w)));
}
std::string PanelManager::GetButtonValue(std::int32_t p, std::int32_t c, std::int32_t g, std::int32_t w) {
  return TextOf(ButtonLabel(Typed<engine::UI::Button>(GetLuaBehaviourByID3(p, c, g), w)));
}

void PanelManager::ButtonAddClick(std::int32_t p, std::int32_t w, const System::Action& callback) {
  if (LuaBehaviour* behaviour = GetLuaBehaviourByID(p)) behaviour->AddButtonClick(w, callback);
}
void PanelManager::ButtonAddClick(std::int32_t p, std::int32_t c, std::int32_t w, const System::Action& callback) {
  if (LuaBehaviour* behaviour = GetLuaBehaviourByID2(p, c)) behaviour->AddButtonClick(w, callback);
}
void PanelManager::ButtonAddClick(std::int32_t p, std::int32_t c, std::int32_t g, std::int32_t w,
                                  const System::Action& callback) {
  if (LuaBehaviour* behaviour = GetLuaBehaviourByID3(p, c, g)) behaviour->AddButtonClick(w, callback);
}
void PanelManager::ButtonRemoveClick(std::int32_t p, std::int32_t w) {
  if (LuaBehaviour* behaviour = GetLuaBehaviourByID(p)) behaviour->RemoveButtonClick(w);
}
void PanelManager::ButtonRemoveClick(std::int32_t p, std::int32_t c, std::int32_t w) {
  if (LuaBehaviour* behaviour = GetLuaBehaviourByID2(p, c)) behaviour->RemoveButtonClick(w);
}
void PanelManager::ButtonRemoveClick(std::int32_t p, std::int32_t c, std::int32_t g, std::int32_t w) {
  if (LuaBehaviour* behaviour = GetLuaBehaviourByID3(p, c, g)) behaviour->RemoveButtonClick(w);
}

void PanelManager::SetObjectActive(engine::GameObject* object, bool active) {
  if (object == nullptr) return;
  engine::Ref<engine::GameObject> alive(object);
  object->SetActive(active);
  if (widgetActiveNotices_.empty() || !alive) return;
  const std::string path = ObjectPath(object);
  std::vector<std::string> endings;
  for (const auto& [id, ending] : widgetActiveNotices_) {
    if (path.ends_with(ending) && std::find(endings.begin(), endings.end(), ending) == endings.end()) {
      endings.push_back(ending);
    }
  }
  using TessorEngine::ClientEvents::ClientEventManager;
  if (endings.empty() || ClientEventManager::IsReleased()) return;
  ClientEventManager* hub = ClientEventManager::Instance();
  if (hub == nullptr) return;
  for (const std::string& ending : endings) {
    hub->PushImmediateEvent(GameEventID_Task_GuideObjActiveChange,
                            std::vector<std::any>{std::any(ending), std::any(active)});
  }
}

void PanelManager::SetActive(std::int32_t p, std::int32_t w, bool active) {
  SetObjectActive(AnyEntryObject(GetLuaBehaviourByID(p), w), active);
}
void PanelManager::SetActive(std::int32_t p, std::int32_t c, std::int32_t w, bool active) {
  SetObjectActive(AnyEntryObject(GetLuaBehaviourByID2(p, c), w), active);
}
void PanelManager::SetActive(std::int32_t p, std::int32_t c, std::int32_t g, std::int32_t w, bool active) {
  SetObjectActive(AnyEntryObject(GetLuaBehaviourByID3(p, c, g), w), active);
}
bool PanelManager::GetActive(std::int32_t p, std::int32_t w) {
  const engine::GameObject* object = AnyEntryObject(GetLuaBehaviourByID(p), w);
  return object != nullptr && object->ActiveSelf();
}
bool PanelManager::GetActive(std::int32_t p, std::int32_t c, std::int32_t w) {
  const engine::GameObject* object = AnyEntryObject(GetLuaBehaviourByID2(p, c), w);
  return object != nullptr && object->ActiveSelf();
}
bool PanelManager::GetActive(std::int32_t p, std::int32_t c, std::int32_t g, std::int32_t w) {
  const engine::GameObject* object = AnyEntryObject(GetLuaBehaviourByID3(p, c, g), w);
  return object != nullptr && object->ActiveSelf();
}
std::string PanelManager::GetPath(std::int32_t p, std::int32_t w) {
  const engine::GameObject* object = AnyEntryObject(GetLuaBehaviourByID(p), w);
  return object != nullptr ? ObjectPath(object) : std::string();
}
std::string PanelManager::GetPath(std::int32_t p, std::int32_t c, std::int32_t w) {
  const engine::GameObject* object = AnyEntryObject(GetLuaBehaviourByID2(p, c), w);
  return object != nullptr ? ObjectPath(object) : std::string();
}
std::string PanelManager::GetPath(std::int32_t p, std::int32_t c, std::int32_t g, std::int32_t w) {
  const engine::GameObject* object = AnyEntryObject(GetLuaBehaviourByID3(p, c, g), w);
  return object != nullptr ? ObjectPath(object) : std::string();
}

}  // namespace ClubFramework
