/*
 * Opens, layers, hides and destroys UI panels, and resolves the numeric addresses by which scripts
 * reach widgets. A show request is recorded first; it then activates the registered panel or loads
 * a template, whose completion attaches a LuaBehaviour, answers the caller, places the panel and
 * applies the state recorded by then. Activation orders the front layers and runs exclusion and
 * companion rules, which can call Lua and so re-enter these methods. A panel's id is its registry
 * index, so single slots are emptied and reused, not shifted. The repeating check that Initialize
 * starts destroys panels hidden long enough.
 */
#include "panels/PanelManager.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "assets/loaders/AssetLoader.h"
#include "assets/loaders/UIResourceManager.h"
#include "core/events/ClientEventManager.h"
#include "panels/ControlLuaBehaviour.h"
#include "panels/LuaBehaviour.h"
#include "panels/UIConfigManager.h"
#include "panels/WidgetAddress.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "script/LuaCallAdapter.h"
#include "ui/lists/GridLayoutGroupEx.h"

namespace ClubFramework {

namespace {

// Canvas types from this value up take part in front ordering: they are raised when activated, and
// they queue behind panels of these layers that are still loading.
constexpr std::int32_t kFrontLayer = 2;
// A panel of this func type is exempt from PushAside, even when the rule names -1, which otherwise
// matches every type.
constexpr std::int32_t kNeverPushedAside = 100;
// A panel moved to this x stays active and recorded as shown, so OnCheckPanel does not remove it;
// ApplyHideRules later puts its x back to 0.
constexpr float kOutOfSightX = 1000000.0f;
// BringToFront raises these in array order, so of those on one layer the last listed ends up on
// top.
constexpr const char* kAlwaysInFront[] = {"p_guidePanel", "p_loadingPanel", "p_waitPanel", "p_WeekNetworkPanel"};

// The search is case-sensitive and looks anywhere in the name: "p_shop" becomes "p_shopPanel",
// while "p_PanelShop" stays as it is.
std::string WithPanelSuffix(const std::string& name) {
  return name.find("Panel") == std::string::npos ? name + "Panel" : name;
}

// A null component or one without an object gives an empty name, which GetLuaBehaviourByName
// refuses, so it cannot match a panel.
std::string ObjectName(const engine::Component* component) {
  const engine::GameObject* object = component != nullptr ? component->GetGameObject() : nullptr;
  return object != nullptr ? object->GetName() : std::string();
}

UIConfigManager& Config() { return *UIConfigManager::GetInstance(); }

void RemoveName(std::vector<std::string>& names, const std::string& name) {
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Null is a normal input: a panel can be recorded as shown while its template still loads, with no
// behaviour to move yet. The y coordinate is read back and kept.
void SetAnchoredX(LuaBehaviour* behaviour, float x) {
  if (behaviour == nullptr) return;
  engine::GameObject* object = behaviour->GetGameObject();
  auto* rect = object != nullptr ? dynamic_cast<engine::RectTransform*>(object->GetTransform()) : nullptr;
  if (rect == nullptr) return;
  engine::Vector2 position = rect->GetAnchoredPosition();
  position.x = x;
  rect->SetAnchoredPosition(position);
}

// An empty path means the root itself, which matters to callers that destroy what they find.
engine::GameObject* ObjectAtPath(engine::GameObject* root, const std::string& path) {
  if (root == nullptr) return nullptr;
  if (path.empty()) return root;
  engine::Transform* found = root->GetTransform()->Find(path);
  return found != nullptr ? found->GetGameObject() : nullptr;
}

}  // namespace

PanelManager::PanelManager() = default;
PanelManager::~PanelManager() = default;

// For a grid with m_ReverseOrder set, a new child has to become the first sibling instead of
// staying where parenting put it. Under any other parent the sibling order is left alone.
void PanelManager::PlaceFirstUnderReverseGrid(engine::GameObject* copy, const engine::GameObject* parent) {
  if (parent == nullptr) return;
  const auto* grid = parent->GetComponent<club::GridLayoutGroupEx>();
  if (grid != nullptr && grid->m_ReverseOrder) copy->GetTransform()->SetAsFirstSibling();
}

// Leaves the bookkeeping of a manager instance alone: panelStates_, loadingPanels_, frontQueues_
// and panelLinks_ are not reset here.
void PanelManager::ResetClassStateForTests() {
  GameEventID_Task_GuideImageGrayChange.reset();
  GameEventID_Task_GuideObjActiveChange.reset();
  callLuaFuncAdapter = nullptr;
  getCameraScale = {};
  getGetHeadPosition = {};
  OutFactoryLog = true;
  uiControlFunc.reset();
  panelLoader = {};
  spriteLoader = {};
  privateMaterials_.clear();
  webRequests_.clear();
  registry_.clear();
  freeSlots_ = 0;
  widgetActiveNotices_.clear();
  imageGrayNotices_.clear();
}

void PanelManager::Initialize() {
  registry_.clear();
  freeSlots_ = 0;
  loadingPanels_.clear();
  // Cancelled before it is scheduled again, so a second Initialize does not leave two checks
  // running.
  CancelInvoke("OnCheckPanel");
  InvokeRepeating("OnCheckPanel", 1.0f, Config().InspectionFrequency(), [this] { OnCheckPanel(); });
}

void PanelManager::OnRelease() {
  // Runs before the adapter and the listener are dropped, because destroying a panel records it as
  // hidden and the listener is still to hear of that.
  DestroyAllPanel();
  callLuaFuncAdapter = nullptr;
  onSetPanelActive = {};
}

// ---- states -------------------------------------------------------------------------------

bool PanelManager::IsRecordedShown(const std::string& name) const {
  // A name without a record counts as not shown. ShowPanel does tell the two apart: a hide request
  // for an unrecorded panel goes through, one for a panel recorded as hidden stops.
  const auto found = panelStates_.find(name);
  return found != panelStates_.end() && found->second;
}

// The single place that changes a recorded state and tells the listener. An unchanged state
// returns early, so the listener hears of changes only, though a first record of false counts as
// one.
void PanelManager::RecordState(const std::string& name, bool shown) {
  const auto found = panelStates_.find(name);
  if (found != panelStates_.end() && found->second == shown) return;
  panelStates_[name] = shown;
  if (!shown) {
    // A panel hidden while loading no longer waits for anything: the panels queued to go above it
    // are forgotten, and IsUILoading stops counting it.
    if (auto queue = frontQueues_.find(name); queue != frontQueues_.end()) queue->second.clear();
    RemoveName(loadingPanels_, name);
  }
  if (onSetPanelActive) {
    // The state is already stored when the listener runs, so an exception from it is logged and
    // the caller's remaining steps still take place.
    try {
      onSetPanelActive(name, shown);
    } catch (const std::exception& error) {
      engine::Console::LogException(error, this);
    }
  }
}

// ---- opening and hiding ---------------------------------------------------------------------

void PanelManager::ShowPanel(const std::string& panelName, std::int32_t show, const System::Action_int& callback,
                             std::int32_t canvas) {
  if (panelName.empty()) return;
  const std::string name = WithPanelSuffix(panelName);
  // Only 1 means show; every other number hides.
  const bool shown = show == 1;
  // Repeated requests end here, before the configuration is read. The callback of such a request
  // is not called.
  if (const auto found = panelStates_.find(name); found != panelStates_.end() && found->second == shown) return;
  const std::shared_ptr<UIPanelInfo> info = Config().GetPanelInfo(name);
  if (!info) return;
  if (shown) {
    OpenPanel(name, info, callback, canvas);
  } else {
    HidePanel(name, info);
  }
}

void PanelManager::ShowPanelByID(std::int32_t panelId, std::int32_t show, const System::Action_int& callback) {
  // Goes through the object's current name; canvas 0 leaves the choice of layer to the
  // configuration.
  if (LuaBehaviour* behaviour = GetLuaBehaviourByID(panelId)) ShowPanel(ObjectName(behaviour), show, callback, 0);
}

void PanelManager::OpenPanel(const std::string& name, const std::shared_ptr<UIPanelInfo>& info,
                             const System::Action_int& callback, std::int32_t canvas) {
  // Recorded before anything is loaded, so a second request during the load is refused by
  // ShowPanel, and OnPanelLoaded can tell whether the panel is still wanted.
  RecordState(name, true);
  if (info->canvas_type >= kFrontLayer) {
    // A panel that finishes loading late would cover those opened after it. Each loading front
    // panel therefore keeps a queue of later ones: if A is loading when B and then C are opened,
    // A's queue is B, C, and BringToFront raises them above A on arrival.
    for (const std::string& loading : std::vector<std::string>(loadingPanels_)) {
      if (loading == name) continue;
      auto queue = frontQueues_.find(loading);
      if (queue == frontQueues_.end()) continue;
      // Removing the name first moves a reopened panel to the end of the queue, so the latest
      // opening decides the order.
      RemoveName(queue->second, name);
      queue->second.push_back(name);
    }
  }
  // An instance already exists, so nothing is loaded. The callback and canvas arguments have no
  // effect on this path.
  if (LuaBehaviour* behaviour = GetLuaBehaviourByName(name)) {
    Activate(behaviour, true);
    return;
  }
  if (Contains(loadingPanels_, name)) return;
  // Must come before LoadTemplate, whose completion can run before the call returns. Added
  // afterwards, the name would stay in the list and IsUILoading would keep answering true.
  loadingPanels_.push_back(name);
  // The completion holds a Ref and not a bare pointer, because the manager can be destroyed while
  // the template loads.
  engine::Ref<PanelManager> self(this);
  LoadTemplate(
      name,
      [self, callback, canvas](const std::string& loaded, engine::GameObject* instance) {
        if (PanelManager* manager = self.Get()) {
          manager->OnPanelLoaded(loaded, instance, callback, canvas);
        } else if (instance != nullptr) {
          // The manager went away while the template loaded: nobody owns the copy.
          engine::DestroyImmediate(instance);
        }
      },
      info->loadingPriority, false);
  // Gives the loading panel the queue that the loop above fills for later openings. An existing
  // queue is kept with its names.
  if (info->canvas_type >= kFrontLayer && !frontQueues_.contains(name)) frontQueues_[name] = {};
}

void PanelManager::HidePanel(const std::string& name, const std::shared_ptr<UIPanelInfo>& info) {
  // The rules run first, so panels this one had pushed aside are brought back and its companions
  // hidden before its own object is deactivated.
  ApplyHideRules(name, info);
  RecordState(name, false);
  // While the template still loads there is no behaviour to deactivate; the recorded false makes
  // OnPanelLoaded deactivate the instance when it arrives.
  if (LuaBehaviour* behaviour = GetLuaBehaviourByName(name)) Activate(behaviour, false);
}

// A panel's template (loaded once per name) or, with `copy`, a sub-template copy for every call.
void PanelManager::LoadTemplate(const std::string& name, PanelLoadCompletion completion, std::int32_t priority,
                                bool copy) {
  // A loader set here replaces the resource manager entirely, for panels and for copies.
  if (panelLoader) {
    panelLoader(name, std::move(completion), priority, copy);
    return;
  }
  club::UIResourceManager* resources = club::UIResourceManager::Instance();
  if (resources == nullptr) {
    // The failure is reported through the completion at once, so callers handle it the same way as
    // a load that brought no instance.
    completion(name, nullptr);
    return;
  }
  if (copy) {
    resources->LoadPanelCopy(name, club::PanelLoadCallback(std::move(completion)), priority);
  } else {
    resources->LoadPanel(name, club::PanelLoadCallback(std::move(completion)), priority);
  }
}

void PanelManager::OnPanelLoaded(const std::string& name, engine::GameObject* instance,
                                 const System::Action_int& callback, std::int32_t canvas) {
  // Exceptions from the callback are logged here, so that a failing callback does not keep the
  // panel from being placed and activated. The reference to callback is valid because answer is
  // used only inside this call.
  auto answer = [this, &callback](std::int32_t id) {
    if (!callback) return;
    try {
      callback(id);
    } catch (const std::exception& error) {
      engine::Console::LogError(error.what(), this);
    }
  };
  if (name.empty()) {
    answer(-1);
    return;
  }
  RemoveName(loadingPanels_, name);
  if (instance == nullptr || !engine::IsAlive(instance)) {
    // No instance: forget the request so that the panel can be asked for again.
    panelStates_.erase(name);
    answer(-1);
    return;
  }
  instance->SetActive(true);
  engine::Ref<LuaBehaviour> behaviour(instance->AddComponent<LuaBehaviour>());
  // PanelId is read once, straight after the component is added, and this copy is what the caller
  // gets. If the behaviour is already gone, the id is INVALID_ID.
  const std::int32_t panelId = behaviour ? behaviour->PanelId : LuaBehaviour::INVALID_ID;
  if (panelId == LuaBehaviour::INVALID_ID) {
    engine::Console::LogError("!!!!!!!!!!!!!!!!!CreatePanel t_luaBeh.PanelId == -1", this);
  }
  // The caller gets the id before the panel is parented to its layer and before the show rules
  // run.
  answer(panelId);
  // The callback (or the panel's own Lua) may have destroyed the panel already.
  if (!behaviour) return;
  PlacePanel(behaviour.Get(), canvas);
  if (!behaviour) return;
  // Reads the state now, not the one at the time of the request: a panel hidden during the load,
  // or by the callback just above, is deactivated and left to the periodic check.
  Activate(behaviour.Get(), IsRecordedShown(name));
}

// ---- placement --------------------------------------------------------------------------------

engine::Transform* PanelManager::GetRootCanvas() {
  // The Ref turns empty when the canvas object is destroyed, for instance with its scene, and the
  // next call searches again.
  if (!rootCanvas_) {
    if (engine::GameObject* canvas = engine::GameObject::Find("Canvas")) rootCanvas_ = canvas->GetTransform();
  }
  return rootCanvas_.Get();
}

// Finds or creates the layer object for a canvas type and caches it: index 2 is the object
// "Canvas2". An index outside the configured count gives null.
engine::Transform* PanelManager::GetCanvasLayer(std::int32_t index) {
  const std::int32_t count = Config().CanvasCount();
  if (index < 0 || index >= count) return nullptr;
  if (canvasLayers_.empty()) canvasLayers_.resize(static_cast<std::size_t>(count));
  // The array keeps the length of its first use, also when the configuration is replaced.
  if (static_cast<std::size_t>(index) >= canvasLayers_.size()) return nullptr;
  engine::Ref<engine::Transform>& entry = canvasLayers_[static_cast<std::size_t>(index)];
  // True on first use and also after the cached layer was destroyed.
  if (!entry) {
    const std::string layerName = "Canvas" + std::to_string(index);
    engine::GameObject* layer = engine::GameObject::Find(layerName);
    if (layer == nullptr) {
      layer = engine::GameObject::Create(layerName);
      // A rectangle that fills the root canvas, so that panels stretched over it fill the screen.
      auto* rect = layer->AddComponent<engine::RectTransform>();
      layer->GetTransform()->SetParent(GetRootCanvas(), true);
      if (rect != nullptr) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
      }
      // Reset after parenting, because SetParent with true keeps the world placement and so may
      // have changed the local scale and position.
      layer->GetTransform()->SetLocalScale({1, 1, 1});
      layer->GetTransform()->SetLocalPosition({0, 0, 0});
    }
    entry = layer->GetTransform();
  }
  return entry.Get();
}

void PanelManager::PlacePanel(LuaBehaviour* behaviour, std::int32_t canvas) {
  engine::GameObject* object = behaviour->GetGameObject();
  if (object == nullptr) return;
  const int uiLayer = engine::LayerMask::NameToLayer("UI");
  engine::Transform* transform = object->GetTransform();
  // A layer given by the caller overrides the configuration: only canvas_type, object layer and
  // parent are set, while auto_remove, delete_time and the rectangle stay as they are.
  if (canvas != 0) {
    behaviour->canvas_type = canvas;
    object->SetLayer(uiLayer);
    transform->SetParent(GetCanvasLayer(canvas), false);
    return;
  }
  const std::shared_ptr<UIPanelInfo> info = Config().GetPanelInfo(object->GetName());
  // A panel without a configuration entry keeps its present parent and removal settings.
  if (!info) return;
  behaviour->auto_remove = info->auto_remove;
  behaviour->delete_time = info->delete_time;
  behaviour->canvas_type = info->canvas_type;
  object->SetLayer(uiLayer);
  engine::Transform* layer = GetCanvasLayer(info->canvas_type);
  // The world placement is kept at first, and the assignments below then overwrite it. Zero
  // offsets put the rectangle's edges on its anchors, so a stretched panel fills the layer.
  transform->SetParent(layer, true);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(transform)) {
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    rect->SetLocalPosition({0, 0, 0});
    rect->SetLocalScale({1, 1, 1});
    rect->SetLocalRotation(engine::Quaternion::Identity());
  } else {
    transform->SetLocalScale({1, 1, 1});
    transform->SetLocalPosition({0, 0, 0});
  }
}

// ---- activation and front order -----------------------------------------------------------------

void PanelManager::Activate(LuaBehaviour* target, bool shown) {
  // SetActive can run the panel's Lua, which may destroy the panel; the Ref shows that, where the
  // bare target pointer would dangle.
  engine::Ref<LuaBehaviour> behaviour(target);
  engine::GameObject* object = target->GetGameObject();
  if (object == nullptr) return;
  object->SetActive(shown);
  if (!behaviour) return;
  if (!shown) {
    // The time from which OnCheckPanel may destroy the panel: hidden at 100 with a delete_time of
    // 30, it is due from 130 on.
    behaviour->close_time = static_cast<float>(engine::Time::GetTime()) + behaviour->delete_time;
    return;
  }
  // Ordering comes before the rules, since those can open or hide other panels through Lua.
  if (behaviour->canvas_type >= kFrontLayer) BringToFront(behaviour.Get());
  const std::string name = ObjectName(behaviour.Get());
  // Exclusion and companions belong to activation, not to the request, so a panel still loading
  // pushes nobody aside until it arrives.
  if (const std::shared_ptr<UIPanelInfo> info = Config().GetPanelInfo(name)) ApplyShowRules(name, info);
}

// Makes the panel the last sibling of its layer, then lifts above it the panels queued during its
// load, and finally the fixed front panels. Each later step ends up on top of the earlier ones.
void PanelManager::BringToFront(LuaBehaviour* behaviour) {
  behaviour->GetTransform()->SetAsLastSibling();
  const std::string name = ObjectName(behaviour);
  const std::int32_t layer = behaviour->canvas_type;
  auto raise = [layer](const std::string& other) {
    LuaBehaviour* panel = GetLuaBehaviourByName(other);
    // Sibling order means something only under the same parent, so panels of other layers are
    // skipped, as are inactive ones.
    if (panel == nullptr || panel->canvas_type != layer) return;
    engine::GameObject* object = panel->GetGameObject();
    if (object == nullptr || !object->ActiveSelf()) return;
    panel->GetTransform()->SetAsLastSibling();
  };
  if (auto queue = frontQueues_.find(name); queue != frontQueues_.end()) {
    // The queue serves one arrival only. It is taken out of the map before use, so a later
    // activation puts the panel on top without raising the old names again.
    const std::vector<std::string> queued = std::move(queue->second);
    frontQueues_.erase(queue);
    for (const std::string& other : queued) raise(other);
  }
  for (const char* other : kAlwaysInFront) raise(other);
}

// ---- exclusion and companion rules --------------------------------------------------------------

PanelManager::PanelLinkRecord& PanelManager::GetLinkRecord(const std::string& name) {
  // Finds the record of a name or adds one. Adding may move the records, so finish with the
  // returned reference before anything that can add another, Lua calls included.
  for (PanelLinkRecord& record : panelLinks_) {
    if (record.name == name) return record;
  }
  const std::shared_ptr<UIPanelInfo> info = Config().GetPanelInfo(name);
  // The func type is read from the configuration once and stays in the record; 0 stands in for a
  // panel that is not configured.
  panelLinks_.push_back(PanelLinkRecord{name, info ? info->func_type : 0, {}, {}});
  return panelLinks_.back();
}

// Clears away the shown panels of one func type, or of all types for -1. With an excluder they are
// moved out of sight and remember who did it; with an empty one they are really hidden and nothing
// brings them back.
void PanelManager::PushAside(std::int32_t funcType, const std::string& excluder, const std::string& spared) {
  std::vector<std::string> shownNames;
  for (const auto& [name, shown] : panelStates_) {
    if (shown) shownNames.push_back(name);
  }
  // Makes sure each shown panel has a record, since the loop below walks the records and would
  // otherwise miss panels that no rule has touched yet.
  for (const std::string& name : shownNames) GetLinkRecord(name);
  // Indexed with copied values, because hiding a panel runs Lua, which can open others and add
  // records during the loop.
  for (std::size_t i = 0; i < panelLinks_.size(); ++i) {
    const std::string name = panelLinks_[i].name;
    const std::int32_t type = panelLinks_[i].funcType;
    if (!IsRecordedShown(name) || type == kNeverPushedAside) continue;
    if (type != funcType && funcType != -1) continue;
    // The panel being shown is never pushed aside by its own opening.
    if (name == excluder || name == spared) continue;
    // Ends the companion link, so hiding the former leader no longer hides this panel.
    panelLinks_[i].accompaniedBy.clear();
    panelLinks_[i].excludedBy = excluder;
    if (excluder.empty()) {
      // Recorded and deactivated directly, not through HidePanel, so the hide rules of the panel
      // pushed aside do not run.
      RecordState(name, false);
      if (LuaBehaviour* panel = GetLuaBehaviourByName(name)) Activate(panel, false);
    } else {
      SetAnchoredX(GetLuaBehaviourByName(name), kOutOfSightX);
    }
  }
}

// Runs the rules of the panel's func type: first the exclusions, then the companions. For example,
// if B excludes type 3 and A of type 3 is shown, A moves to x 1000000 with excludedBy "B"; hiding
// B sets A's x to 0 and clears the mark.
void PanelManager::ApplyShowRules(const std::string& name, const std::shared_ptr<UIPanelInfo>& info) {
  const std::shared_ptr<UIFuncInfo> func = Config().GetFuncInfo(info->func_type);
  if (!func) return;
  // The panel's own name, so that its hiding finds the panels it moved (also for unlisted panels).
  const std::string excluder = func->unexclusion ? std::string() : name;
  // Both loops walk copies of the configured lists, because their bodies can run Lua and come back
  // into the manager.
  for (const std::int32_t type : std::vector<std::int32_t>(func->exclusion)) PushAside(type, excluder, name);
  for (const std::string& companion : std::vector<std::string>(func->accompanying)) {
    PanelLinkRecord& record = GetLinkRecord(companion);
    // Both marks are set before the Lua call, while the reference is certain to be valid. Clearing
    // excludedBy keeps a former excluder's hiding from acting on the companion.
    record.accompaniedBy = name;
    record.excludedBy.clear();
    SafeCallLuaLoadUI(companion);
  }
}

// Undoes what showing the panel did: restores the panels it moved, hides its companions, then
// opens the panels configured to follow its closing.
void PanelManager::ApplyHideRules(const std::string& name, const std::shared_ptr<UIPanelInfo>& info) {
  for (std::size_t i = 0; i < panelLinks_.size(); ++i) {
    if (panelLinks_[i].excludedBy != name) continue;
    // Cleared before the restore, so a nested run started by the Lua call does not handle the same
    // panel twice.
    panelLinks_[i].excludedBy.clear();
    const std::string other = panelLinks_[i].name;
    // Still recorded as shown means only its position was changed, so moving it back is enough.
    // Otherwise its controller is asked to open it anew.
    if (IsRecordedShown(other)) {
      SetAnchoredX(GetLuaBehaviourByName(other), 0.0f);
    } else {
      SafeCallLuaLoadUI(other);
    }
  }
  const std::shared_ptr<UIFuncInfo> func = Config().GetFuncInfo(info->func_type);
  if (!func) return;
  for (std::size_t i = 0; i < panelLinks_.size(); ++i) {
    if (panelLinks_[i].accompaniedBy != name) continue;
    panelLinks_[i].accompaniedBy.clear();
    const std::string other = panelLinks_[i].name;
    // A companion that was closed in the meantime only loses its link; it needs no second hiding.
    if (!IsRecordedShown(other)) continue;
    // Done directly, so the companion's own hide rules are not run and the hiding does not spread
    // further.
    RecordState(other, false);
    if (LuaBehaviour* panel = GetLuaBehaviourByName(other)) Activate(panel, false);
  }
  for (const std::string& closing : std::vector<std::string>(func->close_accompanying)) {
    PanelLinkRecord& record = GetLinkRecord(closing);
    // These panels now open in their own right, so earlier links to an excluder or a leader are
    // dropped first.
    record.excludedBy.clear();
    record.accompaniedBy.clear();
    SafeCallLuaLoadUI(closing);
  }
}

void PanelManager::CallLuaLoadUI(const std::string& panelName) {
  if (callLuaFuncAdapter == nullptr) {
    engine::Console::LogError("PanelManager.CallLuaLoadUI callLuaFuncAdapter is null", this);
    return;
  }
  std::string controller = panelName;
  // Each "Panel" becomes "Ctrl", so "p_ShopPanel" asks for "p_ShopCtrl". The search goes on 4
  // characters later, just past the text put in.
  for (std::size_t at = controller.find("Panel"); at != std::string::npos; at = controller.find("Panel", at + 4)) {
    controller.replace(at, 5, "Ctrl");
  }
  callLuaFuncAdapter->CallLuaFunc("showPanel", controller);
}

void PanelManager::SafeCallLuaLoadUI(const std::string& name) {
  // A failing script must not leave the rules half applied.
  try {
    CallLuaLoadUI(name);
  } catch (const std::exception& error) {
    engine::Console::LogException(error, this);
  }
}

// ---- hiding all, destroying -------------------------------------------------------------------

void PanelManager::HideAllPanel() {
  std::vector<std::string> names;
  // The names are collected first, since hiding changes panelStates_ and would disturb the
  // iteration. The two panels named here stay open.
  for (const auto& [name, shown] : panelStates_) {
    if (shown && name != "p_TipsPanel" && name != "p_TopInfoPanel") names.push_back(name);
  }
  // Goes through ShowPanel, so the hide rules of each panel apply, and a panel already hidden by
  // an earlier rule is skipped.
  for (const std::string& name : names) ShowPanel(name, 0, {}, 0);
  engine::Resources::UnloadUnusedAssets();
  UnloadUnusedBundles();
}

// Bundles that no panel holds any more go now, not at the loader's next sweep.
void PanelManager::UnloadUnusedBundles() {
  if (club::AssetLoader::IsAlive() && club::AssetLoader::HasInstance()) {
    club::AssetLoader::Instance()->UnloadUnused(false);
  }
}

// Hides the panel, frees its registry slot, forgets its state and destroys the object, in that
// order. The name is taken at the start because the object may be gone by the end.
void PanelManager::DestroyPanelBehaviour(LuaBehaviour* target) {
  if (target == nullptr) return;
  engine::Ref<LuaBehaviour> behaviour(target);
  const std::string name = ObjectName(target);
  // The slot is found first: the hiding below runs Lua, which may destroy the panel itself.
  std::size_t slot = registry_.size();
  for (std::size_t i = 0; i < registry_.size(); ++i) {
    if (registry_[i].Get() == target) {
      slot = i;
      break;
    }
  }
  RecordState(name, false);
  if (LuaBehaviour* panel = GetLuaBehaviourByName(name)) Activate(panel, false);
  if (slot < registry_.size() && (!registry_[slot] || registry_[slot].Get() == target)) {
    // Emptied before DestroyImmediate, so ForgetDestroyedBehaviour finds no entry for this
    // behaviour and leaves the slot alone.
    registry_[slot].Reset();
    ++freeSlots_;
  }
  // Erased, not left at false, so the panel is as unknown as before its first opening.
  panelStates_.erase(name);
  // The Ref is empty when Lua destroyed the panel during the hiding, and there is nothing left to
  // destroy.
  if (behaviour) engine::DestroyImmediate(behaviour->GetGameObject());
}

void PanelManager::DestroyPanel(const std::string& panelName) {
  if (panelName.empty()) return;
  // Takes the exact object name. DestroyPanelByName is the variant that completes "p_Shop" to
  // "p_ShopPanel".
  LuaBehaviour* behaviour = GetLuaBehaviourByName(panelName);
  if (behaviour == nullptr) return;
  DestroyPanelBehaviour(behaviour);
  engine::Resources::UnloadUnusedAssets();
  UnloadUnusedBundles();
  engine::Console::Log("destroy:" + panelName);
}

void PanelManager::DestroyPanelByName(const std::string& panelName) {
  if (panelName.empty()) return;
  DestroyPanel(WithPanelSuffix(panelName));
}

void PanelManager::DestroyAllPanel() {
  for (std::size_t i = registry_.size(); i-- > 0;) {
    // Destroying a panel runs Lua, which may shrink the registry, so the index is tested again on
    // every round.
    if (i >= registry_.size()) continue;
    if (LuaBehaviour* behaviour = registry_[i].Get()) DestroyPanelBehaviour(behaviour);
  }
  registry_.clear();
  freeSlots_ = 0;
  panelStates_.clear();
  loadingPanels_.clear();
  frontQueues_.clear();
}

void PanelManager::OnCheckPanel() {
  // Visits the registry from the end and destroys panels that are inactive, allow automatic
  // removal and have passed their close_time. Panels merely moved out of sight are still active
  // and stay.
  if (registry_.empty()) return;
  const double now = engine::Time::GetTime();
  const std::size_t count = registry_.size();
  for (std::size_t i = count; i-- > 0;) {
    if (i >= registry_.size()) continue;
    LuaBehaviour* behaviour = registry_[i].Get();
    if (behaviour == nullptr) continue;
    const engine::GameObject* object = behaviour->GetGameObject();
    if (object == nullptr || object->ActiveSelf() || !behaviour->auto_remove) continue;
    if (static_cast<double>(behaviour->close_time) <= now) DestroyPanelBehaviour(behaviour);
  }
}

// ---- sub-templates ------------------------------------------------------------------------------

void PanelManager::LoadPrefabid(std::int32_t panelId, const std::string& name, const System::Action_int& callback,
                                engine::GameObject* parent) {
  std::string lower = name;
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool hasParent = parent != nullptr;
  // The parent may be destroyed while the template loads; the Ref then turns empty and the copy is
  // not attached to it.
  engine::Ref<engine::GameObject> parentRef(parent);
  // Every call gets its own copy: a panel may place one sub-template several times.
  LoadTemplate(
      lower,
      [panelId, callback, hasParent, parentRef](const std::string& /*loaded*/, engine::GameObject* instance) {
        std::int32_t index = -1;
        if (instance != nullptr && engine::IsAlive(instance)) {
          instance->SetActive(true);
          // The panel is looked up by id on arrival, since a pointer taken at the call could be
          // stale by now. If it is gone, the callback gets -1.
          if (LuaBehaviour* behaviour = GetLuaBehaviourByID(panelId)) {
            // The index the script receives counts in the panel's object list, the one GetObjById
            // reads, not in its component list.
            index = behaviour->AddObj(instance);
            if (hasParent && parentRef) instance->GetTransform()->SetParent(parentRef->GetTransform(), false);
          }
        }
        if (callback) callback(index);
      },
      900, true);
}

// ---- queries -----------------------------------------------------------------------------------

std::shared_ptr<std::vector<std::string>> PanelManager::GetActivePanelNames() const {
  auto names = std::make_shared<std::vector<std::string>>();
  // Works on recorded states, so panels still loading and panels moved out of sight are included.
  for (const auto& [name, shown] : panelStates_) {
    if (shown) names->push_back(name);
  }
  // No shown panel gives null, not an empty list; callers have to test for it.
  if (names->empty()) return nullptr;
  return names;
}

bool PanelManager::IsUILoading() const { return !loadingPanels_.empty(); }

bool PanelManager::IsPanelFading(const std::string& panelName) const {
  if (panelName.empty()) return false;
  const LuaBehaviour* behaviour = GetLuaBehaviourByName(WithPanelSuffix(panelName));
  return behaviour != nullptr && behaviour->IsFading();
}

float PanelManager::GetCanvasWidth() {
  // The cast also yields null for a null root, so a missing canvas and one without a rectangle
  // both give a width of 0.
  auto* rect = dynamic_cast<engine::RectTransform*>(GetRootCanvas());
  return rect != nullptr ? rect->GetRect().width : 0.0f;
}

float PanelManager::GetCanvasHeight() {
  auto* rect = dynamic_cast<engine::RectTransform*>(GetRootCanvas());
  return rect != nullptr ? rect->GetRect().height : 0.0f;
}

bool PanelManager::RegisterWidgetActiveNotice(std::uint32_t id, const std::string& name) {
  const auto registered = std::find_if(widgetActiveNotices_.begin(), widgetActiveNotices_.end(),
                                       [id](const auto& notice) { return notice.first == id; });
  // An id is kept once with its first name; registering it again under another name does not
  // change the entry. The answer below still concerns the name passed in this call.
  if (registered == widgetActiveNotices_.end()) widgetActiveNotices_.emplace_back(id, name);
  const engine::GameObject* found = engine::GameObject::Find(name);
  return found != nullptr && found->ActiveSelf();
}

void PanelManager::UnregisterWidgetActiveNotice(std::uint32_t id, const std::string& /*name*/) {
  // The id alone decides; the name is ignored.
  std::erase_if(widgetActiveNotices_, [id](const auto& notice) { return notice.first == id; });
}

void PanelManager::RegisterImageGrayNotice(const std::string& name) {
  if (!Contains(imageGrayNotices_, name)) imageGrayNotices_.push_back(name);
}

void PanelManager::UnregisterImageGrayNotice(const std::string& name) { RemoveName(imageGrayNotices_, name); }

// ---- the registry and widget addressing -----------------------------------------------------------

std::int32_t PanelManager::AddLuaBehaviour(LuaBehaviour* behaviour) {
  // A null entry would match every empty slot and a dead one would never count as free.
  if (!engine::IsAlive(behaviour)) return LuaBehaviour::INVALID_ID;
  // Registering twice is harmless: the existing index is returned, so a behaviour keeps one id.
  for (std::size_t i = 0; i < registry_.size(); ++i) {
    if (registry_[i].Get() == behaviour) return static_cast<std::int32_t>(i);
  }
  // Reusing a gap leaves the ids of other panels untouched. With three slots and the middle one
  // empty, the new behaviour gets id 1; the next one, with no gap left, gets 3. If no empty slot
  // turns up, the entry is appended.
  if (freeSlots_ > 0) {
    for (std::size_t i = 0; i < registry_.size(); ++i) {
      if (!registry_[i]) {
        registry_[i] = behaviour;
        --freeSlots_;
        return static_cast<std::int32_t>(i);
      }
    }
  }
  registry_.emplace_back(behaviour);
  return static_cast<std::int32_t>(registry_.size() - 1);
}

void PanelManager::ForgetDestroyedBehaviour(LuaBehaviour* behaviour) {
  const auto slot = std::find_if(registry_.begin(), registry_.end(),
                                 [behaviour](const engine::Ref<LuaBehaviour>& entry) { return entry.Get() == behaviour; });
  // Not registered, or emptied by the manager's own destroy.
  if (slot == registry_.end()) return;
  slot->Reset();
  ++freeSlots_;
  const std::string name = ObjectName(behaviour);
  // Another live panel may bear the same name, and the recorded state then belongs to it and must
  // stay.
  if (GetLuaBehaviourByName(name) != nullptr || !IsAlive() || !HasInstance()) return;
  PanelManager* manager = Instance();
  if (!manager->panelStates_.contains(name)) return;
  // Recorded as hidden before the entry is erased, so that the listener is told and the name
  // leaves the loading list.
  manager->RecordState(name, false);
  manager->panelStates_.erase(name);
}

LuaBehaviour* PanelManager::GetLuaBehaviourByID(std::int32_t panelId) {
  // The sign is tested before the cast, since -1 would turn into a huge index. A valid index can
  // still give null when its slot is empty.
  if (panelId < 0 || static_cast<std::size_t>(panelId) >= registry_.size()) return nullptr;
  return registry_[static_cast<std::size_t>(panelId)].Get();
}

LuaBehaviour* PanelManager::GetLuaBehaviourByID2(std::int32_t panelId, std::int32_t childId) {
  LuaBehaviour* panel = GetLuaBehaviourByID(panelId);
  // childId indexes the panel's component list, not the registry; an entry that is no LuaBehaviour
  // gives null.
  return panel != nullptr ? panel->GetBehaviour<LuaBehaviour>(childId) : nullptr;
}

LuaBehaviour* PanelManager::GetLuaBehaviourByID3(std::int32_t panelId, std::int32_t childId,
                                                 std::int32_t grandChildId) {
  LuaBehaviour* child = GetLuaBehaviourByID2(panelId, childId);
  return child != nullptr ? child->GetBehaviour<LuaBehaviour>(grandChildId) : nullptr;
}

LuaBehaviour* PanelManager::GetLuaBehaviourByName(const std::string& name) {
  if (name.empty()) return nullptr;
  // Compares the objects' current names, so renaming an object changes what is found. Among equal
  // names the lowest slot wins.
  for (const engine::Ref<LuaBehaviour>& slot : registry_) {
    LuaBehaviour* behaviour = slot.Get();
    if (behaviour != nullptr && ObjectName(behaviour) == name) return behaviour;
  }
  return nullptr;
}

// Makes a component addressable: finds it on the object at the path, adds it to the behaviour's
// list and returns its index there, or INVALID_ID.
std::int32_t PanelManager::GetPanelComponentByTypeName(LuaBehaviour* behaviour, const std::string& typeName,
                                                       const std::string& path) {
  if (behaviour == nullptr) return LuaBehaviour::INVALID_ID;
  if (uiControlFunc) {
    const auto factory = uiControlFunc->items.find(typeName);
    if (factory != uiControlFunc->items.end() && factory->second) {
      // A script-supplied factory has the first say for its type name; when it makes nothing, the
      // built-in look-up below still runs.
      if (engine::Component* made = factory->second(behaviour, typeName, path)) return behaviour->AddBehaviour(made);
    }
  }
  std::int32_t result = LuaBehaviour::INVALID_ID;
  if (engine::GameObject* target = ObjectAtPath(behaviour->GetGameObject(), path)) {
    if (typeName == "ControlLuaBehaviour") {
      // This type is added when the object lacks it, while a component of any other type has to be
      // present already.
      if (auto* control = target->GetOrAddComponent<ControlLuaBehaviour>()) {
        result = behaviour->AddBehaviour(control);
        // A control's PanelId is its index in the owner's list, the number that serves as childId
        // in GetLuaBehaviourByID2, and not a registry slot.
        if (result != LuaBehaviour::INVALID_ID) control->PanelId = result;
      }
    } else if (engine::Component* component = target->GetComponent(typeName)) {
      result = behaviour->AddBehaviour(component);
    }
  }
  if (result == LuaBehaviour::INVALID_ID && OutFactoryLog) {
    engine::Console::LogWarning(fmt::format("PanelManager.GetPanelComponentByTypeName( {0}, {1}, {2} ) faild",
                                            ObjectName(behaviour), typeName, path),
                                behaviour);
  }
  return result;
}

std::int32_t PanelManager::GetPanelComponent(const BehaviourAddress& at, const std::string& typeName,
                                             const std::string& path) {
  return GetPanelComponentByTypeName(at.Behaviour(), typeName, path);
}

namespace {

// The object of any entry at a full address, or null.
engine::GameObject* EntryObject(LuaBehaviour* behaviour, std::int32_t widgetId) {
  if (behaviour == nullptr) return nullptr;
  engine::Component* entry = behaviour->GetBehaviour(widgetId);
  return entry != nullptr ? entry->GetGameObject() : nullptr;
}

// Copies the object of one widget under a target and registers the copy with the owner of the
// template, so the returned index counts in the owner's list even when the target belongs to
// another panel.
std::int32_t CloneInto(LuaBehaviour* owner, std::int32_t widgetId, std::int32_t targetPanelId,
                       std::int32_t targetChildId, std::int32_t targetGrandChildId, std::int32_t targetWidgetId) {
  if (owner == nullptr) return LuaBehaviour::INVALID_ID;
  engine::GameObject* templateObject = owner->GetGameObjectById(widgetId);
  if (templateObject == nullptr) return LuaBehaviour::INVALID_ID;
  engine::GameObject* target = nullptr;
  // The number of levels follows from the -1 values: panel -1 means beside the template; (5, -1,
  // -1, 7) is entry 7 of panel 5; (5, 2, -1, 7) is entry 7 of child 2 of panel 5.
  if (targetPanelId == -1) {
    target = templateObject->GetParent();
  } else if (targetChildId == -1 && targetGrandChildId == -1) {
    target = EntryObject(PanelManager::GetLuaBehaviourByID(targetPanelId), targetWidgetId);
  } else if (targetGrandChildId == -1) {
    target = EntryObject(PanelManager::GetLuaBehaviourByID2(targetPanelId, targetChildId), targetWidgetId);
  } else {
    target = EntryObject(PanelManager::GetLuaBehaviourByID3(targetPanelId, targetChildId, targetGrandChildId),
                         targetWidgetId);
  }
  if (target == nullptr) return LuaBehaviour::INVALID_ID;
  engine::GameObject* copy = engine::Instantiate(templateObject);
  if (copy == nullptr) return LuaBehaviour::INVALID_ID;
  engine::Transform* copyTransform = copy->GetTransform();
  copyTransform->SetParent(target->GetTransform(), true);
  // Parenting with true keeps the world placement and rewrites the local values, so the template's
  // are copied afterwards. The copy then sits in its new parent as the template does in its own.
  copyTransform->SetLocalScale(templateObject->GetTransform()->GetLocalScale());
  copyTransform->SetLocalPosition(templateObject->GetTransform()->GetLocalPosition());
  copy->SetActive(true);
  PanelManager::PlaceFirstUnderReverseGrid(copy, target);
  auto* control = copy->GetOrAddComponent<ControlLuaBehaviour>();
  if (control == nullptr) return LuaBehaviour::INVALID_ID;
  // Puts the copy's own transform into the new control's list, so scripts can reach the copy
  // itself through a component index.
  control->AddBehaviour(copyTransform);
  return owner->AddBehaviour(control);
}

}  // namespace

std::int32_t PanelManager::GetPanelCloneGameObject(const WidgetAddress& at, std::int32_t targetPanelId,
                                                   std::int32_t targetChildId, std::int32_t targetGrandChildId,
                                                   std::int32_t targetWidgetId) {
  return CloneInto(at.Behaviour(), at.widgetId, targetPanelId, targetChildId, targetGrandChildId, targetWidgetId);
}

namespace {
void DestroyAtPath(LuaBehaviour* behaviour, const std::string& path) {
  if (behaviour == nullptr) return;
  // An empty path destroys the behaviour's own object, because ObjectAtPath then returns the root.
  if (engine::GameObject* object = ObjectAtPath(behaviour->GetGameObject(), path)) engine::DestroyImmediate(object);
}
}  // namespace

void PanelManager::DestroyGameObject(const BehaviourAddress& at, const std::string& path) {
  DestroyAtPath(at.Behaviour(), path);
}

namespace {
void SetGroupAlpha(LuaBehaviour* behaviour, std::int32_t widgetId, float alpha) {
  if (behaviour == nullptr) return;
  engine::GameObject* object = behaviour->GetGameObjectById(widgetId);
  if (object == nullptr) return;
  // An object without an opacity group is left unchanged; none is added.
  if (auto* group = object->GetComponent<engine::UI::CanvasGroup>()) group->SetAlpha(alpha);
}
}  // namespace

void PanelManager::SetCanvasAlpha(const WidgetAddress& at, float alpha) {
  SetGroupAlpha(at.Behaviour(), at.widgetId, alpha);
}

namespace {
void SetRootScale(LuaBehaviour* behaviour, float x, float y, float z) {
  if (behaviour == nullptr) return;
  // Scales the behaviour's own root, not one of its widgets, and only when that root is a
  // RectTransform.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(behaviour->GetTransform())) rect->SetLocalScale({x, y, z});
}
}  // namespace

void PanelManager::SetUIRootScale(const BehaviourAddress& at, float x, float y, float z) {
  SetRootScale(at.Behaviour(), x, y, z);
}

namespace {

const engine::UI::ScreenCamera* RootCanvasCamera(engine::GameObject* root) {
  const auto* canvas = root->GetComponent<engine::UI::Canvas>();
  return canvas != nullptr ? canvas->GetRenderCamera() : nullptr;
}

void PositionInCanvas(LuaBehaviour* behaviour, std::int32_t widgetId, float& x, float& y) {
  // Zeroed first, so every early return gives 0, 0. A caller cannot tell that from a widget really
  // at the origin.
  x = 0;
  y = 0;
  engine::GameObject* object = EntryObject(behaviour, widgetId);
  engine::GameObject* root = engine::GameObject::Find("Canvas");
  if (object == nullptr || root == nullptr) return;
  const engine::UI::ScreenCamera* camera = RootCanvasCamera(root);
  auto* rect = dynamic_cast<engine::RectTransform*>(root->GetTransform());
  if (rect == nullptr) return;
  // Goes from world to screen and from there into the root canvas's rectangle. Both conversions
  // need the same camera, or the result would be shifted.
  const engine::Vector2 screen =
      engine::UI::RectTransformUtility::WorldToScreenPoint(camera, object->GetTransform()->GetPosition());
  engine::Vector2 local{};
  if (engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, camera, local)) {
    x = local.x;
    y = local.y;
  }
}

void PositionInScreen(LuaBehaviour* behaviour, std::int32_t widgetId, float& x, float& y) {
  x = 0;
  y = 0;
  engine::GameObject* object = EntryObject(behaviour, widgetId);
  engine::GameObject* root = engine::GameObject::Find("Canvas");
  if (object == nullptr || root == nullptr) return;
  // Stops at the screen point, so the root canvas needs no RectTransform here, unlike in
  // PositionInCanvas.
  const engine::Vector2 screen = engine::UI::RectTransformUtility::WorldToScreenPoint(
      RootCanvasCamera(root), object->GetTransform()->GetPosition());
  x = screen.x;
  y = screen.y;
}

}  // namespace

void PanelManager::GetUIPositionInCanvas(const WidgetAddress& at, float& x, float& y) {
  PositionInCanvas(at.Behaviour(), at.widgetId, x, y);
}
void PanelManager::GetUIPositionInScreen(const WidgetAddress& at, float& x, float& y) {
  PositionInScreen(at.Behaviour(), at.widgetId, x, y);
}

}  // namespace ClubFramework
