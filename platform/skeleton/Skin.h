#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace skeleton {

// What a slot shows: a picture (an atlas region by path) placed relative to the slot's bone.
struct Attachment {
  std::string name;
  std::string path;  // atlas region name; the attachment's name unless given
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
};

// A named set of attachments per slot. A skeleton looks an attachment up in its skin, then in the
// data's default skin.
class Skin {
 public:
  explicit Skin(std::string name = {}) : name_(std::move(name)) {}

  const std::string& GetName() const noexcept { return name_; }
  void SetAttachment(int slotIndex, Attachment attachment);
  const Attachment* GetAttachment(int slotIndex, std::string_view name) const;
  const std::map<std::pair<int, std::string>, Attachment, std::less<>>& GetAttachments() const noexcept {
    return attachments_;
  }

 private:
  std::string name_;
  std::map<std::pair<int, std::string>, Attachment, std::less<>> attachments_;
};

}  // namespace skeleton
