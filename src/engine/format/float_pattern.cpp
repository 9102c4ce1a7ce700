/*
 * Takes floating-point bit patterns apart and builds them, as a FloatFormat describes. FieldsOf,
 * ClassOf and ValueOf check that the pattern fits, pick a 64-bit or 128-bit holder and run the
 * same templates, where the fields decide the class and both decide the value. ComposeBits goes
 * the other way, and the builders of special patterns pass through it, save for the fnuz NaN. The
 * hex reader accepts only what IsCodeOf does.
 */
#include "tavolix/format/float_pattern.hpp"

#include "support/assert.hpp"
#include "support/hex_digits.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {
namespace {

// The fraction's top bit: with binary16's 10 fraction bits, 1 << 9 = 0x200.
UInt128 quiet_bit(const FloatFormat& format) { return UInt128{1} << (format.fraction_bits - 1); }

UInt128 sign_bit(const FloatFormat& format) { return UInt128{1} << (format.width - 1); }

// The code of an fnuz format's NaN: the sign alone, where -0 would be.
UInt128 negative_zero_code(const FloatFormat& format) { return sign_bit(format); }

}  // namespace

const char* FloatClassName(FloatClass c) {
    switch (c) {
        case FloatClass::zero: return "zero";
        case FloatClass::subnormal: return "subnormal";
        case FloatClass::normal: return "normal";
        case FloatClass::infinity: return "infinity";
        case FloatClass::quiet_nan: return "quiet NaN";
        case FloatClass::signalling_nan: return "signalling NaN";
        case FloatClass::nan: return "NaN";
        case FloatClass::unnormal: return "unnormal";
        case FloatClass::pseudo_denormal: return "pseudo-denormal";
        case FloatClass::pseudo_infinity: return "pseudo-infinity";
        case FloatClass::pseudo_nan: return "pseudo-NaN";
    }
    return "unknown";
}

bool IsNoncanonicalClass(FloatClass c) {
    return c == FloatClass::unnormal || c == FloatClass::pseudo_denormal || c == FloatClass::pseudo_infinity ||
           c == FloatClass::pseudo_nan;
}

bool IsNaNClass(FloatClass c) {
    // A pseudo-NaN is in this group and in the noncanonical one, so the two tests overlap.
    return c == FloatClass::quiet_nan || c == FloatClass::signalling_nan || c == FloatClass::nan ||
           c == FloatClass::pseudo_nan;
}

namespace {

// The steps below run on a pattern held in one word (every format's but
// x87's and binary128's) or in a UInt128, alike: on one word they are plain
// 64-bit arithmetic, without the branches of the general 128-bit shifts.
// Bit positions are below the holder's width.
std::uint64_t bit_at(std::uint64_t, int n) { return std::uint64_t{1} << n; }
// The first argument only selects the overload by holder type; its value is unused.
UInt128 bit_at(UInt128, int n) { return UInt128{1} << n; }
// A count of 64 would shift by the full word, which is undefined; a one-word format's fraction
// stays below that because it has exponent bits too.
std::uint64_t field_at(std::uint64_t bits, int from, int count) {
    return (bits >> from) & ((std::uint64_t{1} << count) - 1);
}
UInt128 field_at(UInt128 bits, int from, int count) { return bits.field(from, count); }
std::uint64_t low_bits(std::uint64_t, int count) { return (std::uint64_t{1} << count) - 1; }
UInt128 low_bits(UInt128, int count) { return UInt128::low_mask(count); }
bool is_set(std::uint64_t bits, int n) { return ((bits >> n) & 1) != 0; }
bool is_set(UInt128 bits, int n) { return bits.bit(n); }
std::uint64_t low_word(std::uint64_t bits) { return bits; }
std::uint64_t low_word(UInt128 bits) { return bits.lo; }

// FloatFields with the fraction in the pattern's holder.
template <class Bits>
struct Fields {
    bool negative;
    int biased_exponent;
    bool integer_bit;
    Bits fraction;
};

template <class Bits>
Fields<Bits> fields_of(const FloatFormat& format, Bits bits) {
    const int low = format.padding_bits;
    const int significand_bits = format.significand_field_bits();
    // From the bottom: padding, fraction, a stored integer bit if there is one, exponent, sign.
    // Binary16's 0x3C01 gives exponent 0x3C01 >> 10 = 15 and fraction 1.
    const int biased_exponent =
        static_cast<int>(low_word(field_at(bits, low + significand_bits, format.exponent_bits)));
    // An implicit integer bit is derived: set for a nonzero exponent, and also for exponent 0
    // where there are no subnormals, so that those codes are normal numbers.
    const bool integer_bit = format.explicit_integer_bit ? is_set(bits, low + format.fraction_bits)
                                                         : biased_exponent != 0 || !format.has_subnormals;
    // Without a sign, the top bit belongs to another field and must not be read as negative.
    return {format.has_sign && is_set(bits, format.width - 1), biased_exponent, integer_bit,
            field_at(bits, low, format.fraction_bits)};
}

template <class Bits>
FloatClass class_of(const FloatFormat& format, Bits bits, const Fields<Bits>& f) {
    const bool top = f.biased_exponent == format.max_biased();
    const bool fraction_zero = f.fraction == Bits{0};
    switch (format.specials) {
        case Specials::ieee: break;
        case Specials::fn:
            // Other fractions at the top exponent are ordinary numbers here. Without fraction bits
            // both sides are 0, so the whole top exponent is the NaN.
            if (top && f.fraction == low_bits(bits, format.fraction_bits)) return FloatClass::nan;
            break;
        case Specials::fnuz:
            // The sign alone, where -0 would be.
            if (bits == bit_at(bits, format.width - 1)) return FloatClass::nan;
            break;
        case Specials::finite: break;
    }
    // Must come before the infinity and NaN test below, which ignores the integer bit and would
    // take a pseudo-infinity for an infinity.
    if (format.explicit_integer_bit) {
        if (top && !f.integer_bit) return fraction_zero ? FloatClass::pseudo_infinity : FloatClass::pseudo_nan;
        if (f.biased_exponent == 0 && f.integer_bit) return FloatClass::pseudo_denormal;
        if (!top && f.biased_exponent != 0 && !f.integer_bit) return FloatClass::unnormal;
    }
    if (top && format.specials == Specials::ieee) {
        // A format without fraction bits always leaves here, so the next line never tests bit -1.
        if (fraction_zero) return FloatClass::infinity;
        // In binary16, 0x7E00 has fraction 0x200 and is quiet; 0x7D00 has 0x100 and is signalling.
        const bool quiet = is_set(f.fraction, format.fraction_bits - 1);
        return quiet ? FloatClass::quiet_nan : FloatClass::signalling_nan;
    }
    if (f.biased_exponent == 0 && format.has_subnormals)
        return fraction_zero ? FloatClass::zero : FloatClass::subnormal;
    return FloatClass::normal;
}

template <class Bits>
std::optional<ExactBinary> value_of(const FloatFormat& format, Bits bits) {
    // The fields taken once, for the class and the value.
    const Fields<Bits> f = fields_of(format, bits);
    const FloatClass c = class_of(format, bits, f);
    // Unnormals and pseudo-denormals pass and get a value from their stored integer bit. A caller
    // that takes an unnormal for no number must check the class itself, as ConvertFormat does.
    if (c == FloatClass::infinity || IsNaNClass(c) || c == FloatClass::pseudo_infinity) return std::nullopt;
    const Bits integer_bit = f.integer_bit ? bit_at(bits, format.fraction_bits) : Bits{0};
    const FloatFields fields{f.negative, f.biased_exponent, f.integer_bit, UInt128{f.fraction | integer_bit}};
    // The significand is a whole number, so the exponent drops by the fraction's width: binary16's
    // 0x3E00 gives 0x600 = 1536 and 0 - 10, and 1536 * 2^-10 = 1.5. A zero keeps its sign.
    return ExactBinary{f.negative, fields.fraction, UnbiasedExponent(format, fields) - format.fraction_bits};
}

bool in_one_word(const FloatFormat& format) { return format.width <= 64; }

}  // namespace

FloatFields FieldsOf(const FloatFormat& format, UInt128 bits) {
    TAVOLIX_ASSERT(bits.bit_length() <= format.width);
    // The width includes padding, and the assertion above bounds the pattern by it, so the low
    // word holds everything.
    if (in_one_word(format)) {
        const Fields<std::uint64_t> f = fields_of(format, bits.lo);
        return {f.negative, f.biased_exponent, f.integer_bit, UInt128{f.fraction}};
    }
    const Fields<UInt128> f = fields_of(format, bits);
    return {f.negative, f.biased_exponent, f.integer_bit, f.fraction};
}

FloatClass ClassOf(const FloatFormat& format, UInt128 bits) {
    TAVOLIX_ASSERT(bits.bit_length() <= format.width);
    if (in_one_word(format)) return class_of(format, bits.lo, fields_of(format, bits.lo));
    return class_of(format, bits, fields_of(format, bits));
}

std::optional<ExactBinary> ValueOf(const FloatFormat& format, UInt128 bits) {
    TAVOLIX_ASSERT(bits.bit_length() <= format.width);
    if (in_one_word(format)) return value_of(format, bits.lo);
    return value_of(format, bits);
}

UInt128 ComposeBits(const FloatFormat& format, const FloatFields& fields) {
    const int low = format.padding_bits;
    const int significand_bits = format.significand_field_bits();
    UInt128 bits = fields.fraction & UInt128::low_mask(format.fraction_bits);
    // An implicit integer bit is dropped: the exponent field already tells it.
    if (format.explicit_integer_bit && fields.integer_bit) bits = bits | (UInt128{1} << format.fraction_bits);
    // The exponent is not masked, so callers must keep it from 0 to max_biased(); a larger one
    // would spill into the sign.
    bits = bits | (UInt128{static_cast<std::uint64_t>(fields.biased_exponent)} << significand_bits);
    // Padding goes in before the sign, whose position counts from the full width.
    bits = bits << low;
    if (fields.negative && format.has_sign) bits = bits | sign_bit(format);
    return bits;
}

UInt128 ZeroBits(const FloatFormat& format, bool negative) {
    TAVOLIX_ASSERT(format.has_zero());
    // In an fnuz format the sign alone is the NaN, so a negative zero request must yield plain
    // zero.
    return ComposeBits(format, {negative && format.has_negative_zero(), 0, false, {}});
}

UInt128 InfinityBits(const FloatFormat& format, bool negative) {
    TAVOLIX_ASSERT(format.has_infinity());
    return ComposeBits(format, {negative, format.max_biased(), true, {}});
}

UInt128 MaxFiniteBits(const FloatFormat& format, bool negative) {
    const int biased = format.max_finite_biased();
    UInt128 fraction = UInt128::low_mask(format.fraction_bits);
    // Where the all-ones code is the NaN, the largest number sits one below it.
    if (format.specials == Specials::fn && biased == format.max_biased()) fraction = fraction - UInt128{1};
    // In e4m3fn, exponent 15 with fraction 7 - 1 = 6 gives 0x7E, next to the NaN 0x7F.
    return ComposeBits(format, {negative, biased, true, fraction});
}

UInt128 MinPositiveBits(const FloatFormat& format, bool negative) {
    // Without subnormals the all-zero code is itself the smallest power of two; otherwise it is
    // zero, and the smallest value is one unit of the fraction.
    if (!format.has_subnormals) return ComposeBits(format, {negative, 0, true, {}});
    return ComposeBits(format, {negative, 0, false, UInt128{1}});
}

UInt128 NaNBits(const FloatFormat& format, bool negative) {
    TAVOLIX_ASSERT(format.has_nan());
    switch (format.specials) {
        // The integer bit is set for x87's sake: without it the pattern would classify as a
        // pseudo-NaN.
        case Specials::ieee: return ComposeBits(format, {negative, format.max_biased(), true, quiet_bit(format)});
        case Specials::fn:
            return ComposeBits(format, {negative, format.max_biased(), true, UInt128::low_mask(format.fraction_bits)});
        case Specials::fnuz:
        case Specials::finite: break;
    }
    // The requested sign has no effect here, as fnuz has a single NaN.
    return negative_zero_code(format);
}

// Negative for IEEE-style formats, so binary16 gives 0xFE00; positive for all-ones NaNs.
UInt128 DefaultNaNBits(const FloatFormat& format) { return NaNBits(format, format.specials == Specials::ieee); }

bool IsCodeOf(const FloatFormat& format, UInt128 bits) {
    // Padding must be clear. FieldsOf would ignore stray padding bits, but the fnuz NaN test
    // compares the whole pattern and would miss its NaN.
    return bits.bit_length() <= format.width && (bits & UInt128::low_mask(format.padding_bits)).is_zero();
}

std::optional<UInt128> ParsePatternHex(const FloatFormat& format, std::string_view digits) {
    // Leading zeros are required, and the fixed length keeps the shifts below from pushing digits
    // out.
    if (static_cast<int>(digits.size()) != format.hex_digits()) return std::nullopt;
    UInt128 bits;
    for (const char c : digits) {
        const int v = HexDigitValue(c);
        if (v < 0) return std::nullopt;
        bits = (bits << 4) | UInt128{static_cast<std::uint64_t>(v)};
    }
    // The right number of digits can still hold too many bits when the width is no multiple of
    // four: a 6-bit format refuses "ff".
    if (!IsCodeOf(format, bits)) return std::nullopt;
    return bits;
}

std::string PatternHex(const FloatFormat& format, UInt128 bits) {
    TAVOLIX_ASSERT(bits.bit_length() <= format.width);
    return HexText(bits, format.hex_digits());
}

}  // namespace tavolix
