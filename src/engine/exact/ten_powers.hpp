// Powers of ten in one word, and to 192 bits for the fast paths that read
// decimals into and write them from the wide formats: a few machine words
// where the big integers of the exact paths would take thousands of bits.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "support/assert.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix {

// 10^19 is the largest power of ten in a 64-bit word, so a word holds any 19
// decimal digits: the step of every loop that turns digits into words and
// words into digits.
inline constexpr int kDecimalDigitsPerWord = 19;
// 5^27 is the largest power of five in a word.
inline constexpr int kFivesPerWord = 27;

template <std::uint64_t base, std::size_t count>
constexpr std::array<std::uint64_t, count> PowersOf() {
    std::array<std::uint64_t, count> powers{};
    std::uint64_t p = 1;
    for (auto& power : powers) {
        power = p;
        p *= base;  // wraps after the last one, which is not kept
    }
    return powers;
}

// 10^0 to 10^19 and 5^0 to 5^27: every power of ten and of five in a word.
inline constexpr auto kPowersOfTen = PowersOf<10, kDecimalDigitsPerWord + 1>();
inline constexpr auto kPowersOfFive = PowersOf<5, kFivesPerWord + 1>();
static_assert(kPowersOfTen.back() > ~std::uint64_t{0} / 10, "10^20 does not fit");
static_assert(kPowersOfFive.back() > ~std::uint64_t{0} / 5, "5^28 does not fit");

constexpr std::uint64_t SmallPowerOfTen(int n) {
    TAVOLIX_ASSERT(n >= 0 && n <= kDecimalDigitsPerWord);
    return kPowersOfTen[static_cast<std::size_t>(n)];
}
constexpr std::uint64_t SmallPowerOfFive(int n) {
    TAVOLIX_ASSERT(n >= 0 && n <= kFivesPerWord);
    return kPowersOfFive[static_cast<std::size_t>(n)];
}

// floor(e * log10(2)), the k with 10^k <= 2^e < 10^(k+1), for |e| up to the
// limit: every binary exponent of the formats' values (binary128's reach,
// 2^-16494 to 2^16384) and every difference of two bit lengths the error
// texts ask it of (their integers stay below 10^32000 * 2^16494 < 2^123000).
// ten_powers.cpp checks the whole range.
inline constexpr int kFloorLog10Pow2Limit = 1 << 17;

constexpr int FloorLog10Pow2(int e) {
    TAVOLIX_ASSERT(e >= -kFloorLog10Pow2Limit && e <= kFloorLog10Pow2Limit);
    // log10(2) truncated to 35 bits after the point, the fewest bits whose
    // truncation is exact over the limit (34 bits miss at e = 70777). The
    // shift is arithmetic: the floor for negative e as well.
    constexpr std::int64_t kLog10Of2 = 0x2'6882'6A13;  // floor(log10(2) * 2^35)
    constexpr int kShift = 35;
    return static_cast<int>(e * kLog10Of2 >> kShift);
}

// floor(k * log2(10)), the n with 2^n <= 10^k < 2^(n+1), for |k| up to
// the limit: every power of ten the shortest writers cache. 1741647 is
// floor(log2(10) * 2^19); ten_powers.cpp checks every k of the range against
// the binary exponents of the 192-bit powers.
inline constexpr int kFloorLog2Pow10Limit = 400;

constexpr int FloorLog2Pow10(int k) {
    TAVOLIX_ASSERT(k >= -kFloorLog2Pow10Limit && k <= kFloorLog2Pow10Limit);
    constexpr std::int64_t kLog2Of10 = 1741647;
    constexpr int kShift = 19;
    return static_cast<int>(k * kLog2Of10 >> kShift);
}

// floor(log10(3/4 * 2^e)), the k with 10^k <= 3 * 2^(e-2) < 10^(k+1), for |e|
// up to the limit: where the shortest writers start for a power of two,
// whose neighbour below lies half as far as the one above. The constants are
// those that make the one multiplication exact over a wider range (Dragonbox
// takes the same); ten_powers.cpp checks every e of this one against the
// 192-bit powers.
inline constexpr int kFloorLog10ThreeQuartersPow2Limit = 1100;

constexpr int FloorLog10ThreeQuartersPow2(int e) {
    TAVOLIX_ASSERT(e >= -kFloorLog10ThreeQuartersPow2Limit && e <= kFloorLog10ThreeQuartersPow2Limit);
    constexpr std::int64_t kLog10Of2 = 631305, kLog10OfFourThirds = 261663;
    constexpr int kShift = 21;
    return static_cast<int>((e * kLog10Of2 - kLog10OfFourThirds) >> kShift);
}

// Decimal digits of x > 0, without a loop. The guess floor(bit_width(x) *
// log10(2)) is one less than the digits of 2^bit_width(x) - 1, which x has,
// or one fewer. ten_powers.cpp checks it at either end of every bit width
// and on either side of every power of ten.
constexpr int DecimalLength(std::uint64_t x) {
    const int guess = FloorLog10Pow2(std::bit_width(x | 1));
    return guess + (x >= kPowersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// significand * 2^binary_exponent <= 10^k < (significand + 3) * 2^binary_exponent,
// with the significand's top bit set: a truncation, below by less than three
// units in its last place -- or exactly 10^k when `exact`.
struct TenPower192 {
    std::array<std::uint64_t, 3> significand;  // least significant limb first
    int binary_exponent;
    bool exact = false;
};

// 10^k = 5^k * 2^k is exact in 192 bits while 5^k fits: 5^82 < 2^191.
inline constexpr int kExactTenPower192Limit = 82;

// Every decimal exponent the formats need, with room: binary128 spans about
// 10^-4966 to 10^4932, and a reading adds the digits of a text's significand.
inline constexpr int kTenPower192Limit = 5120;

// 10^k for |k| <= kTenPower192Limit: an entry of a table of every twentieth
// power times 10^(k mod 20), which fits in one word.
TenPower192 TenPowerTo192Bits(int k);

// x * significand: 320 bits, lowest word first.
using Wide320 = std::array<std::uint64_t, 5>;
Wide320 TimesSignificand(UInt128 x, const TenPower192& power);

// The 64 bits of w from bit `from` up (zeros above the top); from >= 0.
std::uint64_t WordAt(const Wide320& w, int from);

// Whether the bits of w below bit `end` are all zero.
bool ZeroBelow(const Wide320& w, int end);

int BitLength(const Wide320& w);

// 10^k rounded up to 128 bits, the top bit set: 10^k <= C * 2^(n - 127) <
// 10^k + 2^(n - 127) for n = FloorLog2Pow10(k), with equality where 10^k
// fits (k from 0 to 55). The shortest writers of binary64 multiply by these
// (Dragonbox's cached powers: the rounding up is what its error bounds
// assume), made at compile time from the 192-bit powers above for every k
// that binary64's values ask for.
inline constexpr int kLeastTenPower128 = -292;
inline constexpr int kMostTenPower128 = 326;
// The length named: an expression among a template's arguments trips up
// cppcheck's parser.
inline constexpr std::size_t kTenPowers128Count = kMostTenPower128 - kLeastTenPower128 + 1;
extern const std::array<UInt128, kTenPowers128Count> kTenPowersRoundedUp128;

inline UInt128 TenPowerRoundedUp128(int k) {
    TAVOLIX_ASSERT(k >= kLeastTenPower128 && k <= kMostTenPower128);
    return kTenPowersRoundedUp128[static_cast<std::size_t>(k - kLeastTenPower128)];
}

// The same to 64 bits (exact for k from 0 to 27), for the values of binary32,
// binary16 and bfloat16 (bfloat16's 8-bit significands reach 10^-35).
inline constexpr int kLeastTenPower64 = -35;
inline constexpr int kMostTenPower64 = 46;
inline constexpr std::size_t kTenPowers64Count = kMostTenPower64 - kLeastTenPower64 + 1;
extern const std::array<std::uint64_t, kTenPowers64Count> kTenPowersRoundedUp64;

inline std::uint64_t TenPowerRoundedUp64(int k) {
    TAVOLIX_ASSERT(k >= kLeastTenPower64 && k <= kMostTenPower64);
    return kTenPowersRoundedUp64[static_cast<std::size_t>(k - kLeastTenPower64)];
}

}  // namespace tavolix
