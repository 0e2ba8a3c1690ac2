#pragma once

#include <string>
#include <vector>

namespace skeleton {

class Skeleton;

struct FloatKey {
  double time = 0;
  float value = 0;
};

struct VectorKey {
  double time = 0;
  float x = 0, y = 0;
};

struct AttachmentKey {
  double time = 0;
  std::string name;  // empty: the slot shows nothing
};

// An event key: the event's defaults unless the key overrides them.
struct EventKey {
  double time = 0;
  int event = 0;  // index into SkeletonData::GetEvents()
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// Keys of one bone: rotation in degrees added to the setup pose, translation added to it, scale
// multiplying it. Values between keys are linear; before the first key the first value holds, after
// the last the last.
struct BoneTimeline {
  int bone = 0;
  std::vector<FloatKey> rotate;
  std::vector<VectorKey> translate;
  std::vector<VectorKey> scale;
};

// Step keys of one slot's attachment.
struct SlotTimeline {
  int slot = 0;
  std::vector<AttachmentKey> attachment;
};

// One named animation: its length in seconds, its timelines and its event keys (sorted by time).
class Animation {
 public:
  std::string name;
  double duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventKey> events;

  const std::string& GetName() const noexcept { return name; }
  double GetDuration() const noexcept { return duration; }

  // Poses the skeleton at `time` (wrapped into the duration when looping, clamped otherwise),
  // blending from its current pose by `alpha` (1: the animation's pose). Attachments switch only
  // when alpha is at least 0.5.
  void Apply(Skeleton& skeleton, double time, bool loop, float alpha) const;
  // Blends by `alpha` toward the setup pose every bone value this animation keys and `other`
  // does not (a fade out of this animation into `other`).
  void FadeToSetup(Skeleton& skeleton, const Animation& other, float alpha) const;
};

}  // namespace skeleton
