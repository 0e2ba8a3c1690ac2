#pragma once

namespace club {

// The screen cut-out fitting of the game manager: moves a rect down by the notch height. The notch
// queries grow here.
class NotchFit {};

}  // namespace club
