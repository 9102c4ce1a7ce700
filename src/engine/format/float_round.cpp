#include "tavolix/format/float_round.hpp"

#include <algorithm>

#include "support/assert.hpp"

namespace tavolix {
namespace {

// The bits of a significand below the place being kept: whether the first of
// them is set (half a unit) and whether anything lies below that.
struct Dropped {
    bool half = false;
    bool below = false;
};

Dropped dropped_bits(UInt128 significand, int shift, bool sticky) {
    if (shift <= 0) return {false, sticky};
    if (shift > 128) return {false, !significand.is_zero() || sticky};
    return {significand.bit(shift - 1), !(significand & UInt128::low_mask(shift - 1)).is_zero() || sticky};
}

bool rounds_away_from_zero(Rounding direction, bool negative, bool kept_code_odd, Dropped d) {
    const bool inexact = d.half || d.below;
    switch (direction) {
        case Rounding::nearest_even: return d.half && (d.below || kept_code_odd);
        case Rounding::nearest_away: return d.half;
        case Rounding::toward_zero: return false;
        case Rounding::up: return inexact && !negative;
        case Rounding::down: return inexact && negative;
    }
    return false;
}

// Whether the direction takes a value beyond the largest finite one on this
// side away from it (an infinity, in IEEE 754's terms).
bool rounds_beyond_largest(Rounding direction, bool negative) {
    return direction == Rounding::nearest_even || direction == Rounding::nearest_away ||
           (direction == Rounding::up && !negative) || (direction == Rounding::down && negative);
}

// A value beyond the largest finite one that the direction rounds beyond it.
UInt128 overflowed(const FloatFormat& format, bool negative, Overflow overflow) {
    if (overflow == Overflow::format) {
        if (format.has_infinity()) return InfinityBits(format, negative);
        if (format.has_nan()) return NaNBits(format, negative);
    }
    return MaxFiniteBits(format, negative);
}

// The lowest value of a format: zero, or its smallest where it has no zero.
UInt128 lowest_bits(const FloatFormat& format) {
    return format.has_zero() ? ZeroBits(format, false) : MinPositiveBits(format, false);
}

// What a format without sign makes of a negative value, and a format without
// zero of a zero: no value of the format, as an overflow is none.
UInt128 out_of_range(const FloatFormat& format, Overflow overflow, RoundingFlags* flags) {
    if (flags) flags->out_of_range = true;
    if (overflow == Overflow::format && format.has_nan()) return NaNBits(format, false);
    return lowest_bits(format);
}

// The exponent of one unit in the last place at a value whose leading bit
// is 2^top: the precision's last bit, or the subnormals' fixed quantum.
int quantum_at(const FloatFormat& format, int top) {
    return std::max(top, format.min_exponent()) - (format.precision() - 1);
}

// The significand of the largest finite value, integer bit included.
UInt128 max_finite_significand(const FloatFormat& format) {
    const auto v = ValueOf(format, MaxFiniteBits(format, false));
    return v->significand;
}

// The payload of a NaN moved to another format: its top bits, made quiet.
UInt128 quiet_payload(const FloatFormat& from, UInt128 fraction, const FloatFormat& to) {
    const int move = to.fraction_bits - from.fraction_bits;
    const UInt128 payload = move >= 0 ? fraction << move : fraction >> -move;
    return payload | (UInt128{1} << (to.fraction_bits - 1));
}

bool names_no_value(FloatClass c) {
    return c == FloatClass::unnormal || c == FloatClass::pseudo_infinity || c == FloatClass::pseudo_nan;
}

void raise(RoundingFlags* flags, bool RoundingFlags::*flag) {
    if (flags) flags->*flag = true;
}

}  // namespace

UInt128 RoundToFormat(const FloatFormat& format, bool negative, UInt128 significand, int exponent, bool sticky,
                      ConversionPolicy policy, RoundingFlags* flags) {
    const Rounding direction = policy.rounding;
    const Overflow overflow = policy.overflow;
    const int p = format.precision();
    const bool unsigned_negative = negative && !format.has_sign;
    if (significand.is_zero()) {
        TAVOLIX_ASSERT(!sticky);
        if (!format.has_zero()) return out_of_range(format, overflow, flags);
        return ZeroBits(format, negative);
    }
    const int top = significand.bit_length() - 1 + exponent;
    // Far beyond the largest finite value: no need to shift anything.
    if (top > format.max_exponent() + 1) {
        raise(flags, &RoundingFlags::overflow);
        raise(flags, &RoundingFlags::inexact);
        if (unsigned_negative) return out_of_range(format, overflow, flags);
        return rounds_beyond_largest(direction, negative) ? overflowed(format, negative, overflow)
                                                          : MaxFiniteBits(format, negative);
    }
    // Below the smallest value of a format without zero: that value.
    if (!format.has_subnormals && top < format.min_exponent()) {
        raise(flags, &RoundingFlags::underflow);
        raise(flags, &RoundingFlags::inexact);
        if (unsigned_negative) return out_of_range(format, overflow, flags);
        return MinPositiveBits(format, negative);
    }
    int quantum = quantum_at(format, top);
    const int shift = quantum - exponent;
    TAVOLIX_ASSERT(!sticky || shift >= 2);

    UInt128 kept = shift >= 0 ? significand >> shift : significand << -shift;
    const Dropped d = dropped_bits(significand, shift, sticky);
    if (d.half || d.below) raise(flags, &RoundingFlags::inexact);
    // The code's last bit: the fraction's, or without fraction bits the exponent's.
    const bool kept_code_odd = format.fraction_bits > 0 ? kept.bit(0) : ((quantum + format.bias()) & 1) != 0;
    if (rounds_away_from_zero(direction, negative, kept_code_odd, d)) kept = kept + UInt128{1};
    if (kept.bit_length() > p) {  // rounded up to the next power of two
        kept = kept >> 1;
        ++quantum;
    }
    const bool normal = kept.bit_length() == p;
    if (!normal && (d.half || d.below)) raise(flags, &RoundingFlags::underflow);
    if (kept.is_zero()) return ZeroBits(format, negative);
    if (unsigned_negative) return out_of_range(format, overflow, flags);

    const int biased = normal ? quantum + (p - 1) + format.bias() : 0;
    const int max_biased = format.max_finite_biased();
    if (biased > max_biased || (biased == max_biased && kept > max_finite_significand(format))) {
        raise(flags, &RoundingFlags::overflow);
        raise(flags, &RoundingFlags::inexact);
        return rounds_beyond_largest(direction, negative) ? overflowed(format, negative, overflow)
                                                          : MaxFiniteBits(format, negative);
    }
    return ComposeBits(format, {negative, biased, normal, kept & UInt128::low_mask(format.fraction_bits)});
}

std::optional<UInt128> ConvertFormat(const FloatFormat& from, UInt128 bits, const FloatFormat& to,
                                     ConversionPolicy policy, RoundingFlags* flags) {
    const Rounding direction = policy.rounding;
    const Overflow overflow = policy.overflow;
    const FloatClass c = ClassOf(from, bits);
    const FloatFields f = FieldsOf(from, bits);
    if (names_no_value(c) || IsNaNClass(c)) {
        if (!to.has_nan()) return std::nullopt;
        if (names_no_value(c)) return DefaultNaNBits(to);
        if (to.specials != Specials::ieee || from.specials != Specials::ieee) return NaNBits(to, f.negative);
        return ComposeBits(to, {f.negative, to.max_biased(), true, quiet_payload(from, f.fraction, to)});
    }
    if (c == FloatClass::infinity) {
        if (f.negative && !to.has_sign) return out_of_range(to, overflow, flags);
        if (to.has_infinity() && overflow == Overflow::format) return InfinityBits(to, f.negative);
        if (flags) flags->out_of_range = true;
        return overflowed(to, f.negative, overflow);
    }
    const ExactBinary v = *ValueOf(from, bits);
    return RoundToFormat(to, v.negative, v.significand, v.exponent, false, {direction, overflow}, flags);
}

namespace {

// The value one step from a finite nonzero value `v`, away from zero or
// toward it, exactly (or overflowing to what the rounding makes of it).
UInt128 step(const FloatFormat& format, const ExactBinary& v, bool away) {
    const int top = v.significand.bit_length() - 1 + v.exponent;
    int quantum = quantum_at(format, top);
    UInt128 units = v.significand >> (quantum - v.exponent);
    // Below a power of two the values lie twice as close: a step toward zero
    // from the first value of a binade takes the finer unit.
    const UInt128 binade_start = UInt128{1} << (format.precision() - 1);
    if (!away && units == binade_start && top > format.min_exponent()) {
        units = units << 1;
        --quantum;
    }
    const UInt128 next = away ? units + UInt128{1} : units - UInt128{1};
    return RoundToFormat(format, v.negative, next, quantum, false, Rounding::nearest_even);
}

bool is_max_finite(const FloatFormat& format, UInt128 bits, bool negative) {
    return bits == MaxFiniteBits(format, negative);
}

bool is_min_positive(const FloatFormat& format, UInt128 bits, bool negative) {
    return bits == MinPositiveBits(format, negative);
}

// The next value toward +inf (`up`) or -inf from a pattern.
UInt128 next_in_order(const FloatFormat& format, UInt128 bits, bool up) {
    const FloatClass c = ClassOf(format, bits);
    if (IsNaNClass(c) || names_no_value(c)) return bits;
    const bool negative = FieldsOf(format, bits).negative;
    if (c == FloatClass::infinity) return negative == up ? MaxFiniteBits(format, negative) : bits;
    const ExactBinary v = *ValueOf(format, bits);
    const UInt128 canonical =
        RoundToFormat(format, v.negative, v.significand, v.exponent, false, Rounding::nearest_even);
    if (v.significand.is_zero()) {
        if (!up && !format.has_sign) return bits;
        return MinPositiveBits(format, !up);
    }
    const bool away = negative != up;
    if (away) {
        if (is_max_finite(format, canonical, negative))
            return format.has_infinity() ? InfinityBits(format, negative) : bits;
        return step(format, v, true);
    }
    if (is_min_positive(format, canonical, negative)) {
        if (format.has_zero()) return ZeroBits(format, negative);
        return format.has_sign ? MinPositiveBits(format, !negative) : bits;
    }
    return step(format, v, false);
}

}  // namespace

UInt128 NextUp(const FloatFormat& format, UInt128 bits) { return next_in_order(format, bits, true); }

UInt128 NextDown(const FloatFormat& format, UInt128 bits) { return next_in_order(format, bits, false); }

ExactBinary UnitInLastPlace(const FloatFormat& format, UInt128 bits) {
    const std::optional<ExactBinary> v = ValueOf(format, bits);
    TAVOLIX_ASSERT(v.has_value());
    if (!v) return {};
    const int top = v->significand.is_zero() ? format.min_exponent() : v->significand.bit_length() - 1 + v->exponent;
    return {false, UInt128{1}, quantum_at(format, top)};
}

}  // namespace tavolix
