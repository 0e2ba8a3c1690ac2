/*
 * Collects callbacks in a HandlerList and forwards the clip's finish event to it.
 */
#include "ui/motion/OrvaneAniFinishHandler.h"

namespace club {

void OrvaneAniFinishHandler::SetOnFinishCallback(OnFinishCallback callback) { callbacks_.Add(std::move(callback)); }

void OrvaneAniFinishHandler::AniFinish() { callbacks_.Invoke(); }

}  // namespace club
