#pragma once

namespace engine {

class AnimationClip;
class GameObject;

// Applies a clip's curves to an object tree at a time. The clip's stored "curves" are a list of
// {"path": "Child/Grandchild" ("" or missing: the object itself), "property": one of
// "localPosition.x|y|z", "localScale.x|y|z", "localEulerAngles.x|y|z", "active" (on above 0.5),
// "keys": [{"time", "value", "inTangent", "outTangent"}]}. A looping clip repeats over its length;
// another holds its ends. Entries that do not read, or whose path is missing, are skipped.
void SampleClip(const AnimationClip& clip, GameObject& root, float time);

}  // namespace engine
