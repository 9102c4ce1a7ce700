// Bit patterns of any format (formats.hpp): their fields, their class, the
// exact value they hold, and the patterns of the special values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tavolix/format/formats.hpp"
#include "tavolix/support/export.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix {

// (-1)^negative * significand * 2^exponent, exactly.
struct ExactBinary {
    bool negative = false;
    UInt128 significand;
    int exponent = 0;
};

// The classes of IEEE 754, and the x87 encodings that no longer name a value
// (the processor manuals' names).
enum class FloatClass {
    zero,
    subnormal,
    normal,
    infinity,
    quiet_nan,
    signalling_nan,
    nan,              // the one kind of NaN of a format that tells no quiet from signalling (OCP E4M3, ...)
    unnormal,         // x87: exponent neither 0 nor all ones, integer bit clear
    pseudo_denormal,  // x87: exponent 0, integer bit set
    pseudo_infinity,  // x87: exponent all ones, integer bit clear, fraction 0
    pseudo_nan,       // x87: exponent all ones, integer bit clear, fraction not 0
};

TAVOLIX_API const char* FloatClassName(FloatClass c);  // "zero", "quiet NaN", "pseudo-denormal", ...
// NaNs of every kind, the x87 pseudo-NaN included.
TAVOLIX_API bool IsNaNClass(FloatClass c);

// The x87 encodings that no arithmetic produces (unnormals, pseudo-denormals,
// pseudo-infinities, pseudo-NaNs): no literal gives them back.
TAVOLIX_API bool IsNoncanonicalClass(FloatClass c);

struct FloatFields {
    bool negative = false;
    int biased_exponent = 0;
    bool integer_bit = false;  // stored (x87) or implied by the exponent
    UInt128 fraction;          // the stored bits below the integer bit
};

// `bits` must fit the format's width. A container's padding is not read.
TAVOLIX_API FloatFields FieldsOf(const FloatFormat& format, UInt128 bits);

// The exponent of the integer bit of a value with these fields: subnormals
// (and x87 pseudo-denormals) share the smallest normal's, so a biased
// exponent of 0 counts as 1 where the format has subnormals.
constexpr int UnbiasedExponent(const FloatFormat& format, const FloatFields& fields) {
    return (fields.biased_exponent == 0 && format.has_subnormals ? 1 : fields.biased_exponent) - format.bias();
}
TAVOLIX_API FloatClass ClassOf(const FloatFormat& format, UInt128 bits);

// The value of a pattern that holds a number: zeros, subnormals, normals,
// and the x87 pseudo-denormals and unnormals (read as their fields say);
// nothing for infinities and NaNs of every kind.
TAVOLIX_API std::optional<ExactBinary> ValueOf(const FloatFormat& format, UInt128 bits);

// The pattern of the given fields; the x87 integer bit is stored as given.
TAVOLIX_API UInt128 ComposeBits(const FloatFormat& format, const FloatFields& fields);

// The special patterns. A sign the format cannot hold is dropped: the zero
// of a format without a negative zero is +0. Formats without a zero or an
// infinity have no such pattern (has_zero(), has_infinity()).
TAVOLIX_API UInt128 ZeroBits(const FloatFormat& format, bool negative);
TAVOLIX_API UInt128 InfinityBits(const FloatFormat& format, bool negative);
TAVOLIX_API UInt128 MaxFiniteBits(const FloatFormat& format, bool negative);
// The smallest value above zero: the smallest subnormal, or the smallest
// normal in a format without subnormals.
TAVOLIX_API UInt128 MinPositiveBits(const FloatFormat& format, bool negative);
// The quiet NaN that an invalid operation produces on x86: sign set, only
// the quiet bit in the fraction; in formats with one kind of NaN, their NaN
// (the positive one where it has two signs). Formats without NaN have none
// (has_nan()).
TAVOLIX_API UInt128 DefaultNaNBits(const FloatFormat& format);
// A NaN of the given sign, where the format's NaNs have signs.
TAVOLIX_API UInt128 NaNBits(const FloatFormat& format, bool negative);

// Whether the bits hold a code of the format: nothing beyond its width and
// nothing in a container's padding.
TAVOLIX_API bool IsCodeOf(const FloatFormat& format, UInt128 bits);

// A pattern from exactly hex_digits() hexadecimal digits (either case) that
// hold a code of the format (IsCodeOf).
TAVOLIX_API std::optional<UInt128> ParsePatternHex(const FloatFormat& format, std::string_view digits);
// Upper-case hexadecimal digits of a pattern, hex_digits() of them.
TAVOLIX_API std::string PatternHex(const FloatFormat& format, UInt128 bits);

}  // namespace tavolix
