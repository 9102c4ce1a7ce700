// The quantisation report against exact rational arithmetic (GMP's mpq)
// and MPFR: the stored values from the rounding rule of IEEE 754 and OCP's
// documents written here on rationals (the target's grid 2^t at |x|, t =
// max(floor(log2|x|), emin) - fraction bits; each direction's choice; what
// lies beyond the largest finite value), the sums exactly, and the figures
// rounded from them by MPFR.
#include "tavolix/buffer/quantize_report.hpp"

#include <gmp.h>
#include <mpfr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tavolix {
namespace {

// The formats' numbers as their documents give them.
struct Model {
    const FloatFormat* format;
    int fraction_bits;
    int emin;  // exponent of the smallest normal
    double max_finite;
    // Used when rounding goes past max_finite and the policy leaves the choice to the format. A
    // format marked to_max has the largest finite value as its only answer, whatever the policy
    // says.
    enum Overflows { to_infinity, to_nan, to_max } overflows;  // under the format's policy
};
// The first entry must stay e4m3fn: the test of errors beyond binary64 takes kModels[0] together
// with kE4M3FN.
const Model kModels[] = {
    {&kE4M3FN, 3, -6, 448.0, Model::to_nan},
    {&kE5M2, 2, -14, 57344.0, Model::to_infinity},
    {&kBinary16, 10, -14, 65504.0, Model::to_infinity},
    {&kBfloat16, 7, -126, 0x1.FEp127, Model::to_infinity},
    {&kE2M1, 1, 0, 6.0, Model::to_max},
};

// Owns one GMP rational, so that it can be copied, kept in vectors and freed on every path. No
// move is declared, so moving one copies it, which costs time but leaves both sides valid.
class Rational {
public:
    Rational() { mpq_init(q_); }
    // The conversion is exact, but a NaN or an infinity has no rational value. Callers must pass
    // finite numbers only.
    explicit Rational(double d) {
        mpq_init(q_);
        mpq_set_d(q_, d);
    }
    Rational(const Rational& o) {
        mpq_init(q_);
        mpq_set(q_, o.q_);
    }
    Rational& operator=(const Rational& o) {
        mpq_set(q_, o.q_);
        return *this;
    }
    ~Rational() { mpq_clear(q_); }
    mpq_ptr get() { return q_; }
    mpq_srcptr get() const { return q_; }

private:
    mpq_t q_;
};

// The value correctly rounded to binary64 (to nearest, ties to even).
double Rounded(const Rational& r) {
    // With 53 bits, the precision of binary64, the rounding happens here and the step to double
    // changes nothing within the normal range. Beyond that range the result is an infinity.
    mpfr_t f;
    mpfr_init2(f, 53);
    mpfr_set_q(f, r.get(), MPFR_RNDN);
    const double d = mpfr_get_d(f, MPFR_RNDN);
    mpfr_clear(f);
    return d;
}

// A saturated value is still a number and takes part in the errors, while an overflowed one became
// a NaN or an infinity and does not.
struct Stored {
    double value;  // NaN, an infinity, or a finite value
    bool saturated = false, overflowed = false;
};

// Rounds one finite value. For e4m3fn, 465 has exponent 8, so t = 8 - 3 = 5 and the grid is 32:
// 465 / 32 is 14.53, which goes up to 15 and gives 480. That is beyond 448, so the result is a NaN
// or, with saturation, 448. But 464 / 32 is 14.5, a tie that goes to the even 14, and 448 is
// stored with no overflow.
Stored RoundByModel(const Model& m, double x, ConversionPolicy policy) {
    if (x == 0.0) return {x};
    const bool negative = std::signbit(x);
    // Below emin the grid stops shrinking, which gives the subnormals. In e4m3fn it stays at 2^-9,
    // so 2^-10 is half a step: to the even 0 under nearest_even, up to 2^-9 under nearest_away.
    const int t = std::max(std::ilogb(x), m.emin) - m.fraction_bits;
    const double magnitude = std::fabs(x);
    // |x| / 2^t = n + frac, exactly in binary64 (a power of two's scaling).
    const double units = std::ldexp(magnitude, -t);
    const double n = std::floor(units);
    const double frac = units - n;
    const bool odd = std::fmod(n, 2.0) == 1.0;
    // Work on the magnitude turns up and down into away from zero or toward it, depending on the
    // sign.
    const bool away = (policy.rounding == Rounding::up && !negative) || (policy.rounding == Rounding::down && negative);
    const bool toward = policy.rounding == Rounding::toward_zero || (policy.rounding == Rounding::up && negative) ||
                        (policy.rounding == Rounding::down && !negative);
    bool up = false;
    switch (policy.rounding) {
        case Rounding::nearest_even: up = frac > 0.5 || (frac == 0.5 && odd); break;
        case Rounding::nearest_away: up = frac >= 0.5; break;
        // The directed modes move only when something is left over, so a value already on the grid
        // stays exact.
        default: up = away && frac > 0.0;
    }
    // If n + 1 reaches the next power of two, the product is still right, as 16 * 2^t is also a
    // value of the format.
    const double q = std::ldexp(n + (up ? 1.0 : 0.0), t);
    if (q > m.max_finite) {
        const double max = negative ? -m.max_finite : m.max_finite;
        // Rounding toward zero never passes the largest finite value, so those directions stop
        // there even when the policy leaves overflow to the format.
        if (toward || policy.overflow == Overflow::saturate || m.overflows == Model::to_max) return {max, true, false};
        if (m.overflows == Model::to_nan) return {std::nan(""), false, true};
        return {negative ? -HUGE_VAL : HUGE_VAL, false, true};
    }
    return {negative ? -q : q};
}

// Exact, rounded, flushed and saturated add up to error_count; overflowed elements stand outside
// it. Subnormal is a separate count that overlaps the others.
struct Expected {
    std::uint64_t exact = 0, rounded = 0, flushed = 0, saturated = 0, overflowed = 0, subnormal = 0, error_count = 0;
    double max_abs = 0, max_rel = 0, rmse = 0, qsnr_db = 0, mean_ulp = 0, sum_squared_error = 0;
    std::vector<std::pair<double, std::uint64_t>> worst;  // |err| and index
};

// Goes through the values once, summing as rationals so that nothing is lost, and rounds only at
// the end.
Expected Oracle(const Model& m, const std::vector<double>& values, ConversionPolicy policy) {
    Expected e;
    Rational sum_e2, sum_x2, sum_ulp, max_abs, max_rel;
    struct Err {
        Rational abs;
        std::uint64_t index;
    };
    std::vector<Err> errors;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double x = values[i];
        const Stored s = RoundByModel(m, x, policy);
        if (s.overflowed) {
            ++e.overflowed;
            // Skipped before the rationals are made, because a NaN or an infinity cannot become
            // one. The element's square is then missing from the signal sum too.
            continue;
        }
        ++e.error_count;
        const Rational rx(x), rq(s.value);
        Rational err, t;
        mpq_sub(err.get(), rx.get(), rq.get());
        mpq_abs(err.get(), err.get());
        // The order of the tests decides the class. Exact comes before flushed, since a zero input
        // stored as zero has no error and was not flushed.
        if (s.saturated) {
            ++e.saturated;
        } else if (mpq_sgn(err.get()) == 0) {
            ++e.exact;
        } else if (s.value == 0.0) {
            ++e.flushed;
        } else {
            ++e.rounded;
        }
        if (s.value != 0.0 && std::fabs(s.value) < std::ldexp(1.0, m.emin)) ++e.subnormal;
        mpq_mul(t.get(), err.get(), err.get());
        mpq_add(sum_e2.get(), sum_e2.get(), t.get());
        mpq_mul(t.get(), rx.get(), rx.get());
        mpq_add(sum_x2.get(), sum_x2.get(), t.get());
        // The unit is the grid at x itself, even when the result saturates. For 1e300 in e4m3fn
        // that is 2^993, so an error of nearly the whole value counts as about 12 units and not as
        // a giant number.
        const int ulp = (x == 0.0 ? m.emin : std::max(std::ilogb(x), m.emin)) - m.fraction_bits;
        const Rational unit(std::ldexp(1.0, ulp));
        mpq_div(t.get(), err.get(), unit.get());
        mpq_add(sum_ulp.get(), sum_ulp.get(), t.get());
        if (mpq_cmp(err.get(), max_abs.get()) > 0) max_abs = err;
        // Zero has no relative error and would divide by zero.
        if (x != 0.0) {
            mpq_div(t.get(), err.get(), rx.get());
            mpq_abs(t.get(), t.get());
            if (mpq_cmp(t.get(), max_rel.get()) > 0) max_rel = t;
        }
        if (mpq_sgn(err.get()) != 0) errors.push_back({err, i});
    }
    e.max_abs = Rounded(max_abs);
    e.max_rel = Rounded(max_rel);
    e.sum_squared_error = Rounded(sum_e2);
    // With no element left to count, the mean, the root and the decibels stay 0.
    if (e.error_count != 0) {
        Rational n, t;
        mpq_set_ui(n.get(), static_cast<unsigned long>(e.error_count), 1);
        mpq_div(t.get(), sum_ulp.get(), n.get());
        e.mean_ulp = Rounded(t);
        mpq_div(t.get(), sum_e2.get(), n.get());
        mpfr_t wide, root;
        // The quotient is held in 600 bits and only the result is cut to 53, so the first rounding
        // practically never disturbs the second.
        mpfr_init2(wide, 600);
        mpfr_init2(root, 53);
        mpfr_set_q(wide, t.get(), MPFR_RNDN);
        mpfr_sqrt(root, wide, MPFR_RNDN);
        e.rmse = mpfr_get_d(root, MPFR_RNDN);
        if (mpq_sgn(sum_e2.get()) != 0) {
            // log10(1 + (ratio - 1)), with ratio - 1 exact: near 0 dB
            // the digits are all in the difference.
            Rational one;
            mpq_set_ui(one.get(), 1, 1);
            mpq_div(t.get(), sum_x2.get(), sum_e2.get());
            // This may be negative when the errors outweigh the signal, but it stays above -1,
            // where log1p is defined: an error other than zero needs an x other than zero, so
            // sum_x2 is positive.
            mpq_sub(t.get(), t.get(), one.get());
            mpfr_t ln10;
            mpfr_init2(ln10, 600);
            mpfr_log_ui(ln10, 10, MPFR_RNDN);
            mpfr_set_q(wide, t.get(), MPFR_RNDN);
            mpfr_log1p(wide, wide, MPFR_RNDN);
            mpfr_div(wide, wide, ln10, MPFR_RNDN);
            mpfr_mul_ui(wide, wide, 10, MPFR_RNDN);
            mpfr_clear(ln10);
            mpfr_set(root, wide, MPFR_RNDN);
            e.qsnr_db = mpfr_get_d(root, MPFR_RNDN);
        } else {
            e.qsnr_db = HUGE_VAL;
        }
        mpfr_clear(wide);
        mpfr_clear(root);
    }
    // Errors were added in index order, and the stable sort keeps that order among equal ones. The
    // report has to break ties the same way, since the indices are compared.
    std::stable_sort(errors.begin(), errors.end(),
                     [](const Err& a, const Err& b) { return mpq_cmp(a.abs.get(), b.abs.get()) > 0; });
    for (std::size_t i = 0; i < std::min<std::size_t>(errors.size(), kQuantizeWorstKept); ++i)
        e.worst.push_back({Rounded(errors[i].abs), errors[i].index});
    return e;
}

// Finite binary32 values of every magnitude, and the edges of the formats.
std::vector<float> Values(std::size_t n, std::uint32_t seed) {
    // A fixed seed gives the same values on every run. The listed edges include exact ties: 464
    // lies halfway between 448 and the next step 480, 61440 and 65520 do the same for e5m2 and
    // binary16, and 7 for E2M1. The small powers 2^-10, 2^-17 and 2^-25 are half the smallest
    // subnormal of e4m3fn, e5m2 and binary16.
    std::mt19937 random(seed);
    std::vector<float> out = {0.0f,     -0.0f, 448.0f,   464.0f,   465.0f,   57344.0f,  61440.0f,   65504.0f,
                              65520.0f, 7.0f,  0x1p-10f, 0x1p-17f, 0x1p-25f, 0x1p-149f, -0x1p-130f, 3.0e38f};
    std::normal_distribution<float> bulk(0.0f, 2.0f);
    while (out.size() < n) {
        const std::uint32_t kind = random() % 3;
        if (kind == 0) {
            out.push_back(bulk(random));
        } else {
            // Biased exponents 1 to 254 leave out infinities and NaNs, which the rationals cannot
            // hold. The second range, 100 to 149, covers 2^-27 to 2^22, where the narrow formats
            // do most of their rounding.
            const std::uint32_t e = kind == 1 ? 1 + random() % 254 : 100 + random() % 50;
            out.push_back(std::bit_cast<float>(static_cast<std::uint32_t>((random() & 0x807FFFFFu) | (e << 23))));
        }
    }
    return out;
}

// Doubles are compared for equality on purpose, as the report's figures must be the exact ones
// correctly rounded; only the decibels get a tolerance.
void Compare(const QuantizeReport& r, const Expected& e, const std::string& where) {
    EXPECT_EQ(r.exact, e.exact) << where;
    EXPECT_EQ(r.rounded, e.rounded) << where;
    EXPECT_EQ(r.flushed_to_zero, e.flushed) << where;
    EXPECT_EQ(r.saturated, e.saturated) << where;
    EXPECT_EQ(r.overflowed, e.overflowed) << where;
    EXPECT_EQ(r.subnormal, e.subnormal) << where;
    EXPECT_EQ(r.error_count, e.error_count) << where;
    EXPECT_EQ(r.max_abs_error, e.max_abs) << where;
    EXPECT_EQ(r.max_rel_error, e.max_rel) << where;
    EXPECT_EQ(r.rmse, e.rmse) << where;
    EXPECT_EQ(r.mean_ulp_error, e.mean_ulp) << where;
    EXPECT_EQ(r.sum_squared_error, e.sum_squared_error) << where;
    // log10 in binary64 arithmetic: a few units in the last place.
    EXPECT_NEAR(r.qsnr_db, e.qsnr_db, std::fabs(e.qsnr_db) * 0x1p-50) << where;
    // Stops this comparison when the lengths differ, as the loop would otherwise read past the end
    // of the report's list.
    ASSERT_EQ(r.worst.size(), e.worst.size()) << where;
    for (std::size_t i = 0; i < e.worst.size(); ++i) {
        EXPECT_EQ(r.worst[i].index, e.worst[i].second) << where << " worst " << i;
        EXPECT_EQ(r.worst[i].abs_error, e.worst[i].first) << where << " worst " << i;
    }
}

TEST(QuantizeReportOracle, FiguresAreTheExactOnesCorrectlyRounded) {
    const std::vector<float> values = Values(3000, 5);
    // Widening binary32 to binary64 is exact, so the model and the report start from the same
    // numbers.
    std::vector<double> as_double(values.begin(), values.end());
    std::vector<std::uint32_t> words;
    for (const float v : values) words.push_back(std::bit_cast<std::uint32_t>(v));
    const ConversionPolicy policies[] = {
        {Rounding::nearest_even, Overflow::format}, {Rounding::nearest_even, Overflow::saturate},
        {Rounding::nearest_away, Overflow::format}, {Rounding::toward_zero, Overflow::format},
        {Rounding::up, Overflow::format},           {Rounding::down, Overflow::saturate},
    };
    for (const Model& m : kModels) {
        for (const ConversionPolicy policy : policies) {
            const std::string where =
                std::string(m.format->name) + " " + RoundingName(policy.rounding) + " " + OverflowName(policy.overflow);
            QuantizeAccumulator accumulator(kBinary32, *m.format, policy);
            accumulator.add(std::span<const std::uint32_t>(words));
            Compare(accumulator.report(), Oracle(m, as_double, policy), where);
            // Each stored value as the rule gives it.
            for (std::size_t i = 0; i < words.size(); i += 7) {
                const StoredElement s = StoreElement(kBinary32, UInt128{words[i]}, *m.format, policy);
                const Stored model = RoundByModel(m, as_double[i], policy);
                // With finite inputs, anything but a number must be an overflow in the model. The
                // opposite mismatch fails at the last check, where a finite value equals neither a
                // NaN nor an infinity.
                if (s.kind != StoredKind::number) {
                    EXPECT_TRUE(model.overflowed) << where << " " << i;
                    continue;
                }
                const ExactBinary& v = s.stored_value;
                const double got =
                    (v.negative ? -1.0 : 1.0) * std::ldexp(static_cast<double>(v.significand.lo), v.exponent);
                EXPECT_EQ(got, model.value) << where << " " << i;
            }
        }
    }
}

TEST(QuantizeReportOracle, ErrorsBeyondBinary64AreSummedExactly) {
    // binary64 values far beyond e4m3fn saturated, next to tiny errors: the
    // squares overflow binary64 but the mean and the root do not.
    std::vector<double> values = {1e300, -3e299, 0x1p-9 * 1.25, 0x1p-9 * 0.75, 300.0};
    std::mt19937 random(3);
    std::uniform_real_distribution<double> any(-500.0, 500.0);
    for (int i = 0; i < 200; ++i) values.push_back(any(random));
    std::vector<UInt128> patterns;
    for (const double v : values) patterns.push_back(UInt128{std::bit_cast<std::uint64_t>(v)});
    const ConversionPolicy saturate{Rounding::nearest_even, Overflow::saturate};
    const QuantizeReport r = QuantizeReportOf(kBinary64, patterns, kE4M3FN, saturate);
    // The sum of squares rounds to infinity here, near 1e600, so it is not among the figures
    // compared below.
    const Expected e = Oracle(kModels[0], values, saturate);
    EXPECT_EQ(r.rmse, e.rmse);
    EXPECT_EQ(r.max_abs_error, e.max_abs);
    EXPECT_EQ(r.max_rel_error, e.max_rel);
    EXPECT_EQ(r.mean_ulp_error, e.mean_ulp);
    EXPECT_NEAR(r.qsnr_db, e.qsnr_db, std::fabs(e.qsnr_db) * 0x1p-50);
    EXPECT_EQ(r.saturated, e.saturated);
    // Only a lower bound, because random values beyond 464 in magnitude saturate as well.
    EXPECT_GE(e.saturated, 2U);
}

}  // namespace
}  // namespace tavolix
