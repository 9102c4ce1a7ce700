// Binary floating-point formats of any width, described as data: everything
// the engine does for a format it derives from this descriptor, so no
// routine is written once per format. The descriptor covers the IEEE 754
// interchange formats, the x87 extended format, and the narrow formats of
// machine learning, whose encodings of the special values differ.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include "tavolix/support/export.hpp"

namespace tavolix {

// Where a format keeps its special values.
enum class Specials : std::uint8_t {
    ieee,    // infinities and NaNs at the all-ones exponent (IEEE 754, OCP E5M2)
    fn,      // no infinities; NaN only where exponent and fraction are all ones (OCP E4M3)
    fnuz,    // no infinities, no negative zero; the one NaN at the negative-zero code
    finite,  // no infinities, no NaN: every code is a number (OCP FP6 and FP4)
};

// Room for the longest name the format parser writes ("e15m112,bias=-16383,
// nan=negzero,unsigned,subnormals=no,container=128" and the like, well under).
inline constexpr int kFormatNameCapacity = 64;

struct FloatFormat {
    char name[kFormatNameCapacity];   // "binary32", "e4m3fn", "e5m10", ...
    char alias[kFormatNameCapacity];  // "single", "float8_e4m3fn", ...; the second name the command line takes
    int width;                        // bits in a pattern, a container's padding included
    int exponent_bits;                // width of the biased exponent field, at least 1
    int fraction_bits;                // stored fraction bits below the integer bit
    bool explicit_integer_bit;        // the x87 format stores the integer bit; the others imply it
    int exponent_bias;
    Specials specials = Specials::ieee;
    bool has_sign = true;
    // False for formats whose lowest exponent holds normal numbers, so that
    // there is neither a subnormal nor a zero (the MX scale E8M0).
    bool has_subnormals = true;
    // Zero bits below the fraction: TF32's 19 bits live in the top of a 32-bit word.
    int padding_bits = 0;

    // Significant bits of a value, the integer bit included.
    constexpr int precision() const { return fraction_bits + 1; }
    constexpr int bias() const { return exponent_bias; }
    constexpr int max_biased() const { return (1 << exponent_bits) - 1; }
    // The exponent of the smallest normal value, and of the largest finite one.
    constexpr int min_exponent() const { return (has_subnormals ? 1 : 0) - exponent_bias; }
    constexpr int max_exponent() const { return max_finite_biased() - exponent_bias; }
    // The biased exponent of the largest finite value: the all-ones exponent
    // holds numbers unless the format keeps its specials there.
    constexpr int max_finite_biased() const {
        const bool top_special = specials == Specials::ieee || (specials == Specials::fn && fraction_bits == 0);
        return top_special ? max_biased() - 1 : max_biased();
    }
    // Bits of the significand field: the fraction, and the integer bit where stored.
    constexpr int significand_field_bits() const { return fraction_bits + (explicit_integer_bit ? 1 : 0); }
    // Bits that carry the code: the width without a container's padding.
    constexpr int code_bits() const { return width - padding_bits; }
    constexpr int hex_digits() const { return (width + 3) / 4; }
    constexpr bool has_infinity() const { return specials == Specials::ieee; }
    constexpr bool has_nan() const {
        return specials == Specials::ieee ? fraction_bits > 0 : specials != Specials::finite;
    }
    constexpr bool has_zero() const { return has_subnormals; }
    constexpr bool has_negative_zero() const { return has_sign && has_subnormals && specials != Specials::fnuz; }
};

inline constexpr FloatFormat kBinary16{"binary16", "half", 16, 5, 10, false, 15};
inline constexpr FloatFormat kBfloat16{"bfloat16", "bfloat16", 16, 8, 7, false, 127};
inline constexpr FloatFormat kBinary32{"binary32", "single", 32, 8, 23, false, 127};
inline constexpr FloatFormat kBinary64{"binary64", "double", 64, 11, 52, false, 1023};
inline constexpr FloatFormat kX87{"x87", "extended", 80, 15, 63, true, 16383};
inline constexpr FloatFormat kBinary128{"binary128", "quad", 128, 15, 112, false, 16383};

// The formats of machine learning, as OCP's 8-bit floating point document
// (OFP8) 1.0 and its Microscaling Formats document (MX) 1.0 define them; the
// aliases are the names the ML libraries give them.
inline constexpr FloatFormat kE4M3FN{"e4m3fn", "float8_e4m3fn", 8, 4, 3, false, 7, Specials::fn};
inline constexpr FloatFormat kE5M2{"e5m2", "float8_e5m2", 8, 5, 2, false, 15};
inline constexpr FloatFormat kE4M3FNUZ{"e4m3fnuz", "float8_e4m3fnuz", 8, 4, 3, false, 8, Specials::fnuz};
inline constexpr FloatFormat kE5M2FNUZ{"e5m2fnuz", "float8_e5m2fnuz", 8, 5, 2, false, 16, Specials::fnuz};
inline constexpr FloatFormat kE4M3B11FNUZ{"e4m3b11fnuz", "float8_e4m3b11fnuz", 8, 4, 3, false, 11, Specials::fnuz};
inline constexpr FloatFormat kE4M3{"e4m3", "float8_e4m3", 8, 4, 3, false, 7};
inline constexpr FloatFormat kE3M4{"e3m4", "float8_e3m4", 8, 3, 4, false, 3};
inline constexpr FloatFormat kE2M3{"e2m3", "float6_e2m3fn", 6, 2, 3, false, 1, Specials::finite};
inline constexpr FloatFormat kE3M2{"e3m2", "float6_e3m2fn", 6, 3, 2, false, 3, Specials::finite};
inline constexpr FloatFormat kE2M1{"e2m1", "float4_e2m1fn", 4, 2, 1, false, 1, Specials::finite};
inline constexpr FloatFormat kE8M0FNU{"e8m0fnu", "float8_e8m0fnu", 8, 8, 0, false, 127, Specials::fn, false, false};
inline constexpr FloatFormat kTF32{"tf32", "tensorfloat32", 32, 8, 10, false, 127, Specials::ieee, true, true, 13};

// Whether two descriptors encode the same numbers in the same bits, whatever
// their names: "e5m10" is binary16.
constexpr bool SameEncoding(const FloatFormat& a, const FloatFormat& b) {
    return a.width == b.width && a.exponent_bits == b.exponent_bits && a.fraction_bits == b.fraction_bits &&
           a.explicit_integer_bit == b.explicit_integer_bit && a.exponent_bias == b.exponent_bias &&
           a.specials == b.specials && a.has_sign == b.has_sign && a.has_subnormals == b.has_subnormals &&
           a.padding_bits == b.padding_bits;
}

// Whether two descriptors are the same format under the same name: what a
// view that shows one of several formats tells its inspections apart by.
constexpr bool SameFormat(const FloatFormat& a, const FloatFormat& b) {
    return SameEncoding(a, b) && std::string_view(a.name) == std::string_view(b.name);
}

// Every preset, group by group in FormatGroups' order.
TAVOLIX_API std::span<const FloatFormat* const> Presets();

// The six IEEE-style formats of the processors, narrowest first: the IEEE
// group without TF32.
TAVOLIX_API std::span<const FloatFormat* const> ProcessorFormats();

// The other presets: the formats of machine learning (TF32 first), in the
// order of Presets().
TAVOLIX_API std::span<const FloatFormat* const> MachineLearningFormats();

// The presets as choosers and the table of every format group them: the
// IEEE-style formats (TF32 beside bfloat16, both cut from binary32), the
// 8-bit formats, the 6- and 4-bit ones, and the block scale.
struct FormatGroup {
    const char* name;   // "ieee", "8-bit", "6-4-bit", "scales": stable, for machines
    const char* title;  // "IEEE", "8-bit", "6- and 4-bit", "Scales"
    std::span<const FloatFormat* const> formats;
};
TAVOLIX_API std::span<const FormatGroup> FormatGroups();
// The group a preset belongs to; none for a format described by its fields.
TAVOLIX_API const FormatGroup* GroupOf(const FloatFormat& format);

// A preset of that name or alias, exactly as spelled above.
TAVOLIX_API const FloatFormat* PresetNamed(std::string_view name);

// A format from its name: a preset's name or alias, or a description
// "eXmY" with optional suffixes and settings:
//   eXmY          IEEE-style: infinities and NaNs, bias 2^(X-1) - 1
//   eXmYfn        no infinities, NaN where exponent and fraction are all ones
//   eXmYfnuz      no infinities, no negative zero, NaN at that code, bias 2^(X-1)
//   eXmYbNfnuz    the same with bias N
//   eXmYfnu       fn without a sign bit
// then settings after commas: bias=N, nan=ieee|allones|negzero|none,
// sign=no, subnormals=no, container=N (padding below the fraction).
// A format with no fraction bits has no subnormals and no zero, as E8M0.
// A description that encodes a preset gives the preset ("e5m10" binary16).
// The error says what is wrong with a name that is none of these.
struct ParsedFormat {
    std::optional<FloatFormat> format;
    std::string error;
};
TAVOLIX_API ParsedFormat ParseFormat(std::string_view name);

}  // namespace tavolix
