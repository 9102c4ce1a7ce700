#include "exact/ten_powers.hpp"

#include <bit>

#include "support/assert.hpp"
#include "support/wide.hpp"

namespace tavolix {
namespace {

// Each entry truncated, below 10^(20 i) by less than one unit in its last
// place. The step is the most that leaves every factor 10^(k mod step) in
// one word (scripts/generate-ten-powers.py makes the table with the same).
constexpr int kStep = kDecimalDigitsPerWord + 1;
constexpr int kSteps = kTenPower192Limit / kStep;
constexpr TenPower192 kTable[2 * kSteps + 1] = {
#include "exact/ten_powers_table.inc"
};

// The entry times 10^r, truncated to its top 192 bits: the entry's error of
// under one unit grows by the factor, but the product loses at least
// bit_length(10^r) - 1 bits, so the result is still below by less than
// 1 + 10^r / 2^(bit_length(10^r) - 1) < 3 units. The bits dropped are
// zeros when 5^k fits in the 192 kept.
TenPower192 computed_power(int k) {
    const int r = ((k % kStep) + kStep) % kStep;
    const bool exact = k >= 0 && k <= kExactTenPower192Limit;
    TenPower192 entry = kTable[(k - r) / kStep + kSteps];
    entry.exact = exact;
    if (r == 0) return entry;
    const std::uint64_t factor = SmallPowerOfTen(r);
    // Four words of product, lowest first.
    std::uint64_t product[4];
    std::uint64_t carry = 0;
    for (int i = 0; i < 3; ++i) {
        const UInt128 p = wide::mul(entry.significand[static_cast<std::size_t>(i)], factor);
        product[i] = p.lo + carry;
        carry = p.hi + (product[i] < p.lo ? 1 : 0);
    }
    product[3] = carry;
    // The top word is nonzero (the entry's top bit times a factor of at least 10).
    const int shift = std::countl_zero(product[3]);
    TenPower192 result{};
    result.exact = exact;
    for (int i = 0; i < 3; ++i) {
        const std::uint64_t high = product[i + 1], low = product[i];
        result.significand[static_cast<std::size_t>(i)] = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
    }
    result.binary_exponent = entry.binary_exponent + 64 - shift;
    return result;
}

// The powers numbers as people type them need (10^-64 to 10^64), worked out
// once on first use: a reading of "3.14159" then takes its power from memory
// instead of a multiplication, which was an eighth of the whole reading.
constexpr int kNearPowers = 64;

const std::array<TenPower192, 2 * kNearPowers + 1>& near_powers() {
    static const auto table = [] {
        std::array<TenPower192, 2 * kNearPowers + 1> powers{};
        for (std::size_t i = 0; i < powers.size(); ++i) powers[i] = computed_power(static_cast<int>(i) - kNearPowers);
        return powers;
    }();
    return table;
}

}  // namespace

TenPower192 TenPowerTo192Bits(int k) {
    TAVOLIX_ASSERT(k >= -kTenPower192Limit && k <= kTenPower192Limit);
    const int near = k + kNearPowers;
    if (near >= 0 && near <= 2 * kNearPowers) return near_powers()[static_cast<std::size_t>(near)];
    return computed_power(k);
}

Wide320 TimesSignificand(UInt128 x, const TenPower192& power) {
    Wide320 p{};
    const std::uint64_t xs[2] = {x.lo, x.hi};
    for (std::size_t i = 0; i < 2; ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            const UInt128 w = wide::mul(xs[i], power.significand[j]);
            std::uint64_t sum = p[i + j] + w.lo;
            std::uint64_t high = w.hi + (sum < w.lo ? 1 : 0);
            sum += carry;
            high += sum < carry ? 1 : 0;
            p[i + j] = sum;
            carry = high;
        }
        p[i + 3] = carry;
    }
    return p;
}

std::uint64_t WordAt(const Wide320& w, int from) {
    TAVOLIX_ASSERT(from >= 0);
    const int index = from / 64, offset = from % 64;
    const auto at = [&](int i) { return i < 5 ? w[static_cast<std::size_t>(i)] : std::uint64_t{0}; };
    if (offset == 0) return at(index);
    return (at(index) >> offset) | (at(index + 1) << (64 - offset));
}

bool ZeroBelow(const Wide320& w, int end) {
    for (int bit = 0; bit < end; bit += 64) {
        const std::uint64_t word = WordAt(w, bit);
        if ((end - bit >= 64 ? word : word & ((std::uint64_t{1} << (end - bit)) - 1)) != 0) return false;
    }
    return true;
}

int BitLength(const Wide320& w) {
    for (int i = 4; i >= 0; --i) {
        const std::uint64_t word = w[static_cast<std::size_t>(i)];
        if (word != 0) return 64 * i + 64 - std::countl_zero(word);
    }
    return 0;
}

}  // namespace tavolix
