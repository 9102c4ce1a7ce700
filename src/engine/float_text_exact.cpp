// The exact decimal value of a pattern: every digit, positional notation.
#include "assert.hpp"
#include "float_text_decimal.hpp"
#include "tavolix/binary64.hpp"
#include "tavolix/float_text.hpp"

namespace tavolix {

ScaledDecimal ScaledOf(const ExactBinary& value) {
    TAVOLIX_ASSERT(value.exponent >= -kExactTextExponentLimit && value.exponent <= kExactTextExponentLimit);
    ScaledDecimal d{value.negative, BigUnsigned(value.significand), 0};
    if (value.exponent >= 0) {
        d.units.shift_left(value.exponent);
    } else {
        // m * 2^-k = m * 5^k / 10^k: the point k places from the right.
        d.units.multiply_by_power_of_five(-value.exponent);
        d.places = -value.exponent;
    }
    return d;
}

void RaisePlaces(ScaledDecimal& d, int places) {
    if (places <= d.places) return;
    d.units.multiply_by_power_of_ten(places - d.places);
    d.places = places;
}

std::string PositionalText(const ScaledDecimal& d) {
    std::string digits = d.units.decimal();
    if (d.places > 0) {
        const auto places = static_cast<std::size_t>(d.places);
        if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
        digits.insert(digits.size() - places, 1, '.');
        while (digits.back() == '0') digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
    }
    return d.negative ? "-" + digits : digits;
}

std::string ExactDecimalText(const ExactBinary& value) {
    if (value.exponent < -kExactTextExponentLimit || value.exponent > kExactTextExponentLimit) return {};
    if (value.exponent < 0) return BinaryFractionText(value);
    return PositionalText(ScaledOf(value));
}

std::string NoValueText(const FloatFormat& format, UInt128 bits) {
    TAVOLIX_ASSERT(!ValueOf(format, bits).has_value());
    if (ClassOf(format, bits) != FloatClass::infinity) return binary64::kNaNText;
    return FieldsOf(format, bits).negative ? binary64::kNegativeInfinityText : binary64::kInfinityText;
}

std::string ExactDecimalText(const FloatFormat& format, UInt128 bits) {
    if (const auto value = ValueOf(format, bits)) return ExactDecimalText(*value);
    return NoValueText(format, bits);
}

}  // namespace tavolix
