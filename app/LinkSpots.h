#pragma once

#include <optional>

#include "app/PlayerScript.h"

namespace engine {
class GameObject;
}

namespace club_client {

// The scripted player's link locator over the client's link texts (inline-picture texts and the
// text test component): the first box of the first link, once the text is shown, laid out and no
// longer typing out; nothing otherwise.
std::optional<LinkSpot> FirstLinkOf(engine::GameObject* object);

}  // namespace club_client
