/*
 * Connects a panel object to the Lua table that bears the object's name and gives Lua access to
 * its widgets by number. The lifecycle methods forward to Lua functions and report showing,
 * closing and fading to the event hub. Lua first registers components with AddBehaviour and then
 * passes the returned index to the methods that bind listeners or steer lists. Each bound listener
 * is recorded under a text key, which lets it be removed singly or with all others in ClearLists.
 * Indexes and bindings last until those lists are cleared.
 */
#include "panels/LuaBehaviour.h"

#include <any>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "core/events/ClientEventManager.h"
#include "panels/PanelManager.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "script/LuaCallAdapter.h"
#include "ui/input/VoiceButtonEX.h"

namespace ClubFramework {

namespace {

// Only objects named this way raise panel events: "p_gameCtrl" does, "item_3" does not. The check
// is case-sensitive.
bool IsPanelName(const std::string& name) { return name.starts_with("p_"); }

// A failing Lua function of one panel must not leave the step half done: log it and go on.
template <class F>
void CallGuarded(F&& call, const engine::Object* context) {
  try {
    call();
  } catch (const std::exception& error) {
    engine::Console::LogException(error, context);
  }
}

// The event carries two values in a fixed order, the name as std::string and then the flag as
// bool. A receiver has to cast to exactly these types.
void PushPanelEvent(const std::optional<std::int32_t>& id, const std::string& name, bool flag) {
  using TessorEngine::ClientEvents::ClientEventManager;
  // Asked before Instance, so that a panel disabled after the hub's release does not reach for it
  // again.
  if (ClientEventManager::IsReleased()) return;
  ClientEventManager* hub = ClientEventManager::Instance();
  if (hub == nullptr) return;
  hub->PushImmediateEvent(id, std::vector<std::any>{std::any(name), std::any(flag)});
}

}  // namespace

LuaBehaviour::LuaBehaviour() = default;
LuaBehaviour::~LuaBehaviour() = default;

// Read from the object at each call, so renaming the object redirects later Lua calls to another
// table. Without an object the name is empty.
std::string LuaBehaviour::LuaName() const {
  const engine::GameObject* object = GetGameObject();
  return object != nullptr ? object->GetName() : std::string();
}

void LuaBehaviour::Awake() {
  // Registration comes first because the Lua Awake call below already passes the id.
  PanelId = PanelManager::AddLuaBehaviour(this);
  if (club::LuaCallAdapter* adapter = PanelManager::callLuaFuncAdapter) {
    const std::string name = LuaName();
    CallGuarded([&] { adapter->CallLuaFunc(name + ".Awake", PanelId); }, this);
    // Guarded separately from the call above, so an error in Awake does not keep AwakeLate from
    // running.
    CallGuarded([&] { adapter->CallLuaFunc(name + ".AwakeLate", GetGameObject()); }, this);
  } else {
    engine::Console::LogError("LuaBehaviour.Awake PanelCoreManager.callLuaFuncAdapter is null.", this);
  }
  engine::GameObject* object = GetGameObject();
  engine::UI::CanvasGroup* group = object != nullptr ? object->GetComponent<engine::UI::CanvasGroup>() : nullptr;
  // Looked up after the Lua calls, so a group that they add to the object is found as well.
  canvasGroup_ = group;
  // Starting from the current alpha keeps the first Update from taking the initial value for a
  // change.
  if (group != nullptr) lastAlpha_ = group->GetAlpha();
}

void LuaBehaviour::Start() {
  if (club::LuaCallAdapter* adapter = PanelManager::callLuaFuncAdapter) {
    const std::string name = LuaName();
    CallGuarded([&] { adapter->CallLuaFunc(name + ".Start"); }, this);
  } else {
    engine::Console::LogError("LuaBehaviour.Start PanelCoreManager.callLuaFuncAdapter is null.", this);
  }
  // Set only after Lua's Start has run, or failed and been logged. From here on OnEnable reports
  // the panel as shown.
  started_ = true;
  if (IsPanelName(LuaName())) RaiseShowClose(true);
}

void LuaBehaviour::OnEnable() {
  if (club::LuaCallAdapter* adapter = PanelManager::callLuaFuncAdapter) {
    const std::string name = LuaName();
    CallGuarded([&] { adapter->CallLuaFunc(name + ".OnEnable"); }, this);
  } else {
    engine::Console::LogError("LuaBehaviour.OnEnable PanelCoreManager.callLuaFuncAdapter is null.", this);
  }
  // An enable that comes before Start raises nothing, since Start raises the event itself. The
  // first showing is therefore reported once, and later ones from here.
  if (started_ && IsPanelName(LuaName())) RaiseShowClose(true);
}

void LuaBehaviour::OnDisable() {
  // Read once up front, because the Lua call, the error text and the event check all use it.
  const std::string name = LuaName();
  if (club::LuaCallAdapter* adapter = PanelManager::callLuaFuncAdapter) {
    CallGuarded([&] { adapter->CallLuaFunc(name + ".OnDisable"); }, this);
  } else {
    engine::Console::LogError("LuaBehaviour.OnDisable PanelCoreManager.callLuaFuncAdapter is null. " + name, this);
  }
  if (IsPanelName(name)) RaiseShowClose(false);
}

void LuaBehaviour::OnDestroy() {
  // Leaves the panel registry before Lua hears of the destruction.
  PanelManager::ForgetDestroyedBehaviour(this);
  const std::string name = LuaName();
  if (club::LuaCallAdapter* adapter = PanelManager::callLuaFuncAdapter) {
    CallGuarded([&] { adapter->CallLuaFunc(name + ".OnDestroy"); }, this);
  } else {
    engine::Console::LogError("LuaBehaviour.OnDestroy PanelCoreManager.callLuaFuncAdapter is null. " + name, this);
  }
  // Comes last, so that Lua's OnDestroy can still use its widget and object indexes.
  ClearLists();
}

void LuaBehaviour::ClearLists() {
  ClearClick();
  PanelClear();
  ClearObjs();
  // A behaviour enabled after this does not report itself as shown until Start has run again.
  started_ = false;
}

void LuaBehaviour::RaiseShowClose(bool shown) { PushPanelEvent(GameEventID_Game_UIShowClose, LuaName(), shown); }

// One throttle for the clicks of all behaviours, not one per button. After a click accepted at
// frame 100, one at frame 102 is refused (2 < 3) and one at 103 passes. A refused click does not
// move the stored frame, so steady clicking cannot block itself.
bool LuaBehaviour::CheckClick() {
  const std::int32_t frame = engine::Time::GetFrameCount();
  if (frame - lastClickFrame_ < 3) return false;
  lastClickFrame_ = frame;
  return true;
}

// Any alpha below 1 counts, including a group that rests at 0. A panel without a live canvas group
// is never fading.
bool LuaBehaviour::IsFading() const {
  const engine::UI::CanvasGroup* group = canvasGroup_.Get();
  return group != nullptr && group->GetAlpha() < 1.0f;
}

void LuaBehaviour::Update() {
  if (!IsActiveAndEnabled()) return;
  const engine::UI::CanvasGroup* group = canvasGroup_.Get();
  if (group == nullptr) return;
  const float alpha = group->GetAlpha();
  // Exact comparison is enough here, as it only asks whether the value was changed since the last
  // look.
  if (alpha == lastAlpha_) return;
  const std::string name = LuaName();
  if (!IsPanelName(name)) return;
  // Reports just the ends of a fade. For alpha going 0, 0.3, 0.7, 1 the event is pushed at 0.3
  // (leaving 0) and at 1 (arriving), but not at 0.7.
  if (lastAlpha_ == 1.0f || lastAlpha_ == 0.0f || alpha == 1.0f || alpha == 0.0f) {
    PushPanelEvent(GameEventID_Game_UIFadePlay, name, false);
  }
  lastAlpha_ = alpha;
}

// Adding the same object twice gives the same index. Entries are not removed singly, so an index
// stays valid until ClearObjs.
std::int32_t LuaBehaviour::AddObj(engine::Object* object) {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    // nil matches the first entry that reads as nil (a nil one, or one whose object is gone).
    if (objects_[i].Get() == object) return static_cast<std::int32_t>(i);
  }
  objects_.emplace_back(object);
  return static_cast<std::int32_t>(objects_.size() - 1);
}

// Null has three causes: an index out of range, an entry added as null, and an object that is gone
// since.
engine::Object* LuaBehaviour::GetObjById(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= objects_.size()) return nullptr;
  return objects_[static_cast<std::size_t>(index)].Get();
}

void LuaBehaviour::ClearObjs() { objects_.clear(); }

void LuaBehaviour::ClearClick() {
  // The listeners this behaviour added go with their keys, so that a control bound again after
  // the clear has one listener (and a throttled click reaches the new callback).
  auto unbindAll = [](auto& registry) {
    // The registry is emptied before any unbind function runs, so the loop walks a private map
    // that nothing reached from those functions can change.
    auto taken = std::move(registry);
    registry.clear();
    for (auto& [key, bound] : taken) {
      // Takes back only the listener added here; listeners that other code put on the control
      // stay.
      if (bound.unbind) bound.unbind();
    }
  };
  unbindAll(buttonCallbacks_);
  unbindAll(toggleCallbacks_);
  unbindAll(dropdownCallbacks_);
  unbindAll(sliderCallbacks_);
  unbindAll(inputCallbacks_);
}

// Ends all indexes given out by AddBehaviour. The next component added starts again at 0.
void LuaBehaviour::PanelClear() {
  behaviourCache_.clear();
  requestedSprites_.clear();
}

// Only notes which sprite was last asked for and leaves the image itself alone. A later request
// for the same image replaces the earlier name.
void LuaBehaviour::SetImageSprite(engine::UI::Image* image, const std::string& spriteName) {
  if (image == nullptr) return;
  requestedSprites_[image] = spriteName;
}

bool LuaBehaviour::IsImageSpriteCorrect(engine::UI::Image* image, const std::string& spriteName) const {
  const auto found = requestedSprites_.find(image);
  // The requested name only has to occur within the given one: a request for "icon_a" accepts
  // "icon_a(Clone)" but not "icon_b". An image without a request is never correct.
  return found != requestedSprites_.end() && spriteName.find(found->second) != std::string::npos;
}

std::int32_t LuaBehaviour::AddBehaviour(engine::Component* component) {
  // A destroyed component is refused as well, since its entry could only read as null.
  if (component == nullptr || component->IsDestroyed()) {
    engine::Console::LogError("LuaBehaviour.AddBehaviour error hehaviour is null", this);
    return INVALID_ID;
  }
  for (std::size_t i = 0; i < behaviourCache_.size(); ++i) {
    // A component already in the cache keeps its index, so Lua may register it repeatedly without
    // using up numbers.
    if (behaviourCache_[i].Get() == component) return static_cast<std::int32_t>(i);
  }
  behaviourCache_.emplace_back(component);
  return static_cast<std::int32_t>(behaviourCache_.size() - 1);
}

engine::Component* LuaBehaviour::GetBehaviour(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= behaviourCache_.size()) {
    if (OutLog) {
      engine::Console::LogWarning(fmt::format("LuaBehaviour.GetBehaviourByID id {0} faild, behaviourCache.Count is {1}",
                                              index, behaviourCache_.size()),
                                  this);
    }
    return nullptr;
  }
  // Still null when the component was destroyed after it was added; this case logs no warning.
  return behaviourCache_[static_cast<std::size_t>(index)].Get();
}

// The entry must not be null: typeid on it yields the actual class of the component, which the
// warning sets beside the requested one.
void LuaBehaviour::WarnType(const engine::Component* entry, const std::string& requested) const {
  if (!OutLog) return;
  engine::Console::LogWarning(
      fmt::format("LuaBehaviour.GetBehaviour<{0}> faild behaviour type is {1}", requested,
                  club::SimpleTypeName(typeid(*entry))),
      this);
  const engine::GameObject* object = entry->GetGameObject();
  engine::Console::LogWarning(object != nullptr ? object->GetName() : std::string());
}

// Goes through the Transform, so the index has to belong to a registered Transform and not to some
// other component of the object.
engine::GameObject* LuaBehaviour::GetGameObjectById(std::int32_t index) const {
  engine::Transform* transform = GetBehaviour<engine::Transform>(index);
  return transform != nullptr ? transform->GetGameObject() : nullptr;
}

// An object "btnOk" at index 4 gives "btnOkcomid:4". The index keeps controls with equal object
// names apart. The name is read anew each time, so it has to be the same when the listener is
// added and when it is removed.
std::string LuaBehaviour::ControlKey(const engine::Component* control, std::int32_t index) const {
  const engine::GameObject* object = control->GetGameObject();
  return fmt::format("{0}comid:{1}", object != nullptr ? object->GetName() : std::string(), index);
}

// Both bind methods call this before they add a listener, so a refused key leaves the control
// unchanged.
void LuaBehaviour::CheckKeyFree(bool taken, const std::string& what, const std::string& key) {
  if (taken) throw std::invalid_argument(what + ": an item with the same key has already been added. Key: " + key);
}

namespace {
// The key for controls that are told apart by object name alone. Within one registry two such
// controls with the same name collide, and binding the second one throws.
std::string ObjectName(const engine::Component* control) {
  const engine::GameObject* object = control->GetGameObject();
  return object != nullptr ? object->GetName() : std::string();
}
}  // namespace

namespace {
// Adds the listener to the control's event and gives the way to take exactly that listener back
// while the control lives.
template <class Control, class GetEvent, class Listener>
std::function<void()> AddTracked(Control* control, GetEvent getEvent, Listener listener) {
  const int id = getEvent(*control).AddListener(std::move(listener));
  // Holds a reference that reads as null once the control is destroyed, not a plain pointer, so
  // unbinding late does nothing.
  return [ref = engine::Ref<Control>(control), getEvent, id] {
    if (Control* live = ref.Get()) getEvent(*live).RemoveListener(id);
  };
}
constexpr auto kClickOf = [](auto& control) -> auto& { return control.GetOnClick(); };
constexpr auto kChangeOf = [](auto& control) -> auto& { return control.GetOnValueChanged(); };

// Removes every run-time listener of the control's event and forgets the key, when it is bound.
template <class Map, class Control, class GetEvent>
void UnbindAll(Map& registry, Control* control, const std::string& key, GetEvent getEvent) {
  // A control whose key is not bound here keeps its listeners.
  if (control == nullptr || !registry.contains(key)) return;
  getEvent(*control).RemoveAllListeners();
  // The stored unbind function is dropped without a call, as its listener went with all the
  // others.
  registry.erase(key);
}
}  // namespace

// Serves both button classes, which share one registry. The listener holds its own copy of the
// callback and does not refer to this behaviour.
template <class Control>
void LuaBehaviour::BindClick(Control* control, const std::string& key, const System::Action& callback,
                             const char* what) {
  CheckKeyFree(buttonCallbacks_.contains(key), what, key);
  std::function<void()> unbind = AddTracked(control, kClickOf, [callback] {
    if (CheckClick()) callback();
  });
  buttonCallbacks_.emplace(key, Bound<System::Action>{callback, std::move(unbind)});
}

// Value changes are not throttled, unlike clicks: every change reaches the callback.
template <class Callback, class Control>
void LuaBehaviour::BindChange(std::map<std::string, Bound<Callback>>& registry, Control* control,
                              const std::string& key, const Callback& callback, const char* what) {
  CheckKeyFree(registry.contains(key), what, key);
  std::function<void()> unbind =
      AddTracked(control, kChangeOf, [callback](auto value) { callback(std::move(value)); });
  registry.emplace(key, Bound<Callback>{callback, std::move(unbind)});
}

void LuaBehaviour::AddButtonClick(std::int32_t index, const System::Action& callback) {
  // An empty callback is ignored without a lookup. A second bind for the same key throws until
  // RemoveButtonClick or ClearClick frees it.
  if (!callback) return;
  auto& button = RequireBehaviour<engine::UI::Button>(index, "LuaBehaviour.AddButtonClick");
  BindClick(&button, ControlKey(&button, index), callback, "LuaBehaviour.AddButtonClick");
}

void LuaBehaviour::RemoveButtonClick(std::int32_t index) {
  engine::UI::Button* button = GetBehaviour<engine::UI::Button>(index);
  if (button != nullptr) UnbindAll(buttonCallbacks_, button, ControlKey(button, index), kClickOf);
}

// Keyed by object name without the index, so RemoveExButtonClick has to build its key the same
// way.
void LuaBehaviour::AddExButtonClick(std::int32_t index, const System::Action& callback) {
  if (!callback) return;
  auto& button = RequireBehaviour<club::VoiceButtonEX>(index, "LuaBehaviour.AddExButtonClick");
  BindClick(&button, ObjectName(&button), callback, "LuaBehaviour.AddExButtonClick");
}

void LuaBehaviour::RemoveExButtonClick(std::int32_t index) {
  club::VoiceButtonEX* button = GetBehaviour<club::VoiceButtonEX>(index);
  if (button != nullptr) UnbindAll(buttonCallbacks_, button, ObjectName(button), kClickOf);
}

void LuaBehaviour::AddToggleChange(std::int32_t index, const System::Action_bool& callback) {
  // Without a panel id nothing is bound and nothing is logged. The click methods have no such
  // condition.
  if (!callback || PanelId == INVALID_ID) return;
  auto& toggle = RequireBehaviour<engine::UI::Toggle>(index, "LuaBehaviour.AddToggleChange");
  BindChange(toggleCallbacks_, &toggle, ControlKey(&toggle, index), callback, "LuaBehaviour.AddToggleChange");
}

void LuaBehaviour::RemoveToggleChange(std::int32_t index) {
  engine::UI::Toggle* toggle = GetBehaviour<engine::UI::Toggle>(index);
  if (toggle != nullptr) UnbindAll(toggleCallbacks_, toggle, ControlKey(toggle, index), kChangeOf);
}

void LuaBehaviour::AddDropDownChange(std::int32_t index, const System::Action_int& callback) {
  if (!callback || PanelId == INVALID_ID) return;
  auto& dropdown = RequireBehaviour<engine::UI::Dropdown>(index, "LuaBehaviour.AddDropDownChange");
  BindChange(dropdownCallbacks_, &dropdown, ObjectName(&dropdown), callback,
             "LuaBehaviour.AddDropDownChange");
}

void LuaBehaviour::RemoveDropDownChange(std::int32_t index) {
  engine::UI::Dropdown* dropdown = GetBehaviour<engine::UI::Dropdown>(index);
  if (dropdown != nullptr) UnbindAll(dropdownCallbacks_, dropdown, ObjectName(dropdown), kChangeOf);
}

void LuaBehaviour::AddSliderChange(std::int32_t index, const System::Action_float& callback) {
  if (!callback || PanelId == INVALID_ID) return;
  auto& slider = RequireBehaviour<engine::UI::Slider>(index, "LuaBehaviour.AddSliderChange");
  BindChange(sliderCallbacks_, &slider, ObjectName(&slider), callback, "LuaBehaviour.AddSliderChange");
}

void LuaBehaviour::RemoveSliderChange(std::int32_t index) {
  engine::UI::Slider* slider = GetBehaviour<engine::UI::Slider>(index);
  if (slider != nullptr) UnbindAll(sliderCallbacks_, slider, ObjectName(slider), kChangeOf);
}

void LuaBehaviour::OnValueChanged(std::int32_t index, const System::Action_string& callback) {
  if (!callback || PanelId == INVALID_ID) return;
  auto& input = RequireBehaviour<engine::UI::InputField>(index, "LuaBehaviour.OnValueChanged");
  BindChange(inputCallbacks_, &input, ObjectName(&input), callback, "LuaBehaviour.OnValueChanged");
}

void LuaBehaviour::RemoveOnValueChanged(std::int32_t index) {
  engine::UI::InputField* input = GetBehaviour<engine::UI::InputField>(index);
  if (input != nullptr) UnbindAll(inputCallbacks_, input, ObjectName(input), kChangeOf);
}

void LuaBehaviour::InitDropdownView(std::int32_t index, const std::vector<std::string>* texts,
                                    std::int32_t selected) {
  auto& dropdown = RequireBehaviour<engine::UI::Dropdown>(index, "LuaBehaviour.InitDropdownView");
  // Checked before ClearOptions, so a null list leaves the present options in place.
  if (texts == nullptr)
    throw engine::NullReferenceError("LuaBehaviour.InitDropdownView: the list of texts is null");
  dropdown.ClearOptions();
  dropdown.AddOptions(*texts);
  // With three texts, 0 to 2 select an entry. Other values, such as -1, skip the selection and
  // leave the dropdown's value to the calls above.
  if (selected >= 0 && static_cast<std::size_t>(selected) < texts->size()) dropdown.SetValue(selected);
}

// For calls that may quietly do nothing: callers test the result and return when it is null.
template <class List>
List* LuaBehaviour::GetList(std::int32_t index) const {
  return PanelId == INVALID_ID ? nullptr : GetBehaviour<List>(index);
}

// Null only when this behaviour has no panel id. Past that check the result is the address of a
// reference, so callers need a single test.
template <class List>
List* LuaBehaviour::RequireList(std::int32_t index, const char* member) const {
  return PanelId == INVALID_ID ? nullptr : &RequireBehaviour<List>(index, member);
}

// The message names the Lua-facing method, the expected kind and the index, so a script error can
// be traced to its call.
void LuaBehaviour::ThrowMissing(const char* member, const std::string& kind, std::int32_t index) {
  throw engine::NullReferenceError(fmt::format("{0}: no {1} at widget id {2}", member, kind, index));
}

void LuaBehaviour::InitWarpContent(std::int32_t index, std::int32_t count, bool resetPosition,
                                   const club::UIWarpContent::InitializeItemHandler& onItem) {
  club::UIWarpContent* list = GetList<club::UIWarpContent>(index);
  if (list == nullptr) return;
  // Assigned before Init, so that items set up during Init already get the new handler.
  list->onInitializeItem = onItem;
  list->Init(count, resetPosition);
}

void LuaBehaviour::SetViewCount(std::int32_t index, std::int32_t viewCount) {
  if (auto* list = GetList<club::UIWarpContent>(index)) list->viewCount = viewCount;
}

void LuaBehaviour::SetWarpContentCellSize(std::int32_t index, float width, float height) {
  // Sets the fields alone; no layout is requested here.
  if (auto* list = GetList<club::UIWarpContent>(index)) {
    list->cellWidth = width;
    list->cellHeight = height;
  }
}

void LuaBehaviour::InsertItem(std::int32_t index, std::int32_t dataIndex) {
  if (auto* list = RequireList<club::UIWarpContent>(index, "LuaBehaviour.InsertItem"))
    list->InsertItem(dataIndex);
}

void LuaBehaviour::RemoveItem(std::int32_t index, std::int32_t dataIndex) {
  if (auto* list = RequireList<club::UIWarpContent>(index, "LuaBehaviour.RemoveItem"))
    list->RemoveItem(dataIndex);
}

void LuaBehaviour::JumpToIndex(std::int32_t index, std::int32_t dataIndex) {
  if (auto* list = RequireList<club::UIWarpContent>(index, "LuaBehaviour.JumpToIndex"))
    list->JumpToIndex(dataIndex);
}

void LuaBehaviour::JumpToIndexNew(std::int32_t index, std::int32_t dataIndex) {
  if (auto* list = RequireList<club::UIWarpContent>(index, "LuaBehaviour.JumpToIndexNew"))
    list->JumpToIndexNew(dataIndex);
}

void LuaBehaviour::JumpToPosByPercent(std::int32_t index, float fraction) {
  if (auto* list = RequireList<club::UIWarpContent>(index, "LuaBehaviour.JumpToPosByPercent"))
    list->JumpToPosByPercent(fraction);
}

void LuaBehaviour::InitWarpMultiContent(std::int32_t index, const std::vector<std::int32_t>& templateIndexes,
                                        const club::UIWarpMultiContent::InitializeItemHandler& onItem) {
  club::UIWarpMultiContent* list = GetList<club::UIWarpMultiContent>(index);
  if (list == nullptr) return;
  // As with the single-template list, the handler is in place before Init sees the template
  // indexes.
  list->onInitializeItem = onItem;
  list->Init(std::vector<int>(templateIndexes.begin(), templateIndexes.end()));
}

void LuaBehaviour::ClearWarpMultiContent(std::int32_t index) {
  if (auto* list = RequireList<club::UIWarpMultiContent>(index, "LuaBehaviour.ClearWarpMultiContent"))
    list->Clear();
}

void LuaBehaviour::JumpToIndex_Bottom_MultiWarp(std::int32_t index, std::int32_t dataIndex, bool notify,
                                                const System::Action& onEnd) {
  if (auto* list = RequireList<club::UIWarpMultiContent>(index, "LuaBehaviour.JumpToIndex_Bottom_MultiWarp"))
    list->JumpToIndexBottom(dataIndex, notify, onEnd);
}

void LuaBehaviour::InsertItemBytemplateIdx(std::int32_t index, std::int32_t dataIndex, std::int32_t templateIndex) {
  if (auto* list = RequireList<club::UIWarpMultiContent>(index, "LuaBehaviour.InsertItemBytemplateIdx"))
    list->InsertItemByTemplateIndex(dataIndex, templateIndex);
}

void LuaBehaviour::RemoveItemBydataIndex(std::int32_t index, std::int32_t dataIndex) {
  if (auto* list = RequireList<club::UIWarpMultiContent>(index, "LuaBehaviour.RemoveItemBydataIndex"))
    list->RemoveItemByDataIndex(dataIndex);
}

void LuaBehaviour::InitWarpLoopContent(std::int32_t index, std::int32_t count,
                                       const club::UIWarpLoopContent::InitializeItemHandler& onItem,
                                       const club::UIWarpLoopContent::SelectIndexHandler& onSelect) {
  club::UIWarpLoopContent* list = GetList<club::UIWarpLoopContent>(index);
  if (list == nullptr) return;
  list->onInitializeItem = onItem;
  // An empty onSelect keeps the handler set earlier, whereas onInitializeItem is replaced even by
  // an empty one.
  if (onSelect) list->onSelectIndex = onSelect;
  list->Init(count);
}

void LuaBehaviour::ClearWarpLoopContent(std::int32_t index) {
  if (auto* list = RequireList<club::UIWarpLoopContent>(index, "LuaBehaviour.ClearWarpLoopContent"))
    list->Clear();
}

void LuaBehaviour::SetWarpLoopContentMoveDuration(std::int32_t index, float seconds) {
  if (auto* list = GetList<club::UIWarpLoopContent>(index)) list->moveDuration = seconds;
}

void LuaBehaviour::SetWarpLoopContentIndex(std::int32_t index, std::int32_t cellIndex, bool immediate) {
  if (auto* list = RequireList<club::UIWarpLoopContent>(index, "LuaBehaviour.SetWarpLoopContentIndex"))
    list->SetIndex(cellIndex, immediate);
}

// Unlike the lifecycle calls this one is not guarded, so an error thrown by the adapter reaches
// whoever raised the click.
void LuaBehaviour::OnClick() {
  if (club::LuaCallAdapter* adapter = PanelManager::callLuaFuncAdapter) {
    adapter->CallLuaFunc(LuaName() + ".OnClick");
  } else {
    engine::Console::LogError("LuaBehaviour.OnClick PanelCoreManager.callLuaFuncAdapter is null.", this);
  }
}

// Calls the same Lua function as OnClick, but with two arguments: the clicked object and a fixed
// name that does not depend on this panel.
void LuaBehaviour::OnClickEvent(engine::GameObject* object) {
  if (club::LuaCallAdapter* adapter = PanelManager::callLuaFuncAdapter) {
    adapter->CallLuaFunc(LuaName() + ".OnClick", object, std::string("p_gameCtrl"));
  } else {
    engine::Console::LogError("LuaBehaviour.OnClickEvent PanelCoreManager.callLuaFuncAdapter is null.", this);
  }
}

}  // namespace ClubFramework
