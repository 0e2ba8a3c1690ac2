#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MonoBehaviourSingle.h"
#include "panels/LuaBehaviour.h"
#include "panels/PanelDelegates.h"
#include "platform/bridge/Containers.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "script/SystemDelegates.h"

namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace club {
class LuaCallAdapter;
}

namespace ClubFramework {

class LuaBehaviour;
class ControlLuaBehaviour;
struct UIPanelInfo;

// Owns every UI panel the scripts open: loads it through the UI resource facade, ties it to its Lua
// table through a LuaBehaviour (whose registry slot is the panel id), puts it on its canvas layer,
// applies the exclusion and companion rules of the UI configuration, and destroys hidden panels
// after their delete time. Also resolves widget addresses (panel id, child indices, component
// index) for the widget helpers. Main thread only.
class PanelManager : public TessorEngine::Utility::MonoBehaviourSingle<PanelManager> {
 public:
  // One record per panel name: who pushed it aside or opened it as a companion.
  struct PanelLinkRecord {
    std::string name;
    std::int32_t funcType = 0;
    std::string excludedBy;
    std::string accompaniedBy;
  };

  // Class-level settings, set by the start-up and reachable by scripts.
  static inline std::optional<std::int32_t> GameEventID_Task_GuideImageGrayChange;
  static inline std::optional<std::int32_t> GameEventID_Task_GuideObjActiveChange;
  // The only road into Lua (the Lua manager after start-up); not owned.
  static inline club::LuaCallAdapter* callLuaFuncAdapter = nullptr;
  static inline CameraScaleDelegate getCameraScale;
  static inline HeadPositionDelegate getGetHeadPosition;
  static inline bool OutFactoryLog = true;
  // Script-supplied component factories by type name, consulted first by GetPanelComponent.
  static inline std::shared_ptr<bridge::HostDictionary<std::string, UIControlFactoryDelegate>> uiControlFunc;

  // Called on every change of a panel's recorded state.
  PanelActiveDelegate onSetPanelActive;

  // Delivers a loaded panel instance (null when the template could not be loaded or copied).
  using PanelLoadCompletion = std::function<void(const std::string& name, engine::GameObject* instance)>;
  // `ownCopy`: every call gets its own copy (sub-templates); otherwise calls for a name that is
  // still loading are dropped.
  using PanelLoader = std::function<void(const std::string& name, PanelLoadCompletion completion,
                                         std::int32_t priority, bool ownCopy)>;
  // Where panel templates come from; the UI resource facade unless replaced.
  static inline PanelLoader panelLoader;

  PanelManager();
  ~PanelManager() override;

  // Empty registry and loading list; the periodic check 1 s later, then every
  // UIConfigManager::InspectionFrequency seconds.
  void Initialize();

  void ShowPanel(const std::string& panelName, std::int32_t show, const System::Action_int& callback = {},
                 std::int32_t canvas = 0);
  void ShowPanelByID(std::int32_t panelId, std::int32_t show, const System::Action_int& callback = {});
  void HideAllPanel();
  void DestroyPanel(const std::string& panelName);
  void DestroyPanelByName(const std::string& panelName);
  void DestroyAllPanel();
  void LoadPrefabid(std::int32_t panelId, const std::string& name, const System::Action_int& callback = {},
                    engine::GameObject* parent = nullptr);
  void CallLuaLoadUI(const std::string& panelName);
  // Names recorded as shown; null when there are none.
  std::shared_ptr<std::vector<std::string>> GetActivePanelNames() const;
  bool IsUILoading() const;
  bool IsPanelFading(const std::string& panelName) const;
  float GetCanvasWidth();
  float GetCanvasHeight();

  bool RegisterWidgetActiveNotice(std::uint32_t id, const std::string& name);
  void UnregisterWidgetActiveNotice(std::uint32_t id, const std::string& name);
  void RegisterImageGrayNotice(const std::string& name);
  void UnregisterImageGrayNotice(const std::string& name);

  // The registry (index = panel id).
  static std::int32_t AddLuaBehaviour(LuaBehaviour* behaviour);

  // Widget addressing.
  static LuaBehaviour* GetLuaBehaviourByID(std::int32_t panelId);
  static LuaBehaviour* GetLuaBehaviourByID2(std::int32_t panelId, std::int32_t childId);
  static LuaBehaviour* GetLuaBehaviourByID3(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId);
  static LuaBehaviour* GetLuaBehaviourByName(const std::string& name);
  // The typed entry of (panel id, component index), or null.
  template <class T>
  static T* GetBehaviour(std::int32_t panelId, std::int32_t widgetId);

  static std::int32_t GetPanelComponentByTypeName(LuaBehaviour* behaviour, const std::string& typeName,
                                                  const std::string& path);
  static std::int32_t GetPanelComponent(std::int32_t panelId, const std::string& typeName, const std::string& path);
  static std::int32_t GetPanelComponent(std::int32_t panelId, std::int32_t childId, const std::string& typeName,
                                        const std::string& path);
  static std::int32_t GetPanelComponent(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId,
                                        const std::string& typeName, const std::string& path);

  static std::int32_t GetPanelCloneGameObject(std::int32_t panelId, std::int32_t widgetId, std::int32_t targetPanelId,
                                              std::int32_t targetChildId, std::int32_t targetGrandChildId,
                                              std::int32_t targetWidgetId);
  static std::int32_t GetPanelCloneGameObject(std::int32_t panelId, std::int32_t childId, std::int32_t widgetId,
                                              std::int32_t targetPanelId, std::int32_t targetChildId,
                                              std::int32_t targetGrandChildId, std::int32_t targetWidgetId);
  static std::int32_t GetPanelCloneGameObject(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId,
                                              std::int32_t widgetId, std::int32_t targetPanelId,
                                              std::int32_t targetChildId, std::int32_t targetGrandChildId,
                                              std::int32_t targetWidgetId);

  static void DestroyGameObject(std::int32_t panelId, const std::string& path);
  static void DestroyGameObject(std::int32_t panelId, std::int32_t childId, const std::string& path);
  static void DestroyGameObject(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId,
                                const std::string& path);

  static void SetCanvasAlpha(std::int32_t panelId, std::int32_t widgetId, float alpha);
  static void SetCanvasAlpha(std::int32_t panelId, std::int32_t childId, std::int32_t widgetId, float alpha);
  static void SetCanvasAlpha(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId,
                             std::int32_t widgetId, float alpha);

  static void SetUIRootScale(std::int32_t panelId, float x, float y, float z);
  static void SetUIRootScale(std::int32_t panelId, std::int32_t childId, float x, float y, float z);
  static void SetUIRootScale(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId, float x, float y,
                             float z);

  static void GetUIPositionInCanvas(std::int32_t panelId, std::int32_t widgetId, float& x, float& y);
  static void GetUIPositionInCanvas(std::int32_t panelId, std::int32_t childId, std::int32_t widgetId, float& x,
                                    float& y);
  static void GetUIPositionInCanvas(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId,
                                    std::int32_t widgetId, float& x, float& y);
  static void GetUIPositionInScreen(std::int32_t panelId, std::int32_t widgetId, float& x, float& y);
  static void GetUIPositionInScreen(std::int32_t panelId, std::int32_t childId, std::int32_t widgetId, float& x,
                                    float& y);
  static void GetUIPositionInScreen(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId,
                                    std::int32_t widgetId, float& x, float& y);

  // Text labels (a text label entry).
  static void SetTextValue(std::int32_t panelId, std::int32_t widgetId, const std::optional<std::string>& text);
  static void SetTextValue(std::int32_t panelId, std::int32_t childId, std::int32_t widgetId,
                           const std::optional<std::string>& text);
  static void SetTextValue(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId, std::int32_t widgetId,
                           const std::optional<std::string>& text);
  static std::string GetTextValue(std::int32_t panelId, std::int32_t widgetId);
  static std::string GetTextValue(std::int32_t panelId, std::int32_t childId, std::int32_t widgetId);
  static std::string GetTextValue(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId,
                                  std::int32_t widgetId);
  static std::int32_t GetTextLength(std::int32_t panelId, std::int32_t widgetId);
  static std::int32_t GetTextLength(std::int32_t panelId, std::int32_t childId, std::int32_t widgetId);
  static std::int32_t GetTextLength(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId,
                                    std::int32_t widgetId);

  // Buttons (a button entry; the label is the text of its child "Text").
  static void SetButtonEnable(std::int32_t panelId, std::int32_t widgetId, bool interactable);
  // The child index must name a control behaviour in this form.
  static void SetButtonEnable(std::int32_t panelId, std::int32_t childId, std::int32_t widgetId, bool interactable);
  static void SetButtonEnable(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId,
                              std::int32_t widgetId, bool interactable);
  static void SetButtonValue(std::int32_t panelId, std::int32_t widgetId, const std::string& text);
  static void SetButtonValue(std::int32_t panelId, std::int32_t childId, std::int32_t widgetId, const std::string& text);
  static void SetButtonValue(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId,
                             std::int32_t widgetId, const std::string& text);
  static std::string GetButtonValue(std::int32_t panelId, std::int32_t widgetId);
  static std::string GetButtonValue(std::int32_t panelId, std::int32_t childId, std::int32_t widgetId);
  static std::string GetButtonValue(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId,
                                    std::int32_t widgetId);
  static void ButtonAddClick(std::int32_t panelId, std::int32_t widgetId, const System::Action& callback);
  static void ButtonAddClick(std::int32_t panelId, std::int32_t childId, std::int32_t widgetId,
                             const System::Action& callback);
  static void ButtonAddClick(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId,
                             std::int32_t widgetId, const System::Action& callback);
  static void ButtonRemoveClick(std::int32_t panelId, std::int32_t widgetId);
  static void ButtonRemoveClick(std::int32_t panelId, std::int32_t childId, std::int32_t widgetId);
  static void ButtonRemoveClick(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId,
                                std::int32_t widgetId);

  // Showing and hiding widgets (any entry); SetActive tells the guide about watched widgets.
  void SetActive(std::int32_t panelId, std::int32_t widgetId, bool active);
  void SetActive(std::int32_t panelId, std::int32_t childId, std::int32_t widgetId, bool active);
  void SetActive(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId, std::int32_t widgetId,
                 bool active);
  bool GetActive(std::int32_t panelId, std::int32_t widgetId);
  bool GetActive(std::int32_t panelId, std::int32_t childId, std::int32_t widgetId);
  bool GetActive(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId, std::int32_t widgetId);
  std::string GetPath(std::int32_t panelId, std::int32_t widgetId);
  std::string GetPath(std::int32_t panelId, std::int32_t childId, std::int32_t widgetId);
  std::string GetPath(std::int32_t panelId, std::int32_t childId, std::int32_t grandChildId, std::int32_t widgetId);

  // The periodic check: destroys hidden auto-remove panels past their close time.
  void OnCheckPanel();

  // Tests: forget the class-level registry and settings.
  static void ResetClassStateForTests();

 protected:
  void OnInit() override {}
  void OnRelease() override;

 private:
  void RecordState(const std::string& name, bool shown);
  void OnPanelLoaded(const std::string& name, engine::GameObject* instance, const System::Action_int& callback,
                     std::int32_t canvas);
  void PlacePanel(LuaBehaviour* behaviour, std::int32_t canvas);
  engine::Transform* GetCanvasLayer(std::int32_t index);
  engine::Transform* GetRootCanvas();
  void Activate(LuaBehaviour* behaviour, bool shown);
  void BringToFront(LuaBehaviour* behaviour);
  PanelLinkRecord& GetLinkRecord(const std::string& name);
  void PushAside(std::int32_t funcType, const std::string& excluder, const std::string& spared);
  void ApplyShowRules(const std::string& name, const std::shared_ptr<UIPanelInfo>& info);
  void ApplyHideRules(const std::string& name, const std::shared_ptr<UIPanelInfo>& info);
  void DestroyPanelBehaviour(LuaBehaviour* behaviour);
  static void UnloadUnusedBundles();
  void HidePanel(const std::string& name, const std::shared_ptr<UIPanelInfo>& info);
  void OpenPanel(const std::string& name, const std::shared_ptr<UIPanelInfo>& info, const System::Action_int& callback,
                 std::int32_t canvas);
  bool IsRecordedShown(const std::string& name) const;
  void LoadTemplate(const std::string& name, PanelLoadCompletion completion, std::int32_t priority, bool copy);
  void SafeCallLuaLoadUI(const std::string& name);
  static void SetObjectActive(engine::GameObject* object, bool active);

  engine::Ref<engine::Transform> rootCanvas_;
  std::vector<std::string> loadingPanels_;
  std::map<std::string, bool> panelStates_;
  std::vector<PanelLinkRecord> panelLinks_;
  std::vector<engine::Ref<engine::Transform>> canvasLayers_;
  std::map<std::string, std::vector<std::string>> frontQueues_;

  static inline std::vector<engine::Ref<LuaBehaviour>> registry_;
  static inline std::int32_t freeSlots_ = 0;
  static inline std::map<std::uint32_t, std::string> widgetActiveNotices_;
  static inline std::vector<std::string> imageGrayNotices_;
};

template <class T>
T* PanelManager::GetBehaviour(std::int32_t panelId, std::int32_t widgetId) {
  LuaBehaviour* behaviour = GetLuaBehaviourByID(panelId);
  return behaviour != nullptr ? behaviour->GetBehaviour<T>(widgetId) : nullptr;
}

}  // namespace ClubFramework
