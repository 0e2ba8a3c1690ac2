#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/MonoBehaviourSingle.h"
#include "panels/LuaBehaviour.h"
#include "panels/PanelDelegates.h"
#include "panels/WidgetAddress.h"
#include "platform/bridge/Containers.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "core/events/SystemDelegates.h"

namespace engine {
class GameObject;
class Component;
class Material;
class Sprite;
namespace UI {
class Image;
}
}  // namespace engine

namespace club {
class LuaCallAdapter;
class UIIcon;
}  // namespace club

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
  // Loads a sprite of the atlas named by the texture an image shows, for that image; the
  // completion gets the sprite or null. The UI resource facade unless replaced.
  using SpriteLoader = std::function<void(const std::string& textureName, const std::string& spriteName,
                                          std::function<void(engine::Sprite*)> completion, engine::UI::Image* image)>;
  static inline SpriteLoader spriteLoader;
  // The shader of grey images.
  static constexpr const char* kGrayShaderName = "Custom/grayShader";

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

  // The registry (index = panel id). A missing or destroyed behaviour takes no slot (-1).
  static std::int32_t AddLuaBehaviour(LuaBehaviour* behaviour);
  // A registered behaviour whose object is being destroyed without the manager (a script's or the
  // engine's destroy): its slot is emptied for reuse and, when it was the panel of its name, the
  // panel's recorded state is dropped, so that a later ShowPanel loads it anew.
  static void ForgetDestroyedBehaviour(LuaBehaviour* behaviour);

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
  static std::int32_t GetPanelComponent(const BehaviourAddress& at, const std::string& typeName,
                                        const std::string& path);
  static std::int32_t GetPanelCloneGameObject(const WidgetAddress& at, std::int32_t targetPanelId,
                                              std::int32_t targetChildId, std::int32_t targetGrandChildId,
                                              std::int32_t targetWidgetId);
  static void DestroyGameObject(const BehaviourAddress& at, const std::string& path);
  static void SetCanvasAlpha(const WidgetAddress& at, float alpha);
  static void SetUIRootScale(const BehaviourAddress& at, float x, float y, float z);
  static void GetUIPositionInCanvas(const WidgetAddress& at, float& x, float& y);
  static void GetUIPositionInScreen(const WidgetAddress& at, float& x, float& y);

  // Every widget operation below takes its widget address first (WidgetAddress.h): a missing
  // behaviour or an entry of another kind makes a setter do nothing and a getter give its default.

  // Text labels (PanelManagerTexts.cpp). A null text or a malformed escape is an error (the label
  // keeps its text).
  static void SetTextValue(const WidgetAddress& at, const std::optional<std::string>& text);
  // Only "\\n" becomes a line break; then the bubble of a TextBubbleAutoSize on the label fits it.
  static void SetTextValueAutoSize(const WidgetAddress& at, const std::optional<std::string>& text);
  static std::string GetTextValue(const WidgetAddress& at);
  // In UTF-16 units.
  static std::int32_t GetTextLength(const WidgetAddress& at);
  static float GetTextPreferredWidth(const WidgetAddress& at);
  static void SetTextAlignment(const WidgetAddress& at, std::int32_t anchor);
  // Label, outline and shadow colours; a group with a negative channel is left alone.
  static void SetTextColor(const WidgetAddress& at, float r, float g, float b, float a, float outlineR,
                           float outlineG, float outlineB, float outlineA, float shadowR, float shadowG,
                           float shadowB, float shadowA);

  // Images (PanelManagerTexts.cpp). Sprites by name come from the atlas of the texture the image
  // already shows; the latest request for an image wins.
  static void SetImageValue(const WidgetAddress& at, const std::string& spriteName);
  static void SetImageValueAndResize(const WidgetAddress& at, const std::string& spriteName);
  static std::string GetImageAtlas(const WidgetAddress& at);
  static void ClearImageRef(const WidgetAddress& at);
  static void ClearImageRef(LuaBehaviour* behaviour, std::int32_t widgetId);
  // A packed colour 0xRRGGBBAA in the low 32 bits (higher bits are ignored).
  static void SetImageColor(const WidgetAddress& at, std::uint64_t rgba);
  static void SetImageColor(const WidgetAddress& at, float r, float g, float b, float a);
  static void SetImageAlpha(const WidgetAddress& at, float alpha);
  static void SetImageEnable(const WidgetAddress& at, bool enabled);
  static void SetImageFillAmount(const WidgetAddress& at, float amount);
  static void SetImageRaycastTarget(const WidgetAddress& at, bool on);
  static void SetImageAlphaHitTestMinimumThreshold(const WidgetAddress& at, float threshold);
  // On: a private material of the grey shader; off: the default material. Tells the guide.
  static void SetImageGray(const WidgetAddress& at, bool gray);
  // A private copy of the material the image draws with (the name is not used).
  static void SetMaterial(const WidgetAddress& at, const std::string& materialName);
  static void SetMaterialAttributeValueByName(const WidgetAddress& at, const std::string& property, float value);

  // Buttons, toggles, sliders, input fields and dropdowns (PanelManagerInputs.cpp).
  // In the one-child form the child must be a control behaviour.
  static void SetButtonEnable(const WidgetAddress& at, bool interactable);
  // The label is the text of the button's child "Text".
  static void SetButtonValue(const WidgetAddress& at, const std::string& text);
  static std::string GetButtonValue(const WidgetAddress& at);
  static void ButtonAddClick(const WidgetAddress& at, const System::Action& callback);
  static void ButtonRemoveClick(const WidgetAddress& at);
  static void SetToggleEnable(const WidgetAddress& at, bool enabled);
  static void SetToggleisOn(const WidgetAddress& at, bool on);
  static bool GetToggleValue(const WidgetAddress& at);
  static void AddToggleChange(const WidgetAddress& at, const System::Action_bool& callback);
  static void RemoveToggleChange(const WidgetAddress& at);
  static void SetSliderValue(const WidgetAddress& at, float value);
  static void SetSliderMinValue(const WidgetAddress& at, float value);
  static void SetSliderMaxValue(const WidgetAddress& at, float value);
  static float GetSliderValue(const WidgetAddress& at);
  static float GetSliderMinValue(const WidgetAddress& at);
  static float GetSliderMaxValue(const WidgetAddress& at);
  // Tweens the value through the slider's setter.
  static void ChangeSliderValue(const WidgetAddress& at, float target, float duration);
  static void AddSliderChange(const WidgetAddress& at, const System::Action_float& callback);
  static void RemoveSliderChange(const WidgetAddress& at);
  static void SetInputFieldValue(const WidgetAddress& at, const std::string& text);
  static std::string GetInputFieldValue(const WidgetAddress& at);
  static void SetInputLimit(const WidgetAddress& at, std::int32_t limit);
  static void SetInputType(const WidgetAddress& at, std::int32_t type);
  // Selects the whole text on the open on-screen keyboard.
  static void SelectInputAll(const WidgetAddress& at);
  // Dropdowns: every child level must be a control behaviour. A null option list is an error.
  static void InitDropdownValue(const WidgetAddress& at, const std::shared_ptr<bridge::StringArray>& options,
                                std::int32_t selected);
  static std::string GetCurDropdowmValue(const WidgetAddress& at);
  static void AddDropdownChange(const WidgetAddress& at, const System::Action_int& callback);
  static void RemoveDropdownChange(const WidgetAddress& at);

  // Voice buttons; their label is the text of the child at "image/Text".
  static void SetExButtonEnable(const WidgetAddress& at, bool interactable);
  static void SetExButtonValue(const WidgetAddress& at, const std::string& text);
  static std::string GetExButtonValue(const WidgetAddress& at);

  // Pointer events, clicks and edits (PanelManagerEvents.cpp). The event members add one handler
  // per call to the event hub of the entry's object (added when missing) and remove every handler
  // of their event; the hub walks the handlers as they were when an event began, so a handler may
  // bind or unbind events of its own object.
  void SetEventClickDown(const WidgetAddress& at, const System::Action& callback);
  void SetEventClickUp(const WidgetAddress& at, const System::Action& callback);
  void SetEventClickEnter(const WidgetAddress& at, const System::Action& callback);
  void SetEventClickExit(const WidgetAddress& at, const System::Action& callback);
  void SetEventClick(const WidgetAddress& at, const System::Action& callback);
  void SetEventBeginDrag(const WidgetAddress& at, const System::Action& callback);
  void SetEventDrag(const WidgetAddress& at, const System::Action& callback);
  void SetEventEndDrag(const WidgetAddress& at, const System::Action& callback);
  void SetEventSelect(const WidgetAddress& at, const System::Action& callback);
  void DelEventClickDown(const WidgetAddress& at);
  void DelEventClickUp(const WidgetAddress& at);
  void DelEventClickEnter(const WidgetAddress& at);
  void DelEventClickExit(const WidgetAddress& at);
  void DelEventClick(const WidgetAddress& at);
  void DelEventBeginDrag(const WidgetAddress& at);
  void DelEventDrag(const WidgetAddress& at);
  void DelEventEndDrag(const WidgetAddress& at);
  void DelEventSelect(const WidgetAddress& at);
  // Every drag step over the entry's object calls back with (value, widgetId); the name is not used.
  static void OnValueChangeVec3(std::int32_t panelId, std::int32_t widgetId, const std::string& name,
                                std::int32_t value, const System::Action_int_int& callback);
  static void ExButtonAddClick(const WidgetAddress& at, const System::Action& callback);
  static void ExButtonRemoveClick(const WidgetAddress& at);
  // True when the behaviour of the address was found, whatever sits at the index.
  static bool OnValueChanged(const WidgetAddress& at, const System::Action_string& callback);
  static bool RemoveValueChanged(const WidgetAddress& at);

  // Particles, animators and clips (PanelManagerEffects.cpp).
  static void SetParticle(const WidgetAddress& at, const std::string& name);
  static void SetParticleScale(const WidgetAddress& at, float x, float y, float z);
  static void SetParticlePos(const WidgetAddress& at, float x, float y, float z);
  static void PlayParticle(const WidgetAddress& at);
  // Every renderer on an active object at or below the particle widget gets the float on its own
  // material.
  static void SetMaterialAttribute(const WidgetAddress& at, const std::string& property, float value);
  // Destroys (at the end of the frame) everything below the particle widget's object.
  static void RemoveParticleAllChildren(const WidgetAddress& at);
  // On the object of any entry; with no object the callback runs at once.
  static void PlayBaseResAnim(const WidgetAddress& at, const std::string& stateName, const System::Action& callback);
  static void StopBaseResAnim(const WidgetAddress& at, const std::string& unused);
  static void PlayResAnim(const WidgetAddress& at, const std::string& clipName, const System::Action& callback);

  // Skeletal animations on a SpineAnim entry (PanelManagerEffects.cpp). Empty names do nothing.
  static void SetSpine(const WidgetAddress& at, const std::string& name, const System::Action& callback);
  static void SetSpineSkin(const WidgetAddress& at, const std::string& skin);
  static void SpinePlay(const WidgetAddress& at, const std::string& name, bool loop);
  static void SpinePlay(const WidgetAddress& at, const std::string& name, bool loop, const System::Action& callback);
  static void SpinePlay2(const WidgetAddress& at, const std::string& name, bool loop);
  static void SpinePlayFunc(const WidgetAddress& at, const std::string& name, bool loop,
                            const System::Action& callback);
  static void SpineStop(const WidgetAddress& at);
  // Nothing for a negative value (which has no other use); speed 0 is the default speed.
  static void PlaySpineFadeIn(const WidgetAddress& at, float value, std::int32_t speed);
  static void SetSpineGray(const WidgetAddress& at, bool gray);
  static void SetAnimationMix(const WidgetAddress& at, const std::string& first, const std::string& second,
                              float seconds);
  static float GetAnimEndTime(const WidgetAddress& at);
  static void DeleteSpine(const WidgetAddress& at);

  // The tween components of templates (PanelManagerTweens.cpp).
  // The component index of the first tween component of that kind on the named object (the
  // behaviour's own for an empty name), registered in the behaviour; -1 when there is none.
  static std::int32_t GetDOTweenAnimation(const BehaviourAddress& at, std::int32_t kind, const std::string& childName);
  static void DOTweenAnimationPlayMove(const WidgetAddress& at, float duration, float delay, bool isFrom, float x,
                                       float y);
  static void DOTweenAnimationPlayMove_Type(const WidgetAddress& at, std::int32_t ease, float duration, float delay,
                                            bool isFrom, float x, float y);
  // Places the object at the start, then moves it to the end. Invalid positions or durations are
  // logged and nothing moves.
  static void SetDOTweenAnimationPlayMove(const WidgetAddress& at, float duration, float delay, bool isFrom,
                                          float startX, float startY, float endX, float endY);
  // 1 s, no delay.
  static void SetDOTweenAnimationPlayMove(const WidgetAddress& at, bool isFrom, float startX, float startY,
                                          float endX, float endY);
  // Not from; 0.3 s with the shortest address, else 1 s; no delay.
  static void SetDOTweenAnimationPlayMove(const WidgetAddress& at, float startX, float startY, float endX,
                                          float endY);
  // A hop from (x, y): the two further numbers are not used.
  static void DOTweenBezierAnimationPlayMove(const WidgetAddress& at, float x, float y, float unused1, float unused2);
  static void DOTweenAnimationPlayScale(const WidgetAddress& at, float duration, float delay, bool isFrom, float x,
                                        float y);
  static void DOTweenAnimationPlayEnd(const WidgetAddress& at, float duration, float x, float y);
  static void DOTweenAnimationPlayText(const WidgetAddress& at, float duration, const std::string& text);
  static void DOTweenAnimationPlayFade(const WidgetAddress& at, float duration, float delay, bool isFrom,
                                       float alpha);
  static void DOTweenAnimationPlayFade_Type(const WidgetAddress& at, std::int32_t ease, float duration, float delay,
                                            bool isFrom, float alpha);
  static void DOTweenAnimationPlay(const WidgetAddress& at, bool restart);
  static void DOTweenAnimationPlayAll(const WidgetAddress& at);
  static void DOTweenAnimationRewind(const WidgetAddress& at);
  static void DOTweenAnimationRewindAll(const WidgetAddress& at);
  static void DOTweenAnimationPlayForward(const WidgetAddress& at);
  static void DOTweenAnimationPlayBackwards(const WidgetAddress& at);
  // The completion's script callbacks become this one, run once.
  void SetOnComplete(const WidgetAddress& at, const System::Action& callback);
  // The play event's script callbacks become this one, called with the flag every time.
  void SetOnPlay(const WidgetAddress& at, bool flag, const System::Action_bool& callback);
  void RemoveAllOnComplete(const WidgetAddress& at);

  // Placing and shaping widgets (PanelManagerTransforms.cpp). "Anchored" positions keep their depth.
  // On the object of a transform entry:
  static void SetObjPosition(const WidgetAddress& at, float x, float y);
  static void SetObjRelativePosition(const WidgetAddress& at, float dx, float dy);
  static void SetObjOffset_X(const WidgetAddress& at, float x);
  static float GetObjPositionX(const WidgetAddress& at);
  static float GetObjPositionY(const WidgetAddress& at);
  static void SetObjSize(const WidgetAddress& at, float width, float height);
  // Turns further about the own axes.
  static void SetObjRotation(const WidgetAddress& at, float x, float y, float z);
  static void SetObjRotationAbsolute(const WidgetAddress& at, float x, float y, float z);
  // The transform entry at `targetWidgetId` (same behaviour) moves to the addressed one's world position.
  static void ResetObj(const WidgetAddress& at, std::int32_t targetWidgetId);
  static void SetObjName(const WidgetAddress& at, const std::string& name);
  static void SetObjFirstSibling(const WidgetAddress& at);
  static void SetObjLastSibling(const WidgetAddress& at);
  static void SetSiblingIndex(const WidgetAddress& at, std::int32_t index);
  // A copy beside the source (named `name` unless empty), with control behaviours on both; the
  // copy's control behaviour's index in the addressed behaviour, or -1.
  static std::int32_t CloneGameObject(const WidgetAddress& at, const std::optional<std::string>& name);
  // A copy under a grid that lists in reverse order goes first.
  static void PlaceFirstUnderReverseGrid(engine::GameObject* copy, const engine::GameObject* parent);
  // On a 2D layout transform entry:
  static void SetLocalScale(const WidgetAddress& at, float x, float y, float z);
  static void SetLocalPosition(const WidgetAddress& at, float x, float y, float z);
  static void GetLocalPosition(const WidgetAddress& at, float& x, float& y, float& z);
  static void SetLocalRotation(const WidgetAddress& at, float x, float y, float z);
  static void SetSizeDelta(const WidgetAddress& at, float width, float height);
  static void GetSizeDelta(const WidgetAddress& at, float& width, float& height);
  static void SetAnchoredPosition(const WidgetAddress& at, float x, float y);
  static void GetAnchoredPosition(const WidgetAddress& at, float& x, float& y);
  static void SetOffsetMin(const WidgetAddress& at, float x, float y);
  static void GetOffsetMin(const WidgetAddress& at, float& x, float& y);
  static void SetOffsetMax(const WidgetAddress& at, float x, float y);
  static void GetOffsetMax(const WidgetAddress& at, float& x, float& y);
  // On an image entry.
  static void SetNativeSize(const WidgetAddress& at);
  // On the object of any entry (its 2D layout transform where layout values are used):
  // anchored (flag true) or world position (flag false, world z kept).
  static void SetUIPosition(const WidgetAddress& at, float x, float y, bool anchored);
  static void SetUIPosition(const WidgetAddress& at, float x, float y);
  static void GetUIPosition(const WidgetAddress& at, float& x, float& y);
  static void GetUI3DPosition(const WidgetAddress& at, float& x, float& y, float& z);
  static void SetUIScale(const WidgetAddress& at, float x, float y, float z);
  // The scale grows by half of the camera's extra zoom (getCameraScale).
  static void SetUIScaleWithGameView(const WidgetAddress& at, float x, float y, float z);
  static void SetUISize(const WidgetAddress& at, float width, float height);
  // The current rectangle's width and height.
  static void GetUISize(const WidgetAddress& at, float& width, float& height);
  static void SetUIRotation(const WidgetAddress& at, float x, float y, float z);
  // Anchor presets 0-4 (stretch, left, right, top, bottom); then the anchored position is (0, 0).
  static void SetUIAnchorType(const WidgetAddress& at, std::int32_t type);
  static void SetUIPos_Size(const WidgetAddress& at, float x, float y, float width, float height);
  static void SetSibling_Index(const WidgetAddress& at, std::int32_t index);
  // A new parent by address (parent panel id -1: the current parent), keeping the world position.
  static void SetParent(const WidgetAddress& at, std::int32_t parentPanelId, std::int32_t parentChildId,
                        std::int32_t parentGrandChildId, std::int32_t parentWidgetId);
  // The pointer: in screen pixels; on the root canvas (-10000, -10000 when it has no point there).
  static void GetMousePos(float& x, float& y, float& z);
  static void GetUIMousePos(float& x, float& y);

  // Scroll views and grids (PanelManagerTransforms.cpp).
  static void SetScrollRectVertical(const WidgetAddress& at, bool vertical);
  static void SetScrollRectHorizontal(const WidgetAddress& at, bool horizontal);
  // One more listener per call, with the normalised position.
  static void AddScrollRectChange(const WidgetAddress& at, const System::Action_float_float& callback);
  // Every run-time listener, whoever added it.
  static void RemoveScrollValueChanged(const WidgetAddress& at);
  static void StopMovement(const WidgetAddress& at);
  static void SetGridLayoutGroupSpacing(const WidgetAddress& at, std::int32_t x, std::int32_t y);
  static void GetGridLayoutGroupSpacing(const WidgetAddress& at, float& x, float& y);
  // The address names the template transform; the target transform (same behaviour) takes its
  // anchored position plus (dx, dy).
  static void SetObjPositionByTemplate(const WidgetAddress& at, std::int32_t targetWidgetId, float dx, float dy);

  // Recycling lists (PanelManagerLists.cpp), on (panel id, component index) only; nothing when the
  // panel's behaviour has no panel id or the entry is no list of that kind. The starters make every
  // item object a control behaviour registered in the panel's behaviour (its item id), call
  // "<itemName>.Create" (panel id, item id, data index), then the callback; a failing ".Create" or
  // callback is logged and the list goes on.
  static void InitWarpContent(std::int32_t panelId, std::int32_t widgetId, const std::string& itemName,
                              std::int32_t count, bool resetPosition, const System::Action_int_int& onItem);
  // The callback gets (item id, data index, template index).
  static void InitWarpMultiContent(std::int32_t panelId, std::int32_t widgetId, const std::string& itemName,
                                   const std::vector<std::int32_t>& templateIndices,
                                   const System::Action_int_int_int& onItem);
  static void ClearWarpMultiContent(std::int32_t panelId, std::int32_t widgetId);
  static void SetViewCount(std::int32_t panelId, std::int32_t widgetId, std::int32_t count);
  // Both callbacks get (item id, position index, data index); ".Create" gets the data index.
  static void InitWarpLoopContent(std::int32_t panelId, std::int32_t widgetId, const std::string& itemName,
                                  std::int32_t count, const System::Action_int_int_int& onItem,
                                  const System::Action_int_int_int& onSelect);
  static void ClearWarpLoopContent(std::int32_t panelId, std::int32_t widgetId);
  static void SetWarpLoopContentIndex(std::int32_t panelId, std::int32_t widgetId, std::int32_t index,
                                      bool immediate);
  static void RemoveItem(std::int32_t panelId, std::int32_t widgetId, std::int32_t index);
  static void InsertItem(std::int32_t panelId, std::int32_t widgetId, std::int32_t index);
  static void JumpToIndex(std::int32_t panelId, std::int32_t widgetId, std::int32_t index);
  static void JumpToIndexNew(std::int32_t panelId, std::int32_t widgetId, std::int32_t index);
  // The callback runs when the move ends, only when `notify` is set.
  static void JumpToIndex_Bottom_MultiWarp(std::int32_t panelId, std::int32_t widgetId, std::int32_t index,
                                           bool notify, const System::Action& onEnd);
  static void JumpToPosByPercent(std::int32_t panelId, std::int32_t widgetId, float percent);
  static void RemoveItemBydataIndex(std::int32_t panelId, std::int32_t widgetId, std::int32_t dataIndex);
  static void InsertItemBytemplateIdx(std::int32_t panelId, std::int32_t widgetId, std::int32_t dataIndex,
                                      std::int32_t templateIndex);
  // The grid list on the object of the entry of any kind (0 horizontal, 1 vertical).
  static void OnChangeArrangement(std::int32_t panelId, std::int32_t widgetId, std::int32_t arrangement);
  // Follow markers.
  static void SetHpBarFollowItem(const WidgetAddress& at, std::int32_t itemId);
  static void ClearFollowItem(const WidgetAddress& at);

  // Icons and raw images (PanelManagerPictures.cpp). Empty names and addresses do nothing.
  static void SetIcon(const WidgetAddress& at, const std::string& iconName);
  static void SetGrey(const WidgetAddress& at, bool grey);
  // Asks LoadWebImageMgr for the picture unless the icon already shows, or waits for, that
  // address; only the address asked for last may change the icon.
  static void SetWebTexture(const WidgetAddress& at, const std::string& url);
  static void ClearWebTexture(const WidgetAddress& at);
  static void SetTexture(const WidgetAddress& at, const std::string& textureName, const System::Action& onShown);
  // The render texture of the AvatarRtManager on the active object of that name or path; nothing
  // when there is none.
  static void SetRT(const WidgetAddress& at, const std::string& objectName);
  static void SetMatRT(const WidgetAddress& at, const std::string& objectName);
  // "_Lerp" 0 (grey) or 1, on a fresh copy of the material.
  static void SetGray(const WidgetAddress& at, bool gray);
  static void SetGrayValu(const WidgetAddress& at, float value);
  static void SetGrayColor(const WidgetAddress& at, float r, float g, float b, float a);
  static void SetMaterialAttributeByAttributeName(const WidgetAddress& at, const std::string& property, float value);
  static void SetTextureMaterial(const WidgetAddress& at, const std::string& materialName);
  static void ClearTexrueRef(const WidgetAddress& at);

  // Showing and hiding widgets (any entry); SetActive tells the guide about watched widgets.
  void SetActive(const WidgetAddress& at, bool active);
  bool GetActive(const WidgetAddress& at);
  std::string GetPath(const WidgetAddress& at);
  // The names from the root down to the object, joined by "/".
  static std::string ObjectPath(const engine::GameObject* object);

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
  // Notice key -> path ending, kept in registration order (the guide hears them in that order).
  static inline std::vector<std::pair<std::uint32_t, std::string>> widgetActiveNotices_;
  static inline std::vector<std::string> imageGrayNotices_;

  // The materials that images got from SetImageGray and SetMaterial: each image owns its one, and
  // a replaced one is destroyed, so that repeated calls do not pile up materials.
  struct PrivateMaterial {
    engine::Ref<engine::UI::Image> image;
    engine::Ref<engine::Material> material;
  };
  static void GivePrivateMaterial(engine::UI::Image* image, engine::Material* material);
  static inline std::vector<PrivateMaterial> privateMaterials_;

  // The web picture requests still under way, by icon.
  struct WebRequest {
    engine::Ref<club::UIIcon> icon;
    std::string url;
  };
  static bool IsWebRequestPending(const club::UIIcon* icon, const std::string& url);
  static void EndWebRequest(const club::UIIcon* icon, const std::string& url);
  static inline std::vector<WebRequest> webRequests_;
};

template <class T>
T* PanelManager::GetBehaviour(std::int32_t panelId, std::int32_t widgetId) {
  LuaBehaviour* behaviour = GetLuaBehaviourByID(panelId);
  return behaviour != nullptr ? behaviour->GetBehaviour<T>(widgetId) : nullptr;
}

}  // namespace ClubFramework
