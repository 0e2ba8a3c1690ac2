/*
 * Turns keyframes into a skeleton's pose by blending in place into the bones and slots the
 * skeleton already holds. For each keyed channel, a sampling helper finds the two keys around the
 * time and hands them to a lambda that mixes the result with the bone's current value. Because of
 * that, the order of calls matters: whatever was posed earlier is the starting point of the next
 * blend. Fading back to the setup pose works the same way on channels that the other animation
 * leaves alone.
 */
#include "platform/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/Skeleton.h"

namespace skeleton {
namespace {

// Index of the last key at or before `time`, or -1 when time is before the first key.
template <class Key>
int KeyBefore(const std::vector<Key>& keys, double time) {
  // Needs keys sorted by time. Of keys sharing one time the last wins: with times 0, 1, 1, 2 and
  // time 1 the search stops at index 3 and the result is 2.
  auto it =
      std::upper_bound(keys.begin(), keys.end(), time, [](double t, const Key& k) { return t < k.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

template <class Key, class Mix>
void Sample(const std::vector<Key>& keys, double time, Mix&& mix) {
  if (keys.empty()) return;
  const int i = KeyBefore(keys, time);
  if (i < 0) {
    // Passing one key twice with weight 0 holds its value unchanged outside the keyed range.
    mix(keys.front(), keys.front(), 0.0f);
  } else if (i + 1 >= static_cast<int>(keys.size())) {
    mix(keys.back(), keys.back(), 0.0f);
  } else {
    const Key& a = keys[static_cast<std::size_t>(i)];
    const Key& b = keys[static_cast<std::size_t>(i) + 1];
    const double span = b.time - a.time;
    // Keys at 1 and 3 with time 1.5 give 0.25. A span of zero or less selects the later key
    // instead of dividing by it.
    const float t = span > 0 ? static_cast<float>((time - a.time) / span) : 1.0f;
    mix(a, b, t);
  }
}

}  // namespace

void Animation::Apply(Skeleton& skeleton, double time, bool loop, float alpha) const {
  if (loop && duration > 0) {
    // With duration 2, time 5 becomes 1, -0.5 becomes 1.5, and exactly 4 becomes 0, so a loop's
    // end shows its first pose.
    time = std::fmod(time, duration);
    if (time < 0) time += duration;
  } else {
    time = std::clamp(time, 0.0, duration);
  }
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  std::vector<Bone>& pose = skeleton.GetBones();
  for (const BoneTimeline& timeline : bones) {
    if (timeline.bone < 0 || timeline.bone >= static_cast<int>(pose.size())) continue;
    Bone& bone = pose[static_cast<std::size_t>(timeline.bone)];
    const BoneData& setup = *bone.data;
    Sample(timeline.rotate, time, [&](const FloatKey& a, const FloatKey& b, float t) {
      // Angles blend as plain numbers without wrapping: from 170 to -170 the bone turns back
      // through 0.
      bone.rotation = Lerp(bone.rotation, setup.rotation + Lerp(a.value, b.value, t), alpha);
    });
    Sample(timeline.translate, time, [&](const VectorKey& a, const VectorKey& b, float t) {
      bone.x = Lerp(bone.x, setup.x + Lerp(a.x, b.x, t), alpha);
      bone.y = Lerp(bone.y, setup.y + Lerp(a.y, b.y, t), alpha);
    });
    Sample(timeline.scale, time, [&](const VectorKey& a, const VectorKey& b, float t) {
      bone.scaleX = Lerp(bone.scaleX, setup.scaleX * Lerp(a.x, b.x, t), alpha);
      bone.scaleY = Lerp(bone.scaleY, setup.scaleY * Lerp(a.y, b.y, t), alpha);
    });
  }
  // Names cannot be blended, so a weak pose leaves the slots as they are.
  if (alpha < 0.5f) return;
  std::vector<Slot>& slotPose = skeleton.GetSlots();
  for (const SlotTimeline& timeline : slots) {
    if (timeline.slot < 0 || timeline.slot >= static_cast<int>(slotPose.size())) continue;
    if (timeline.attachment.empty()) continue;
    const int i = KeyBefore(timeline.attachment, time);
    // Before the first key the index is -1; the first key is used then, as for bones.
    const AttachmentKey& key = timeline.attachment[static_cast<std::size_t>(std::max(i, 0))];
    slotPose[static_cast<std::size_t>(timeline.slot)].attachmentName = key.name;
  }
}

void Animation::FadeToSetup(Skeleton& skeleton, const Animation& other, float alpha) const {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  std::vector<Bone>& pose = skeleton.GetBones();
  for (const BoneTimeline& timeline : bones) {
    if (timeline.bone < 0 || timeline.bone >= static_cast<int>(pose.size())) continue;
    const BoneTimeline* theirs = nullptr;
    for (const BoneTimeline& candidate : other.bones) {
      if (candidate.bone == timeline.bone) theirs = &candidate;
    }
    Bone& bone = pose[static_cast<std::size_t>(timeline.bone)];
    const BoneData& setup = *bone.data;
    // The test is per channel: a bone both animations rotate but only this one moves gets its
    // translation faded and its rotation left to the other.
    if (!timeline.rotate.empty() && (theirs == nullptr || theirs->rotate.empty())) {
      bone.rotation = Lerp(bone.rotation, setup.rotation, alpha);
    }
    if (!timeline.translate.empty() && (theirs == nullptr || theirs->translate.empty())) {
      bone.x = Lerp(bone.x, setup.x, alpha);
      bone.y = Lerp(bone.y, setup.y, alpha);
    }
    if (!timeline.scale.empty() && (theirs == nullptr || theirs->scale.empty())) {
      bone.scaleX = Lerp(bone.scaleX, setup.scaleX, alpha);
      bone.scaleY = Lerp(bone.scaleY, setup.scaleY, alpha);
    }
  }
}

}  // namespace skeleton
