#pragma once

#include <string>

namespace club {

// The exact decimal value of a double: every digit of its binary value, no rounding
// (0.1 gives 0.1000000000000000055511151231257827021181583404541015625).
class ExactDoubleFormatter {
public:
    static std::string Format(double value);
};

} // namespace club
