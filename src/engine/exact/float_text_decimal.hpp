// Exact decimal texts for float_text.hpp: a signed integer over a power of
// two and a power of ten, which holds every value of every format and every
// decimal typed, and their differences exactly.
#pragma once

#include <string>
#include <string_view>

#include "exact/big_unsigned.hpp"
#include "tavolix/format/float_pattern.hpp"
#include "tavolix/format/formats.hpp"

namespace tavolix {

// (-1)^negative * n / (2^binary_places * 10^decimal_places) in positional
// notation, as PositionalText writes it; for a positive binary_places without
// dividing n * 5^binary_places by powers of ten.
std::string ScaledBinaryText(bool negative, BigUnsigned n, int binary_places, int decimal_places);

// "INF", "-INF" or "NAN": the text of a pattern that holds no value.
std::string NoValueText(const FloatFormat& format, UInt128 bits);

// (-1)^negative * digits / 10^places in positional notation, leading zeros
// of the digits allowed, trailing zeros after the point dropped; "-0" only
// when `negative` is set on a zero.
std::string PositionalText(bool negative, std::string_view digits, int places);

// ShortestText by the general route for every format: the digits of
// ShortestDigitsNarrow, ShortestDigitsFast or ShortestDigitsExact. The IEEE
// formats' own writers (WriteShortestText) are held to it and, for binary32
// and binary64, to std::to_chars by the tests.
std::string ShortestTextByDigits(const FloatFormat& format, UInt128 bits);

// A decimal exponent as std::to_chars writes it: "e+05", "e-308".
std::string ExponentText(int exponent);

}  // namespace tavolix
