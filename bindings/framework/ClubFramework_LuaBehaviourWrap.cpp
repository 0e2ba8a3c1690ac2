#include <string>
#include <vector>

#include "bindings/framework/PanelWraps.h"
#include "panels/ControlLuaBehaviour.h"
#include "panels/LuaBehaviour.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/ui/Image.h"

namespace club::bindings {

namespace {
using ClubFramework::LuaBehaviour;
using I = std::int32_t;
}  // namespace

void ClubFramework_LuaBehaviourWrap::Register(bridge::LuaState& L) {
  // Found by type name (GetPanelComponent) and pushed as their own class.
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  types.Register<LuaBehaviour, engine::MonoBehaviour>("ClubFramework.LuaBehaviour");
  types.Register<ClubFramework::ControlLuaBehaviour, LuaBehaviour>("ClubFramework.ControlLuaBehaviour");

  L.BeginClass<LuaBehaviour, engine::MonoBehaviour>("LuaBehaviour", "ClubFramework.LuaBehaviour");
  L.Function("CheckClick", bridge::Fixed<[] { return LuaBehaviour::CheckClick(); }>);
  L.Function("IsFading", bridge::Fixed<[](LuaBehaviour* b) { return b->IsFading(); }>);
  L.Function("Update", bridge::Fixed<[](LuaBehaviour* b) { b->Update(); }>);
  L.Function("GetObjById", bridge::Fixed<[](LuaBehaviour* b, I index) { return b->GetObjById(index); }>);
  L.Function("AddObj", bridge::Fixed<[](LuaBehaviour* b, engine::Object* o) { return b->AddObj(o); }>);
  L.Function("ClearObjs", bridge::Fixed<[](LuaBehaviour* b) { b->ClearObjs(); }>);
  L.Function("ClearClick", bridge::Fixed<[](LuaBehaviour* b) { b->ClearClick(); }>);
  L.Function("PanelClear", bridge::Fixed<[](LuaBehaviour* b) { b->PanelClear(); }>);
  L.Function("SetImageSprite", bridge::Fixed<[](LuaBehaviour* b, engine::UI::Image* image, std::string name) {
               b->SetImageSprite(image, name);
             }>);
  L.Function("IsImageSpriteCorrect", bridge::Fixed<[](LuaBehaviour* b, engine::UI::Image* image, std::string name) {
               return b->IsImageSpriteCorrect(image, name);
             }>);
  L.Function("GetGameObjectById", bridge::Fixed<[](LuaBehaviour* b, I index) { return b->GetGameObjectById(index); }>);
  L.Function("AddButtonClick",
             bridge::Fixed<[](LuaBehaviour* b, I index, System::Action cb) { b->AddButtonClick(index, cb); }>);
  L.Function("AddExButtonClick",
             bridge::Fixed<[](LuaBehaviour* b, I index, System::Action cb) { b->AddExButtonClick(index, cb); }>);
  L.Function("RemoveButtonClick", bridge::Fixed<[](LuaBehaviour* b, I index) { b->RemoveButtonClick(index); }>);
  L.Function("RemoveExButtonClick", bridge::Fixed<[](LuaBehaviour* b, I index) { b->RemoveExButtonClick(index); }>);
  L.Function("AddToggleChange",
             bridge::Fixed<[](LuaBehaviour* b, I index, System::Action_bool cb) { b->AddToggleChange(index, cb); }>);
  L.Function("RemoveToggleChange", bridge::Fixed<[](LuaBehaviour* b, I index) { b->RemoveToggleChange(index); }>);
  L.Function("InitDropdownView",
             bridge::Fixed<[](LuaBehaviour* b, I index, std::vector<std::string> texts, I selected) {
               b->InitDropdownView(index, texts, selected);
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
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);

  L.Variable("GameEventID_Game_UIFadePlay", bridge::Field<&LuaBehaviour::GameEventID_Game_UIFadePlay>);
  L.Variable("GameEventID_Game_UIShowClose", bridge::Field<&LuaBehaviour::GameEventID_Game_UIShowClose>);
  L.Variable("INVALID_ID", bridge::Get<[] { return LuaBehaviour::INVALID_ID; }>, nullptr);
  L.Variable("OutLog", bridge::Field<&LuaBehaviour::OutLog>);
  L.Variable("PanelId", bridge::Get<[](LuaBehaviour& b) { return b.PanelId; }>, nullptr);
  L.Variable("auto_remove", bridge::Get<[](LuaBehaviour& b) { return b.auto_remove; }>,
             bridge::Set<[](LuaBehaviour& b, bool on) { b.auto_remove = on; }>);
  L.Variable("delete_time", bridge::Get<[](LuaBehaviour& b) { return b.delete_time; }>,
             bridge::Set<[](LuaBehaviour& b, float seconds) { b.delete_time = seconds; }>);
  L.Variable("close_time", bridge::Get<[](LuaBehaviour& b) { return b.close_time; }>,
             bridge::Set<[](LuaBehaviour& b, float seconds) { b.close_time = seconds; }>);
  L.Variable("canvas_type", bridge::Get<[](LuaBehaviour& b) { return b.canvas_type; }>,
             bridge::Set<[](LuaBehaviour& b, I layer) { b.canvas_type = layer; }>);
  L.EndClass();
}

}  // namespace club::bindings
