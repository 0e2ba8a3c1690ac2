/*
 * Keeps attachments in one ordered map, so setting a slot and name pair again replaces its
 * attachment.
 */
#include "platform/skeleton/Skin.h"

namespace skeleton {

void Skin::SetAttachment(int slotIndex, Attachment attachment) {
  // The key copies the name first, because the attachment is moved from below.
  std::pair<int, std::string> key{slotIndex, attachment.name};
  attachments_.insert_or_assign(std::move(key), std::move(attachment));
}

const Attachment* Skin::GetAttachment(int slotIndex, std::string_view name) const {
  auto it = attachments_.find(std::pair<int, std::string>{slotIndex, std::string(name)});
  return it == attachments_.end() ? nullptr : &it->second;
}

}  // namespace skeleton
