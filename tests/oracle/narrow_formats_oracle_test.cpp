// The narrow formats of machine learning and formats described by name,
// every code of them, and decimal texts read into them in every direction
// under both overflow policies against GNU MPFR. The codes are decoded here
// from the formats' definitions, independently of the engine.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "oracle/mpfr_reference.hpp"
#include "oracle/oracle_cases.hpp"
#include "oracle/random_numbers.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/exact/read_number.hpp"
#include "tavolix/format/float_round.hpp"

namespace {

using tavolix::FloatFormat;
using tavolix::Overflow;
using tavolix::Rounding;
using tavolix::Specials;
using tavolix::UInt128;
using tavolix::oracle::ExponentRange;
using tavolix::oracle::Float;

FloatFormat Parsed(const char* name) {
    const auto parse = tavolix::ParseFormat(name);
    EXPECT_TRUE(parse.format.has_value()) << name << ": " << parse.error;
    return parse.format.value_or(tavolix::kBinary16);
}

// Every preset of at most 16 bits, and described formats that reach the
// corners of the descriptor: no NaN (IEEE-style without fraction bits), no
// sign, no zero, a bias of one's own.
std::vector<FloatFormat> FormatsUnderTest() {
    std::vector<FloatFormat> formats;
    for (const FloatFormat* f : tavolix::MachineLearningFormats())
        if (f->width <= 16) formats.push_back(*f);
    formats.push_back(tavolix::kBinary16);
    formats.push_back(tavolix::kBfloat16);
    for (const char* name :
         {"e5m10", "e4m3,bias=8,nan=negzero", "e4m0", "e3m3fnu", "e5m2,nan=none,sign=no", "e3m2,bias=1", "e6m5fn"})
        formats.push_back(Parsed(name));
    return formats;
}

// A code as the definitions read it.
struct Decoded {
    enum class Kind { number, infinity, nan } kind = Kind::number;
    bool negative = false;
    std::int64_t units = 0;  // value = units * 2^exponent
    int exponent = 0;
};

Decoded Decode(const FloatFormat& f, std::uint32_t code) {
    const int m = f.fraction_bits;
    const int e = f.exponent_bits;
    const std::uint32_t all_e = (1u << e) - 1;
    const std::uint32_t all_m = (1u << m) - 1;
    const bool sign = f.has_sign && ((code >> (e + m)) & 1u) != 0;
    const std::uint32_t biased = (code >> m) & all_e;
    const std::uint32_t fraction = code & all_m;
    Decoded d;
    d.negative = sign;
    switch (f.specials) {
        case Specials::ieee:
            if (biased == all_e) d.kind = fraction == 0 ? Decoded::Kind::infinity : Decoded::Kind::nan;
            break;
        case Specials::fn:
            if (biased == all_e && fraction == all_m) d.kind = Decoded::Kind::nan;
            break;
        case Specials::fnuz:
            if (sign && biased == 0 && fraction == 0) d.kind = Decoded::Kind::nan;
            break;
        case Specials::finite: break;
    }
    if (biased == 0 && f.has_subnormals) {
        d.units = fraction;
        d.exponent = 1 - f.exponent_bias - m;
    } else {
        d.units = (std::int64_t{1} << m) + fraction;
        d.exponent = static_cast<int>(biased) - f.exponent_bias - m;
    }
    return d;
}

// A value with its trailing zero bits taken off, for comparisons.
std::tuple<bool, std::int64_t, int> Normalized(bool negative, std::int64_t units, int exponent) {
    if (units == 0) return {false, 0, 0};
    while ((units & 1) == 0) {
        units >>= 1;
        ++exponent;
    }
    return {negative, units, exponent};
}

double ToDouble(const Decoded& d) {
    return (d.negative ? -1.0 : 1.0) * std::ldexp(static_cast<double>(d.units), d.exponent);
}

std::uint32_t CodeCount(const FloatFormat& f) { return 1u << f.width; }

// Every code: the class and value the definition gives, the pattern a value
// reads back to, the shortest text and the hex-float reading back, and the
// neighbours in the order of values.
TEST(NarrowFormats, EveryCodeOfEveryFormat) {
    for (const FloatFormat& f : FormatsUnderTest()) {
        SCOPED_TRACE(f.name);
        std::vector<std::pair<double, std::uint32_t>> numbers;  // value, code; -0 and +0 both
        for (std::uint32_t code = 0; code < CodeCount(f); ++code) {
            const UInt128 bits{code};
            const Decoded d = Decode(f, code);
            const tavolix::FloatClass c = tavolix::ClassOf(f, bits);
            const auto value = tavolix::ValueOf(f, bits);
            if (d.kind == Decoded::Kind::nan) {
                ASSERT_TRUE(tavolix::IsNaNClass(c)) << code;
                continue;
            }
            if (d.kind == Decoded::Kind::infinity) {
                ASSERT_EQ(c, tavolix::FloatClass::infinity) << code;
                continue;
            }
            ASSERT_TRUE(value.has_value()) << code;
            ASSERT_EQ(Normalized(value->negative, static_cast<std::int64_t>(value->significand.lo), value->exponent),
                      Normalized(d.negative, d.units, d.exponent))
                << code;
            // The value reads back to its code, as the shortest text and the hex-float.
            ASSERT_EQ(tavolix::RoundToFormat(f, value->negative, value->significand, value->exponent, false,
                                             Rounding::nearest_even),
                      bits)
                << code;
            const std::string shortest = tavolix::ShortestText(f, bits);
            ASSERT_EQ(tavolix::ReadDecimal(f, shortest, Rounding::nearest_even), bits) << code << " " << shortest;
            const auto hex_float = tavolix::ParseHexFloat(tavolix::HexFloatText(f, bits));
            ASSERT_TRUE(hex_float.has_value()) << code;
            ASSERT_EQ(tavolix::HexFloatToFormat(f, *hex_float, Rounding::nearest_even), bits) << code;
            numbers.emplace_back(ToDouble(d), code);
        }
        // In the order of values (-0 before +0), each code's next up is the next value's code.
        std::sort(numbers.begin(), numbers.end(), [&](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first < b.first;
            return Decode(f, a.second).negative && !Decode(f, b.second).negative;
        });
        for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
            const UInt128 here{numbers[i].second};
            const UInt128 next{numbers[i + 1].second};
            if (numbers[i].first == numbers[i + 1].first) continue;  // -0 and +0: each steps past the other
            ASSERT_EQ(tavolix::NextUp(f, here), next) << numbers[i].second;
            ASSERT_EQ(tavolix::NextDown(f, next), here) << numbers[i + 1].second;
        }
        const UInt128 top{numbers.back().second};
        ASSERT_EQ(top, tavolix::MaxFiniteBits(f, false));
        EXPECT_EQ(tavolix::NextUp(f, top), f.has_infinity() ? tavolix::InfinityBits(f, false) : top);
    }
}

// The largest and smallest values the defining documents state.
TEST(NarrowFormats, RangesAsTheirDefiningDocumentsStateThem) {
    struct Range {
        const FloatFormat* format;
        double largest;
        int smallest_power;  // the smallest positive value is 2^this
    };
    const Range ranges[] = {
        {&tavolix::kE4M3FN, 448, -9},    {&tavolix::kE5M2, 57344, -16},     {&tavolix::kE2M3, 7.5, -3},
        {&tavolix::kE3M2, 28, -4},       {&tavolix::kE2M1, 6, -1},          {&tavolix::kE8M0FNU, 0x1p127, -127},
        {&tavolix::kE4M3FNUZ, 240, -10}, {&tavolix::kE5M2FNUZ, 57344, -17}, {&tavolix::kE4M3B11FNUZ, 30, -13},
        {&tavolix::kE4M3, 240, -9},      {&tavolix::kE3M4, 15.5, -6},       {&tavolix::kTF32, 0x1.ffcp127, -136},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.format->name);
        const auto largest = tavolix::ValueOf(*r.format, tavolix::MaxFiniteBits(*r.format, false));
        ASSERT_TRUE(largest.has_value());
        EXPECT_EQ(std::ldexp(static_cast<double>(largest->significand.lo), largest->exponent), r.largest);
        const auto smallest = tavolix::ValueOf(*r.format, tavolix::MinPositiveBits(*r.format, false));
        ASSERT_TRUE(smallest.has_value());
        EXPECT_EQ(std::ldexp(static_cast<double>(smallest->significand.lo), smallest->exponent),
                  std::ldexp(1.0, r.smallest_power));
    }
}

// ---- Decimal texts against MPFR ----

// The text's value rounded to the format's precision with the exponent
// unbounded above, subnormals emulated below. Nearest-away, which MPFR does
// not read in, and ties of a format without fraction bits, where MPFR's even
// rule is not the even code's, from the two neighbours and a reading two
// bits finer: ties go away from zero, or to the even exponent.
void ReadRounded(const FloatFormat& f, const std::string& text, Rounding direction, mpfr_ptr out) {
    const int p = f.precision();
    const mpfr_exp_t emin = f.has_subnormals ? f.min_exponent() - p + 2 : mpfr_get_emin_min();
    const auto read = [&](mpfr_ptr x, mpfr_rnd_t rnd) {
        const ExponentRange range(emin, mpfr_get_emax_max());
        const int t = mpfr_strtofr(x, text.c_str(), nullptr, 10, rnd);
        if (f.has_subnormals) mpfr_subnormalize(x, t, rnd);
    };
    switch (direction) {
        case Rounding::nearest_even:
            if (p > 1) {
                read(out, MPFR_RNDN);
                return;
            }
            break;
        case Rounding::toward_zero: read(out, MPFR_RNDZ); return;
        case Rounding::up: read(out, MPFR_RNDU); return;
        case Rounding::down: read(out, MPFR_RNDD); return;
        case Rounding::nearest_away: break;
    }
    Float toward(p), away(p), middle(p + 2), finer(p + 2);
    read(toward.get(), MPFR_RNDZ);
    read(away.get(), MPFR_RNDA);
    if (mpfr_equal_p(toward.get(), away.get()) || mpfr_inf_p(away.get())) {
        mpfr_set(out, mpfr_inf_p(away.get()) ? away.get() : toward.get(), MPFR_RNDN);
        return;
    }
    mpfr_add(middle.get(), toward.get(), away.get(), MPFR_RNDN);  // exact at p + 2 bits
    mpfr_div_2ui(middle.get(), middle.get(), 1, MPFR_RNDN);
    const int inexact = mpfr_strtofr(finer.get(), text.c_str(), nullptr, 10, MPFR_RNDZ);
    int side = mpfr_cmpabs(finer.get(), middle.get());
    if (side == 0 && inexact != 0) side = 1;  // truncated: the value lies beyond the middle
    if (side == 0 && direction == Rounding::nearest_even) {
        // A tie between two powers of two: the one whose exponent code is even.
        const bool toward_is_zero = mpfr_zero_p(toward.get());
        const long code = toward_is_zero ? 1 : static_cast<long>(mpfr_get_exp(toward.get())) - 1 + f.exponent_bias;
        side = (code % 2 == 0) ? -1 : 1;
    }
    mpfr_set(out, side >= 0 ? away.get() : toward.get(), MPFR_RNDN);
}

// The code every value of the format has, by its normalized value.
using ValueKey = std::tuple<bool, std::int64_t, int>;
std::map<ValueKey, std::uint32_t> CodesByValue(const FloatFormat& f) {
    std::map<ValueKey, std::uint32_t> codes;
    for (std::uint32_t code = CodeCount(f); code-- > 0;) {
        const Decoded d = Decode(f, code);
        if (d.kind == Decoded::Kind::number) codes[Normalized(d.negative, d.units, d.exponent)] = code;
    }
    return codes;
}

struct Expectation {
    const FloatFormat& f;
    std::map<ValueKey, std::uint32_t> codes = CodesByValue(f);
    double largest = 0, smallest = 0;  // positive values
    std::uint32_t largest_code = 0, smallest_code = 0;

    explicit Expectation(const FloatFormat& format) : f(format) {
        for (const auto& [key, code] : codes) {
            const double v = std::ldexp(static_cast<double>(std::get<1>(key)), std::get<2>(key));
            if (std::get<0>(key) || v == 0) continue;
            if (v > largest) largest = v, largest_code = code;
            if (smallest == 0 || v < smallest) smallest = v, smallest_code = code;
        }
    }
    std::uint32_t sign_bit() const { return f.has_sign ? 1u << (f.width - 1) : 0; }
    std::uint32_t nan(bool negative) const {
        const std::uint32_t all = (1u << (f.width - 1)) - 1;
        const std::uint32_t all_e = ((1u << f.exponent_bits) - 1) << f.fraction_bits;
        switch (f.specials) {
            case Specials::ieee:  // a NaN needs a fraction bit: the quiet one
                return f.fraction_bits > 0 ? (negative ? sign_bit() : 0) | all_e | (1u << (f.fraction_bits - 1)) : 0;
            case Specials::fn: return (negative ? sign_bit() : 0) | (f.has_sign ? all : (1u << f.width) - 1);
            case Specials::fnuz: return sign_bit();
            case Specials::finite: break;
        }
        return 0;
    }
    // Beyond the largest finite value, rounded away from it.
    std::uint32_t beyond(bool negative, Overflow overflow) const {
        const std::uint32_t max = largest_code | (negative ? sign_bit() : 0);
        if (overflow == Overflow::saturate) return max;
        if (f.specials == Specials::ieee)
            return (negative ? sign_bit() : 0) | (((1u << f.exponent_bits) - 1) << f.fraction_bits);
        if (f.has_nan()) return nan(negative);
        return max;
    }
    std::uint32_t out_of_range(Overflow overflow) const {
        if (overflow == Overflow::format && f.has_nan()) return nan(false);
        return f.has_subnormals ? 0 : smallest_code;
    }

    std::uint32_t Of(const std::string& text, bool negative, bool zero, Rounding direction, Overflow overflow) const {
        Float x(f.precision());
        ReadRounded(f, text, direction, x.get());
        if (!f.has_subnormals) {
            // Truncated, the value stays below the smallest exactly when it lies below it.
            Float wide(64);
            mpfr_strtofr(wide.get(), text.c_str(), nullptr, 10, MPFR_RNDZ);
            if (zero || (negative && !f.has_sign)) return out_of_range(overflow);
            if (mpfr_zero_p(wide.get()) || std::fabs(mpfr_get_d(wide.get(), MPFR_RNDZ)) < smallest)
                return smallest_code | (negative ? sign_bit() : 0);
        }
        if (mpfr_zero_p(x.get())) {
            const bool negative_zero = negative && f.has_sign && f.specials != Specials::fnuz;
            return negative_zero ? sign_bit() : 0;
        }
        if (negative && !f.has_sign) return out_of_range(overflow);
        if (mpfr_inf_p(x.get()) || std::fabs(mpfr_get_d(x.get(), MPFR_RNDN)) > largest) {
            const bool away = direction == Rounding::nearest_even || direction == Rounding::nearest_away ||
                              (direction == Rounding::up && !negative) || (direction == Rounding::down && negative);
            return away ? beyond(negative, overflow) : largest_code | (negative ? sign_bit() : 0);
        }
        mpz_t units;
        mpz_init(units);
        const mpfr_exp_t exponent = mpfr_get_z_2exp(units, x.get());
        const auto magnitude = static_cast<std::int64_t>(mpz_get_ui(units));  // at most 16 bits
        const bool sign = mpz_sgn(units) < 0;
        mpz_clear(units);
        const auto it = codes.find(Normalized(sign, magnitude, static_cast<int>(exponent)));
        EXPECT_NE(it, codes.end()) << text;
        return it == codes.end() ? 0 : it->second;
    }
};

TEST(NarrowFormats, DecimalTextsAgainstMpfrInEveryDirectionAndPolicy) {
    auto rng = tavolix::oracle::EngineFor("NarrowFormats.Decimal");
    // Ties and overflow edges, then random texts near each format's edges.
    const struct {
        const FloatFormat* format;
        const char* text;
    } fixed[] = {{&tavolix::kE4M3FN, "4.25"}, {&tavolix::kE4M3FN, "464"},     {&tavolix::kE4M3FN, "465"},
                 {&tavolix::kE4M3FN, "-465"}, {&tavolix::kE2M1, "5"},         {&tavolix::kE2M1, "7"},
                 {&tavolix::kE8M0FNU, "3"},   {&tavolix::kE8M0FNU, "1e-40"},  {&tavolix::kE8M0FNU, "-2"},
                 {&tavolix::kE5M2, "61440"},  {&tavolix::kE4M3FNUZ, "-1e-9"}, {&tavolix::kE2M3, "1e9"}};
    for (const FloatFormat& f : FormatsUnderTest()) {
        SCOPED_TRACE(f.name);
        const Expectation expected(f);
        std::vector<std::string> texts;
        for (const auto& c : fixed)
            if (std::string(c.format->name) == f.name) texts.emplace_back(c.text);
        // CaseCount() random texts, each tried in every direction and policy.
        const std::size_t wanted = texts.size() + tavolix::oracle::CaseCount();
        while (texts.size() < wanted) {
            const auto written = tavolix::oracle::RandomDecimal(rng, f);
            // Short texts within reach of MPFR's quick paths; the saturating
            // exponents are the wide formats' tests' to try.
            const auto exponent = written.reference.find_first_of("eE");
            if (written.reference.size() < 200 &&
                (exponent == std::string::npos || written.reference.size() - exponent <= 5))
                texts.push_back(written.reference);
        }
        for (const std::string& text : texts) {
            const auto number = tavolix::ParseDecimalNumber(text);
            ASSERT_TRUE(number.has_value()) << text;
            for (const Rounding direction : tavolix::oracle::kDirections) {
                for (const Overflow overflow : {Overflow::format, Overflow::saturate}) {
                    const UInt128 got = tavolix::DecimalToFormat(f, *number, {direction, overflow});
                    const std::uint32_t want =
                        expected.Of(text, number->negative, number->digits.empty(), direction, overflow);
                    ASSERT_EQ(got, UInt128{want})
                        << text << " " << tavolix::RoundingName(direction) << " " << tavolix::OverflowName(overflow);
                }
            }
        }
    }
}

// Conversions between formats: every finite binary16 code, and every
// seventh bfloat16 code (its exponents reach much further), into every
// format of at most 8 bits, in every direction and policy, against MPFR
// rounding the source's exact value.
TEST(NarrowFormats, ConversionsFromWiderFormatsAgainstMpfr) {
    for (const FloatFormat* to : tavolix::MachineLearningFormats()) {
        if (to->code_bits() > 8) continue;
        SCOPED_TRACE(to->name);
        const Expectation expected(*to);
        // The instrumented builds take every hundredth of them.
        constexpr std::uint32_t kThinning = TAVOLIX_ORACLE_CASE_DIVISOR;
        for (const auto& [from, step] :
             {std::pair{&tavolix::kBinary16, kThinning}, std::pair{&tavolix::kBfloat16, 7 * kThinning}}) {
            for (std::uint32_t code = 0; code < 0x10000; code += step) {
                const auto value = tavolix::ValueOf(*from, UInt128{code});
                if (!value) continue;
                const std::string text = tavolix::ExactDecimalText(*from, UInt128{code});
                const bool zero = value->significand.is_zero();
                for (const Rounding direction : tavolix::oracle::kDirections) {
                    for (const Overflow overflow : {Overflow::format, Overflow::saturate}) {
                        const auto got = tavolix::ConvertFormat(*from, UInt128{code}, *to, {direction, overflow});
                        ASSERT_TRUE(got.has_value()) << from->name << " " << code;
                        ASSERT_EQ(*got, UInt128{expected.Of(text, value->negative, zero, direction, overflow)})
                            << from->name << " " << text << " " << tavolix::RoundingName(direction) << " "
                            << tavolix::OverflowName(overflow);
                    }
                }
            }
        }
    }
}

// What the policies are for: 464 and 465 in E4M3FN.
TEST(NarrowFormats, OverflowPoliciesSideBySide) {
    const auto read = [](const char* text, Overflow overflow) {
        return tavolix::ReadDecimal(tavolix::kE4M3FN, text, {Rounding::nearest_even, overflow});
    };
    EXPECT_EQ(read("464", Overflow::format), UInt128{0x7E});  // a tie: to 448, the even code
    EXPECT_EQ(read("465", Overflow::format), UInt128{0x7F});  // NaN
    EXPECT_EQ(read("465", Overflow::saturate), UInt128{0x7E});
    EXPECT_EQ(read("-1e9", Overflow::format), UInt128{0xFF});
    // Infinities: the format's own answer or the largest finite value.
    const UInt128 inf = tavolix::InfinityBits(tavolix::kBinary32, false);
    EXPECT_EQ(tavolix::ConvertFormat(tavolix::kBinary32, inf, tavolix::kE4M3FN, Rounding::nearest_even), UInt128{0x7F});
    EXPECT_EQ(
        tavolix::ConvertFormat(tavolix::kBinary32, inf, tavolix::kE4M3FN, {Rounding::nearest_even, Overflow::saturate}),
        UInt128{0x7E});
    EXPECT_EQ(tavolix::ConvertFormat(tavolix::kBinary32, inf, tavolix::kE5M2, Rounding::nearest_even), UInt128{0x7C});
    // A NaN has no code where the format has no NaN.
    EXPECT_FALSE(tavolix::ConvertFormat(tavolix::kBinary32, tavolix::DefaultNaNBits(tavolix::kBinary32), tavolix::kE2M1,
                                        Rounding::nearest_even)
                     .has_value());
}

}  // namespace
