#include "core/text/ExactDoubleFormatter.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace club {

namespace {

// value = (digits as an integer) * 10^-decimalPoint; digits most significant first.
class DecimalDigits {
public:
    explicit DecimalDigits(std::uint64_t value)
    {
        do {
            digits_.insert(digits_.begin(), static_cast<std::uint8_t>(value % 10));
            value /= 10;
        } while (value != 0);
        Normalise();
    }

    void MultiplyBy(unsigned factor)
    {
        std::vector<std::uint8_t> result(digits_.size() + 1);
        unsigned carry = 0;
        for (std::size_t i = digits_.size(); i > 0; --i) {
            const unsigned c = factor * digits_[i - 1] + carry;
            result[i] = static_cast<std::uint8_t>(c % 10);
            carry = c / 10;
        }
        result[0] = static_cast<std::uint8_t>(carry);
        if (result[0] == 0) {
            result.erase(result.begin());
        }
        digits_ = std::move(result);
        Normalise();
    }

    void ShiftDecimalPoint(int places) { decimalPoint_ += places; }

    std::string ToText() const
    {
        std::string digits;
        digits.reserve(digits_.size());
        for (const std::uint8_t d : digits_) {
            digits += static_cast<char>('0' + d);
        }
        const auto count = static_cast<long long>(digits.size());
        if (decimalPoint_ == 0) {
            return digits;
        }
        if (decimalPoint_ < 0) {
            return digits + std::string(static_cast<std::size_t>(-decimalPoint_), '0');
        }
        if (decimalPoint_ < count) {
            const auto split = static_cast<std::size_t>(count - decimalPoint_);
            return digits.substr(0, split) + "." + digits.substr(split);
        }
        return "0." + std::string(static_cast<std::size_t>(decimalPoint_ - count), '0') + digits;
    }

private:
    void Normalise()
    {
        std::size_t leading = 0;
        while (leading + 1 < digits_.size() && digits_[leading] == 0) {
            ++leading;
        }
        digits_.erase(digits_.begin(), digits_.begin() + static_cast<std::ptrdiff_t>(leading));
        std::size_t trailing = 0;
        while (trailing + 1 < digits_.size() && digits_[digits_.size() - 1 - trailing] == 0) {
            ++trailing;
        }
        digits_.resize(digits_.size() - trailing);
        decimalPoint_ -= static_cast<long long>(trailing);
    }

    std::vector<std::uint8_t> digits_;
    long long decimalPoint_ = 0;
};

} // namespace

std::string ExactDoubleFormatter::Format(double value)
{
    if (std::isinf(value)) {
        return value > 0 ? "+Infinity" : "-Infinity";
    }
    if (std::isnan(value)) {
        return "NaN";
    }
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = 0;
    if (biased == 0) {
        exponent = -1074;
    } else {
        exponent = biased - 1075;
        mantissa |= std::uint64_t{1} << 52;
    }
    if (mantissa == 0) {
        return "0";
    }
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++exponent;
    }
    DecimalDigits digits(mantissa);
    if (exponent < 0) {
        for (int i = 0; i < -exponent; ++i) {
            digits.MultiplyBy(5);
        }
        digits.ShiftDecimalPoint(-exponent);
    } else {
        for (int i = 0; i < exponent; ++i) {
            digits.MultiplyBy(2);
        }
    }
    return negative ? "-" + digits.ToText() : digits.ToText();
}

} // namespace club
