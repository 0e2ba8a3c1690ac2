/*
 * Exposes PanelManager to Lua, largely as functions that act on one widget named by a few leading
 * numbers. The address templates turn two, three or four such arguments into a WidgetAddress, so
 * one C++ function serves several script forms. Where a name has overloads or optional trailing
 * arguments, the constants and wrappers ahead of Register give each form its own function pointer.
 * Register then lists them as cases, told apart by argument count and, where counts collide, by
 * argument type. Delegate types are registered first, then the class with its functions and
 * variables.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bindings/framework/AddressForms.h"
#include "bindings/framework/PanelWraps.h"
#include "platform/bridge/TypeObject.h"
#include "panels/LuaBehaviour.h"
#include "platform/engine/GameObject.h"
#include "panels/PanelManager.h"
#include "script/LuaManager.h"

// An optional vector from Lua: nil is none, anything else reads as a vector.
template <>
struct bridge::Stack<std::optional<engine::Vector3>> {
  // Both nil and a vector pass. A missing argument is not the same as nil: lua_type gives
  // LUA_TNONE for an index past the top of the stack, so that case goes on to the vector test. The
  // specialisation must stand ahead of the first use of this type, because specialising a template
  // after it was implicitly instantiated is ill-formed.
  static bool Test(lua_State* L, LuaState& state, int idx) noexcept {
    return lua_type(L, idx) == LUA_TNIL || Stack<engine::Vector3>::Test(L, state, idx);
  }
  static std::optional<engine::Vector3> Get(lua_State* L, LuaState& state, int idx) {
    // Nil is checked again because Get does not depend on Test having stored anything. Without
    // this line a nil that Test accepted would reach the plain vector reader.
    if (lua_type(L, idx) == LUA_TNIL) return std::nullopt;
    return Stack<engine::Vector3>::Get(L, state, idx);
  }
  // The reverse of Get: none becomes nil and a value is pushed as an ordinary vector, so scripts
  // never meet a separate optional type.
  static void Push(lua_State* L, LuaState& state, const std::optional<engine::Vector3>& value) {
    if (!value) {
      // Nil is pushed explicitly so that the caller still finds a value on the stack. Leaving the
      // stack untouched would make it take whatever lay below as the result.
      lua_pushnil(L);
    } else {
      Stack<engine::Vector3>::Push(L, state, *value);
    }
  }
};

namespace club::bindings {

namespace {

using ClubFramework::LuaBehaviour;
using ClubFramework::PanelManager;
using ClubFramework::WidgetAddress;
using I = std::int32_t;

// The operations of one name with several forms, told apart by their arguments.
constexpr auto kMoveFull =
    Pick<void(const WidgetAddress&, float, float, bool, float, float, float, float)>(&PanelManager::SetDOTweenAnimationPlayMove);
// The name of an overloaded function has no single address, so Pick states the wanted signature;
// being constexpr, the result can serve as a template argument. Five values follow the address
// here, a flag and four numbers, which makes 2 + 5 = 7 script arguments with a two-part address
// and 8 with a three-part one. A four-part address would make 9, but that count belongs to
// kMoveFull with a two-part address (2 + 7), so Register does not list the flagged form for it.
constexpr auto kMoveFlagged =
    Pick<void(const WidgetAddress&, bool, float, float, float, float)>(&PanelManager::SetDOTweenAnimationPlayMove);
// Four values follow the address, giving 6, 7 or 8 arguments. Counts 7 and 8 are shared with the
// flagged form, so type decides: with seven arguments, a boolean in third place means the flagged
// form with a two-part address, and a number there means this form with a three-part address. With
// eight arguments the fourth place decides in the same way.
constexpr auto kMoveShort =
    Pick<void(const WidgetAddress&, float, float, float, float)>(&PanelManager::SetDOTweenAnimationPlayMove);
// One value follows the address here and four follow it in kColorChannels. The counts 3 to 5 and 6
// to 8 never meet, so Register needs no check by type to separate the two; a new form with a count
// in either range would end that.
constexpr auto kColorCode = Pick<void(const WidgetAddress&, std::uint64_t)>(&PanelManager::SetImageColor);
constexpr auto kColorChannels =
    Pick<void(const WidgetAddress&, float, float, float, float)>(&PanelManager::SetImageColor);
// Three values follow the address, so this form has 5, 6 or 7 arguments, while the anchored one
// has 4, 5 or 6. For five arguments, (12, 3, 10, 20, false) is this form with a two-part address,
// and (12, 3, 1, 10, 20) is the anchored form with a three-part address. Only the last argument
// differs in kind, a boolean against a number, so the check has to reach the end of the list.
constexpr auto kPositionFlagged =
    Pick<void(const WidgetAddress&, float, float, bool)>(&PanelManager::SetUIPosition);
// The second number on the overlapping cases in Register, 3 or 4, is the first position at which
// the two forms have different parameters. The arguments before it belong to the address in both
// forms and cannot tell them apart.
constexpr auto kPositionAnchored = Pick<void(const WidgetAddress&, float, float)>(&PanelManager::SetUIPosition);
constexpr auto kClearRef = Pick<void(const WidgetAddress&)>(&PanelManager::ClearImageRef);
// This overload starts with a behaviour and not with a WidgetAddress, so the address templates do
// not fit it. Register adds it as a plain case beside the address forms.
constexpr auto kClearRefOfBehaviour = Pick<void(LuaBehaviour*, std::int32_t)>(&PanelManager::ClearImageRef);
// Two values follow the address, which would give 4, 5 or 6 arguments, while the calling form
// would give 5, 6 or 7. Register avoids the overlap by leaving forms out: this one keeps two- and
// three-part addresses, the calling one three- and four-part addresses. As a result a callback
// needs at least a three-part address, and a four-part address needs a callback.
constexpr auto kSpinePlay = Pick<void(const WidgetAddress&, const std::string&, bool)>(&PanelManager::SpinePlay);
constexpr auto kSpinePlayCalling =
    Pick<void(const WidgetAddress&, const std::string&, bool, const System::Action&)>(&PanelManager::SpinePlay);

// The mix time of SetAnimationMix when the script gives none.
constexpr float kDefaultMixSeconds = 0.1f;
// A function pointer carries no default arguments, so the short form needs a function of its own
// with exactly the arguments a script passes. It forwards to the timed form, which keeps the two
// in step.
void MixWithDefaultTime(const WidgetAddress& at, const std::string& first, const std::string& second) {
  PanelManager::SetAnimationMix(at, first, second, kDefaultMixSeconds);
}
// The short form has 4, 5 or 6 arguments and the timed one 5, 6 or 7. With five, (12, 3, 1, "a",
// "b") is this form with a three-part address and the default time, while (12, 3, "a", "b", 0.5)
// is the timed form with a two-part address. The third argument, a number or a name, decides; with
// six arguments it is the fourth.
constexpr auto kMixShort = &MixWithDefaultTime;
// SetAnimationMix is not overloaded, as its plain address shows, so Pick is not needed. Adding an
// overload in PanelManager would make this line ambiguous and call for a stated signature.
constexpr auto kMixTimed = &PanelManager::SetAnimationMix;

// OnValueChangeVec3 without its callback.
void DragRelayWithoutCallback(I panelId, I widgetId, const std::string& name, I value) {
  // The empty braces become an empty callback. Four arguments arrive here; a fifth takes the call
  // straight to PanelManager::OnValueChangeVec3.
  PanelManager::OnValueChangeVec3(panelId, widgetId, name, value, {});
}

// The list starters and the bottom jump without their trailing arguments.
void GridWithoutCallback(I panelId, I widgetId, const std::string& name, I count, bool reset) {
  // Five arguments reach this wrapper and six reach the full function. Both reset and count stay
  // mandatory, since only the callback may be left out.
  PanelManager::InitWarpContent(panelId, widgetId, name, count, reset, {});
}
void MultiWithoutCallback(I panelId, I widgetId, const std::string& name, const std::vector<I>& templates) {
  // The vector is borrowed by reference for the call and passed on without a copy at this level.
  // Only the callback is filled in.
  PanelManager::InitWarpMultiContent(panelId, widgetId, name, templates, {});
}
void LoopWithoutCallbacks(I panelId, I widgetId, const std::string& name, I count) {
  // Four arguments end up here with both callbacks empty, five go to the next wrapper, and six go
  // to the full function.
  PanelManager::InitWarpLoopContent(panelId, widgetId, name, count, {}, {});
}
void LoopWithoutSelection(I panelId, I widgetId, const std::string& name, I count,
                          const System::Action_int_int_int& onItem) {
  // The item callback has its final type, three integers, already in this shorter form, so a
  // script can add a selection callback later without changing the first one.
  PanelManager::InitWarpLoopContent(panelId, widgetId, name, count, onItem, {});
}
void BottomWithoutFlag(I panelId, I widgetId, I index) {
  // The shortest form settles the flag as false. For panel 12, widget 3 and index 40 the call
  // becomes (12, 3, 40, false, {}).
  PanelManager::JumpToIndex_Bottom_MultiWarp(panelId, widgetId, index, false, {});
}
void BottomWithoutCallback(I panelId, I widgetId, I index, bool notify) {
  // The flag is passed on as the script gave it; only the end callback is empty. A script cannot
  // give the callback without the flag, because arguments are matched by position.
  PanelManager::JumpToIndex_Bottom_MultiWarp(panelId, widgetId, index, notify, {});
}

// Turns the manager's list into the array type that the bridge hands to scripts. What the script
// receives is separate from the manager, so changing the array does not open or close panels.
std::shared_ptr<bridge::StringArray> ActiveNames(PanelManager* manager) {
  std::shared_ptr<std::vector<std::string>> names = manager->GetActivePanelNames();
  // No list stays null instead of turning into an empty array, so the two remain different
  // results. The check also has to come before the pointer is followed below.
  if (!names) return nullptr;
  // The move takes the strings out of the vector behind the pointer and saves copying them. It
  // relies on GetActivePanelNames handing out a list that nobody else goes on reading; if the
  // manager ever returned a list it keeps, this line would empty it.
  return std::make_shared<bridge::StringArray>(std::move(*names));
}

// Reduces the type object to its full name and then uses the same look-up as the name form, so
// both find a component by the same string. Register lists the two under one script name; the
// manager comes first in both, so the second argument decides between them.
engine::Component* ComponentOfType(PanelManager* manager, bridge::TypeObject type) {
  return manager->GetGameObject()->GetComponent(type.FullName());
}
engine::Component* ComponentNamed(PanelManager* manager, bridge::NullableString name) {
  // A nil or an empty name gives null without asking the engine. The order of the tests matters,
  // because the name may be dereferenced only once it is known to be present.
  return name && !name->empty() ? manager->GetGameObject()->GetComponent(*name) : nullptr;
}

}  // namespace

void ClubFramework_PanelManagerWrap::Register(bridge::LuaState& L) {
  using Single = TessorEngine::Utility::MonoBehaviourSingle<PanelManager>;
  // The delegate types are made known ahead of the class, whose functions and variables carry such
  // values between Lua and C++. Each string is the name on the script side and is independent of
  // the C++ type's own name.
  L.RegisterDelegate<ClubFramework::PanelActiveDelegate>("System.Action_string_bool");
  L.RegisterDelegate<ClubFramework::CameraScaleDelegate>("ClubFramework.PanelManager.GetCameraScale");
  L.RegisterDelegate<ClubFramework::HeadPositionDelegate>("ClubFramework.PanelManager.GetHeadPosition");
  L.RegisterDelegate<ClubFramework::UIControlFactoryDelegate>("ClubFramework.PanelManager.UIControlFunc");
  // Comes after the registration of the factory delegate, which is the value type of this
  // dictionary. The first string is the short name, the second the one with its namespace.
  bridge::RegisterDictionary<std::string, ClubFramework::UIControlFactoryDelegate>(
      L, "Dictionary_string_UIControlFunc", "ClubFramework.Dictionary_string_UIControlFunc");

  // The base is the singleton template for this manager and not MonoBehaviour itself, unlike the
  // other manager classes. Single has to name exactly the base that PanelManager uses for the
  // class chain to match.
  L.BeginClass<PanelManager, Single>("PanelManager", "ClubFramework.PanelManager");
  // The lambda takes no manager because the function is static, so scripts call it on the class
  // with a dot. With a colon the class would be passed as an extra first argument and shift the
  // id.
  L.Function("GetLuaBehaviourByID", bridge::Fixed<[](I p) { return PanelManager::GetLuaBehaviourByID(p); }>);
  L.Function("GetLuaBehaviourByID2",
             bridge::Fixed<[](I p, I c) { return PanelManager::GetLuaBehaviourByID2(p, c); }>);
  L.Function("GetLuaBehaviourByID3",
             bridge::Fixed<[](I p, I c, I g) { return PanelManager::GetLuaBehaviourByID3(p, c, g); }>);
  L.Function("GetLuaBehaviourByName",
             bridge::Fixed<[](std::string name) { return PanelManager::GetLuaBehaviourByName(name); }>);
  L.Function("AddLuaBehaviour", bridge::Fixed<[](LuaBehaviour* b) { return PanelManager::AddLuaBehaviour(b); }>);
  // Bound by member pointer, so the manager is the first argument and a script needs an instance.
  // The rest of the argument list follows from the C++ signature, which means that changing the
  // signature changes what scripts must pass.
  L.Function("Initialize", bridge::Fixed<&PanelManager::Initialize>);
  L.Function("DestroyAllPanel", bridge::Fixed<&PanelManager::DestroyAllPanel>);
  L.Function("DestroyPanel", bridge::Fixed<[](PanelManager* m, std::string name) { m->DestroyPanel(name); }>);
  L.Function("HideAllPanel", bridge::Fixed<&PanelManager::HideAllPanel>);
  L.Function("ShowPanel",
             bridge::Overloads<bridge::Case<[](PanelManager* m, std::string name, I show, System::Action_int cb) {
                                 // Leaving out the last argument is the same as passing canvas 0.
                                 // Even this form needs the callback argument, since a form
                                 // without one is not listed.
                                 m->ShowPanel(name, show, cb, 0);
                               }>,
                               bridge::Case<[](PanelManager* m, std::string name, I show, System::Action_int cb,
                                               I canvas) { m->ShowPanel(name, show, cb, canvas); }>>);
  // Unlike ShowPanel, this has a single form and no canvas argument, so a script that wants to
  // give the canvas has to go by name.
  L.Function("ShowPanelByID", bridge::Fixed<[](PanelManager* m, I id, I show, System::Action_int cb) {
               m->ShowPanelByID(id, show, cb);
             }>);
  L.Function("LoadPrefabid", bridge::Fixed<[](PanelManager* m, I id, std::string name, System::Action_int cb,
                                               engine::GameObject* parent) { m->LoadPrefabid(id, name, cb, parent); }>);
  L.Function("CallLuaLoadUI", bridge::Fixed<[](PanelManager* m, std::string name) { m->CallLuaLoadUI(name); }>);
  // Goes through the wrapper above because the manager returns a shared vector, while scripts are
  // given a StringArray.
  L.Function("GetActivePanelNames", bridge::Fixed<&ActiveNames>);
  L.Function("GetCanvasWidth", bridge::Fixed<&PanelManager::GetCanvasWidth>);
  L.Function("GetCanvasHeight", bridge::Fixed<&PanelManager::GetCanvasHeight>);
  L.Function("DestroyPanelByName",
             bridge::Fixed<[](PanelManager* m, std::string name) { m->DestroyPanelByName(name); }>);
  // The registration passes a result back to the script. Unregistering takes the same pair of id
  // and name, so a script has to keep both.
  L.Function("RegisterWidgetActiveNotice", bridge::Fixed<[](PanelManager* m, std::uint32_t id, std::string name) {
               return m->RegisterWidgetActiveNotice(id, name);
             }>);
  L.Function("UnregisterWidgetActiveNotice", bridge::Fixed<[](PanelManager* m, std::uint32_t id, std::string name) {
               m->UnregisterWidgetActiveNotice(id, name);
             }>);
  // Here the name alone is the key, both to register and to unregister; there is no id as in the
  // widget notice above.
  L.Function("RegisterImageGrayNotice",
             bridge::Fixed<[](PanelManager* m, std::string name) { m->RegisterImageGrayNotice(name); }>);
  L.Function("UnregisterImageGrayNotice",
             bridge::Fixed<[](PanelManager* m, std::string name) { m->UnregisterImageGrayNotice(name); }>);
  L.Function("IsPanelFading", bridge::Fixed<[](PanelManager* m, std::string name) { return m->IsPanelFading(name); }>);
  // From here on, a row without a mask accepts the three address lengths, with the function's own
  // arguments after the address. Because that tail has the same length in each, the argument count
  // alone settles how long the address is: a function with one value takes 3, 4 or 5 arguments. A
  // second function under the same name would break this and needs cases like those of
  // SetUIPosition.
  L.Function("SetButtonEnable", AddressRow<&PanelManager::SetButtonEnable>);
  L.Function("SetButtonValue", AddressRow<&PanelManager::SetButtonValue>);
  L.Function("GetButtonValue", AddressRow<&PanelManager::GetButtonValue>);
  L.Function("ButtonAddClick", AddressRow<&PanelManager::ButtonAddClick>);
  L.Function("ButtonRemoveClick", AddressRow<&PanelManager::ButtonRemoveClick>);
  L.Function("CloneGameObject", AddressRow<&PanelManager::CloneGameObject>);
  L.Function("GetPanelCloneGameObject", AddressRow<&PanelManager::GetPanelCloneGameObject>);
  L.Function("GetDOTweenAnimation", AddressRow<&PanelManager::GetDOTweenAnimation>);
  L.Function("DOTweenAnimationPlayMove", AddressRow<&PanelManager::DOTweenAnimationPlayMove>);
  // Seven and eight arguments: a start flag after a shorter address, or a longer address.
  L.Function("SetDOTweenAnimationPlayMove",
             Rows<AddressCases<kMoveShort, kA2>,
                  CaseList<bridge::Case<&AddressForms<kMoveFlagged>::A2, 3>, bridge::Case<&AddressForms<kMoveShort>::A3, 3>,
                           bridge::Case<&AddressForms<kMoveFlagged>::A3, 4>, bridge::Case<&AddressForms<kMoveShort>::A4, 4>>,
                  AddressCases<kMoveFull>>);
  L.Function("DOTweenAnimationPlayMove_Type", AddressRow<&PanelManager::DOTweenAnimationPlayMove_Type>);
  L.Function("DOTweenBezierAnimationPlayMove", AddressRow<&PanelManager::DOTweenBezierAnimationPlayMove>);
  L.Function("DOTweenAnimationPlayScale", AddressRow<&PanelManager::DOTweenAnimationPlayScale>);
  L.Function("DOTweenAnimationPlayEnd", AddressRow<&PanelManager::DOTweenAnimationPlayEnd>);
  L.Function("DOTweenAnimationPlayText", AddressRow<&PanelManager::DOTweenAnimationPlayText>);
  L.Function("DOTweenAnimationPlayFade", AddressRow<&PanelManager::DOTweenAnimationPlayFade>);
  L.Function("DOTweenAnimationPlayFade_Type", AddressRow<&PanelManager::DOTweenAnimationPlayFade_Type>);
  L.Function("DOTweenAnimationPlay", AddressRow<&PanelManager::DOTweenAnimationPlay>);
  L.Function("DOTweenAnimationPlayAll", AddressRow<&PanelManager::DOTweenAnimationPlayAll>);
  L.Function("DOTweenAnimationRewind", AddressRow<&PanelManager::DOTweenAnimationRewind>);
  L.Function("DOTweenAnimationRewindAll", AddressRow<&PanelManager::DOTweenAnimationRewindAll>);
  L.Function("DOTweenAnimationPlayForward", AddressRow<&PanelManager::DOTweenAnimationPlayForward>);
  L.Function("DOTweenAnimationPlayBackwards", AddressRow<&PanelManager::DOTweenAnimationPlayBackwards>);
  L.Function("RemoveAllOnComplete", AddressRow<&PanelManager::RemoveAllOnComplete>);
  L.Function("SetOnComplete", AddressRow<&PanelManager::SetOnComplete>);
  L.Function("SetOnPlay", AddressRow<&PanelManager::SetOnPlay>);
  L.Function("InitDropdownValue", AddressRow<&PanelManager::InitDropdownValue>);
  // The string is what scripts look up, and it is kept apart from the C++ name beside it. Renaming
  // the method leaves scripts working as long as the string stays; altering the string breaks each
  // script that calls it.
  L.Function("GetCurDropdowmValue", AddressRow<&PanelManager::GetCurDropdowmValue>);
  L.Function("AddDropdownChange", AddressRow<&PanelManager::AddDropdownChange>);
  L.Function("RemoveDropdownChange", AddressRow<&PanelManager::RemoveDropdownChange>);
  L.Function("SetExButtonEnable", AddressRow<&PanelManager::SetExButtonEnable>);
  L.Function("SetExButtonValue", AddressRow<&PanelManager::SetExButtonValue>);
  L.Function("GetExButtonValue", AddressRow<&PanelManager::GetExButtonValue>);
  L.Function("ExButtonAddClick", AddressRow<&PanelManager::ExButtonAddClick>);
  L.Function("ExButtonRemoveClick", AddressRow<&PanelManager::ExButtonRemoveClick>);
  L.Function("SetHpBarFollowItem", AddressRow<&PanelManager::SetHpBarFollowItem>);
  L.Function("ClearFollowItem", AddressRow<&PanelManager::ClearFollowItem>);
  L.Function("GetObjPositionY", AddressRow<&PanelManager::GetObjPositionY>);
  L.Function("GetObjPositionX", AddressRow<&PanelManager::GetObjPositionX>);
  L.Function("SetObjPosition", AddressRow<&PanelManager::SetObjPosition>);
  L.Function("SetObjRelativePosition", AddressRow<&PanelManager::SetObjRelativePosition>);
  L.Function("SetObjPositionByTemplate", AddressRow<&PanelManager::SetObjPositionByTemplate>);
  L.Function("SetObjSize", AddressRow<&PanelManager::SetObjSize>);
  L.Function("SetObjRotation", AddressRow<&PanelManager::SetObjRotation>);
  L.Function("SetObjRotationAbsolute", AddressRow<&PanelManager::SetObjRotationAbsolute>);
  L.Function("SetObjOffset_X", AddressRow<&PanelManager::SetObjOffset_X>);
  L.Function("ResetObj", AddressRow<&PanelManager::ResetObj>);
  L.Function("SetObjName", AddressRow<&PanelManager::SetObjName>);
  L.Function("SetObjFirstSibling", AddressRow<&PanelManager::SetObjFirstSibling>);
  L.Function("SetObjLastSibling", AddressRow<&PanelManager::SetObjLastSibling>);
  L.Function("SetSiblingIndex", AddressRow<&PanelManager::SetSiblingIndex>);
  L.Function("SetCanvasAlpha", AddressRow<&PanelManager::SetCanvasAlpha>);
  L.Function("SetGridLayoutGroupSpacing", AddressRow<&PanelManager::SetGridLayoutGroupSpacing>);
  L.Function("GetGridLayoutGroupSpacing", AddressRow<&PanelManager::GetGridLayoutGroupSpacing>);
  L.Function("SetIcon", AddressRow<&PanelManager::SetIcon>);
  L.Function("SetWebTexture", AddressRow<&PanelManager::SetWebTexture>);
  L.Function("SetGrey", AddressRow<&PanelManager::SetGrey>);
  L.Function("ClearWebTexture", AddressRow<&PanelManager::ClearWebTexture>);
  L.Function("SetImageValue", AddressRow<&PanelManager::SetImageValue>);
  L.Function("SetImageValueAndResize", AddressRow<&PanelManager::SetImageValueAndResize>);
  L.Function("SetNativeSize", AddressRow<&PanelManager::SetNativeSize>);
  L.Function("GetImageAtlas", AddressRow<&PanelManager::GetImageAtlas>);
  L.Function("SetImageFillAmount", AddressRow<&PanelManager::SetImageFillAmount>);
  // Three to five arguments: a packed 64-bit colour; six to eight: four channels.
  L.Function("SetImageColor", Rows<AddressCases<kColorCode>, AddressCases<kColorChannels>>);
  L.Function("SetImageRaycastTarget", AddressRow<&PanelManager::SetImageRaycastTarget>);
  L.Function("SetImageAlphaHitTestMinimumThreshold", AddressRow<&PanelManager::SetImageAlphaHitTestMinimumThreshold>);
  // The mask limits the row to two- and three-part addresses, so the four-part form is not offered
  // for this name. A widget that needs the longer address cannot be reached through it. The same
  // holds for the other rows with this mask.
  L.Function("SetImageGray", AddressRow<&PanelManager::SetImageGray, kA2 | kA3>);
  L.Function("SetMaterialAttributeValueByName",
             AddressRow<&PanelManager::SetMaterialAttributeValueByName, kA2 | kA3>);
  L.Function("SetMaterial", AddressRow<&PanelManager::SetMaterial, kA2 | kA3>);
  L.Function("SetImageAlpha", AddressRow<&PanelManager::SetImageAlpha, kA2 | kA3>);
  L.Function("SetImageEnable", AddressRow<&PanelManager::SetImageEnable>);
  // Two arguments: two numbers, else a behaviour and a component index.
  L.Function("ClearImageRef", Rows<AddressCases<kClearRef>, CaseList<bridge::Case<kClearRefOfBehaviour>>>);
  L.Function("SetInputFieldValue", AddressRow<&PanelManager::SetInputFieldValue>);
  L.Function("SetInputLimit", AddressRow<&PanelManager::SetInputLimit>);
  L.Function("SetInputType", AddressRow<&PanelManager::SetInputType>);
  L.Function("SelectInputAll", AddressRow<&PanelManager::SelectInputAll>);
  L.Function("GetInputFieldValue", AddressRow<&PanelManager::GetInputFieldValue>);
  L.Function("OnValueChanged", AddressRow<&PanelManager::OnValueChanged>);
  // The script name differs from the one on LuaBehaviour, where the matching call is
  // RemoveOnValueChanged. The two classes have separate tables, so neither name works on the
  // other.
  L.Function("RemoveValueChanged", AddressRow<&PanelManager::RemoveValueChanged>);
  L.Function("SetParticle", AddressRow<&PanelManager::SetParticle>);
  L.Function("SetParticleScale", AddressRow<&PanelManager::SetParticleScale>);
  L.Function("SetParticlePos", AddressRow<&PanelManager::SetParticlePos>);
  L.Function("PlayParticle", AddressRow<&PanelManager::PlayParticle>);
  L.Function("SetMaterialAttribute", AddressRow<&PanelManager::SetMaterialAttribute>);
  L.Function("RemoveParticleAllChildren", AddressRow<&PanelManager::RemoveParticleAllChildren>);
  L.Function("SetLocalScale", AddressRow<&PanelManager::SetLocalScale>);
  L.Function("SetLocalRotation", AddressRow<&PanelManager::SetLocalRotation>);
  L.Function("SetLocalPosition", AddressRow<&PanelManager::SetLocalPosition>);
  L.Function("GetLocalPosition", AddressRow<&PanelManager::GetLocalPosition>);
  L.Function("SetSizeDelta", AddressRow<&PanelManager::SetSizeDelta>);
  L.Function("GetSizeDelta", AddressRow<&PanelManager::GetSizeDelta>);
  L.Function("GetAnchoredPosition", AddressRow<&PanelManager::GetAnchoredPosition>);
  L.Function("SetAnchoredPosition", AddressRow<&PanelManager::SetAnchoredPosition>);
  L.Function("SetOffsetMin", AddressRow<&PanelManager::SetOffsetMin>);
  L.Function("GetOffsetMin", AddressRow<&PanelManager::GetOffsetMin>);
  L.Function("SetOffsetMax", AddressRow<&PanelManager::SetOffsetMax>);
  L.Function("GetOffsetMax", AddressRow<&PanelManager::GetOffsetMax>);
  L.Function("StopMovement", AddressRow<&PanelManager::StopMovement>);
  L.Function("AddScrollRectChange", AddressRow<&PanelManager::AddScrollRectChange>);
  L.Function("RemoveScrollValueChanged", AddressRow<&PanelManager::RemoveScrollValueChanged>);
  L.Function("SetScrollRectVertical", AddressRow<&PanelManager::SetScrollRectVertical>);
  L.Function("SetScrollRectHorizontal", AddressRow<&PanelManager::SetScrollRectHorizontal>);
  L.Function("SetSliderValue", AddressRow<&PanelManager::SetSliderValue>);
  L.Function("SetSliderMinValue", AddressRow<&PanelManager::SetSliderMinValue>);
  L.Function("SetSliderMaxValue", AddressRow<&PanelManager::SetSliderMaxValue>);
  L.Function("GetSliderValue", AddressRow<&PanelManager::GetSliderValue>);
  L.Function("GetSliderMinValue", AddressRow<&PanelManager::GetSliderMinValue>);
  L.Function("GetSliderMaxValue", AddressRow<&PanelManager::GetSliderMaxValue>);
  L.Function("AddSliderChange", AddressRow<&PanelManager::AddSliderChange>);
  L.Function("RemoveSliderChange", AddressRow<&PanelManager::RemoveSliderChange>);
  L.Function("ChangeSliderValue", AddressRow<&PanelManager::ChangeSliderValue>);
  L.Function("DeleteSpine", AddressRow<&PanelManager::DeleteSpine>);
  L.Function("SetSpine", AddressRow<&PanelManager::SetSpine>);
  L.Function("SetSpineSkin", AddressRow<&PanelManager::SetSpineSkin>);
  // Four and five arguments: no callback (shorter addresses); six and seven: with a callback.
  L.Function("SpinePlay", Rows<AddressCases<kSpinePlay, kA2 | kA3>, AddressCases<kSpinePlayCalling, kA3 | kA4>>);
  // Only the four-part address is accepted, so a script has to give all four parts. Fixed suits
  // this, since there is no second form to choose from.
  L.Function("SpinePlay2", bridge::Fixed<&AddressForms<&PanelManager::SpinePlay2>::A4>);
  // The opposite of the line above: only the two-part address is accepted, and longer ones have no
  // case.
  L.Function("SpinePlayFunc", bridge::Fixed<&AddressForms<&PanelManager::SpinePlayFunc>::A2>);
  L.Function("SpineStop", AddressRow<&PanelManager::SpineStop>);
  L.Function("PlaySpineFadeIn", AddressRow<&PanelManager::PlaySpineFadeIn>);
  L.Function("SetSpineGray", AddressRow<&PanelManager::SetSpineGray>);
  // Five and six arguments: a longer address with the default time (a number before the names),
  // else the time after the names.
  L.Function("SetAnimationMix",
             Rows<AddressCases<kMixShort, kA2>,
                  CaseList<bridge::Case<&AddressForms<kMixShort>::A3, 3>, bridge::Case<&AddressForms<kMixTimed>::A2, 3>,
                           bridge::Case<&AddressForms<kMixShort>::A4, 4>, bridge::Case<&AddressForms<kMixTimed>::A3, 4>>,
                  AddressCases<kMixTimed, kA4>>);
  L.Function("GetAnimEndTime", AddressRow<&PanelManager::GetAnimEndTime>);
  L.Function("SetTextValue", AddressRow<&PanelManager::SetTextValue>);
  L.Function("SetTextValueAutoSize", AddressRow<&PanelManager::SetTextValueAutoSize>);
  L.Function("GetTextValue", AddressRow<&PanelManager::GetTextValue>);
  L.Function("GetTextLength", AddressRow<&PanelManager::GetTextLength>);
  L.Function("SetTextColor", AddressRow<&PanelManager::SetTextColor>);
  L.Function("SetTextAlignment", AddressRow<&PanelManager::SetTextAlignment>);
  L.Function("GetTextPreferredWidth", AddressRow<&PanelManager::GetTextPreferredWidth>);
  L.Function("SetRT", AddressRow<&PanelManager::SetRT>);
  L.Function("SetTexture", AddressRow<&PanelManager::SetTexture>);
  // SetGray, SetGrey, SetImageGray and SetSpineGray are four separate entries, each bound to its
  // own C++ function. They are not aliases, so a change to one does not carry over to the others.
  L.Function("SetGray", AddressRow<&PanelManager::SetGray>);
  L.Function("SetGrayValu", AddressRow<&PanelManager::SetGrayValu>);
  L.Function("SetGrayColor", AddressRow<&PanelManager::SetGrayColor>);
  L.Function("SetMaterialAttributeByAttributeName", AddressRow<&PanelManager::SetMaterialAttributeByAttributeName>);
  L.Function("SetTextureMaterial", AddressRow<&PanelManager::SetTextureMaterial, kA2 | kA3>);
  L.Function("SetMatRT", AddressRow<&PanelManager::SetMatRT>);
  L.Function("ClearTexrueRef", AddressRow<&PanelManager::ClearTexrueRef>);
  L.Function("SetToggleEnable", AddressRow<&PanelManager::SetToggleEnable>);
  L.Function("SetToggleisOn", AddressRow<&PanelManager::SetToggleisOn>);
  L.Function("GetToggleValue", AddressRow<&PanelManager::GetToggleValue>);
  L.Function("AddToggleChange", AddressRow<&PanelManager::AddToggleChange>);
  L.Function("RemoveToggleChange", AddressRow<&PanelManager::RemoveToggleChange>);
  L.Function("SetParent", AddressRow<&PanelManager::SetParent>);
  L.Function("SetActive", AddressRow<&PanelManager::SetActive>);
  L.Function("GetActive", AddressRow<&PanelManager::GetActive>);
  L.Function("GetPath", AddressRow<&PanelManager::GetPath>);
  L.Function("GetPanelComponent", AddressRow<&PanelManager::GetPanelComponent>);
  // The recycling lists take (panel id, component index) only; optional callbacks come last.
  L.Function("InitWarpContent",
             bridge::Overloads<bridge::Case<&GridWithoutCallback>, bridge::Case<&PanelManager::InitWarpContent>>);
  // Four arguments choose the wrapper with the empty callback and five the full function. The tail
  // may vary in length here because the address is fixed at two parts; with a variable address, an
  // extra argument could mean either.
  L.Function("InitWarpMultiContent", bridge::Overloads<bridge::Case<&MultiWithoutCallback>,
                                                       bridge::Case<&PanelManager::InitWarpMultiContent>>);
  // Bound straight to the function and not through an address row, so the parameters are exactly
  // those of the C++ declaration and longer addresses are not understood.
  L.Function("ClearWarpMultiContent", bridge::Fixed<&PanelManager::ClearWarpMultiContent>);
  L.Function("SetViewCount", bridge::Fixed<&PanelManager::SetViewCount>);
  L.Function("InitWarpLoopContent",
             bridge::Overloads<bridge::Case<&LoopWithoutCallbacks>, bridge::Case<&LoopWithoutSelection>,
                               bridge::Case<&PanelManager::InitWarpLoopContent>>);
  L.Function("ClearWarpLoopContent", bridge::Fixed<&PanelManager::ClearWarpLoopContent>);
  L.Function("SetWarpLoopContentIndex", bridge::Fixed<&PanelManager::SetWarpLoopContentIndex>);
  L.Function("RemoveItem", bridge::Fixed<&PanelManager::RemoveItem>);
  L.Function("InsertItem", bridge::Fixed<&PanelManager::InsertItem>);
  L.Function("JumpToIndex", bridge::Fixed<&PanelManager::JumpToIndex>);
  L.Function("JumpToIndexNew", bridge::Fixed<&PanelManager::JumpToIndexNew>);
  L.Function("JumpToIndex_Bottom_MultiWarp",
             bridge::Overloads<bridge::Case<&BottomWithoutFlag>, bridge::Case<&BottomWithoutCallback>,
                               bridge::Case<&PanelManager::JumpToIndex_Bottom_MultiWarp>>);
  // Like its counterpart on LuaBehaviour this hands the number on unchanged, so neither binding
  // converts between a percentage and a fraction.
  L.Function("JumpToPosByPercent", bridge::Fixed<&PanelManager::JumpToPosByPercent>);
  L.Function("RemoveItemBydataIndex", bridge::Fixed<&PanelManager::RemoveItemBydataIndex>);
  L.Function("InsertItemBytemplateIdx", bridge::Fixed<&PanelManager::InsertItemBytemplateIdx>);
  L.Function("OnValueChangeVec3",
             bridge::Overloads<bridge::Case<&DragRelayWithoutCallback>, bridge::Case<&PanelManager::OnValueChangeVec3>>);
  L.Function("OnChangeArrangement", bridge::Fixed<&PanelManager::OnChangeArrangement>);
  // The position queries without a widget are bound with Fixed, while those that follow use
  // address rows because they ask about one particular widget.
  L.Function("GetMousePos", bridge::Fixed<&PanelManager::GetMousePos>);
  L.Function("GetUIMousePos", bridge::Fixed<&PanelManager::GetUIMousePos>);
  L.Function("GetUIPosition", AddressRow<&PanelManager::GetUIPosition>);
  L.Function("GetUIPositionInCanvas", AddressRow<&PanelManager::GetUIPositionInCanvas>);
  L.Function("GetUIPositionInScreen", AddressRow<&PanelManager::GetUIPositionInScreen>);
  L.Function("GetUI3DPosition", AddressRow<&PanelManager::GetUI3DPosition>);
  // Five and six arguments: a flag after a shorter address, or a longer address (flag true).
  L.Function("SetUIPosition",
             Rows<AddressCases<kPositionAnchored, kA2>,
                  CaseList<bridge::Case<&AddressForms<kPositionFlagged>::A2, 3>,
                           bridge::Case<&AddressForms<kPositionAnchored>::A3, 3>,
                           bridge::Case<&AddressForms<kPositionFlagged>::A3, 4>,
                           bridge::Case<&AddressForms<kPositionAnchored>::A4, 4>>,
                  AddressCases<kPositionFlagged, kA4>>);
  // Back to address rows, where the count of arguments again decides the length of the address and
  // no argument types need comparing.
  L.Function("SetUIRootScale", AddressRow<&PanelManager::SetUIRootScale>);
  L.Function("SetUIScale", AddressRow<&PanelManager::SetUIScale>);
  L.Function("SetUIScaleWithGameView", AddressRow<&PanelManager::SetUIScaleWithGameView>);
  L.Function("SetUISize", AddressRow<&PanelManager::SetUISize>);
  L.Function("GetUISize", AddressRow<&PanelManager::GetUISize>);
  L.Function("SetUIRotation", AddressRow<&PanelManager::SetUIRotation>);
  L.Function("SetUIAnchorType", AddressRow<&PanelManager::SetUIAnchorType>);
  L.Function("SetUIPos_Size", AddressRow<&PanelManager::SetUIPos_Size>);
  // Separate from SetSiblingIndex above: the underscore makes it another script name, and it is
  // bound to another function. Both have to stay for scripts that use either.
  L.Function("SetSibling_Index", AddressRow<&PanelManager::SetSibling_Index>);
  L.Function("DestroyGameObject", AddressRow<&PanelManager::DestroyGameObject>);
  L.Function("PlayBaseResAnim", AddressRow<&PanelManager::PlayBaseResAnim>);
  L.Function("StopBaseResAnim", AddressRow<&PanelManager::StopBaseResAnim>);
  L.Function("PlayResAnim", AddressRow<&PanelManager::PlayResAnim>);
  // The event functions come in pairs, a Set and a Del with the same ending. The script name
  // carries the whole meaning, as nothing here links the two halves, so a new event needs both
  // lines.
  L.Function("SetEventClickDown", AddressRow<&PanelManager::SetEventClickDown>);
  L.Function("DelEventClickDown", AddressRow<&PanelManager::DelEventClickDown>);
  L.Function("SetEventClickUp", AddressRow<&PanelManager::SetEventClickUp>);
  L.Function("DelEventClickUp", AddressRow<&PanelManager::DelEventClickUp>);
  L.Function("SetEventClickEnter", AddressRow<&PanelManager::SetEventClickEnter>);
  L.Function("DelEventClickEnter", AddressRow<&PanelManager::DelEventClickEnter>);
  L.Function("SetEventClickExit", AddressRow<&PanelManager::SetEventClickExit>);
  L.Function("DelEventClickExit", AddressRow<&PanelManager::DelEventClickExit>);
  L.Function("SetEventClick", AddressRow<&PanelManager::SetEventClick>);
  L.Function("DelEventClick", AddressRow<&PanelManager::DelEventClick>);
  L.Function("SetEventBeginDrag", AddressRow<&PanelManager::SetEventBeginDrag>);
  L.Function("DelEventBeginDrag", AddressRow<&PanelManager::DelEventBeginDrag>);
  L.Function("SetEventDrag", AddressRow<&PanelManager::SetEventDrag>);
  L.Function("DelEventDrag", AddressRow<&PanelManager::DelEventDrag>);
  L.Function("SetEventEndDrag", AddressRow<&PanelManager::SetEventEndDrag>);
  L.Function("DelEventEndDrag", AddressRow<&PanelManager::DelEventEndDrag>);
  L.Function("SetEventSelect", AddressRow<&PanelManager::SetEventSelect>);
  L.Function("DelEventSelect", AddressRow<&PanelManager::DelEventSelect>);
  // The engine's component look-up on the manager's own object, by type object or by type name.
  L.Function("GetComponent",
             bridge::Overloads<bridge::Case<&ComponentOfType, 2>, bridge::Case<&ComponentNamed, 2>>);
  // The comparison is the engine's, shared with the other classes bound this way, so two Lua
  // values that stand for the same engine object need not be the same userdata to compare equal.
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);

  // Field binds the member itself for reading and writing, so a script can assign a new number.
  // Code that compares against this id afterwards sees the changed value.
  L.Variable("GameEventID_Task_GuideImageGrayChange", bridge::Field<&PanelManager::GameEventID_Task_GuideImageGrayChange>);
  L.Variable("GameEventID_Task_GuideObjActiveChange", bridge::Field<&PanelManager::GameEventID_Task_GuideObjActiveChange>);
  // The member is static and held through a more general type, hence the cast on reading.
  // dynamic_cast gives null both when no adapter is set and when the adapter is not a LuaManager,
  // so a script cannot tell these apart. The setter accepts a LuaManager only and stores the bare
  // pointer, which does not keep the manager alive.
  L.Variable("callLuaFuncAdapter", bridge::Get<[]() -> ClubFramework::LuaManager* {
               return dynamic_cast<ClubFramework::LuaManager*>(PanelManager::callLuaFuncAdapter);
             }>,
             bridge::Set<[](ClubFramework::LuaManager* adapter) { PanelManager::callLuaFuncAdapter = adapter; }>);
  // Reading gives a copy of the delegate, so changing that copy has no effect until it is assigned
  // back. Assigning replaces the whole delegate, including handlers set earlier; the parameter is
  // already the setter's own, so it can be moved in.
  L.Variable("onSetPanelActive", bridge::Get<[](PanelManager& m) { return m.onSetPanelActive; }>,
             bridge::Set<[](PanelManager& m, ClubFramework::PanelActiveDelegate d) {
               m.onSetPanelActive = std::move(d);
             }>);
  // No lambdas are needed here, as Field takes both the value type and the access from the member
  // pointer. A change of the member's type therefore also changes what scripts may assign.
  L.Variable("getCameraScale", bridge::Field<&PanelManager::getCameraScale>);
  L.Variable("getGetHeadPosition", bridge::Field<&PanelManager::getGetHeadPosition>);
  L.Variable("OutFactoryLog", bridge::Field<&PanelManager::OutFactoryLog>);
  L.Variable("uiControlFunc", bridge::Field<&PanelManager::uiControlFunc>);
  // A method in C++ but a variable for scripts, which read it without parentheses. It is called
  // anew at each read and has no setter, so scripts can poll it but not force it.
  L.Variable("IsUILoading", bridge::Get<[](PanelManager& m) { return m.IsUILoading(); }>, nullptr);
  // Closes the class opened by BeginClass. A member added after this line would no longer belong
  // to PanelManager.
  L.EndClass();
}

}  // namespace club::bindings
