// The texts of a pattern of any format (formats.hpp): its exact decimal
// value, the shortest decimal that reads back to it, its C hexadecimal
// floating literal, and how far it lies from a decimal number typed. All
// plain ASCII with '.' as the separator, whatever the locale.
#pragma once

#include <string>

#include "tavolix/exact/read_number.hpp"
#include "tavolix/format/float_pattern.hpp"
#include "tavolix/format/formats.hpp"
#include "tavolix/support/export.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix {

// Every digit of the exact value, in positional notation without an
// exponent: "0.1000000000000000055511151231257827021181583404541015625",
// "-0" for negative zero, "0". Every value of every format ends (it is a
// dyadic rational), after fewer than 11,600 significant digits.
//
// The value form takes exponents within +-kExactTextExponentLimit (every
// format's values lie far inside); beyond, where the text would run to any
// length, it gives the empty text.
inline constexpr int kExactTextExponentLimit = 20000;
TAVOLIX_API std::string ExactDecimalText(const ExactBinary& value);

// The pattern form: "INF" and "-INF" for the infinities, "NAN" for every
// NaN and for the x87 encodings that hold no value (pseudo-infinity,
// pseudo-NaN). Unnormals and pseudo-denormals are written with the value
// their fields give (ValueOf).
TAVOLIX_API std::string ExactDecimalText(const FloatFormat& format, UInt128 bits);

// The shortest decimal that reads back (DecimalToFormat, nearest-even) to
// the same pattern; of several that short, the closest to the value (a tie
// goes to the even last digit). Written as std::to_chars(value) writes a
// float or a double: the shorter of fixed ("0.1", "123") and scientific
// ("1e+308", "9.999999999999998e+307", "1e-07", exponent of two or more
// digits), fixed when both are as long; an integer in fixed notation shows
// every digit of its exact value ("2199023255552" for 2^41 in binary32, not
// "2199023300000"; "65504" for binary16's largest), which reads back all the
// same. "0" and "-0" for the zeros, "INF", "-INF" and "NAN" as in
// ExactDecimalText.
//
// x87 encodings that no decimal reads back to are written by their value:
// a pseudo-denormal and an unnormal as the shortest text of the canonical
// pattern of the same value (the value rounded into the format, which is
// exact), which is what reading the text gives.
TAVOLIX_API std::string ShortestText(const FloatFormat& format, UInt128 bits);

// Room for any text ShortestText gives, and for the stores of whole words
// the fast writers make past a text's end: a sign, the 40 digits a 128-bit
// significand's shortest text has at most, a point, and "e-4966" (every
// format's values lie within binary128's range, whose decimal exponents
// have four digits at most). Fixed notation is taken only where it is no
// longer than that.
inline constexpr int kShortestTextCapacity = 1 + 40 + 1 + 6;

// ShortestText written at `out`, which has room for kShortestTextCapacity
// characters, without allocating; returns the end of the text (no
// terminating zero). binary64, binary32, binary16 and bfloat16, whatever
// their names, have writers of their own, as fast as std::to_chars of a
// double or a float; other formats take the general route.
TAVOLIX_API char* WriteShortestText(const FloatFormat& format, UInt128 bits, char* out);

// The writer WriteShortestText takes for a format, chosen once, for a loop
// over many patterns of that format: writer(format, bits, out) is
// WriteShortestText(format, bits, out) for that format.
using ShortestTextWriter = char* (*)(const FloatFormat& format, UInt128 bits, char* out);
TAVOLIX_API ShortestTextWriter ShortestWriterFor(const FloatFormat& format);

// A value as a number people compare with (an ulp, a format's limits, the
// comment of a data line): its exact value where that has at most
// kNamedValueDigits significant digits ("0.0009765625", "3.75",
// "5.9604644775390625e-08"), written in the shorter of fixed and scientific
// notation as ShortestText writes; else its shortest text.
inline constexpr int kNamedValueDigits = 20;
TAVOLIX_API std::string NamedValueText(const FloatFormat& format, UInt128 bits);

// The C hexadecimal floating literal of a pattern that holds a value, sign
// first: "0x1.8p+3", "0x1p+0", "-0x0p+0". The digits after the point are the
// stored fraction shifted left to whole hex digits (binary32's 23 bits
// become 24, as std::to_chars writes them), trailing zeros dropped, no point
// when none remain. Subnormals lead with 0 and carry the smallest normal's
// exponent ("0x0.0000000000001p-1022"). The x87 integer bit is shown as
// stored: a pseudo-denormal leads with 1 at the smallest normal's exponent,
// an unnormal with 0 at its field's exponent, so the literal is its exact
// value. Empty for infinities and NaNs of every kind.
TAVOLIX_API std::string HexFloatText(const FloatFormat& format, UInt128 bits);

// How far a stored pattern lies from the decimal number typed.
struct StoredError {
    // stored - typed, exactly, in positional notation ("0" when exact).
    std::string absolute;
    // absolute / |typed|, which is in general no finite decimal: correctly
    // rounded (nearest, ties to even) to 17 significant digits in scientific
    // form, all 17 written: "5.5511151231257827e-17". "0" when exact; empty
    // when the typed number is zero and the stored value is not.
    std::string relative;
    // absolute / ulp(stored), exactly (the unit is a power of two), in
    // positional notation: "-0.4", "0.25".
    std::string ulps;
    // False when the texts are not about the typed number itself: it had
    // more than kMaxSignificantDigits significant digits, and the texts are
    // about the digits kept.
    bool exact = true;
};

// The error of `bits` against `typed`. Every text is empty when the pattern
// holds no value (infinities after an overflow, NaNs), and when the typed
// number lies beyond 10^+-kErrorTextDecimalLimit, far outside every format,
// where the exact texts would run to any length.
inline constexpr int kErrorTextDecimalLimit = 20000;
TAVOLIX_API StoredError ErrorOfStored(const FloatFormat& format, UInt128 bits, const DecimalNumber& typed);

}  // namespace tavolix
