/*
 * Looks up the scroll view and its own rectangle once at start, then answers each jump request by
 * finding a content child by name, working out the content offset that centres it and handing that
 * to a tween. Start has to run before GoTo.
 */
#include "ui/lists/OrvaneScrollViewHasJunpScript.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/tween/TransformShortcuts.h"

namespace club {

void OrvaneScrollViewHasJunpScript::Start() {
  scrollRect_ = GetComponent<engine::UI::ScrollRect>();
  rect_ = dynamic_cast<engine::RectTransform*>(GetTransform());
}

void OrvaneScrollViewHasJunpScript::GoTo(int index, float duration) {
  engine::UI::ScrollRect* scroll = scrollRect_.Get();
  engine::RectTransform* view = rect_.Get();
  if (scroll == nullptr || view == nullptr) {
    throw engine::NullReferenceError("OrvaneScrollViewHasJunpScript on " + GetName() +
                                     " has no scroll view (GoTo before the component started)");
  }
  engine::RectTransform* content = scroll->GetContent();
  if (content == nullptr) {
    throw engine::NullReferenceError("the scroll view of OrvaneScrollViewHasJunpScript on " + GetName() +
                                     " has no content");
  }
  // Children are matched by object name, not by sibling position: index 7 finds the first child
  // named "7", wherever it stands.
  const std::string name = std::to_string(index);
  engine::RectTransform* child = nullptr;
  for (std::size_t i = 0; i < content->GetChildCount() && child == nullptr; ++i) {
    engine::Transform* candidate = content->GetChild(i);
    if (candidate->GetGameObject()->GetName() == name)
      child = dynamic_cast<engine::RectTransform*>(candidate);
  }
  if (child == nullptr) return;
  // A child at y -900 and 100 high, in a view 600 high, gives 900 - 300 + 50 = 650, which puts its
  // middle at the view's middle.
  float y = -child->GetAnchoredPosition().y - view->GetRect().height * 0.5f + child->GetRect().height * 0.5f;
  if (y <= 0) y = 0;
  tween::DOAnchorPos(content, {content->GetAnchoredPosition().x, y}, duration);
}

}  // namespace club
