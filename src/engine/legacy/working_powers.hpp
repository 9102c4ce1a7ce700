// Powers of ten in the working format, each the nearest 64-bit-significand
// value (ties to even); the entries up to 10^27 are exact, since 5^27 still
// fits in 64 bits.
#pragma once

#include <array>

#include "legacy/working_format.hpp"

namespace tavolix::powers {

// The largest |p| the rendering scales by: the smallest subnormal, about
// 4.9E-324, is brought to 18 digits by 10^341, and the correction of the
// exponent estimate in two narrow binades may ask for one power more.
inline constexpr int kMaxPowerOfTen = 342;

// 10^p for p = 32*i + j is composed as P0[j] * P1[i], so every exponent up to
// kMaxPowerOfTen takes at most two roundings.
extern const std::array<ext::Ext, 32> P0;                       // 10^k,      k = 0..31
extern const std::array<ext::Ext, kMaxPowerOfTen / 32 + 1> P1;  // 10^(32*k), k = 1..10 (P1[0] unused)

// Multiplies (positive p) or divides (negative p) by 10^|p| through the
// tables, rounding after each factor as the rendering requires.
// |p| <= kMaxPowerOfTen.
ext::Ext scale_by_power_of_ten(ext::Ext x, int p);

}  // namespace tavolix::powers
