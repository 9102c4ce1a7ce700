// Random inputs for the comparisons with the references, drawn where the
// formats are hard: at the edges of their ranges (overflow, the smallest
// normals, the subnormals, underflow to zero), on and beside exact ties, and
// anywhere in between.
#pragma once

#include <random>
#include <string>

#include "tavolix/format/formats.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix::oracle {

// A number written twice: in any of the forms the engine's grammar allows
// (sign, either separator anywhere, exponent mark and sign variants), and in
// one plain form that every reference reads the same way in any locale:
// "[-]digits e exponent" for decimals, "[-]0x hexdigits p exponent" for
// hex-floats, with no point.
struct Written {
    std::string text;
    std::string reference;
};

// A written number as a mismatch names it: as the engine read it, and the
// plain form the reference read.
inline std::string Shown(const Written& w) { return w.text + "\n  (that is " + w.reference + ")"; }

// 1 to 40 significant digits (or the exact expansion of a value or midpoint
// of `near`, with up to 12,000 and more digits), magnitudes between 10^-5000
// and 10^5000, many close to the edges of `near`'s range.
Written RandomDecimal(std::mt19937_64& rng, const FloatFormat& near);

// 1 to 32 hexadecimal digits, binary exponents far beyond every format's
// range, many close to the edges of `near`'s range and on ties of its
// precision.
Written RandomHexFloat(std::mt19937_64& rng, const FloatFormat& near);

// A pattern of `format`: any bits, the special values and encodings, and
// values close to the edges and ties of `near`.
UInt128 RandomPattern(std::mt19937_64& rng, const FloatFormat& format, const FloatFormat& near);

}  // namespace tavolix::oracle
