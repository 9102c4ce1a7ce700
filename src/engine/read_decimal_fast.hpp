// Reading a decimal into any format on a few machine words, after the
// Eisel-Lemire plan: the digits times a 192-bit power of ten give the value's
// leading 126 bits and whether anything follows, unless the truncated power
// leaves that in doubt -- a case of about one in 2^60, declined for the exact
// reader. Values that are small integers times a power of ten or exact binary
// fractions (100, 1.5) are worked out exactly on 128 bits.
#pragma once

#include <optional>

#include "tavolix/float_round.hpp"
#include "tavolix/read_number.hpp"

namespace tavolix {

// The pattern DecimalToFormat gives, or nothing when this way cannot be sure
// of it (or the decimal exponent is beyond every format's range either way).
std::optional<UInt128> DecimalToFormatFast(const FloatFormat& format, const DecimalNumber& number, Rounding direction,
                                           Overflow overflow, RoundingFlags* flags);

// DecimalToFormat by big integers alone: the reader the others fall back to,
// and their tests' reference.
UInt128 DecimalToFormatExact(const FloatFormat& format, const DecimalNumber& number, Rounding direction,
                             Overflow overflow, RoundingFlags* flags);

}  // namespace tavolix
