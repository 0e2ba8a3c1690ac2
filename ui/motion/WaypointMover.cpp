/*
 * Chains one tween per remaining waypoint into a sequence each time the object is enabled.
 */
#include "ui/motion/WaypointMover.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/TweenManager.h"
#include "ui/motion/WaypointList.h"

namespace club {

void WaypointMover::Awake() {
  list_ = GetComponent<WaypointList>();
}

void WaypointMover::OnEnable() {
  // Two sequences would pull the object both ways: the one from the last enable gives way.
  if (sequence_) sequence_->Kill();
  sequence_ = tween::MakeSequence();
  WaypointList* list = list_.Get();
  engine::Transform* own = GetTransform();
  if (list == nullptr || own == nullptr) return;
  // NextWaypoint moves the list's own cursor, so this loop uses the list up; a later enable finds
  // waypoints again only after the list's OnEnable has reset it.
  while (true) {
    const auto [waypoint, seconds] = list->NextWaypoint();
    if (waypoint == nullptr) break;
    sequence_->Append(tween::DOMove(own, waypoint->GetPosition(), seconds, false));
  }
}

void WaypointMover::OnDestroy() {
  if (sequence_ && tween::TweenManager::Find() != nullptr) sequence_->Kill();
}

}  // namespace club
