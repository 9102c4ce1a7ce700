// Reading numbers into any format (formats.hpp), correctly rounded in any
// direction: decimal text of any length and C hexadecimal floating literals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tavolix/format/float_round.hpp"
#include "tavolix/format/formats.hpp"
#include "tavolix/support/export.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix {

// Every binary format here is decided by at most this many significant
// digits: a number between two neighbouring rounding boundaries (values and
// midpoints) of binary128 or x87, whose expansions have at most 11,564
// significant digits (the midpoints of binary128's lowest normal binade,
// (2^114 - 1) * 5^16495 / 10^16495), can be told apart from them by its
// first 12,000 digits and whether anything follows.
inline constexpr std::size_t kMaxSignificantDigits = 12000;

// A decimal number taken apart: (-1)^negative * digits * 10^exponent, plus
// something below the last digit kept when `tail_nonzero`.
struct DecimalNumber {
    bool negative = false;
    std::string digits;         // significant digits, no leading zero; empty for zero
    std::int64_t exponent = 0;  // of the last digit kept
    bool tail_nonzero = false;  // digits beyond kMaxSignificantDigits that are not all zero
};

// An optional sign, digits with at most one '.' or ',', at least one digit,
// and an optional exponent: 'e' or 'E', an optional sign, one or more digits
// (of any count: beyond every format's range they saturate). Nothing else,
// no blanks.
TAVOLIX_API std::optional<DecimalNumber> ParseDecimalNumber(std::string_view text);

// A hex-float keeps up to this many significant hex digits: at least 117
// bits, two more than the widest precision needs below it to round with the
// rest as sticky, and at most 120, which fit in 128.
inline constexpr int kMaxHexFloatDigits = 30;

// A hexadecimal floating literal taken apart: (-1)^negative * significand *
// 2^exponent, plus something below the significand when `tail_nonzero`.
struct HexFloatNumber {
    bool negative = false;
    UInt128 significand;
    std::int64_t exponent = 0;
    bool tail_nonzero = false;
};

// An optional sign, "0x" or "0X", hex digits with at most one '.', at least
// one digit, and an optional binary exponent: 'p' or 'P', an optional sign,
// one or more decimal digits.
TAVOLIX_API std::optional<HexFloatNumber> ParseHexFloat(std::string_view text);

// Reads `text` (the decimal grammar of ParseDecimalNumber) into `format`:
// the same pattern as DecimalToFormat, by the standard library's correctly
// rounded reader where it gives that (binary32 and binary64 to nearest),
// which is many times faster than the exact arithmetic.
TAVOLIX_API std::optional<UInt128> ReadDecimal(const FloatFormat& format, std::string_view text,
                                               ConversionPolicy policy, RoundingFlags* flags = nullptr);

// The pattern of the number in `format`, rounded in `direction` under the
// overflow policy (RoundToFormat), with what the rounding met in `flags`. The numbers
// are those the parsers above give (digits only, at most
// kMaxSignificantDigits of them, exponents within the parsers' bounds).
TAVOLIX_API UInt128 DecimalToFormat(const FloatFormat& format, const DecimalNumber& number, ConversionPolicy policy,
                                    RoundingFlags* flags = nullptr);
TAVOLIX_API UInt128 HexFloatToFormat(const FloatFormat& format, const HexFloatNumber& number, ConversionPolicy policy,
                                     RoundingFlags* flags = nullptr);

}  // namespace tavolix
