// Powers of ten in the working format, each the nearest 64-bit-significand
// value (ties to even); the entries up to 10^27 are exact, since 5^27 still
// fits in 64 bits.
#pragma once

#include <array>

#include "extended.hpp"

namespace tavolix::powers {

// 10^p for p = 32*i + j is composed as P0[j] * P1[i mod 16] * P2[p div 512],
// so any exponent up to 4607 takes at most three roundings.
extern const std::array<ext::Ext, 32> P0;  // 10^k,        k = 0..31
extern const std::array<ext::Ext, 16> P1;  // 10^(32*k),   k = 1..15 (P1[0] unused)
extern const std::array<ext::Ext, 10> P2;  // 10^(512*k),  k = 1..9  (P2[0] unused)

// Multiplies (positive p) or divides (negative p) by 10^|p| through the
// tables, rounding after each factor as the rendering requires.
ext::Ext scale_by_power_of_ten(ext::Ext x, int p);

}  // namespace tavolix::powers
