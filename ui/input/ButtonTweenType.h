#pragma once

#include <cstdint>

namespace GameUI {

// Which button ButtonBase::CreateButtonBase adds.
enum class ButtonTweenType : std::int32_t {
  None = 0,   // a plain ButtonBase
  Scale = 1,  // a ButtonScale
};

}  // namespace GameUI
