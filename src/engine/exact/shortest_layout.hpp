// How a shortest text is laid out once its digits are known: the shorter of
// fixed and scientific notation as std::to_chars writes them, written by
// stores of whole words and blocks. One home for the layout of every route:
// the general one (float_text_shortest.cpp) and the fast writers of the IEEE
// formats (float_text_shortest_ieee.cpp).
#pragma once

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "support/assert.hpp"
#include "support/decimal_digits.hpp"

namespace tavolix {

// The writers store whole words and blocks of characters, which may go past
// the end of what is written (their buffers have that room, and later
// stores or the end of the text cover it): no call to copy a few
// characters, and no branch on how many.
inline constexpr std::size_t kLayoutBlock = 16;

// The eight bytes of a word at `out`, the lowest byte first.
inline void StoreWord(char* out, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &word, sizeof word);
    } else {
        for (std::size_t i = 0; i < sizeof word; ++i) out[i] = static_cast<char>(word >> (8 * i));
    }
}

// The characters of a text of at most eight, the first in the lowest byte.
constexpr std::uint64_t WordOf(const char (&text)[9]) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 8; ++i) word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    return word;
}

// The two digits of k < 100 as a word, the first in the low byte.
inline std::uint64_t PairCharacters(std::uint64_t k) {
    std::uint16_t pair = 0;
    std::memcpy(&pair, &kDigitPairs[static_cast<std::size_t>(2 * k)], sizeof pair);
    if constexpr (std::endian::native == std::endian::big) pair = static_cast<std::uint16_t>(pair >> 8 | pair << 8);
    return pair;
}

// The characters of n < 10^8, eight with leading zeros, the first in the
// lowest byte: four pairs, whose quotients by 100, 10^4 and 10^6 are all
// taken from n at once rather than one after the other.
inline std::uint64_t EightDigitCharacters(std::uint64_t n) {
    const std::uint64_t q2 = n / 100, q4 = n / 10'000, q6 = n / 1'000'000;
    return PairCharacters(q6) | PairCharacters(q4 - 100 * q6) << 16 | PairCharacters(q2 - 100 * q4) << 32 |
           PairCharacters(n - 100 * q2) << 48;
}

// 0.digits * 10^point: at most eight digits in a word, as characters, the
// first in the byte memory holds first. Written by stores alone, with no
// load of what was just stored (which would wait for the stores).
inline constexpr int kWordCharacters = 8;
struct WordCharacters {
    std::uint64_t characters = 0;
    int size = 0;
    int point = 0;

    // The digits from the `from`th on, `count` of them, at `out`: in two
    // shifts, so that all eight go (from 8, for no digit) without shifting by
    // the word's whole width.
    char* put(char* out, int from, int count) const {
        StoreWord(out, (characters >> (4 * from)) >> (4 * from));
        return out + count;
    }
};

// The characters of digits < 10^8 with `size` digits, the leading zeros
// shifted out.
inline WordCharacters WordDigits(std::uint64_t digits, int size, int point) {
    TAVOLIX_ASSERT(size >= 1 && size <= kWordCharacters);
    return WordCharacters{EightDigitCharacters(digits) >> (8 * (kWordCharacters - size)), size, point};
}

// A decimal exponent as std::to_chars writes it, at `out`: "e+05", "e-308".
// Two digits, the most there are in the narrow formats' texts, go with the
// "e" and the sign in one store.
inline char* WriteExponent(char* out, int exponent) {
    // '-' two after '+' in ASCII: no branch on the sign.
    const std::uint64_t sign = '+' + 2 * static_cast<std::uint64_t>(exponent < 0);
    // The magnitude unsigned, so that even the least int has one.
    const unsigned magnitude = exponent < 0 ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
    if (magnitude < 100) {
        const std::uint64_t tens = '0' + magnitude / 10, units = '0' + magnitude % 10;
        StoreWord(out, 'e' | sign << 8 | tens << 16 | units << 24);
        return out + 4;
    }
    out[0] = 'e';
    out[1] = static_cast<char>(sign);
    constexpr int kMostExponentDigits = 10;  // any int
    return std::to_chars(out + 2, out + 2 + kMostExponentDigits, magnitude).ptr;
}

// Which notation a text of `size` digits with the point `point` places
// after the first takes: the shorter, fixed when they are as long; and
// whether that is an integer shown in full (fixed, the point after the
// digits), which the caller writes from its exact value -- as printf's
// "%.0f" would and std::to_chars does: 2199023255552, not 2199023300000.
struct Notation {
    bool scientific;
    bool whole;
};
inline Notation NotationOf(int size, int point) {
    // The two lengths, counted rather than written. Fixed: the digits and
    // zeros up to the point, or the digits and a point within them, or
    // "0.", zeros and the digits. Scientific: the digits, a point after the
    // first unless alone, "e+" and two to four digits. Sums of comparisons
    // rather than a choice among the shapes, which vary from one value to
    // the next.
    const int n = size;
    const int fixed_size = n + static_cast<int>(point < n) + std::max(point - n, 0) + std::max(1 - point, 0);
    const int exponent = std::abs(point - 1);
    TAVOLIX_ASSERT(exponent < 10000);
    const int exponent_size = 4 + (exponent >= 100 ? 1 : 0) + (exponent >= 1000 ? 1 : 0);
    const int scientific_size = n + (n > 1 ? 1 : 0) + exponent_size;
    const bool scientific = fixed_size > scientific_size;
    return {scientific, !scientific && point > n};
}

// Scientific or fixed notation at `out`, after a sign or nothing: each a
// prefix, the digits up to `head`, a point, the digits after it, and an
// exponent. Not for an integer shown whole (Notation::whole).
//
//   scientific           1.25e-07   no prefix, head 1, a point unless one digit
//   fixed, within        12.5       no prefix, head at the point
//   fixed, at the end    125        no prefix, head at the end, no point
//   fixed, before        0.0125     "0." and zeros, head 0, no point
//
// Every part is written in every shape, each over what it leaves out, so
// that there is no branch on the shape, which varies from one value to the
// next as often as not. Digits hold `size` and `point` and put(out, from,
// count) their characters.
template <class Digits>
char* WriteNotation(char* out, const Digits& d, bool scientific) {
    // The parts' lengths as products of flags, not choices among them.
    const bool zeros_first = !scientific & (d.point <= 0);
    const bool point_within = !scientific & (d.point > 0) & (d.point < d.size);
    // The point is at most five places before the digits in a fixed text no
    // longer than the scientific one (its exponent has at most four digits).
    TAVOLIX_ASSERT(!zeros_first || -d.point <= 5);
    StoreWord(out, WordOf("0.000000"));
    out += static_cast<int>(zeros_first) * (2 - d.point);
    const int head = static_cast<int>(scientific) + static_cast<int>(!scientific & !zeros_first) * d.point;
    out = d.put(out, 0, head);
    *out = '.';
    out += static_cast<int>((scientific & (d.size > 1)) | point_within);
    out = d.put(out, head, d.size - head);
    char* const exponent_end = WriteExponent(out, d.point - 1);
    return scientific ? exponent_end : out;
}

}  // namespace tavolix
