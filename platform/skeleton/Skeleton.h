#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/Color.h"
#include "platform/skeleton/SkeletonData.h"

namespace skeleton {

// A bone's pose: local values (set by animations) and the world transform that
// Skeleton::UpdateWorldTransform derives from them (a 2x2 matrix a b / c d and a position).
struct Bone {
  const BoneData* data = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};

struct Slot {
  const SlotData* data = nullptr;
  std::string attachmentName;  // empty: nothing shown
  Color color;
};

// One posed instance of skeleton data: bone and slot state, the skin, a tint. Keeps the data alive.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& GetData() const noexcept { return *data_; }
  const std::shared_ptr<const SkeletonData>& GetDataPtr() const noexcept { return data_; }

  std::vector<Bone>& GetBones() noexcept { return bones_; }
  const std::vector<Bone>& GetBones() const noexcept { return bones_; }
  std::vector<Slot>& GetSlots() noexcept { return slots_; }
  const std::vector<Slot>& GetSlots() const noexcept { return slots_; }
  Bone* FindBone(std::string_view name) noexcept;
  Slot* FindSlot(std::string_view name) noexcept;

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();

  // Switches the skin by name; false (and the skin unchanged) when the data has no such skin. An
  // empty name or null goes back to no skin (the default skin only).
  bool SetSkin(std::string_view name);
  void SetSkin(const Skin* skin) noexcept { skin_ = skin; }
  const Skin* GetSkin() const noexcept { return skin_; }

  // What the slot shows now: its attachment from the skin, else from the default skin; null when
  // the slot shows nothing or no skin has it.
  const Attachment* GetAttachment(int slotIndex) const;
  // False when the slot is unknown or no skin holds that attachment for it (an empty name clears it).
  bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

  void UpdateWorldTransform();

  Color& GetColor() noexcept { return color_; }
  const Color& GetColor() const noexcept { return color_; }
  void SetColor(const Color& color) noexcept { color_ = color; }
  float x = 0, y = 0;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  const Skin* skin_ = nullptr;
  Color color_;
};

}  // namespace skeleton
