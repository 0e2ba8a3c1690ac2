/*
 * Tells the scripted player where to click on a link text, by taking the link list of whichever
 * text type the object carries and returning the first box of its first link. A text that is not
 * ready gives nullopt, so the caller can ask again on a later frame.
 */
#include "app/LinkSpots.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "ui/text/InlieSpriteText.h"
#include "ui/text/InlieText.h"
#include "ui/text/TestText.h"
#include "ui/text/TypewriterText.h"

namespace club_client {
namespace {

// The pointer leads into the component's own list, so use it at once and do not keep it.
const std::vector<club::LinkRecord>* LinksOf(engine::UI::Text* text) {
  if (auto* sprites = dynamic_cast<club::InlieSpriteText*>(text)) return &sprites->m_links;
  if (auto* own = dynamic_cast<club::InlieText*>(text)) return &own->m_links;
  if (auto* test = dynamic_cast<club::TestText*>(text)) return &test->m_links;
  return nullptr;
}

}  // namespace

std::optional<LinkSpot> FirstLinkOf(engine::GameObject* object) {
  if (object == nullptr || object->IsDestroyed()) return std::nullopt;
  auto* text = object->GetComponent<engine::UI::Text>();
  if (text == nullptr || !text->IsActiveAndEnabled()) return std::nullopt;
  if (auto* typewriter = object->GetComponent<club::TypewriterText>(); typewriter != nullptr && typewriter->IsPlaying()) {
    return std::nullopt;
  }
  const std::vector<club::LinkRecord>* links = LinksOf(text);
  if (links == nullptr || links->empty() || links->front().boxes.empty()) return std::nullopt;
  const engine::Rect& box = links->front().boxes.front();
  // A box without area has no inside to click.
  if (box.width <= 0 || box.height <= 0) return std::nullopt;
  return LinkSpot{box, links->front().href};
}

}  // namespace club_client
