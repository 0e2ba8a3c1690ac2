#pragma once

#include <functional>
#include <string>

#include "platform/tween/Tween.h"

namespace tween {

// Types a text: at progress p the first round(p * n) characters (UTF-8 code points) of the end
// text, n its length, followed (until the end) by what is left of the start text after as many
// characters.
class TextTweener final : public Tween {
 public:
  using Getter = std::function<std::string()>;
  using Setter = std::function<void(const std::string&)>;

  TextTweener(Getter getter, Setter setter, std::string endValue, float duration);

  // The text at a progress, for the given start and end texts.
  static std::string TextAt(const std::string& start, const std::string& end, float progress);

 protected:
  bool Startup() override;
  void ApplyAt(float loopPosition, int loopIndex, bool callbacks) override;
  float Distance() const override;
  void DoFrom(bool relative) override;

 private:
  Getter getter_;
  Setter setter_;
  std::string endArgument_;
  std::string start_;
  std::string end_;
  bool fromApplied_ = false;
};

}  // namespace tween
