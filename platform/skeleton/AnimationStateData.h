#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace skeleton {

// The mix table: seconds of cross-fade when one animation follows another on a track. Pairs are
// by animation name, directed (from, to); a pair without an entry uses the default mix.
class AnimationStateData {
 public:
  // A negative, infinite or NaN duration is refused (std::invalid_argument); 0 removes the fade.
  void SetMix(std::string_view from, std::string_view to, float seconds);
  float GetMix(std::string_view from, std::string_view to) const;
  bool HasMix(std::string_view from, std::string_view to) const;
  void ClearMixes() { mixes_.clear(); }

  float GetDefaultMix() const noexcept { return defaultMix_; }
  void SetDefaultMix(float seconds);

 private:
  std::map<std::pair<std::string, std::string>, float, std::less<>> mixes_;
  float defaultMix_ = 0;
};

}  // namespace skeleton
