/*
 * Stores fade times by ordered pair of animation names, with one default for pairs that have none.
 */
#include "platform/skeleton/AnimationStateData.h"

#include <cmath>
#include <stdexcept>

namespace skeleton {
namespace {

void CheckSeconds(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0)
    throw std::invalid_argument("mix duration must be a finite number >= 0");
}

}  // namespace

void AnimationStateData::SetMix(std::string_view from, std::string_view to, float seconds) {
  CheckSeconds(seconds);
  // The order counts: a mix from walk to run says nothing about run to walk. Setting a pair again
  // replaces its time.
  mixes_.insert_or_assign(std::pair<std::string, std::string>{std::string(from), std::string(to)}, seconds);
}

float AnimationStateData::GetMix(std::string_view from, std::string_view to) const {
  auto it = mixes_.find(std::pair<std::string, std::string>{std::string(from), std::string(to)});
  // A stored 0 is returned as 0 and so switches off a nonzero default for that pair.
  return it == mixes_.end() ? defaultMix_ : it->second;
}

bool AnimationStateData::HasMix(std::string_view from, std::string_view to) const {
  return mixes_.contains(std::pair<std::string, std::string>{std::string(from), std::string(to)});
}

void AnimationStateData::SetDefaultMix(float seconds) {
  CheckSeconds(seconds);
  defaultMix_ = seconds;
}

}  // namespace skeleton
