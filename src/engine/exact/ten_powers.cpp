#include "exact/ten_powers.hpp"

#include <bit>
#include <type_traits>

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

// FloorLog10Pow2 checked over its whole range, trusting no value of
// log10(2). Each 10^k is bracketed between lower * 2^b and upper * 2^b,
// 64-bit significands with the top bit set, rounded down and up at each
// step of a factor ten; the check fails unless both stay in one binade.
// Then 2^(b+63) < 10^k < 2^(b+64): 2^e first passes 10^k at e = b + 64,
// where floor(e * log10(2)) steps from k - 1 to k, and floor(-e * log10(2))
// from -k to -k - 1. The formula never falls and never steps by more than
// one (0 < log10(2) < 1), so agreeing on both sides of every step it agrees
// everywhere between them. Each step parts the bounds by under two units
// more: by under 2^-46 of 10^k over the 40,000 steps, far less than any 10^k
// lies from a power of two.
struct TenPowerWalk {
    // From 10^0 = 2^63 * 2^-63, where the floor is 0 (and -1 just below).
    std::uint64_t lower = std::uint64_t{1} << 63;
    std::uint64_t upper = std::uint64_t{1} << 63;
    int binary_exponent = -63;
    int k = 0;
    bool exact = FloorLog10Pow2(0) == 0 && FloorLog10Pow2(-1) == -1;  // and the bounds in one binade, so far
    bool done = false;                                                // past the limit
};

// Times ten: times 5/4 and 2^3 while 5/4 keeps the top bit in the word,
// else times 5/8 and 2^4. The quarter's or eighth's remainder rounds.
constexpr bool times_ten(TenPowerWalk& w) {
    constexpr std::uint64_t kMostTimesFiveQuarters = ~std::uint64_t{0} / 5 * 4;  // 5/4 of it is 2^64 - 1
    const bool quarters = w.upper <= kMostTimesFiveQuarters;
    if (quarters != (w.lower <= kMostTimesFiveQuarters)) return false;
    const int shift = quarters ? 2 : 3;
    const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
    w.lower = (w.lower >> shift) * 5 + ((w.lower & mask) * 5 >> shift);
    w.upper = (w.upper >> shift) * 5 + (((w.upper & mask) * 5 + mask) >> shift);
    w.binary_exponent += shift + 1;
    ++w.k;
    return true;
}

// The walk `steps` powers further, in stretches short enough for every
// compiler's budget of constant evaluation.
constexpr TenPowerWalk walked(TenPowerWalk w, int steps) {
    constexpr int kLimit = kFloorLog10Pow2Limit;
    for (; steps > 0 && w.exact && !w.done; --steps) {
        w.exact = times_ten(w);
        const int e = w.binary_exponent + 64, k = w.k;
        if (e - 1 >= kLimit) {
            w.exact = w.exact && FloorLog10Pow2(kLimit) == k - 1 && FloorLog10Pow2(-kLimit) == -k;
            w.done = true;
        } else {
            w.exact = w.exact && FloorLog10Pow2(e - 1) == k - 1 && FloorLog10Pow2(e) == k &&
                      FloorLog10Pow2(-(e - 1)) == -k && FloorLog10Pow2(-e) == -k - 1;
        }
    }
    return w;
}
constexpr int kWalkStretch = 10'000;
constexpr TenPowerWalk kWalk1 = walked(TenPowerWalk{}, kWalkStretch);
constexpr TenPowerWalk kWalk2 = walked(kWalk1, kWalkStretch);
constexpr TenPowerWalk kWalk3 = walked(kWalk2, kWalkStretch);
constexpr TenPowerWalk kWalk4 = walked(kWalk3, kWalkStretch);
static_assert(kWalk4.exact && kWalk4.done);

// The entry times 10^r, truncated to its top 192 bits: the entry's error of
// under one unit grows by the factor, but the product loses at least
// bit_length(10^r) - 1 bits, so the result is still below by less than
// 1 + 10^r / 2^(bit_length(10^r) - 1) < 3 units. The bits dropped are
// zeros when 5^k fits in the 192 kept.
constexpr TenPower192 computed_power(int k) {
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
        const std::uint64_t word = entry.significand[static_cast<std::size_t>(i)];
        const UInt128 p = std::is_constant_evaluated() ? wide::mul_portable(word, factor) : wide::mul(word, factor);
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

// FloorLog2Pow10 against the binade of every power it is asked of: the
// 192-bit power's top bit is bit 191, and no truncation lies within three
// units of the next binade.
constexpr bool floor_log2_pow10_right() {
    for (int k = -kFloorLog2Pow10Limit; k <= kFloorLog2Pow10Limit; ++k) {
        const TenPower192 p = computed_power(k);
        if (p.significand[2] == ~std::uint64_t{0} && p.significand[1] == ~std::uint64_t{0}) return false;
        if (FloorLog2Pow10(k) != p.binary_exponent + 191) return false;
    }
    return true;
}
static_assert(floor_log2_pow10_right());

// FloorLog10ThreeQuartersPow2 against the powers: 3 * 2^(e-2) lies between
// 2^(e-1) and 2^e, so its floor is FloorLog10Pow2(e) = K or one less, less
// exactly when 10^K lies above 3 * 2^(e-2) -- in the binade of 2^(e-1)
// (or 10^K = 2^e, at e = 0), with a significand above 3/2 (3 * 2^190 of
// 2^191), which the top word tells where it is not 0xC000000000000000.
constexpr bool floor_log10_three_quarters_pow2_right() {
    constexpr std::uint64_t kThreeHalves = std::uint64_t{3} << 62;
    for (int e = -kFloorLog10ThreeQuartersPow2Limit; e <= kFloorLog10ThreeQuartersPow2Limit; ++e) {
        const int k = FloorLog10Pow2(e);
        const TenPower192 p = computed_power(k);
        const int binade = p.binary_exponent + 191;
        if (p.significand[2] == kThreeHalves) return false;
        const bool above = (binade == e) || (binade == e - 1 && p.significand[2] > kThreeHalves);
        if (FloorLog10ThreeQuartersPow2(e) != k - (above ? 1 : 0)) return false;
    }
    return true;
}
static_assert(floor_log10_three_quarters_pow2_right());

// The 192-bit power's top bits rounded up: its truncation lies below 10^k
// by less than three units, so the bits below those kept decide the
// truncation's top bits unless they are within three of overflowing (the
// checks below find that nowhere); then one more unless all of 10^k fits.
struct RoundedUp {
    UInt128 top;
    bool sure;
};
constexpr RoundedUp rounded_up_128(int k) {
    const TenPower192 p = computed_power(k);
    const UInt128 top{p.significand[2], p.significand[1]};
    const bool fits = p.exact && p.significand[0] == 0;
    return {fits ? top : top + UInt128{1}, p.significand[0] <= ~std::uint64_t{0} - 3 && top != ~UInt128{}};
}
constexpr RoundedUp rounded_up_64(int k) {
    const TenPower192 p = computed_power(k);
    const bool fits = p.exact && p.significand[1] == 0 && p.significand[0] == 0;
    const bool sure = !(p.significand[1] == ~std::uint64_t{0} && p.significand[0] > ~std::uint64_t{0} - 3) &&
                      p.significand[2] != ~std::uint64_t{0};
    return {UInt128{fits ? p.significand[2] : p.significand[2] + 1}, sure};
}

template <class Table, class Round>
constexpr bool made_surely(const Table& table, int least, Round round) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!round(least + static_cast<int>(i)).sure) return false;
    }
    return true;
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

constexpr std::array<UInt128, kTenPowers128Count> rounded_up_table_128() {
    std::array<UInt128, kTenPowers128Count> table{};
    for (std::size_t i = 0; i != kTenPowers128Count; ++i)
        table[i] = rounded_up_128(kLeastTenPower128 + static_cast<int>(i)).top;
    return table;
}

constexpr std::array<std::uint64_t, kTenPowers64Count> rounded_up_table_64() {
    std::array<std::uint64_t, kTenPowers64Count> table{};
    for (std::size_t i = 0; i != kTenPowers64Count; ++i)
        table[i] = rounded_up_64(kLeastTenPower64 + static_cast<int>(i)).top.lo;
    return table;
}

}  // namespace

constexpr std::array<UInt128, kTenPowers128Count> kTenPowersRoundedUp128 = rounded_up_table_128();
static_assert(made_surely(kTenPowersRoundedUp128, kLeastTenPower128, rounded_up_128));

constexpr std::array<std::uint64_t, kTenPowers64Count> kTenPowersRoundedUp64 = rounded_up_table_64();
static_assert(made_surely(kTenPowersRoundedUp64, kLeastTenPower64, rounded_up_64));

// DecimalLength's guess checked where it could go wrong: at either end of
// every bit width and on either side of every power of ten, against a count
// by division.
constexpr int decimal_length_by_division(std::uint64_t x) {
    int length = 1;
    for (; x >= 10; x /= 10) ++length;
    return length;
}
constexpr bool decimal_lengths_right() {
    for (int bits = 1; bits <= 64; ++bits) {
        const std::uint64_t least = std::uint64_t{1} << (bits - 1), most = least - 1 + least;
        if (DecimalLength(least) != decimal_length_by_division(least)) return false;
        if (DecimalLength(most) != decimal_length_by_division(most)) return false;
    }
    for (const std::uint64_t power : kPowersOfTen) {
        if (DecimalLength(power) != decimal_length_by_division(power)) return false;
        if (power > 1 && DecimalLength(power - 1) != decimal_length_by_division(power - 1)) return false;
    }
    return true;
}
static_assert(decimal_lengths_right());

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
