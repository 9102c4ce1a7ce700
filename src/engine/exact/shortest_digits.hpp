// The shortest decimal digits that read back to a binary value m * 2^e, to
// nearest with ties to even: the fewest significant digits, and of those the
// closest to the value (ties to an even last digit). Two ways to the very
// same digits: a fast one on a few machine words that declines the rare
// cases it cannot settle, and the exact one on integers as large as needed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tavolix/format/formats.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix {

// 0.digits * 10^point, with no trailing zero in digits.
struct DecimalDigits {
    std::string digits;
    int point = 0;
};

// One more in the last place of 0.digits * 10^point: "129" -> "13", "99" ->
// "1" one place up.
void RoundUpLastDigit(DecimalDigits& d);

// A value m * 2^e (m > 0) and how its neighbours lie: see below.
struct ReadBackBounds {
    UInt128 m;
    int e = 0;
    bool lower_gap_halved = false;
    bool even_code = false;
};

// The magnitude of a pattern's value (made canonical: an x87 unnormal as the
// normal number of that value) and its neighbours; nothing for zero and for
// patterns without a value.
std::optional<ReadBackBounds> ReadBackBoundsOf(const FloatFormat& format, UInt128 bits);

// The value m * 2^e (m > 0) has neighbours m -+ 1 units of 2^e away, except
// that the one below is half a unit away when `lower_gap_halved` (a power of
// two whose predecessor lies in the binade below). The halfway points read
// back when `even_code`.
DecimalDigits ShortestDigitsExact(UInt128 m, int e, bool lower_gap_halved, bool even_code);

// The same digits, or nothing in the rare cases where a halfway point or the
// value lies too close to a decimal boundary for 192-bit arithmetic to tell:
// then ShortestDigitsExact decides. m below 2^113.
std::optional<DecimalDigits> ShortestDigitsFast(UInt128 m, int e, bool lower_gap_halved, bool even_code);

// The digits as one integer: digits * 10^(point - size), `size` digits and
// no trailing zero.
struct DecimalWord {
    std::uint64_t digits = 0;
    int size = 0;
    int point = 0;
};

// The same digits again for the values of the narrow formats, on one machine
// word: m below 2^24 and e from -149 to 127 (binary32's range, which holds
// binary16, bfloat16 and the 8-, 6- and 4-bit formats). No digits (size 0)
// outside that domain, and in the rare cases where the value or a halfway
// point lies too close to a decimal boundary for 64-bit powers of ten to
// tell. The digits come back in two registers, not through memory.
DecimalWord ShortestDigitsNarrow(std::uint64_t m, int e, bool lower_gap_halved, bool even_code);

// ShortestText written from ShortestDigitsExact's digits alone: the
// reference the faster routes are held to.
std::string ShortestTextByExactDigits(const FloatFormat& format, UInt128 bits);

}  // namespace tavolix
