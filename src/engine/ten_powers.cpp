#include "ten_powers.hpp"

#include <bit>

#include "assert.hpp"
#include "wide.hpp"

namespace tavolix {
namespace {

// Each entry truncated, below 10^(20 i) by less than one unit in its last
// place. 10^19 is the largest power of ten in one word, hence the step of 20.
constexpr int kStep = 20;
constexpr int kSteps = kTenPower192Limit / kStep;
constexpr TenPower192 kTable[2 * kSteps + 1] = {
#include "ten_powers_table.inc"
};

constexpr std::uint64_t small_power_of_ten(int r) {
    std::uint64_t p = 1;
    for (int i = 0; i < r; ++i) p *= 10;
    return p;
}

}  // namespace

// The entry times 10^r, truncated to its top 192 bits: the entry's error of
// under one unit grows by the factor, but the product loses at least
// bit_length(10^r) - 1 bits, so the result is still below by less than
// 1 + 10^r / 2^(bit_length(10^r) - 1) < 3 units. The bits dropped are
// zeros when 5^k fits in the 192 kept.
TenPower192 TenPowerTo192Bits(int k) {
    TAVOLIX_ASSERT(k >= -kTenPower192Limit && k <= kTenPower192Limit);
    const int r = ((k % kStep) + kStep) % kStep;
    const bool exact = k >= 0 && k <= kExactTenPower192Limit;
    TenPower192 entry = kTable[(k - r) / kStep + kSteps];
    entry.exact = exact;
    if (r == 0) return entry;
    const std::uint64_t factor = small_power_of_ten(r);
    // Four words of product, lowest first.
    std::uint64_t product[4];
    std::uint64_t carry = 0;
    for (int i = 0; i < 3; ++i) {
        const wide::U128 p = wide::mul(entry.significand[static_cast<std::size_t>(i)], factor);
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

}  // namespace tavolix
