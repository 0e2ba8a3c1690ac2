/*
 * Holds the sample skeleton the tests share, as raw text and as a parse helper. Tests that build
 * an asset or a bundle take the text, and the others call the helper. Names, order, durations and
 * mixes are all asserted on elsewhere, so changing one means updating those tests.
 */
#pragma once

#include <memory>

#include "platform/skeleton/SkeletonData.h"

namespace skeleton_test {

// A small skeleton: two bones, two slots, two skins, an event, and animations of known lengths.
inline constexpr const char* kHeroJson = R"({
  "name": "hero", "width": 100, "height": 200,
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "y": 0, "rotation": 0, "length": 20}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "arm", "attachment": "hand", "color": "ff000080"}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "body": {"body": {"width": 40, "height": 80}},
      "hand": {"hand": {"path": "hand_plain", "width": 8, "height": 8}}}},
    {"name": "gold", "attachments": {"hand": {"hand": {"path": "hand_gold", "width": 8, "height": 8}}}}
  ],
  "events": [{"name": "step", "int": 1, "string": "left"}],
  "animations": [
    {"name": "walk", "duration": 1.0,
     "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}},
     "events": [{"time": 0, "name": "step"}, {"time": 0.5, "name": "step", "string": "right"}]},
    {"name": "jump",
     "bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 10}]}}},
    {"name": "idle", "duration": 2.0},
    {"name": "blink", "duration": 0}
  ],
  "mixes": [{"from": "walk", "to": "jump", "duration": 0.25}]
})";

// Parses the text anew on each call. Bad text makes Parse throw instead of returning null, so
// callers use the result without checking it.
inline std::shared_ptr<skeleton::SkeletonData> MakeHero() {
  return skeleton::SkeletonData::Parse(kHeroJson);
}

}  // namespace skeleton_test
