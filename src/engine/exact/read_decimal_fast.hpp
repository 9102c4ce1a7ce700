// Reading a decimal into any format on a few machine words, after the
// Eisel-Lemire plan: the digits times a 192-bit power of ten give the value's
// leading 126 bits and whether anything follows, unless the truncated power
// leaves that in doubt -- a case of about one in 2^60, declined for the exact
// reader. Values that are small integers times a power of ten or exact binary
// fractions (100, 1.5) are worked out exactly on 128 bits.
#pragma once

#include <cstdint>
#include <optional>

#include "tavolix/exact/read_number.hpp"
#include "tavolix/format/float_round.hpp"

namespace tavolix {

// The pattern DecimalToFormat gives, or nothing when this way cannot be sure
// of it (or the decimal exponent is beyond every format's range either way).
std::optional<UInt128> DecimalToFormatFast(const FloatFormat& format, const DecimalNumber& number,
                                           ConversionPolicy policy, RoundingFlags* flags);

// A decimal of at most 38 significant digits, which one 128-bit integer
// holds: (-1)^negative * digits * 10^exponent, and something more in the
// next digit's place when `tail` (digits cut off that were not all zeros).
struct ShortDecimal {
    bool negative = false;
    UInt128 digits;
    std::int64_t exponent = 0;
    bool tail = false;
};
inline constexpr std::size_t kShortDecimalDigits = 38;  // 10^38 < 2^127

// The same as DecimalToFormatFast, for a number in that form.
std::optional<UInt128> ShortDecimalToFormat(const FloatFormat& format, const ShortDecimal& number,
                                            ConversionPolicy policy, RoundingFlags* flags);

}  // namespace tavolix
