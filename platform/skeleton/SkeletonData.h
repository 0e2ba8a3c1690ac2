#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/Animation.h"
#include "platform/skeleton/Color.h"
#include "platform/skeleton/Skin.h"

namespace skeleton {

class AnimationStateData;

// Skeleton data that does not parse or does not hold together (unknown parent, duplicate name,
// bad number ...). The text says where.
class SkeletonDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // index of the parent bone, -1 for the root
  float length = 0;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  std::string attachment;  // shown in the setup pose; empty for none
  Color color;
};

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// The shared, read-only description of one skeleton: bones, slots, skins, events and animations,
// plus the mix table that every animation state made from it reads (mutable by design: a mix set
// through one widget applies to all widgets showing the same data). Made with Parse.
class SkeletonData {
 public:
  // Reads the JSON form described in README.md. Throws SkeletonDataError.
  static std::shared_ptr<SkeletonData> Parse(std::string_view json);
  // The same without throwing: null, and the reason in `error` when given.
  static std::shared_ptr<SkeletonData> TryParse(std::string_view json, std::string* error = nullptr);

  SkeletonData();
  ~SkeletonData();

  const std::string& GetName() const noexcept { return name_; }
  float GetWidth() const noexcept { return width_; }
  float GetHeight() const noexcept { return height_; }

  const std::vector<BoneData>& GetBones() const noexcept { return bones_; }
  const std::vector<SlotData>& GetSlots() const noexcept { return slots_; }
  const std::vector<Skin>& GetSkins() const noexcept { return skins_; }
  const std::vector<EventData>& GetEvents() const noexcept { return events_; }
  // In the order the data lists them.
  const std::vector<Animation>& GetAnimations() const noexcept { return animations_; }

  // Lookups by exact name; null when absent.
  const BoneData* FindBone(std::string_view name) const noexcept;
  const SlotData* FindSlot(std::string_view name) const noexcept;
  const Skin* FindSkin(std::string_view name) const noexcept;
  const EventData* FindEvent(std::string_view name) const noexcept;
  const Animation* FindAnimation(std::string_view name) const noexcept;
  // The skin named "default", or null.
  const Skin* GetDefaultSkin() const noexcept;

  // The shared mix table (seconds of cross-fade per pair of animations).
  AnimationStateData& GetMixTable() const noexcept { return *mixTable_; }
  std::shared_ptr<AnimationStateData> GetMixTablePtr() const noexcept { return mixTable_; }

 private:
  friend class SkeletonJsonReader;

  std::string name_;
  float width_ = 0, height_ = 0;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<Skin> skins_;
  std::vector<EventData> events_;
  std::vector<Animation> animations_;
  std::shared_ptr<AnimationStateData> mixTable_;
};

}  // namespace skeleton
