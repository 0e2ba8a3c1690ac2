#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/TypeNames.h"
#include "platform/engine/Component.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "core/events/SystemDelegates.h"
#include "ui/lists/UIWarpContent.h"
#include "ui/lists/UIWarpLoopContent.h"
#include "ui/lists/UIWarpMultiContent.h"

namespace engine {
class GameObject;
class Component;
class Object;
namespace UI {
template <class... Args>
class UIEvent;
class CanvasGroup;
class Image;
class Dropdown;
}  // namespace UI
}  // namespace engine

namespace ClubFramework {

// Ties a scene object (a panel or a widget) to the Lua table named after the object: registers a
// panel in the panel manager's registry (its panel id), forwards the life cycle to
// "<name>.Awake", ".Start", ".OnEnable", ".OnDisable", ".OnDestroy", keeps the component list that
// widget addresses index, binds script callbacks to the panel's controls, and watches the fade of
// the panel's opacity group. Main thread only.
class LuaBehaviour : public engine::MonoBehaviour {
 public:
  static constexpr std::int32_t INVALID_ID = -1;

  // Client events raised for panels ("p_" names); unset until the start-up sets them.
  static inline std::optional<std::int32_t> GameEventID_Game_UIFadePlay;
  static inline std::optional<std::int32_t> GameEventID_Game_UIShowClose;
  // Warn about failed look-ups in component lists.
  static inline bool OutLog = true;

  std::int32_t PanelId = INVALID_ID;
  bool auto_remove = true;
  float delete_time = 0.0f;
  float close_time = 0.0f;
  std::int32_t canvas_type = 0;

  LuaBehaviour();
  ~LuaBehaviour() override;

  // The app-wide click throttle: one click per 3 frames.
  static bool CheckClick();
  bool IsFading() const;
  // One run of the fade watch.
  void Update() override;

  std::int32_t AddObj(engine::Object* object);
  engine::Object* GetObjById(std::int32_t index) const;
  void ClearObjs();
  void ClearClick();
  void PanelClear();

  void SetImageSprite(engine::UI::Image* image, const std::string& spriteName);
  bool IsImageSpriteCorrect(engine::UI::Image* image, const std::string& spriteName) const;

  std::int32_t AddBehaviour(engine::Component* component);
  // The entry at the index (warned when out of range), or null.
  engine::Component* GetBehaviour(std::int32_t index) const;
  // The entry at the index when it is a T (warned when it is not), or null.
  template <class T>
  T* GetBehaviour(std::int32_t index) const;
  // The entry at the index as a T; a missing entry or one of another kind is a NullReferenceError
  // naming the member, for the members that cannot go on without their widget.
  template <class T>
  T& RequireBehaviour(std::int32_t index, const char* member) const;
  engine::GameObject* GetGameObjectById(std::int32_t index) const;
  std::size_t GetBehaviourCount() const { return behaviourCache_.size(); }

  void AddButtonClick(std::int32_t index, const System::Action& callback);
  void RemoveButtonClick(std::int32_t index);
  // The same for a VoiceButtonEX, keyed by its object name in the buttons' registry.
  void AddExButtonClick(std::int32_t index, const System::Action& callback);
  void RemoveExButtonClick(std::int32_t index);
  void AddToggleChange(std::int32_t index, const System::Action_bool& callback);
  void RemoveToggleChange(std::int32_t index);
  void AddDropDownChange(std::int32_t index, const System::Action_int& callback);
  void RemoveDropDownChange(std::int32_t index);
  void AddSliderChange(std::int32_t index, const System::Action_float& callback);
  void RemoveSliderChange(std::int32_t index);
  void OnValueChanged(std::int32_t index, const System::Action_string& callback);
  void RemoveOnValueChanged(std::int32_t index);
  // A missing dropdown or a null list of texts is a NullReferenceError.
  void InitDropdownView(std::int32_t index, const std::vector<std::string>* texts, std::int32_t selected);

  // The recycling lists of the panel, by component index: nothing while PanelId is INVALID_ID. The
  // set-ups and setters (Init..., SetViewCount, SetWarpContentCellSize,
  // SetWarpLoopContentMoveDuration) do nothing when the entry is no list of that kind; the other
  // members raise a NullReferenceError then.
  void InitWarpContent(std::int32_t index, std::int32_t count, bool resetPosition,
                       const club::UIWarpContent::InitializeItemHandler& onItem);
  void SetViewCount(std::int32_t index, std::int32_t viewCount);
  void SetWarpContentCellSize(std::int32_t index, float width, float height);
  void InsertItem(std::int32_t index, std::int32_t dataIndex);
  void RemoveItem(std::int32_t index, std::int32_t dataIndex);
  void JumpToIndex(std::int32_t index, std::int32_t dataIndex);
  void JumpToIndexNew(std::int32_t index, std::int32_t dataIndex);
  void JumpToPosByPercent(std::int32_t index, float fraction);
  void InitWarpMultiContent(std::int32_t index, const std::vector<std::int32_t>& templateIndexes,
                            const club::UIWarpMultiContent::InitializeItemHandler& onItem);
  void ClearWarpMultiContent(std::int32_t index);
  void JumpToIndex_Bottom_MultiWarp(std::int32_t index, std::int32_t dataIndex, bool notify,
                                    const System::Action& onEnd);
  void InsertItemBytemplateIdx(std::int32_t index, std::int32_t dataIndex, std::int32_t templateIndex);
  void RemoveItemBydataIndex(std::int32_t index, std::int32_t dataIndex);
  // The selection handler is replaced only when one is given.
  void InitWarpLoopContent(std::int32_t index, std::int32_t count,
                           const club::UIWarpLoopContent::InitializeItemHandler& onItem,
                           const club::UIWarpLoopContent::SelectIndexHandler& onSelect);
  void ClearWarpLoopContent(std::int32_t index);
  void SetWarpLoopContentMoveDuration(std::int32_t index, float seconds);
  void SetWarpLoopContentIndex(std::int32_t index, std::int32_t cellIndex, bool immediate);

  // Click forwarders that template click events may target.
  void OnClick();
  void OnClickEvent(engine::GameObject* object);

  // Tests: the throttle's last frame.
  static void ResetClickFrameForTests(std::int32_t frame = 0) { lastClickFrame_ = frame; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The name the Lua calls use (the object's name at the moment of the call).
  std::string LuaName() const;
  void ClearLists();
  void RaiseShowClose(bool shown);
  // Throws with `what` when the key is taken.
  static void CheckKeyFree(bool taken, const std::string& what, const std::string& key);
  // A registered callback and how to take back the one listener this behaviour added for it
  // (ClearClick), leaving listeners of templates and other code alone.
  template <class Callback>
  struct Bound {
    Callback callback;
    std::function<void()> unbind;
  };
  // Registers the callback under the key and adds the throttled click listener to the control's
  // click event.
  template <class Control>
  void BindClick(Control* control, const std::string& key, const System::Action& callback, const char* what);
  // Registers the callback under the key and adds a listener to the control's change event that
  // calls it with the event's value.
  template <class Callback, class Control>
  void BindChange(std::map<std::string, Bound<Callback>>& registry, Control* control, const std::string& key,
                  const Callback& callback, const char* what);
  // The list of the kind at the index, while this behaviour has a panel id.
  template <class List>
  List* GetList(std::int32_t index) const;
  // The same, but a missing list (while the behaviour has a panel id) is a NullReferenceError.
  template <class List>
  List* RequireList(std::int32_t index, const char* member) const;
  std::string ControlKey(const engine::Component* control, std::int32_t index) const;

  bool started_ = false;

 private:
  void WarnType(const engine::Component* entry, const std::string& requested) const;
  [[noreturn]] static void ThrowMissing(const char* member, const std::string& kind, std::int32_t index);

  std::vector<engine::Ref<engine::Object>> objects_;
  engine::Ref<engine::UI::CanvasGroup> canvasGroup_;
  float lastAlpha_ = 0.0f;
  std::map<std::string, Bound<System::Action>> buttonCallbacks_;
  std::map<std::string, Bound<System::Action_bool>> toggleCallbacks_;
  std::map<std::string, Bound<System::Action_int>> dropdownCallbacks_;
  std::map<std::string, Bound<System::Action_float>> sliderCallbacks_;
  std::map<std::string, Bound<System::Action_string>> inputCallbacks_;
  std::map<const engine::UI::Image*, std::string> requestedSprites_;
  std::vector<engine::Ref<engine::Component>> behaviourCache_;

  static inline std::int32_t lastClickFrame_ = 0;
};

template <class T>
T* LuaBehaviour::GetBehaviour(std::int32_t index) const {
  engine::Component* entry = GetBehaviour(index);
  if (entry == nullptr) return nullptr;
  if (auto* typed = dynamic_cast<T*>(entry)) return typed;
  WarnType(entry, club::SimpleTypeName(typeid(T)));
  return nullptr;
}

template <class T>
T& LuaBehaviour::RequireBehaviour(std::int32_t index, const char* member) const {
  T* found = GetBehaviour<T>(index);
  if (found == nullptr) ThrowMissing(member, club::SimpleTypeName(typeid(T)), index);
  return *found;
}

}  // namespace ClubFramework
