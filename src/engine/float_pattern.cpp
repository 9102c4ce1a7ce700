#include "tavolix/float_pattern.hpp"

#include "assert.hpp"
#include "hex_digits.hpp"

namespace tavolix {
namespace {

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
    return c == FloatClass::quiet_nan || c == FloatClass::signalling_nan || c == FloatClass::nan ||
           c == FloatClass::pseudo_nan;
}

FloatFields FieldsOf(const FloatFormat& format, UInt128 bits) {
    TAVOLIX_ASSERT(bits.bit_length() <= format.width);
    const int low = format.padding_bits;
    const int significand_bits = format.significand_field_bits();
    FloatFields f;
    f.negative = format.has_sign && bits.bit(format.width - 1);
    f.biased_exponent = static_cast<int>(bits.field(low + significand_bits, format.exponent_bits).lo);
    f.fraction = bits.field(low, format.fraction_bits);
    f.integer_bit = format.explicit_integer_bit ? bits.bit(low + format.fraction_bits)
                                                : f.biased_exponent != 0 || !format.has_subnormals;
    return f;
}

FloatClass ClassOf(const FloatFormat& format, UInt128 bits) {
    const FloatFields f = FieldsOf(format, bits);
    const bool top = f.biased_exponent == format.max_biased();
    const bool fraction_all_ones = f.fraction == UInt128::low_mask(format.fraction_bits);
    switch (format.specials) {
        case Specials::ieee: break;
        case Specials::fn:
            if (top && fraction_all_ones) return FloatClass::nan;
            break;
        case Specials::fnuz:
            if (bits == negative_zero_code(format)) return FloatClass::nan;
            break;
        case Specials::finite: break;
    }
    if (format.explicit_integer_bit) {
        if (top && !f.integer_bit) return f.fraction.is_zero() ? FloatClass::pseudo_infinity : FloatClass::pseudo_nan;
        if (f.biased_exponent == 0 && f.integer_bit) return FloatClass::pseudo_denormal;
        if (!top && f.biased_exponent != 0 && !f.integer_bit) return FloatClass::unnormal;
    }
    if (top && format.specials == Specials::ieee) {
        if (f.fraction.is_zero()) return FloatClass::infinity;
        return (f.fraction & quiet_bit(format)).is_zero() ? FloatClass::signalling_nan : FloatClass::quiet_nan;
    }
    if (f.biased_exponent == 0 && format.has_subnormals)
        return f.fraction.is_zero() ? FloatClass::zero : FloatClass::subnormal;
    return FloatClass::normal;
}

std::optional<ExactBinary> ValueOf(const FloatFormat& format, UInt128 bits) {
    const FloatClass c = ClassOf(format, bits);
    if (c == FloatClass::infinity || IsNaNClass(c) || c == FloatClass::pseudo_infinity) return std::nullopt;
    const FloatFields f = FieldsOf(format, bits);
    ExactBinary v;
    v.negative = f.negative;
    v.significand = f.integer_bit ? f.fraction | (UInt128{1} << format.fraction_bits) : f.fraction;
    v.exponent = UnbiasedExponent(format, f) - format.fraction_bits;
    return v;
}

UInt128 ComposeBits(const FloatFormat& format, const FloatFields& fields) {
    const int low = format.padding_bits;
    const int significand_bits = format.significand_field_bits();
    UInt128 bits = fields.fraction & UInt128::low_mask(format.fraction_bits);
    if (format.explicit_integer_bit && fields.integer_bit) bits = bits | (UInt128{1} << format.fraction_bits);
    bits = bits | (UInt128{static_cast<std::uint64_t>(fields.biased_exponent)} << significand_bits);
    bits = bits << low;
    if (fields.negative && format.has_sign) bits = bits | sign_bit(format);
    return bits;
}

UInt128 ZeroBits(const FloatFormat& format, bool negative) {
    TAVOLIX_ASSERT(format.has_zero());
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
    return ComposeBits(format, {negative, biased, true, fraction});
}

UInt128 MinPositiveBits(const FloatFormat& format, bool negative) {
    if (!format.has_subnormals) return ComposeBits(format, {negative, 0, true, {}});
    return ComposeBits(format, {negative, 0, false, UInt128{1}});
}

UInt128 NaNBits(const FloatFormat& format, bool negative) {
    TAVOLIX_ASSERT(format.has_nan());
    switch (format.specials) {
        case Specials::ieee: return ComposeBits(format, {negative, format.max_biased(), true, quiet_bit(format)});
        case Specials::fn:
            return ComposeBits(format, {negative, format.max_biased(), true, UInt128::low_mask(format.fraction_bits)});
        case Specials::fnuz:
        case Specials::finite: break;
    }
    return negative_zero_code(format);
}

UInt128 DefaultNaNBits(const FloatFormat& format) { return NaNBits(format, format.specials == Specials::ieee); }

bool IsCodeOf(const FloatFormat& format, UInt128 bits) {
    return bits.bit_length() <= format.width && (bits & UInt128::low_mask(format.padding_bits)).is_zero();
}

std::optional<UInt128> ParseFormatHex(const FloatFormat& format, std::string_view digits) {
    if (static_cast<int>(digits.size()) != format.hex_digits()) return std::nullopt;
    UInt128 bits;
    for (const char c : digits) {
        const int v = HexDigitValue(c);
        if (v < 0) return std::nullopt;
        bits = (bits << 4) | UInt128{static_cast<std::uint64_t>(v)};
    }
    if (!IsCodeOf(format, bits)) return std::nullopt;
    return bits;
}

std::string HexDigits(UInt128 value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (auto it = text.rbegin(); it != text.rend(); ++it, value = value >> 4) *it = kUpperHexDigits[value.lo & 0xF];
    return text;
}

std::string FormatHex(const FloatFormat& format, UInt128 bits) { return HexDigits(bits, format.hex_digits()); }

}  // namespace tavolix
