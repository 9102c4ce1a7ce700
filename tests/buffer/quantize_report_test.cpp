// The quantisation report: the classes of the edge values of the narrow
// formats under both overflow policies and several directions (from the
// formats' own documents: OCP OFP8 and MX, IEEE 754), the fast paths held to
// the general one (exhaustively for 16-bit sources), sums that binary64
// accumulation would lose, the block hook, and the SVG picture's form.
// tests/buffer/quantize_report_oracle_test.cpp checks the figures against
// exact rational arithmetic.
#include "tavolix/buffer/quantize_report.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tavolix/format/float_round.hpp"

namespace tavolix {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

std::uint32_t Bits32(float f) { return std::bit_cast<std::uint32_t>(f); }

std::string Name(const FloatFormat& f) { return f.name; }

// The one class a value falls in.
enum class Class { exact, rounded, flushed, saturated, overflowed, nan_in };

// Reads the class back from a report of one element by returning at the first non-zero counter.
// With a count above one it would hide the classes tested later, so the count is checked first.
// The two EXPECT checks do not stop the function: a report with no counter set still comes back as
// nan_in, with a failure logged.
Class ClassOfReport(const QuantizeReport& r) {
    EXPECT_EQ(r.count, 1U);
    if (r.exact) return Class::exact;
    if (r.rounded) return Class::rounded;
    if (r.flushed_to_zero) return Class::flushed;
    if (r.saturated) return Class::saturated;
    if (r.overflowed) return Class::overflowed;
    EXPECT_EQ(r.nan_in, 1U);
    return Class::nan_in;
}

// The enumerator's position is the index into names, so a class added to or moved in Class needs
// the same change here. The tests compare these strings rather than the enumerators so that a
// failure prints words.
const char* ClassName(Class c) {
    constexpr const char* names[] = {"exact", "rounded", "flushed", "saturated", "overflowed", "nan in"};
    return names[static_cast<int>(c)];
}

// What the stored pattern holds, as a double (NaN and infinities too).
double StoredAsDouble(const FloatFormat& target, const StoredElement& e) {
    // The kind decides before the pattern is looked at. A NaN into e2m1, which has no NaN code,
    // therefore also reads back as NaN here.
    if (e.kind == StoredKind::nan) return std::numeric_limits<double>::quiet_NaN();
    // The sign of an infinity is the top bit of the target's width, for example bit 7 of an 8-bit
    // format.
    if (e.kind == StoredKind::infinity) return e.stored.bit(target.width - 1) ? -kInf : kInf;
    // The finite value is packed again as sign, significand and exponent. The narrow targets used
    // here all fit in binary64, so nearest_even has nothing to round and the double is exact; the
    // negative flag also keeps a stored -0.0 apart from 0.
    const UInt128 bits = RoundToFormat(kBinary64, e.stored_value.negative, e.stored_value.significand,
                                       e.stored_value.exponent, false, Rounding::nearest_even);
    return std::bit_cast<double>(bits.lo);
}

// Each row goes through three routes: QuantizeReportOf gives the class and the counters,
// StoreElement gives the stored value that the report does not hold for every element, and a
// QuantizeAccumulator over the same value in binary32 must agree on the class.
TEST(QuantizeReport, ClassifiesTheEdgeValuesOfEachFormat) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        const FloatFormat* target;
        Rounding rounding;
        Overflow overflow;
        Class expected;
        double stored;  // NaN for a NaN stored (or none)
        bool subnormal;
    };
    using R = Rounding;
    using O = Overflow;
    // The smallest subnormals of e4m3fn, e5m2 and binary16. Their halves are the ties with zero
    // that decide between flushed and rounded.
    const double sub_e4m3 = std::ldexp(1.0, -9), sub_e5m2 = std::ldexp(1.0, -16), sub_half = std::ldexp(1.0, -24);
    // Saturated means beyond the range even with the rounding done, not merely above the largest
    // value. Toward zero, 65520 becomes 65504 in binary16 and is rounded, while 65536 needs the
    // next exponent and is saturated. A direction that pulls back to the largest finite value
    // saturates under O::format too: 1e6 into e4m3fn gives 448 toward zero, but overflows upward.
    // Among the rounded rows, 1/3 lies at 10.67 steps of 2^-5 and so becomes 11/32 = 0.34375.
    const Case cases[] = {
        // e4m3fn: largest 448 (S.1111.110), the next code is its NaN; no infinity.
        {448, &kE4M3FN, R::nearest_even, O::format, Class::exact, 448, false},
        {464, &kE4M3FN, R::nearest_even, O::format, Class::rounded, 448, false},  // the tie goes to the even 448
        {465, &kE4M3FN, R::nearest_even, O::format, Class::overflowed, nan, false},
        {465, &kE4M3FN, R::nearest_even, O::saturate, Class::saturated, 448, false},
        {1e6, &kE4M3FN, R::toward_zero, O::format, Class::saturated, 448, false},
        {1e6, &kE4M3FN, R::up, O::format, Class::overflowed, nan, false},
        {-1e6, &kE4M3FN, R::up, O::format, Class::saturated, -448, false},
        {-1e6, &kE4M3FN, R::down, O::saturate, Class::saturated, -448, false},
        {kInf, &kE4M3FN, R::nearest_even, O::format, Class::overflowed, nan, false},
        {kInf, &kE4M3FN, R::nearest_even, O::saturate, Class::saturated, 448, false},
        {sub_e4m3, &kE4M3FN, R::nearest_even, O::format, Class::exact, sub_e4m3, true},
        {sub_e4m3 / 2, &kE4M3FN, R::nearest_even, O::format, Class::flushed, 0, false},
        {sub_e4m3 / 2, &kE4M3FN, R::nearest_away, O::format, Class::rounded, sub_e4m3, true},
        {sub_e4m3 / 2, &kE4M3FN, R::up, O::format, Class::rounded, sub_e4m3, true},
        {-sub_e4m3 / 2, &kE4M3FN, R::up, O::format, Class::flushed, -0.0, false},
        {sub_e4m3 * 0.75, &kE4M3FN, R::nearest_even, O::format, Class::rounded, sub_e4m3, true},
        {sub_e4m3 / 16, &kE4M3FN, R::toward_zero, O::format, Class::flushed, 0, false},
        {0.0, &kE4M3FN, R::nearest_even, O::format, Class::exact, 0, false},
        {-0.0, &kE4M3FN, R::down, O::format, Class::exact, -0.0, false},
        {nan, &kE4M3FN, R::nearest_even, O::format, Class::nan_in, nan, false},
        {1.0 / 3, &kE4M3FN, R::nearest_even, O::format, Class::rounded, 0.34375, false},
        // e5m2: largest 57344, infinities and NaNs as in IEEE 754.
        {57344, &kE5M2, R::nearest_even, O::format, Class::exact, 57344, false},
        {61440, &kE5M2, R::nearest_even, O::format, Class::overflowed, kInf, false},  // the tie goes to 2^16
        {61439, &kE5M2, R::nearest_even, O::format, Class::rounded, 57344, false},
        {61440, &kE5M2, R::nearest_even, O::saturate, Class::saturated, 57344, false},
        {-kInf, &kE5M2, R::nearest_even, O::format, Class::exact, -kInf, false},
        {kInf, &kE5M2, R::toward_zero, O::saturate, Class::saturated, 57344, false},
        {1e9, &kE5M2, R::down, O::format, Class::saturated, 57344, false},
        {sub_e5m2 / 2, &kE5M2, R::nearest_even, O::format, Class::flushed, 0, false},
        {sub_e5m2 * 1.5, &kE5M2, R::nearest_even, O::format, Class::rounded, 2 * sub_e5m2, true},
        {nan, &kE5M2, R::nearest_even, O::format, Class::nan_in, nan, false},
        // e2m1: 0, 0.5, 1, 1.5, 2, 3, 4, 6; no infinity, no NaN: every overflow saturates.
        {6, &kE2M1, R::nearest_even, O::format, Class::exact, 6, false},
        {6.5, &kE2M1, R::nearest_even, O::format, Class::rounded, 6, false},
        {7, &kE2M1, R::nearest_even, O::format, Class::saturated, 6, false},  // the tie goes to 8
        {100, &kE2M1, R::toward_zero, O::format, Class::saturated, 6, false},
        {-100, &kE2M1, R::nearest_even, O::saturate, Class::saturated, -6, false},
        {kInf, &kE2M1, R::nearest_even, O::format, Class::saturated, 6, false},
        {0.25, &kE2M1, R::nearest_even, O::format, Class::flushed, 0, false},
        {0.3, &kE2M1, R::nearest_even, O::format, Class::rounded, 0.5, true},
        {0.3, &kE2M1, R::down, O::format, Class::flushed, 0, false},
        {2.5, &kE2M1, R::nearest_away, O::format, Class::rounded, 3, false},
        {2.5, &kE2M1, R::nearest_even, O::format, Class::rounded, 2, false},
        {nan, &kE2M1, R::nearest_even, O::format, Class::nan_in, nan, false},
        // binary16: largest 65504, smallest subnormal 2^-24.
        {65504, &kBinary16, R::nearest_even, O::format, Class::exact, 65504, false},
        {65520, &kBinary16, R::nearest_even, O::format, Class::overflowed, kInf, false},
        {65520, &kBinary16, R::toward_zero, O::format, Class::rounded, 65504, false},
        {65536, &kBinary16, R::toward_zero, O::format, Class::saturated, 65504, false},
        {65520, &kBinary16, R::up, O::saturate, Class::saturated, 65504, false},
        {-65520, &kBinary16, R::up, O::format, Class::rounded, -65504, false},
        {1e-8, &kBinary16, R::nearest_even, O::format, Class::flushed, 0, false},
        {1e-8, &kBinary16, R::up, O::format, Class::rounded, sub_half, true},
        {sub_half * 3, &kBinary16, R::nearest_even, O::format, Class::exact, sub_half * 3, true},
    };
    for (const Case& c : cases) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(c.value);
        const ConversionPolicy policy{c.rounding, c.overflow};
        // The message carries the bit pattern as an integer, since std::to_string of the double
        // prints six decimals and would show 1e-8 as 0.000000.
        const std::string where = std::to_string(bits) + " into " + Name(*c.target) + " " + RoundingName(c.rounding) +
                                  " " + OverflowName(c.overflow);
        // The span passed below points at this local, so it has to live as long as the calls that
        // read it.
        const UInt128 pattern{bits};
        const QuantizeReport general = QuantizeReportOf(kBinary64, {&pattern, 1}, *c.target, policy);
        EXPECT_STREQ(ClassName(ClassOfReport(general)), ClassName(c.expected)) << where;
        EXPECT_EQ(general.subnormal, c.subnormal ? 1U : 0U) << where;
        const StoredElement e = StoreElement(kBinary64, pattern, *c.target, policy);
        const double stored = StoredAsDouble(*c.target, e);
        // NaNs are tested by kind, not by bits, because the table does not fix a payload. The
        // nan_out counter must agree with what StoreElement stored.
        if (std::isnan(c.stored)) {
            EXPECT_TRUE(std::isnan(stored)) << where;
            EXPECT_EQ(general.nan_out, 1U) << where;
        } else {
            // Comparing bits tells -0.0 from 0: half the smallest subnormal of e4m3fn, negated and
            // rounded up, must be stored as -0.0, which == would accept as plain 0.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(stored), std::bit_cast<std::uint64_t>(c.stored)) << where;
        }
        // The same value as binary32, by the fast path where it takes one.
        QuantizeAccumulator single(kBinary32, *c.target, policy);
        const std::uint32_t word = Bits32(static_cast<float>(c.value));
        single.add(std::span<const std::uint32_t>(&word, 1));
        // Values such as 0.3 or 1e-8 change when cast to float and would be a different input, so
        // their class is not compared. NaN needs its own test because it is unequal to itself.
        if (static_cast<double>(static_cast<float>(c.value)) == c.value || std::isnan(c.value)) {
            EXPECT_STREQ(ClassName(ClassOfReport(single.report())), ClassName(c.expected)) << where << " (binary32)";
        }
    }
}

// Equality is of the bits, with no tolerance: two ways of computing a figure must agree to the
// last place, and infinities or identical NaNs compare as equal where a difference would not.
void ExpectSameDouble(double a, double b, const char* what, const std::string& where) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b))
        << what << " " << a << " " << b << " " << where;
}

// Compares every figure the two reports carry, sums and worst elements included, so a shortcut
// that gets the counts right but rounds a sum differently is still caught. A counter added to
// QuantizeReport needs a line here to be covered.
void ExpectSameReport(const QuantizeReport& a, const QuantizeReport& b, const std::string& where) {
    EXPECT_EQ(a.count, b.count) << where;
    EXPECT_EQ(a.nan_in, b.nan_in) << where;
    EXPECT_EQ(a.exact, b.exact) << where;
    EXPECT_EQ(a.rounded, b.rounded) << where;
    EXPECT_EQ(a.flushed_to_zero, b.flushed_to_zero) << where;
    EXPECT_EQ(a.saturated, b.saturated) << where;
    EXPECT_EQ(a.overflowed, b.overflowed) << where;
    EXPECT_EQ(a.subnormal, b.subnormal) << where;
    EXPECT_EQ(a.nan_out, b.nan_out) << where;
    EXPECT_EQ(a.infinite_in, b.infinite_in) << where;
    EXPECT_EQ(a.error_count, b.error_count) << where;
    ExpectSameDouble(a.max_abs_error, b.max_abs_error, "max_abs_error", where);
    ExpectSameDouble(a.max_rel_error, b.max_rel_error, "max_rel_error", where);
    ExpectSameDouble(a.rmse, b.rmse, "rmse", where);
    ExpectSameDouble(a.qsnr_db, b.qsnr_db, "qsnr_db", where);
    ExpectSameDouble(a.mean_ulp_error, b.mean_ulp_error, "mean_ulp_error", where);
    ExpectSameDouble(a.sum_squared_error, b.sum_squared_error, "sum_squared_error", where);
    ExpectSameDouble(a.sum_squared_value, b.sum_squared_value, "sum_squared_value", where);
    // The loop below indexes both lists by a's size, so unequal sizes have to stop here. ASSERT
    // leaves only this function: the histogram checks are then skipped, but the caller goes on to
    // its next policy.
    ASSERT_EQ(a.worst.size(), b.worst.size()) << where;
    for (std::size_t i = 0; i < a.worst.size(); ++i) {
        EXPECT_EQ(a.worst[i].index, b.worst[i].index) << where << " worst " << i;
        EXPECT_EQ(a.worst[i].value, b.worst[i].value) << where << " worst " << i;
        EXPECT_EQ(a.worst[i].stored, b.worst[i].stored) << where << " worst " << i;
        ExpectSameDouble(a.worst[i].abs_error, b.worst[i].abs_error, "worst error", where);
    }
    EXPECT_EQ(a.histogram.lowest_exponent, b.histogram.lowest_exponent) << where;
    EXPECT_EQ(a.histogram.bins, b.histogram.bins) << where;
    EXPECT_EQ(a.histogram.zeros, b.histogram.zeros) << where;
    EXPECT_EQ(a.histogram.nans, b.histogram.nans) << where;
    EXPECT_EQ(a.histogram.infinities, b.histogram.infinities) << where;
}

// Binary32 patterns of every kind: the bulk near 1, binades from the
// subnormals to the largest, zeros, infinities and NaNs, and the edges of
// the narrow formats' ranges.
std::vector<std::uint32_t> MixedBinary32(std::size_t n, std::uint32_t seed) {
    // The fixed seed makes a failure repeatable. The standard fixes the sequence of mt19937 but
    // not the algorithm of normal_distribution, so the stream may differ between standard
    // libraries.
    std::mt19937 random(seed);
    std::vector<std::uint32_t> out;
    // Ties and their neighbours: 464 lies halfway between 448 and 480, 61440 between 57344 and
    // 65536, and 0x1p-10 is half of e4m3fn's smallest subnormal. 0x1p-133 is itself subnormal in
    // binary32.
    const float edges[] = {448.0f, 464.0f,  465.0f,   480.0f,     57344.0f, 61440.0f, 65504.0f, 65520.0f, 6.0f,
                           7.0f,   0x1p-9f, 0x1p-10f, 0x1.8p-10f, 0x1p-16f, 0x1p-17f, 0x1p-24f, 0x1p-25f, 0x1p-133f};
    for (const float f : edges) {
        // The 18 edges with both signs and the six patterns below make 42 words that come first
        // whatever the seed. A smaller n still returns all 42.
        out.push_back(Bits32(f));
        out.push_back(Bits32(-f));
    }
    out.push_back(0);
    out.push_back(0x80000000u);
    out.push_back(0x7F800000u);
    out.push_back(0xFF800000u);
    out.push_back(0x7FC00001u);
    out.push_back(0x00000001u);
    std::normal_distribution<float> bulk(0.0f, 3.0f);
    while (out.size() < n) {
        // A quarter of the draws are any pattern, a quarter come from the bulk, and the remaining
        // half take the default branch.
        switch (random() % 4) {
            case 0: out.push_back(static_cast<std::uint32_t>(random())); break;  // any pattern
            case 1: out.push_back(Bits32(bulk(random))); break;
            default: {
                // A binade near the target ranges, any significand.
                const std::uint32_t e = 100 + random() % 60;
                // The mask keeps the sign and the 23 significand bits and clears the exponent
                // field, which e then fills. With the bias of 127, e from 100 to 159 means 2^-27
                // to 2^32, which spans binary16's smallest subnormal 2^-24 and its upper end at
                // 2^16.
                out.push_back(static_cast<std::uint32_t>((random() & 0x807FFFFFu) | (e << 23)));
            }
        }
    }
    return out;
}

// Same patterns, one per UInt128. The element type selects the overload of add, so passing these
// instead of the 32-bit words is what sends the stream down the general path.
std::vector<UInt128> Widened(std::span<const std::uint32_t> words) { return {words.begin(), words.end()}; }

// Not every pair of direction and overflow policy, but each of the five directions occurs, and
// nearest_even occurs with both policies.
constexpr ConversionPolicy kPolicies[] = {
    {Rounding::nearest_even, Overflow::format}, {Rounding::nearest_even, Overflow::saturate},
    {Rounding::nearest_away, Overflow::format}, {Rounding::toward_zero, Overflow::format},
    {Rounding::up, Overflow::format},           {Rounding::down, Overflow::saturate},
};

// The same 6000 words go through both overloads of add for each target and policy, and the two
// reports must match in full.
TEST(QuantizeReport, Binary32FastPathGivesTheGeneralReport) {
    const std::vector<std::uint32_t> words = MixedBinary32(6000, 7);
    const std::vector<UInt128> wide = Widened(words);
    for (const FloatFormat* target : {&kE4M3FN, &kE5M2, &kE2M1, &kBinary16, &kBfloat16, &kE4M3FNUZ, &kE3M2}) {
        for (const ConversionPolicy policy : kPolicies) {
            const std::string where =
                Name(*target) + " " + RoundingName(policy.rounding) + " " + OverflowName(policy.overflow);
            QuantizeAccumulator fast(kBinary32, *target, policy);
            // In pieces of any size: the stream's indices go on across them.
            for (std::size_t at = 0; at < words.size(); at += 997)
                fast.add(
                    std::span<const std::uint32_t>(words).subspan(at, std::min<std::size_t>(997, words.size() - at)));
            QuantizeAccumulator general(kBinary32, *target, policy);
            general.add(wide);
            ExpectSameReport(fast.report(), general.report(), where);
        }
    }
}

TEST(QuantizeReport, SixteenBitSourcesGiveTheGeneralReportForEveryPattern) {
    std::vector<std::uint16_t> every(65536);
    for (std::size_t c = 0; c < every.size(); ++c) every[c] = static_cast<std::uint16_t>(c);
    // Twice over, the second time backwards: counts above one, and worst
    // elements whose ties go to the first index.
    std::vector<std::uint16_t> stream = every;
    // Pattern c now stands at index c and again at 131071 - c with the same error, so the worst
    // list must name the lower index. The source is every and not stream itself, whose iterators
    // the insertion could invalidate.
    stream.insert(stream.end(), every.rbegin(), every.rend());
    const std::vector<UInt128> wide(stream.begin(), stream.end());
    struct Pair {
        const FloatFormat* source;
        const FloatFormat* target;
        ConversionPolicy policy;
    };
    // In the last pair the target has more significant bits (11 against 8), so inside binary16's
    // normal range nothing is rounded and the differences come from the ends of the range. The
    // other pairs lose significand bits as well.
    const Pair pairs[] = {
        {&kBinary16, &kE4M3FN, {Rounding::nearest_even, Overflow::format}},
        {&kBinary16, &kE5M2, {Rounding::up, Overflow::format}},
        {&kBfloat16, &kE4M3FN, {Rounding::nearest_even, Overflow::saturate}},
        {&kBfloat16, &kE2M1, {Rounding::toward_zero, Overflow::format}},
        {&kBfloat16, &kBinary16, {Rounding::down, Overflow::format}},
    };
    for (const Pair& p : pairs) {
        const std::string where = Name(*p.source) + " into " + Name(*p.target);
        QuantizeAccumulator fast(*p.source, *p.target, p.policy);
        fast.add(std::span<const std::uint16_t>(stream));
        QuantizeAccumulator general(*p.source, *p.target, p.policy);
        general.add(wide);
        ExpectSameReport(fast.report(), general.report(), where);
    }
}

TEST(QuantizeReport, KeepsTheSumsThatBinary64WouldLose) {
    // One error of 2^29 and four of 4 into e4m3fn: the squares are 2^58 and
    // four times 2^4, and 2^58 + 2^4 rounds back to 2^58 in binary64 each
    // time (half its unit is 2^5), while the exact sum 2^58 + 2^6 is a
    // binary64 number.
    const float values[] = {0x1p29f + 448.0f, 132.0f, 132.0f, 132.0f, 132.0f};
    // The first value is exact in binary32, whose step at 2^29 is 64, and 448 is seven steps.
    // Saturating to 448 leaves an error of exactly 2^29. Near 132 the step of e4m3fn is 16, so 132
    // goes to 128 with an error of 4.
    std::vector<std::uint32_t> words;
    for (const float v : values) words.push_back(Bits32(v));
    double naive = 0.0;
    for (const float v : values) {
        // The threshold of 300 only separates the saturated value, stored as 448, from those
        // stored as 128.
        const double e = v > 300.0f ? static_cast<double>(v) - 448.0 : static_cast<double>(v) - 128.0;
        naive += e * e;
    }
    // Checks the premise: if the plain loop did not lose the small squares, the exact sum expected
    // below would prove nothing about the accumulator.
    ASSERT_EQ(naive, 0x1p58);
    // Saturation is needed here: under Overflow::format the first value would become NaN in e4m3fn
    // and would have no finite error to sum.
    const ConversionPolicy saturate{Rounding::nearest_even, Overflow::saturate};
    QuantizeAccumulator fast(kBinary32, kE4M3FN, saturate);
    fast.add(std::span<const std::uint32_t>(words));
    const std::vector<UInt128> wide = Widened(words);
    for (const QuantizeReport& r : {fast.report(), QuantizeReportOf(kBinary32, wide, kE4M3FN, saturate)}) {
        // The two powers are 52 places apart, which just fits the 53 bits of a binary64
        // significand, so the expected sum is written without rounding.
        EXPECT_EQ(r.sum_squared_error, 0x1p58 + 0x1p6);
        EXPECT_EQ(r.saturated, 1U);
        EXPECT_EQ(r.rounded, 4U);
        // All five elements have an error and are expected in the list; the size is asserted
        // because entry 4 is read below.
        ASSERT_EQ(r.worst.size(), 5U);
        EXPECT_EQ(r.worst[0].index, 0U);
        EXPECT_EQ(r.worst[0].abs_error, 0x1p29);
        EXPECT_EQ(r.worst[1].index, 1U);  // four equal errors: by index
        EXPECT_EQ(r.worst[4].index, 4U);
    }

    // Errors whose squares lie beyond binary64 (1e300 saturated into
    // e4m3fn) and a tiny one: the sum of squares is infinite in binary64,
    // but the root mean square is not, and the tiny error still counts
    // in the mean ulps.
    const double big[] = {1e300, 1e300, 0x1p-9 * 1.25};
    std::vector<UInt128> patterns;
    for (const double v : big) patterns.push_back(UInt128{std::bit_cast<std::uint64_t>(v)});
    const QuantizeReport r = QuantizeReportOf(kBinary64, patterns, kE4M3FN, saturate);
    // The square of 1e300 is about 1e600, far above binary64's largest value of about 1.8e308.
    EXPECT_EQ(r.sum_squared_error, kInf);
    // Taking the root of sum_squared_error would give infinity, so rmse has to come from the sum
    // before it is rounded to binary64.
    EXPECT_TRUE(std::isfinite(r.rmse));
    // sqrt((2 (1e300 - 448)^2 + (2^-11)^2) / 3) = (1e300 - 448) sqrt(2/3), to binary64.
    EXPECT_NEAR(r.rmse / 1e300, std::sqrt(2.0 / 3.0), 1e-15);
}

TEST(QuantizeReport, TakesWhatABlockEncoderStored) {
    // A toy block of four elements that share a scale of 2: each element
    // stored as a code of e2m1 times 2, as an MX encoder would report it.
    const double values[] = {1.0, 2.9, 13.0, 0.2};
    const double stored_values[] = {1.0, 3.0, 12.0, 0.0};
    // The two lists run in parallel: element i of stored is what became of pattern i, and
    // add_stored takes them together instead of rounding the patterns itself.
    std::vector<UInt128> patterns;
    std::vector<StoredElement> stored;
    for (int i = 0; i < 4; ++i) {
        patterns.push_back(UInt128{std::bit_cast<std::uint64_t>(values[i])});
        StoredElement e;
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(stored_values[i]);
        // For a stored zero the stored_value stays as StoredElement makes it, and the report must
        // read that as zero: 0.2 stored this way is the one flushed element.
        if (stored_values[i] != 0.0) {
            e.stored_value = *ValueOf(kBinary64, UInt128{bits});
        }
        // The accumulator is given e2m1 but no scale, so it cannot tell from 12 alone that the
        // block's range ended there. Without this flag 13 stored as 12 would look like ordinary
        // rounding.
        e.saturated = i == 2;  // 12 is the block's largest (6 times 2)
        e.ulp_exponent = 0;
        stored.push_back(e);
    }
    QuantizeAccumulator accumulator(kBinary64, kE2M1, {});
    accumulator.add_stored(patterns, stored);
    const QuantizeReport r = accumulator.report();
    EXPECT_EQ(r.exact, 1U);
    EXPECT_EQ(r.rounded, 1U);
    EXPECT_EQ(r.saturated, 1U);
    EXPECT_EQ(r.flushed_to_zero, 1U);
    // The errors are 0, about 0.1, 1 and 0.2, so the saturated element at index 2 gives the
    // largest and heads the worst list.
    EXPECT_EQ(r.max_abs_error, 1.0);
    ASSERT_FALSE(r.worst.empty());
    EXPECT_EQ(r.worst[0].index, 2U);
}

// A small check of XML's form: every tag closed in order, attributes
// quoted, nothing but the five entities after '&', no '<' in text.
bool WellFormed(const std::string& xml, std::string* fault) {
    // Names of the elements still open, innermost last. The scan passes over the text once, and
    // fault is written only where the result is false.
    std::vector<std::string> open;
    std::size_t i = 0;
    while (i < xml.size()) {
        const char c = xml[i];
        if (c == '&') {
            const std::size_t end = xml.find(';', i);
            // Without a ';' the entity is empty and matches none of the five, so a lone '&' is
            // refused. A ';' much further on yields a long string that is refused in the same way.
            const std::string entity = end == std::string::npos ? "" : xml.substr(i, end - i + 1);
            if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;" && entity != "&apos;") {
                *fault = "bad entity at " + std::to_string(i);
                return false;
            }
            i = end + 1;
            continue;
        }
        if (c != '<') {
            if (c == '>') {
                *fault = "stray '>' at " + std::to_string(i);
                return false;
            }
            ++i;
            continue;
        }
        // The tag ends at the first '>', even inside quotes. An unescaped '>' in an attribute cuts
        // the tag short and is then reported as a quote not closed.
        const std::size_t end = xml.find('>', i);
        if (end == std::string::npos) {
            *fault = "tag not closed";
            return false;
        }
        std::string tag = xml.substr(i + 1, end - i - 1);
        i = end + 1;
        // The XML declaration has no closing tag, so it must not go on the stack. The position has
        // already moved past it, so continue makes progress.
        if (tag.front() == '?') continue;
        bool in_quotes = false;
        for (const char t : tag) {
            if (t == '"') in_quotes = !in_quotes;
            if (!in_quotes && (t == '<' || t == '&')) {
                *fault = "bad tag " + tag;
                return false;
            }
        }
        if (in_quotes) {
            *fault = "quote not closed in " + tag;
            return false;
        }
        if (tag.front() == '/') {
            // A closing tag has to match the innermost open name: for /g the name is g. The empty
            // test comes first because back() on an empty vector is undefined.
            if (open.empty() || open.back() != tag.substr(1)) {
                *fault = "closes " + tag + " out of order";
                return false;
            }
            open.pop_back();
        } else if (tag.back() != '/') {
            // Only the name is kept, g from a tag such as g class="a", to match what the closing
            // tag holds. Without a space find returns npos and substr takes the whole tag. A tag
            // ending in '/' closes itself and is not pushed.
            open.push_back(tag.substr(0, tag.find(' ')));
        }
    }
    if (!open.empty()) *fault = "left open: " + open.back();
    return open.empty();
}

TEST(QuantizeHistogramSvg, IsASelfContainedWellFormedPictureWithEscapedTexts) {
    FloatFormat odd = kE4M3FN;
    // The new name holds all five characters that XML escapes, and only the copy is renamed. It
    // needs ten bytes with its terminator, which the name field must have room for.
    std::strcpy(odd.name, "e4m3<&\"'>");
    const std::vector<std::uint32_t> words = MixedBinary32(3000, 11);
    QuantizeAccumulator accumulator(kBinary32, odd, {});
    accumulator.add(std::span<const std::uint32_t>(words));
    const QuantizeReport r = accumulator.report();
    const std::string svg = QuantizeHistogramSvg(r);
    std::string fault;
    EXPECT_TRUE(WellFormed(svg, &fault)) << fault;
    EXPECT_NE(svg.find("viewBox=\"0 0 960 480\""), std::string::npos);
    EXPECT_NE(svg.find("e4m3&lt;&amp;&quot;&apos;&gt;"), std::string::npos);
    // Each of these would bring in a script or something from outside the file, and the picture
    // has to stand alone.
    for (const char* absent : {"<script", "href", "url(", "@font-face", "<image"})
        EXPECT_EQ(svg.find(absent), std::string::npos) << absent;
    // The target's ranges and the exponents of its edges are shown.
    for (const char* label :
         {"flushed to zero", "subnormal", "normal", "beyond the largest finite", ">2^-10<", ">2^-6<", ">2^9<"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    // One bar per binade that holds values.
    std::size_t bars = 0;
    // This text is taken to occur once for each bar, so counting it counts the bars. Starting
    // again at at + 1 finds the next one.
    for (std::size_t at = svg.find("floor(log2|x|) = "); at != std::string::npos;
         at = svg.find("floor(log2|x|) = ", at + 1))
        ++bars;
    std::size_t filled = 0;
    // Empty binades between filled ones are in bins with a count of zero, and they must get no
    // bar; bins.size() would be too many.
    for (const std::uint64_t n : r.histogram.bins) filled += n != 0 ? 1 : 0;
    EXPECT_EQ(bars, filled);
}

TEST(QuantizeHistogram, CountsBinadesAndTheValuesApart) {
    // Nine values in all with the infinity and the NaN below: five finite non-zero ones for the
    // bins and four that must be counted outside them.
    const float values[] = {1.0f, 1.5f, 2.0f, 0.25f, 0.0f, -0.0f, 1e30f};
    std::vector<std::uint32_t> words;
    for (const float v : values) words.push_back(Bits32(v));
    words.push_back(0x7F800000u);
    words.push_back(0x7FC00000u);
    QuantizeAccumulator accumulator(kBinary32, kE4M3FN, {});
    accumulator.add(std::span<const std::uint32_t>(words));
    const QuantizeHistogram h = accumulator.report().histogram;
    EXPECT_EQ(h.lowest_exponent, -2);
    // From -2 to 99 is 99 + 2 + 1 = 102 bins. The size is asserted because bins[101] is read
    // below.
    ASSERT_EQ(h.bins.size(), 102U);  // 2^-2 .. 2^99 (1e30 lies in 2^99)
    // Bin i holds the exponent i - 2: 0.25 is in bin 0, 1.0 and 1.5 share bin 2, 2.0 is in bin 3
    // and 1e30 in bin 101. Bin 1, for 2^-1, stays empty.
    EXPECT_EQ(h.bins[0], 1U);
    EXPECT_EQ(h.bins[2], 2U);
    EXPECT_EQ(h.bins[3], 1U);
    EXPECT_EQ(h.bins[101], 1U);
    EXPECT_EQ(h.zeros, 2U);
    EXPECT_EQ(h.infinities, 1U);
    EXPECT_EQ(h.nans, 1U);
    // The edges belong to the target, not to the data: 2^-10 is half the smallest subnormal 2^-9,
    // 2^-6 is the smallest normal, and the largest value 448 is 1.75 times 2^8.
    EXPECT_EQ(h.flush_below, -10);
    EXPECT_EQ(h.normal_from, -6);
    EXPECT_EQ(h.max_exponent, 8);
}

}  // namespace
}  // namespace tavolix
