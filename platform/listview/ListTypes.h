#pragma once

#include "platform/bridge/Action.h"
#include "platform/bridge/Callback.h"
#include "platform/bridge/Variant.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace RecycleScrollView {

class OrvaneListViewTwo;
class OrvanelistVItem2;

enum class ListArrangement { TopToBottom = 0, BottomToTop = 1, LeftToRight = 2, RightToLeft = 3 };
enum class ItemCorner { LeftBottom = 0, LeftTop = 1, RightTop = 2, RightBottom = 3 };

// The item factory: the list and the wanted index give the item to show there, or null for none.
struct ItemFactory : bridge::Callback<OrvanelistVItem2*(OrvaneListViewTwo*, int)> {
  using Callback::Callback;
};
// The snap callbacks: the list and the item concerned.
struct ListItemAction : bridge::Callback<void(OrvaneListViewTwo*, OrvanelistVItem2*)> {
  using Callback::Callback;
};
// The walk over shown items: each item with the caller's value.
struct ItemValueAction : bridge::Callback<void(OrvanelistVItem2*, bridge::Variant)> {
  using Callback::Callback;
};
// The click relay's handler: the clicked object.
struct ClickEventHandler : bridge::Callback<void(engine::GameObject*)> {
  using Callback::Callback;
};
// The drag callbacks: the plain callback that scripts make with System.Action.
using ListAction = System::Action;

}  // namespace RecycleScrollView
