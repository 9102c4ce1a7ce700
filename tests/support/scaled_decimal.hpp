// The long way to exact decimal texts, as a reference for the engine's: a
// number as a signed integer over a power of ten, a binary value m * 2^-k as
// m * 5^k over 10^k, and the integer written out by repeated division.
#pragma once

#include "exact/big_unsigned.hpp"
#include "exact/float_text_decimal.hpp"
#include "tavolix/format/float_pattern.hpp"

namespace tavolix::testing {

// (-1)^negative * units / 10^places.
struct ScaledDecimal {
    bool negative = false;
    BigUnsigned units;
    int places = 0;
};

inline ScaledDecimal ScaledOf(const ExactBinary& value) {
    ScaledDecimal d{value.negative, BigUnsigned(value.significand), 0};
    if (value.exponent >= 0) {
        d.units.shift_left(value.exponent);
    } else {
        d.units.multiply_by_power_of_five(-value.exponent);
        d.places = -value.exponent;
    }
    return d;
}

// The same number with at least `places` places.
inline void RaisePlaces(ScaledDecimal& d, int places) {
    if (places <= d.places) return;
    d.units.multiply_by_power_of_ten(places - d.places);
    d.places = places;
}

inline std::string PositionalText(const ScaledDecimal& d) {
    return tavolix::PositionalText(d.negative, d.units.decimal(), d.places);
}

}  // namespace tavolix::testing
