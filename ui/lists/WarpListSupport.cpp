/*
 * Builds the texts that the recycling lists use as item object names and as object descriptions in
 * their error lines.
 */
#include "ui/lists/WarpListSupport.h"

#include "platform/engine/Object.h"

namespace club::warp_list {

std::string PaddedIndexName(int index) {
  std::string text = std::to_string(index);
  return index < 10 ? "0" + text : text;
}

std::string ObjectText(const engine::Object* object) {
  if (object == nullptr || object->IsDestroyed()) return {};
  return object->GetName() + " (" + object->GetTypeName() + ")";
}

}  // namespace club::warp_list
