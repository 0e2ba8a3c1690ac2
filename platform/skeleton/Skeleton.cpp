/*
 * Holds the changing pose of one skeleton over shared, read-only data. Local bone values are
 * changed first, and UpdateWorldTransform must then run before the world values match them. A slot
 * stores only the name of its attachment; GetAttachment resolves that name through the skins on
 * each call, so a change of skin takes effect without touching the slots.
 */
#include "platform/skeleton/Skeleton.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace skeleton {

// Bones and slots keep raw pointers into the data's lists, which data_ keeps alive. Both lists
// match the data by index, and parent and slot indices depend on that. The last two calls make the
// world values valid from the start.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) throw std::invalid_argument("skeleton without data");
  bones_.resize(data_->GetBones().size());
  for (std::size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data_->GetBones()[i];
  slots_.resize(data_->GetSlots().size());
  for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->GetSlots()[i];
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) noexcept {
  for (Bone& bone : bones_) {
    if (bone.data->name == name) return &bone;
  }
  return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) noexcept {
  for (Slot& slot : slots_) {
    if (slot.data->name == name) return &slot;
  }
  return nullptr;
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

// Resets the local values only; the world transforms stay as they were until the next
// UpdateWorldTransform.
void Skeleton::SetBonesToSetupPose() {
  for (Bone& bone : bones_) {
    const BoneData& setup = *bone.data;
    bone.x = setup.x;
    bone.y = setup.y;
    bone.rotation = setup.rotation;
    bone.scaleX = setup.scaleX;
    bone.scaleY = setup.scaleY;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (Slot& slot : slots_) {
    slot.attachmentName = slot.data->attachment;
    slot.color = slot.data->color;
  }
}

bool Skeleton::SetSkin(std::string_view name) {
  if (name.empty()) {
    skin_ = nullptr;
    return true;
  }
  const Skin* skin = data_->FindSkin(name);
  if (skin == nullptr) return false;
  skin_ = skin;
  return true;
}

const Attachment* Skeleton::GetAttachment(int slotIndex) const {
  if (slotIndex < 0 || slotIndex >= static_cast<int>(slots_.size())) return nullptr;
  const std::string& name = slots_[static_cast<std::size_t>(slotIndex)].attachmentName;
  if (name.empty()) return nullptr;
  if (skin_ != nullptr) {
    // An attachment the skin lacks is looked up in the default skin, so a skin needs to hold only
    // what it changes.
    if (const Attachment* found = skin_->GetAttachment(slotIndex, name)) return found;
  }
  if (const Skin* fallback = data_->GetDefaultSkin()) return fallback->GetAttachment(slotIndex, name);
  return nullptr;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
  Slot* slot = FindSlot(slotName);
  if (slot == nullptr) return false;
  if (attachmentName.empty()) {
    slot->attachmentName.clear();
    return true;
  }
  const int index = slot->data->index;
  const Skin* fallback = data_->GetDefaultSkin();
  // Checked against the current skins only. After a later SetSkin the stored name may resolve to
  // nothing, and GetAttachment then returns null.
  const bool known = (skin_ != nullptr && skin_->GetAttachment(index, attachmentName) != nullptr) ||
                     (fallback != nullptr && fallback->GetAttachment(index, attachmentName) != nullptr);
  if (!known) return false;
  slot->attachmentName = std::string(attachmentName);
  return true;
}

// Builds each bone's matrix from rotation and scale, then multiplies it by the parent's. For
// example, a root at the origin with rotation 90 and scaleX 2 has a = 0 and c = 2, so a child at
// local x 10, y 0 lands at world (0, 20).
void Skeleton::UpdateWorldTransform() {
  constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
  for (Bone& bone : bones_) {
    const float r = bone.rotation * kRadians;
    const float la = std::cos(r) * bone.scaleX, lb = -std::sin(r) * bone.scaleY;
    const float lc = std::sin(r) * bone.scaleX, ld = std::cos(r) * bone.scaleY;
    if (bone.data->parent < 0) {
      bone.a = la;
      bone.b = lb;
      bone.c = lc;
      bone.d = ld;
      // The skeleton's own position is added only at the roots; children receive it through their
      // parent's world position.
      bone.worldX = x + bone.x;
      bone.worldY = y + bone.y;
      continue;
    }
    // Parents come before their children in the data, so the parent is already up to date.
    const Bone& p = bones_[static_cast<std::size_t>(bone.data->parent)];
    bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
    bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    bone.a = p.a * la + p.b * lc;
    bone.b = p.a * lb + p.b * ld;
    bone.c = p.c * la + p.d * lc;
    bone.d = p.c * lb + p.d * ld;
  }
}

}  // namespace skeleton
