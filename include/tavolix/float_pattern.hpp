// Bit patterns of any format (formats.hpp): their fields, their class, the
// exact value they hold, and the patterns of the special values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tavolix/formats.hpp"
#include "tavolix/uint128.hpp"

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
    unnormal,         // x87: exponent neither 0 nor all ones, integer bit clear
    pseudo_denormal,  // x87: exponent 0, integer bit set
    pseudo_infinity,  // x87: exponent all ones, integer bit clear, fraction 0
    pseudo_nan,       // x87: exponent all ones, integer bit clear, fraction not 0
};

const char* FloatClassName(FloatClass c);  // "zero", "quiet NaN", "pseudo-denormal", ...
// NaNs of every kind, the x87 pseudo-NaN included.
bool IsNaNClass(FloatClass c);

// The x87 encodings that no arithmetic produces (unnormals, pseudo-denormals,
// pseudo-infinities, pseudo-NaNs): no literal gives them back.
bool IsNoncanonicalClass(FloatClass c);

struct FloatFields {
    bool negative = false;
    int biased_exponent = 0;
    bool integer_bit = false;  // stored (x87) or implied by the exponent
    UInt128 fraction;          // the stored bits below the integer bit
};

// `bits` must fit the format's width.
FloatFields FieldsOf(const FloatFormat& format, UInt128 bits);

// The exponent of the integer bit of a value with these fields: subnormals
// (and x87 pseudo-denormals) share the smallest normal's, so a biased
// exponent of 0 counts as 1.
constexpr int UnbiasedExponent(const FloatFormat& format, const FloatFields& fields) {
    return (fields.biased_exponent == 0 ? 1 : fields.biased_exponent) - format.bias();
}
FloatClass ClassOf(const FloatFormat& format, UInt128 bits);

// The value of a pattern that holds a number: zeros, subnormals, normals,
// and the x87 pseudo-denormals and unnormals (read as their fields say);
// nothing for infinities and NaNs of every kind.
std::optional<ExactBinary> ValueOf(const FloatFormat& format, UInt128 bits);

// The pattern of the given fields; the x87 integer bit is stored as given.
UInt128 ComposeBits(const FloatFormat& format, const FloatFields& fields);

UInt128 ZeroBits(const FloatFormat& format, bool negative);
UInt128 InfinityBits(const FloatFormat& format, bool negative);
UInt128 MaxFiniteBits(const FloatFormat& format, bool negative);
// The quiet NaN that an invalid operation produces on x86: sign set, only
// the quiet bit in the fraction.
UInt128 DefaultNaNBits(const FloatFormat& format);

// A pattern from exactly hex_digits() hexadecimal digits (either case).
std::optional<UInt128> ParseFormatHex(const FloatFormat& format, std::string_view digits);
// Upper-case hexadecimal digits of a pattern, hex_digits() of them.
std::string FormatHex(const FloatFormat& format, UInt128 bits);
// The lowest `digits` hexadecimal digits of a number, upper case.
std::string HexDigits(UInt128 value, int digits);

}  // namespace tavolix
