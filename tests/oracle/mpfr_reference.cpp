#include "oracle/mpfr_reference.hpp"

#include <algorithm>

#include <gtest/gtest.h>
#include "tavolix/format/conversion_policy.hpp"

namespace tavolix::oracle {
namespace {

// MPFR writes a number as 0.1xxx * 2^e; the formats as 1.xxx * 2^(e - 1).
// So a format's largest exponent is MPFR's emax minus one, and its smallest
// subnormal, 2^(min_exponent - precision + 1), is 0.1 * 2^emin with
// emin = min_exponent - precision + 2.
long MpfrEmax(const FloatFormat& format) { return format.max_exponent() + 1; }
long MpfrEmin(const FloatFormat& format) { return format.min_exponent() - format.precision() + 2; }

UInt128 QuietBit(const FloatFormat& format) { return UInt128{1} << (format.fraction_bits - 1); }

// The pattern of a number MPFR holds after subnormalisation in the format's range.
UInt128 PatternOf(const FloatFormat& format, mpfr_ptr y) {
    const bool negative = mpfr_signbit(y) != 0;
    if (mpfr_nan_p(y)) {
        ADD_FAILURE() << "MPFR gave a NaN";
        return {};
    }
    if (mpfr_inf_p(y)) return Compose(format, negative, format.max_biased(), true, {});
    if (mpfr_zero_p(y)) return Compose(format, negative, 0, false, {});
    Integer z;
    const long e = mpfr_get_z_2exp(z.get(), y);
    mpz_abs(z.get(), z.get());
    const int p = format.precision();
    EXPECT_EQ(static_cast<int>(mpz_sizeinbase(z.get(), 2)), p);
    const int top = static_cast<int>(e) + p - 1;
    const long shift = QuantumAt(format, top) - e;
    EXPECT_GE(shift, 0);
    // Below the quantum (subnormals) the bits must have been cleared.
    EXPECT_GE(static_cast<long>(mpz_scan1(z.get(), 0)), shift) << "bits below a subnormal's quantum";
    mpz_tdiv_q_2exp(z.get(), z.get(), static_cast<mp_bitcnt_t>(std::max(shift, 0L)));
    return Encode(format, negative, ToUInt128(z.get()), top);
}

// Rounds with `round(y, mode)` (which returns MPFR's ternary value) into a
// variable of the format's precision, within the format's exponent range,
// and subnormalises: MPFR's documented way of emulating a binary format.
template <class Round>
int RoundIntoFormat(mpfr_ptr y, long emin, long emax, mpfr_rnd_t mode, const Round& round) {
    ExponentRange range(emin, emax);
    int ternary = round(y, mode);
    ternary = mpfr_check_range(y, ternary, mode);
    return mpfr_subnormalize(y, ternary, mode);
}

// Nearest with ties away from zero, which MPFR has no mode for: it differs
// from nearest-even only on an exact tie, a number halfway between two
// neighbours of the format. Those are the numbers that a format of one more
// bit of precision and half the subnormal quantum (emin one lower: the two
// switch to subnormals at the same place) holds exactly while the format
// itself does not; a tie is then rounded away from zero (MPFR_RNDA).
template <class Round>
UInt128 RoundByMpfr(const FloatFormat& format, Rounding direction, const Round& round) {
    const long p = format.precision();
    const long emin = MpfrEmin(format);
    const long emax = MpfrEmax(format);
    Float y(p);
    mpfr_rnd_t mode = MpfrRounding(direction);
    if (direction == Rounding::nearest_away) {
        Float finer(p + 1);
        const bool on_finer_grid = RoundIntoFormat(finer.get(), emin - 1, emax, MPFR_RNDZ, round) == 0;
        const bool on_grid = RoundIntoFormat(y.get(), emin, emax, MPFR_RNDZ, round) == 0;
        if (on_finer_grid && !on_grid) mode = MPFR_RNDA;
    }
    RoundIntoFormat(y.get(), emin, emax, mode, round);
    return PatternOf(format, y.get());
}

}  // namespace

Integer::Integer(const UInt128& n) {
    mpz_init(value_);
    const std::uint64_t words[2] = {n.hi, n.lo};
    mpz_import(value_, 2, 1, sizeof(std::uint64_t), 0, 0, words);
}

UInt128 ToUInt128(mpz_srcptr n) {
    EXPECT_GE(mpz_sgn(n), 0);
    EXPECT_LE(mpz_sizeinbase(n, 2), 128u);
    std::uint64_t words[2] = {0, 0};
    std::size_t count = 0;
    mpz_export(words, &count, -1, sizeof(std::uint64_t), 0, 0, n);
    return {words[1], words[0]};
}

std::string Hex(const FloatFormat& format, UInt128 bits) {
    static const char* digits = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(format.hex_digits()), '0');
    for (auto it = text.rbegin(); it != text.rend(); ++it, bits = bits >> 4) *it = digits[bits.lo & 0xF];
    return text;
}

mpfr_rnd_t MpfrRounding(Rounding direction) {
    switch (direction) {
        case Rounding::nearest_even: return MPFR_RNDN;
        case Rounding::nearest_away: return MPFR_RNDN;
        case Rounding::toward_zero: return MPFR_RNDZ;
        case Rounding::up: return MPFR_RNDU;
        case Rounding::down: return MPFR_RNDD;
    }
    return MPFR_RNDN;
}

UInt128 ReadByMpfr(const FloatFormat& format, const std::string& text, int base, Rounding direction) {
    return RoundByMpfr(format, direction, [&](mpfr_ptr y, mpfr_rnd_t mode) {
        char* end = nullptr;
        const int ternary = mpfr_strtofr(y, text.c_str(), &end, base, mode);
        EXPECT_EQ(*end, '\0') << "MPFR stopped reading " << text << " at " << (end - text.c_str());
        return ternary;
    });
}

UInt128 RoundExactByMpfr(const FloatFormat& format, bool negative, mpz_srcptr significand, long exponent,
                         Rounding direction) {
    return RoundByMpfr(format, direction, [&](mpfr_ptr y, mpfr_rnd_t mode) {
        if (mpz_sgn(significand) == 0) {
            mpfr_set_zero(y, negative ? -1 : 1);
            return 0;
        }
        Integer signed_significand;
        mpz_set(signed_significand.get(), significand);
        if (negative) mpz_neg(signed_significand.get(), signed_significand.get());
        return mpfr_set_z_2exp(y, signed_significand.get(), exponent, mode);
    });
}

UInt128 ConvertByReference(const FloatFormat& from, UInt128 bits, const FloatFormat& to, Rounding direction) {
    const Decoded d = Decode(from, bits);
    switch (d.kind) {
        case Decoded::Kind::no_value: return Compose(to, true, to.max_biased(), true, QuietBit(to));
        case Decoded::Kind::infinity: return Compose(to, d.negative, to.max_biased(), true, {});
        case Decoded::Kind::nan: {
            const int move = to.fraction_bits - from.fraction_bits;
            const UInt128 payload = move >= 0 ? d.fraction << move : d.fraction >> -move;
            return Compose(to, d.negative, to.max_biased(), true, payload | QuietBit(to));
        }
        case Decoded::Kind::number: break;
    }
    const Integer units(d.units);
    return RoundExactByMpfr(to, d.negative, units.get(), d.exponent, direction);
}

UInt128 Compose(const FloatFormat& format, bool negative, int biased, bool integer_bit, UInt128 fraction) {
    UInt128 bits = fraction;
    if (format.explicit_integer_bit && integer_bit) bits = bits | (UInt128{1} << format.fraction_bits);
    bits = bits | (UInt128{static_cast<std::uint64_t>(biased)} << format.significand_field_bits());
    if (negative) bits = bits | (UInt128{1} << (format.width - 1));
    return bits;
}

Decoded Decode(const FloatFormat& format, UInt128 bits) {
    Decoded d;
    d.negative = bits.bit(format.width - 1);
    const int biased =
        static_cast<int>((bits >> format.significand_field_bits()).lo & ((1u << format.exponent_bits) - 1));
    d.fraction = bits & UInt128::low_mask(format.fraction_bits);
    const bool integer_bit = format.explicit_integer_bit ? bits.bit(format.fraction_bits) : biased != 0;
    if (biased == format.max_biased()) {
        if (!integer_bit) {
            d.kind = Decoded::Kind::no_value;
        } else {
            d.kind = d.fraction.is_zero() ? Decoded::Kind::infinity : Decoded::Kind::nan;
        }
        return d;
    }
    if (biased != 0 && !integer_bit) {
        d.kind = Decoded::Kind::no_value;  // x87 unnormal
        return d;
    }
    d.units = integer_bit ? d.fraction | (UInt128{1} << format.fraction_bits) : d.fraction;
    d.exponent = std::max(biased, 1) - format.bias() - format.fraction_bits;
    return d;
}

UInt128 Encode(const FloatFormat& format, bool negative, UInt128 units, int top) {
    if (top >= format.min_exponent()) {
        EXPECT_EQ(units.bit_length(), format.precision());
        EXPECT_LE(top, format.max_exponent());
        return Compose(format, negative, top + format.bias(), true, units & UInt128::low_mask(format.fraction_bits));
    }
    EXPECT_LE(units.bit_length(), format.fraction_bits);
    return Compose(format, negative, 0, false, units);
}

int QuantumAt(const FloatFormat& format, int top) {
    return std::max(top, format.min_exponent()) - (format.precision() - 1);
}

}  // namespace tavolix::oracle
