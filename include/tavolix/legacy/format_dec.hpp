// The decimal text of a double as the program shows it: at most 15
// significant digits, the caller's decimal separator, positional notation
// from 0.0001 up to below 10^15 and "dE-x" form otherwise.
//
// The digits are not those of a correctly rounded conversion: the value is
// scaled to an 18-digit integer in the 64-bit-significand working format and
// that integer is then rounded half-up to 15 digits on its 16th digit. Both
// roundings are part of the program's output and are reproduced exactly.
#pragma once

#include <string>

#include "tavolix/legacy/decimal_separator.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

// Never longer than this many bytes: '-', 15 digits, the separator, 'E',
// '-', 3 digits.
inline constexpr std::size_t kMaxFormatLength = 21 + DecimalSeparator::kMaxBytes;

TAVOLIX_API std::string FormatDEC(double value, DecimalSeparator separator);

}  // namespace tavolix
