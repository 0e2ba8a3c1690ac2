#include "bindings/ui/UIComponentWraps.h"

#include <cstdint>
#include <string>

#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "ui/effects/MaskImage.h"

namespace club::bindings {

using bridge::Case;
using bridge::Field;
using bridge::Fixed;
using bridge::Overloads;

void MaskImageWrap::Register(bridge::LuaState& L) {
  using M = MaskImage;
  L.BeginClass<M, engine::UI::Image>("MaskImage");
  L.Function("ShowOnTarget", Fixed<&M::ShowOnTarget>);
  L.Function("ShowOnArea", Fixed<&M::ShowOnArea>);
  L.Function("ShowOnButton", Fixed<&M::ShowOnButton>);
  L.Function("ClickTarget", Fixed<&M::ClickTarget>);
  L.Function("ShowDialog", Fixed<&M::ShowDialog>);
  L.Function("SetPointer", Fixed<&M::SetPointer>);
  L.Function("ShowGuideEffect", Fixed<&M::ShowGuideEffect>);
  L.Function("SetPassThroughWhenDone", Fixed<&M::SetPassThroughWhenDone>);
  L.Function("SetShrinkTime", Fixed<&M::SetShrinkTime>);
  L.Function("Hide", Fixed<&M::Hide>);
  L.Function("ShowOnIndex", Fixed<&M::ShowOnIndex>);
  L.Function("ShowOnId", Overloads<Case<[](M* mask, std::uint32_t id) { return mask->ShowOnId(id); }>,
                                   Case<[](M* mask, std::uint32_t id, std::uint32_t second) {
                                     return mask->ShowOnId(id, second);
                                   }>>);
  L.Function("ShowOnNumber", Fixed<&M::ShowOnNumber>);
  L.Function("ShowOnRect", Fixed<&M::ShowOnRect>);
  L.Function("IsShown", Fixed<&M::IsShown>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("guideButton", Field<&M::guideButton>);
  L.Variable("fingerImage", Field<&M::fingerImage>);
  L.Variable("dialogRect", Field<&M::dialogRect>);
  L.Variable("centerRect", Field<&M::centerRect>);
  L.Variable("pointerRect", Field<&M::pointerRect>);
  L.Variable("isUpdate", Field<&M::isUpdate>);
  L.EndClass();
}

}  // namespace club::bindings
