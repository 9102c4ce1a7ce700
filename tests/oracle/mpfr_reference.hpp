// The reference the engine's rounding is compared with: GNU MPFR, made to
// behave like each binary format (its precision, its exponent range, its
// subnormals), in each of the five directions. Nothing here calls the
// engine's rounding: patterns are taken apart and put together again from
// the formats' widths alone.
#pragma once

#include <string>

#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include "tavolix/format/conversion_policy.hpp"
#include "tavolix/format/formats.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix::oracle {

// An mpz_t that frees itself.
class Integer {
public:
    Integer() { mpz_init(value_); }
    explicit Integer(const UInt128& n);
    ~Integer() { mpz_clear(value_); }
    Integer(const Integer&) = delete;
    Integer& operator=(const Integer&) = delete;

    mpz_ptr get() { return value_; }
    mpz_srcptr get() const { return value_; }

private:
    mpz_t value_;
};

// MPFR's exponent range, narrowed for as long as the object lives.
class ExponentRange {
public:
    ExponentRange(long emin, long emax) : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        EXPECT_EQ(mpfr_set_emin(emin), 0);
        EXPECT_EQ(mpfr_set_emax(emax), 0);
    }
    ~ExponentRange() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    ExponentRange(const ExponentRange&) = delete;
    ExponentRange& operator=(const ExponentRange&) = delete;

private:
    mpfr_exp_t emin_;
    mpfr_exp_t emax_;
};

// An mpfr_t of a given precision that frees itself.
class Float {
public:
    explicit Float(long precision) { mpfr_init2(value_, precision); }
    ~Float() { mpfr_clear(value_); }
    Float(const Float&) = delete;
    Float& operator=(const Float&) = delete;
    mpfr_ptr get() { return value_; }

private:
    mpfr_t value_;
};

// The low 128 bits of a non-negative integer.
UInt128 ToUInt128(mpz_srcptr n);

// Sixteen or more upper-case hexadecimal digits of a pattern, for messages.
std::string Hex(const FloatFormat& format, UInt128 bits);

// The MPFR rounding mode of a direction; nearest-away has none (see
// RoundToFormatByMpfr), and gives MPFR_RNDN here.
mpfr_rnd_t MpfrRounding(Rounding direction);

// The pattern of the number that `text` writes in base 10 or 16 (MPFR's
// syntax: "[-]digits[e|p exponent]", "0x" before base-16 digits), rounded
// into `format` in `direction`.
UInt128 ReadByMpfr(const FloatFormat& format, const std::string& text, int base, Rounding direction);

// The pattern of (-1)^negative * significand * 2^exponent rounded into `format`.
UInt128 RoundExactByMpfr(const FloatFormat& format, bool negative, mpz_srcptr significand, long exponent,
                         Rounding direction);

// What converting the pattern `bits` of `from` into `to` must give: values
// rounded by MPFR; infinities kept; NaNs keep their sign and the top bits of
// their payload that fit and become quiet; the x87 encodings that name no
// value (pseudo-infinities, pseudo-NaNs, unnormals) give the default NaN.
UInt128 ConvertByReference(const FloatFormat& from, UInt128 bits, const FloatFormat& to, Rounding direction);

// A pattern taken apart by its fields alone.
struct Decoded {
    enum class Kind { number, infinity, nan, no_value } kind = Kind::number;
    bool negative = false;
    UInt128 units;      // the value's integer significand, for numbers
    long exponent = 0;  // the value is units * 2^exponent
    UInt128 fraction;   // the stored bits below the integer bit
};
Decoded Decode(const FloatFormat& format, UInt128 bits);

// The pattern of the given fields; the integer bit is stored only where the
// format stores it.
UInt128 Compose(const FloatFormat& format, bool negative, int biased, bool integer_bit, UInt128 fraction);

// The pattern of an exactly representable non-negative number whose leading
// bit is 2^top: `units` holds its bits at the format's quantum at `top`.
UInt128 Encode(const FloatFormat& format, bool negative, UInt128 units, int top);

// The exponent of one unit in the last place at a number whose leading bit is 2^top.
int QuantumAt(const FloatFormat& format, int top);

}  // namespace tavolix::oracle
