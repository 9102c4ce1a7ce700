/*
 * Checks the exact decimal text of doubles against known strings and, for random bit patterns,
 * against a slow big-integer conversion. The reference splits a double into an integer m and a
 * power of two e. For e >= 0 it shifts m up and peels off decimal digits by division; for e < 0 it
 * cuts m at the binary point and draws the fraction digits by multiplication. Infinities and NaNs
 * are tested only as known values, because the reference has no case for them.
 */
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/exact_decimal.hpp"
#include "support/random_cases.hpp"

namespace {

using tavolix::testing::ExactDecimal;

// A slow reference: m * 2^e as a binary big integer, its integer part by
// repeated division by ten and its fraction digit by digit (times ten, take
// the bits above the point).
class Binary {
public:
    // Limbs run from least to most significant. The top one may be zero, so the limb count says
    // nothing about the size of the value.
    Binary(std::uint64_t m, int shift) : limbs_{static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32)} {
        for (int i = 0; i < shift; ++i) times_small(2);
    }
    void times_small(std::uint32_t k) {
        std::uint64_t carry = 0;
        for (auto& l : limbs_) {
            const std::uint64_t v = std::uint64_t{l} * k + carry;
            l = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    std::uint32_t divide_small(std::uint32_t k) {  // returns the remainder
        std::uint64_t rem = 0;
        for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
            // rem stays below k, so v / k fits in 32 bits.
            const std::uint64_t v = (rem << 32) | *it;
            *it = static_cast<std::uint32_t>(v / k);
            rem = v % k;
        }
        return static_cast<std::uint32_t>(rem);
    }
    bool zero() const {
        for (auto l : limbs_)
            if (l) return false;
        return true;
    }
    // Splits off the bits from `bit` up as a small number (used below 2^4).
    std::uint32_t take_above(int bit) {
        std::uint32_t v = 0;
        // Four bits suffice: a fraction below 1 times ten stays below 10. Clearing them leaves the
        // next fraction. For 1.5, k is 52 and r is 2^51; times ten is 5 * 2^52, which yields digit
        // 5 and leaves zero.
        for (int b = bit + 3; b >= bit; --b) {
            const auto i = static_cast<std::size_t>(b / 32);
            if (i < limbs_.size()) {
                v = (v << 1) | ((limbs_[i] >> (b % 32)) & 1);
                limbs_[i] &= ~(1u << (b % 32));
            } else {
                v <<= 1;
            }
        }
        return v;
    }

private:
    std::vector<std::uint32_t> limbs_;
};

std::string reference(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & 0xFFFFFFFFFFFFFu;
    if (biased) m |= 1ull << 52;
    // m counts units of the last fraction bit, hence 1023 + 52. Subnormals share the exponent of
    // biased value 1 but lack the implicit bit.
    const int e = (biased ? biased : 1) - 1075;
    std::string integer, fraction;
    if (e >= 0) {
        Binary n(m, e);
        do integer.insert(integer.begin(), static_cast<char>('0' + n.divide_small(10)));
        while (!n.zero());
    } else {
        const int k = -e;
        // m is below 2^53, so from k = 64 the integer part is 0, and shifting by k would be
        // undefined.
        integer = std::to_string(k >= 64 ? 0 : m >> k);
        Binary r(k >= 64 ? m : m & ((1ull << k) - 1), 0);
        // Ends after at most k digits, since each factor of ten removes one power of two from the
        // denominator.
        while (!r.zero()) {
            r.times_small(10);
            fraction += static_cast<char>('0' + r.take_above(k));
        }
    }
    while (integer.size() > 1 && integer[0] == '0') integer.erase(0, 1);
    std::string text = integer + (fraction.empty() ? "" : "." + fraction);
    return (bits >> 63 ? "-" : "") + text;
}

TEST(ExactDecimal, KnownValues) {
    EXPECT_EQ(ExactDecimal(0.1), "0.1000000000000000055511151231257827021181583404541015625");
    EXPECT_EQ(ExactDecimal(1.5), "1.5");
    EXPECT_EQ(ExactDecimal(-2.0), "-2");
    EXPECT_EQ(ExactDecimal(0.0), "0");
    EXPECT_EQ(ExactDecimal(-0.0), "-0");
    EXPECT_EQ(ExactDecimal(1e23), "99999999999999991611392");
    EXPECT_EQ(ExactDecimal(std::bit_cast<double>(0x7FF0000000000000ull)), "INF");
    EXPECT_EQ(ExactDecimal(std::bit_cast<double>(0xFFF8000000000000ull)), "NAN");
    const std::string tiny = ExactDecimal(0x1p-1074);  // the smallest subnormal: 1074 places
    EXPECT_EQ(tiny.size(), 2u + 1074u);
    EXPECT_EQ(tiny.substr(0, 12), "0.0000000000");
    EXPECT_EQ(tiny.substr(tiny.size() - 3), "625");  // 5^1074 ends in 5
    // 2^-1074 is about 4.94065e-324, so 323 zeros follow the point.
    EXPECT_EQ(tiny.substr(2 + 323, 6), "494065");
    EXPECT_EQ(ExactDecimal(0x1.fffffffffffffp1023).size(), 309u);
}

TEST(ExactDecimal, MatchesSlowReferenceOnRandomDoubles) {
    auto rng = tavolix::testing::seeded_engine();
    const std::uint64_t n = tavolix::testing::random_case_count(20'000);
    for (std::uint64_t i = 0; i < n; ++i) {
        std::uint64_t bits = rng();
        // Clears the exponent field but keeps the sign, giving subnormals that random bits would
        // rarely hit.
        if (i % 5 == 0) bits &= 0x800FFFFFFFFFFFFFu;
        if ((bits & 0x7FF0000000000000u) == 0x7FF0000000000000u) continue;
        const double v = std::bit_cast<double>(bits);
        ASSERT_EQ(ExactDecimal(v), reference(v)) << tavolix::testing::hex64(bits);
    }
}

}  // namespace
