#include "inspector_quick.hpp"

#include <algorithm>
#include <cstdint>

namespace tavolix::window {
namespace {

// The whole range of binary64, whose longest exact text (1,074 places) takes
// about a tenth of a millisecond; the cost grows with the square of the length.
constexpr std::int64_t kQuickBinaryExponent = 1100;
// Typed digits: rounding and the error go through all of them.
constexpr std::size_t kQuickDigits = 400;
// A decimal exponent beyond which the error's text alone runs too long.
constexpr std::int64_t kQuickDecimalExponent = 5000;

// Roughly log2 of the number's magnitude; 0 for zeros, infinities and NaNs.
std::int64_t binary_magnitude(const InspectorInput& input) {
    switch (input.kind) {
        case InspectorInput::Kind::decimal: {
            if (input.decimal.digits.empty()) return 0;
            // Clamped first: the exponent read may be any size.
            const std::int64_t leading = std::clamp<std::int64_t>(input.decimal.exponent, -1'000'000, 1'000'000) +
                                         static_cast<std::int64_t>(input.decimal.digits.size());
            return leading * 10 / 3;  // log2(10) lies just below 10/3
        }
        case InspectorInput::Kind::hex_float:
            if (input.hex_float.significand.is_zero()) return 0;
            return std::clamp<std::int64_t>(input.hex_float.exponent, -1'000'000, 1'000'000) +
                   input.hex_float.significand.bit_length();
        case InspectorInput::Kind::pattern:
        case InspectorInput::Kind::c_literal: {
            const auto value = ValueOf(input.source, input.pattern);
            if (!value || value->significand.is_zero()) return 0;
            return value->exponent + value->significand.bit_length();
        }
    }
    return 0;
}

}  // namespace

bool TakesLong(const FloatFormat& format, const InspectorInput& input, Rounding rounding, Overflow overflow) {
    if (input.kind == InspectorInput::Kind::decimal) {
        if (input.decimal.digits.size() > kQuickDigits) return true;
        const std::int64_t magnitude = binary_magnitude(input);
        if (magnitude * 3 / 10 > kQuickDecimalExponent || magnitude * 3 / 10 < -kQuickDecimalExponent) return true;
    }
    const std::int64_t magnitude = binary_magnitude(input);
    if (magnitude <= kQuickBinaryExponent && magnitude >= -kQuickBinaryExponent) return false;
    // A hex-float's or another pattern's own value is written out in full
    // whatever the format, and so is any value of a wide format out there.
    if (input.kind != InspectorInput::Kind::decimal || format.max_exponent() > kQuickBinaryExponent) return true;
    // A decimal far outside a narrow format: quick when nothing of the
    // format's is stored (zero, an infinity, NaN), as its error is then the
    // number itself or none. A value stored against it -- the smallest or
    // the largest, rounding up or saturating, or a format without a zero --
    // differs from it in thousands of places.
    const std::optional<UInt128> bits = RoundedInput(format, {rounding, overflow}, input);
    if (!bits) return false;
    const std::optional<ExactBinary> value = ValueOf(format, *bits);
    return value && !value->significand.is_zero();
}

}  // namespace tavolix::window
