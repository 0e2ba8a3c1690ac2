/*
 * Makes LuaBehaviour usable from Lua: it registers the type for look-up by name, then builds one
 * Lua class out of small lambdas. On a call the bridge reads the script's arguments into the
 * lambda's parameter types, and the lambda forwards them to the behaviour, which does the work.
 * What is added here is the script-facing names, the accepted argument lists and the empty
 * callbacks that stand for omitted ones. Members belong to the class opened by BeginClass, so they
 * have to be added before EndClass.
 */
#include <memory>
#include <string>
#include <vector>

#include "bindings/framework/PanelWraps.h"
#include "panels/ControlLuaBehaviour.h"
#include "panels/LuaBehaviour.h"
#include "platform/bridge/Containers.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/Image.h"

namespace club::bindings {

namespace {
using ClubFramework::LuaBehaviour;
using I = std::int32_t;
using Texts = bridge::HostList<std::string>;
using GridItem = club::UIWarpContent::InitializeItemHandler;
using MultiItem = club::UIWarpMultiContent::InitializeItemHandler;
using LoopItem = club::UIWarpLoopContent::InitializeItemHandler;
using LoopSelect = club::UIWarpLoopContent::SelectIndexHandler;
}  // namespace

void ClubFramework_LuaBehaviourWrap::Register(bridge::LuaState& L) {
  // Found by type name (GetPanelComponent) and pushed as their own class.
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  // The full name here is the same text as the second name given to BeginClass below. Change both
  // together, or a look-up by name and the Lua class no longer agree.
  types.Register<LuaBehaviour, engine::MonoBehaviour>("ClubFramework.LuaBehaviour");
  // Names LuaBehaviour as its base and comes after it. No Lua class is opened for it in this
  // function, only the type entry.
  types.Register<ClubFramework::ControlLuaBehaviour, LuaBehaviour>("ClubFramework.ControlLuaBehaviour");

  L.BeginClass<LuaBehaviour, engine::MonoBehaviour>("LuaBehaviour", "ClubFramework.LuaBehaviour");
  // The lambda has no LuaBehaviour parameter because CheckClick is static, so a script calls it on
  // the class and passes no object.
  L.Function("CheckClick", bridge::Fixed<[] { return LuaBehaviour::CheckClick(); }>);
  L.Function("IsFading", bridge::Fixed<[](LuaBehaviour* b) { return b->IsFading(); }>);
  L.Function("Update", bridge::Fixed<[](LuaBehaviour* b) { b->Update(); }>);
  L.Function("GetObjById", bridge::Fixed<[](LuaBehaviour* b, I index) { return b->GetObjById(index); }>);
  L.Function("AddObj", bridge::Fixed<[](LuaBehaviour* b, engine::Object* o) { return b->AddObj(o); }>);
  L.Function("ClearObjs", bridge::Fixed<[](LuaBehaviour* b) { b->ClearObjs(); }>);
  L.Function("ClearClick", bridge::Fixed<[](LuaBehaviour* b) { b->ClearClick(); }>);
  L.Function("PanelClear", bridge::Fixed<[](LuaBehaviour* b) { b->PanelClear(); }>);
  // The name is taken by value, so the lambda owns its string for the length of the call and does
  // not depend on Lua's buffer.
  L.Function("SetImageSprite", bridge::Fixed<[](LuaBehaviour* b, engine::UI::Image* image, std::string name) {
               b->SetImageSprite(image, name);
             }>);
  L.Function("IsImageSpriteCorrect", bridge::Fixed<[](LuaBehaviour* b, engine::UI::Image* image, std::string name) {
               return b->IsImageSpriteCorrect(image, name);
             }>);
  L.Function("GetGameObjectById", bridge::Fixed<[](LuaBehaviour* b, I index) { return b->GetGameObjectById(index); }>);
  // Adding takes an index and a callback, while the matching remove takes the index alone. A
  // script therefore has no way to say which callback it wants removed.
  L.Function("AddButtonClick",
             bridge::Fixed<[](LuaBehaviour* b, I index, System::Action cb) { b->AddButtonClick(index, cb); }>);
  L.Function("AddExButtonClick",
             bridge::Fixed<[](LuaBehaviour* b, I index, System::Action cb) { b->AddExButtonClick(index, cb); }>);
  L.Function("RemoveButtonClick", bridge::Fixed<[](LuaBehaviour* b, I index) { b->RemoveButtonClick(index); }>);
  L.Function("RemoveExButtonClick", bridge::Fixed<[](LuaBehaviour* b, I index) { b->RemoveExButtonClick(index); }>);
  L.Function("AddToggleChange",
             bridge::Fixed<[](LuaBehaviour* b, I index, System::Action_bool cb) { b->AddToggleChange(index, cb); }>);
  L.Function("RemoveToggleChange", bridge::Fixed<[](LuaBehaviour* b, I index) { b->RemoveToggleChange(index); }>);
  // The host list of texts only (a Lua table is refused).
  L.Function("InitDropdownView",
             bridge::Fixed<[](LuaBehaviour* b, I index, std::shared_ptr<Texts> texts, I selected) {
               // A null host list is passed on as a null pointer, while an empty list becomes a
               // pointer to an empty vector, so InitDropdownView can tell the two apart. The
               // pointer leads into the host list, which the shared_ptr parameter keeps alive
               // until the call returns.
               b->InitDropdownView(index, texts ? &texts->items : nullptr, selected);
             }>);
  L.Function("AddDropDownChange",
             bridge::Fixed<[](LuaBehaviour* b, I index, System::Action_int cb) { b->AddDropDownChange(index, cb); }>);
  L.Function("RemoveDropDownChange", bridge::Fixed<[](LuaBehaviour* b, I index) { b->RemoveDropDownChange(index); }>);
  L.Function("AddSliderChange",
             bridge::Fixed<[](LuaBehaviour* b, I index, System::Action_float cb) { b->AddSliderChange(index, cb); }>);
  L.Function("RemoveSliderChange", bridge::Fixed<[](LuaBehaviour* b, I index) { b->RemoveSliderChange(index); }>);
  L.Function("OnValueChanged",
             bridge::Fixed<[](LuaBehaviour* b, I index, System::Action_string cb) { b->OnValueChanged(index, cb); }>);
  L.Function("RemoveOnValueChanged", bridge::Fixed<[](LuaBehaviour* b, I index) { b->RemoveOnValueChanged(index); }>);
  L.Function("GetBehaviour", bridge::Fixed<[](LuaBehaviour* b, I index) { return b->GetBehaviour(index); }>);
  L.Function("AddBehaviour",
             bridge::Fixed<[](LuaBehaviour* b, engine::Component* component) { return b->AddBehaviour(component); }>);
  // The recycling lists; the shorter forms clear the item callback (and keep the loop list's
  // selection callback).
  L.Function("InitWarpContent",
             bridge::Overloads<bridge::Case<[](LuaBehaviour* b, I index, I count, bool reset) {
                                 // The braces build an empty handler. Not counting the object, (2,
                                 // 50, true) lands here and (2, 50, true, callback) lands in the
                                 // second case, so reset has to be given before a callback can be.
                                 b->InitWarpContent(index, count, reset, {});
                               }>,
                               bridge::Case<[](LuaBehaviour* b, I index, I count, bool reset, GridItem onItem) {
                                 b->InitWarpContent(index, count, reset, onItem);
                               }>>);
  L.Function("SetViewCount", bridge::Fixed<[](LuaBehaviour* b, I index, I count) { b->SetViewCount(index, count); }>);
  L.Function("InitWarpMultiContent",
             bridge::Overloads<bridge::Case<[](LuaBehaviour* b, I index, std::vector<I> templates) {
                                 // The templates arrive as a vector that belongs to this call.
                                 // Here too the missing callback becomes an empty handler, which
                                 // is passed on explicitly.
                                 b->InitWarpMultiContent(index, templates, {});
                               }>,
                               bridge::Case<[](LuaBehaviour* b, I index, std::vector<I> templates, MultiItem onItem) {
                                 b->InitWarpMultiContent(index, templates, onItem);
                               }>>);
  L.Function("ClearWarpMultiContent", bridge::Fixed<[](LuaBehaviour* b, I index) { b->ClearWarpMultiContent(index); }>);
  L.Function("InitWarpLoopContent",
             bridge::Overloads<bridge::Case<[](LuaBehaviour* b, I index, I count) {
                                 // Of the three forms this is the shortest: (index, count) passes
                                 // two empty handlers, a third argument supplies the item handler,
                                 // and a fourth the selection handler.
                                 b->InitWarpLoopContent(index, count, {}, {});
                               }>,
                               bridge::Case<[](LuaBehaviour* b, I index, I count, LoopItem onItem) {
                                 b->InitWarpLoopContent(index, count, onItem, {});
                               }>,
                               bridge::Case<[](LuaBehaviour* b, I index, I count, LoopItem onItem, LoopSelect onSelect) {
                                 // The selection handler comes last, so a script that wants it has
                                 // to fill the item handler's place as well.
                                 b->InitWarpLoopContent(index, count, onItem, onSelect);
                               }>>);
  L.Function("ClearWarpLoopContent", bridge::Fixed<[](LuaBehaviour* b, I index) { b->ClearWarpLoopContent(index); }>);
  L.Function("SetWarpLoopContentMoveDuration", bridge::Fixed<[](LuaBehaviour* b, I index, float seconds) {
               b->SetWarpLoopContentMoveDuration(index, seconds);
             }>);
  // All three arguments are part of the one accepted form; unlike the jump to the bottom below,
  // there is no shorter form that fills in the flag.
  L.Function("SetWarpLoopContentIndex", bridge::Fixed<[](LuaBehaviour* b, I index, I cell, bool immediate) {
               b->SetWarpLoopContentIndex(index, cell, immediate);
             }>);
  L.Function("InsertItem", bridge::Fixed<[](LuaBehaviour* b, I index, I data) { b->InsertItem(index, data); }>);
  L.Function("SetWarpContentCellSize", bridge::Fixed<[](LuaBehaviour* b, I index, float width, float height) {
               b->SetWarpContentCellSize(index, width, height);
             }>);
  L.Function("RemoveItem", bridge::Fixed<[](LuaBehaviour* b, I index, I data) { b->RemoveItem(index, data); }>);
  L.Function("JumpToIndex", bridge::Fixed<[](LuaBehaviour* b, I index, I data) { b->JumpToIndex(index, data); }>);
  L.Function("JumpToIndexNew", bridge::Fixed<[](LuaBehaviour* b, I index, I data) { b->JumpToIndexNew(index, data); }>);
  L.Function("JumpToIndex_Bottom_MultiWarp",
             bridge::Overloads<bridge::Case<[](LuaBehaviour* b, I index, I data) {
                                 // With the flag left out, notify is false and the end callback is
                                 // empty. For index 4 and data 20 the call becomes (4, 20, false,
                                 // {}). An end callback can only be given together with an
                                 // explicit flag.
                                 b->JumpToIndex_Bottom_MultiWarp(index, data, false, {});
                               }>,
                               bridge::Case<[](LuaBehaviour* b, I index, I data, bool notify) {
                                 b->JumpToIndex_Bottom_MultiWarp(index, data, notify, {});
                               }>,
                               bridge::Case<[](LuaBehaviour* b, I index, I data, bool notify, System::Action onEnd) {
                                 b->JumpToIndex_Bottom_MultiWarp(index, data, notify, onEnd);
                               }>>);
  // The number goes through as given, with no scaling or clamping on the way. The parameter is
  // called fraction although the script name speaks of percent.
  L.Function("JumpToPosByPercent",
             bridge::Fixed<[](LuaBehaviour* b, I index, float fraction) { b->JumpToPosByPercent(index, fraction); }>);
  L.Function("InsertItemBytemplateIdx", bridge::Fixed<[](LuaBehaviour* b, I index, I data, I templateIndex) {
               b->InsertItemBytemplateIdx(index, data, templateIndex);
             }>);
  L.Function("RemoveItemBydataIndex",
             bridge::Fixed<[](LuaBehaviour* b, I index, I data) { b->RemoveItemBydataIndex(index, data); }>);
  // Equality goes through the engine's own comparison instead of Lua's default, which for userdata
  // is identity of the userdata itself.
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);

  L.Variable("GameEventID_Game_UIFadePlay", bridge::Field<&LuaBehaviour::GameEventID_Game_UIFadePlay>);
  L.Variable("GameEventID_Game_UIShowClose", bridge::Field<&LuaBehaviour::GameEventID_Game_UIShowClose>);
  // The getter takes no object, since the value belongs to the class, and the null setter leaves
  // scripts without a way to assign it.
  L.Variable("INVALID_ID", bridge::Get<[] { return LuaBehaviour::INVALID_ID; }>, nullptr);
  L.Variable("OutLog", bridge::Field<&LuaBehaviour::OutLog>);
  L.Variable("PanelId", bridge::Get<[](LuaBehaviour& b) { return b.PanelId; }>, nullptr);
  // The getter returns a copy and the setter writes the member on the object it was called on, so
  // a script sees a change only after reading the variable again.
  L.Variable("auto_remove", bridge::Get<[](LuaBehaviour& b) { return b.auto_remove; }>,
             bridge::Set<[](LuaBehaviour& b, bool on) { b.auto_remove = on; }>);
  L.Variable("delete_time", bridge::Get<[](LuaBehaviour& b) { return b.delete_time; }>,
             bridge::Set<[](LuaBehaviour& b, float seconds) { b.delete_time = seconds; }>);
  L.Variable("close_time", bridge::Get<[](LuaBehaviour& b) { return b.close_time; }>,
             bridge::Set<[](LuaBehaviour& b, float seconds) { b.close_time = seconds; }>);
  // The setter takes a plain 32-bit integer and stores it as it is. No range is checked here, and
  // storing the value is all that the assignment does in this binding.
  L.Variable("canvas_type", bridge::Get<[](LuaBehaviour& b) { return b.canvas_type; }>,
             bridge::Set<[](LuaBehaviour& b, I layer) { b.canvas_type = layer; }>);
  L.EndClass();
}

}  // namespace club::bindings
