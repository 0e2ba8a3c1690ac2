/*
 * Press and release differ only in the colour they aim for; both pass the transform from
 * GetTTween, the inherited duration and the recursive flag to the shared colour walk. Release aims
 * at white itself, not at a colour remembered from before the press.
 */
#include "ui/input/ButtonColor.h"

#include <nlohmann/json.hpp>

#include "platform/engine/assets/FieldValues.h"

namespace GameUI {

void ButtonColor::PlayTweenDown() { Do_PlayTweenColor(GetTTween(), pressColor, duration, recursive); }

void ButtonColor::PlayTweenUp() { Do_PlayTweenColor(GetTTween(), engine::Color::White(), duration, recursive); }

void ButtonColor::Do_PlayTweenColor(engine::Transform* _tTween, engine::Color _color, float _duration,
                                    bool _recursive) {
  feedback::TweenColor(_tTween, _color, _duration, _recursive);
}

void ButtonColor::DumpFields(nlohmann::json& fields) const {
  ButtonBase::DumpFields(fields);
  fields["pressColor"] = engine::field_values::ToJson(pressColor);
  fields["recursive"] = recursive;
}

}  // namespace GameUI
