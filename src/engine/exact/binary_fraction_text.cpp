// Every digit of n / 2^k without dividing: the fraction's digits come from
// multiplying it by powers of ten, the way one writes them out by hand.
//
// A binary fraction f / 2^k has exactly k digits after the point, the last
// a 5. Times 10^19 = 5^19 * 2^19 it becomes (f * 5^19) / 2^(k-19): the
// integer part is the next nineteen digits and the rest is again a binary
// fraction, 19 bits shorter. Each step is one pass of single-word
// multiplications over a number that shrinks as the digits come out, where
// turning the integer m * 5^k into decimal needs a long division per nine
// digits: for a binary128 subnormal's 11,500 digits, about 600 short passes
// instead of 1,300 long ones.
#include <algorithm>
#include <bit>
#include <charconv>
#include <vector>

#include "exact/float_text_decimal.hpp"
#include "exact/ten_powers.hpp"
#include "support/assert.hpp"
#include "support/wide.hpp"

namespace tavolix {

namespace {

// Digits per step: as many as a word holds, so that a step's integer part
// is one word (and 5^19 is one too).
constexpr int kStepDigits = kDecimalDigitsPerWord;
static_assert(kStepDigits <= kFivesPerWord);

// Writes n as exactly `width` digits, leading zeros included.
void AppendPadded(std::string& text, std::uint64_t n, int width) {
    char buffer[kDecimalDigitsPerWord + 1];  // any word's digits
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
    const auto written = static_cast<int>(end - buffer);
    TAVOLIX_ASSERT(written <= width);
    text.append(static_cast<std::size_t>(width - written), '0');
    text.append(buffer, static_cast<std::size_t>(written));
}

// The k digits after the point of f / 2^k, for 0 < f < 2^k, f given as
// `size` words (least significant first, worked on in place) with room for
// two more than k bits take.
void AppendFractionDigits(std::string& text, std::uint64_t* words, std::size_t size, int k) {
    TAVOLIX_ASSERT(k > 0 && size >= static_cast<std::size_t>(k / 64 + 2));
    std::size_t used = size;
    while (used > 0 && words[used - 1] == 0) --used;
    TAVOLIX_ASSERT(used > 0);
    const std::uint64_t five_to_step = SmallPowerOfFive(kStepDigits);

    int bits = k;
    while (bits > kStepDigits) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < used; ++i) {
            const UInt128 p = wide::mul(words[i], five_to_step);
            words[i] = p.lo + carry;
            carry = p.hi + (words[i] < p.lo ? 1 : 0);
        }
        if (carry != 0) words[used++] = carry;
        bits -= kStepDigits;

        // The integer part: the bits from `bits` up, below 10^19.
        const auto at = static_cast<std::size_t>(bits / 64);
        const int shift = bits % 64;
        std::uint64_t digits = 0;
        if (at < used) {
            digits = words[at] >> shift;
            if (shift != 0 && at + 1 < used) digits |= words[at + 1] << (64 - shift);
        }
        AppendPadded(text, digits, kStepDigits);

        // Keep the fraction: the bits below `bits`.
        if (at < used) {
            words[at] &= shift == 0 ? 0 : ~std::uint64_t{0} >> (64 - shift);
            used = at + 1;
            while (used > 0 && words[used - 1] == 0) --used;
        }
    }
    // The last digits: f / 2^bits = f * 5^bits / 10^bits exactly, f < 2^19.
    TAVOLIX_ASSERT(used <= 1);
    const std::uint64_t rest = used == 0 ? 0 : words[0];
    AppendPadded(text, rest * SmallPowerOfFive(bits), bits);
}

}  // namespace

std::string ScaledBinaryText(bool negative, BigUnsigned n, int binary_places, int decimal_places) {
    TAVOLIX_ASSERT(decimal_places >= 0);
    if (binary_places <= 0 || n.is_zero()) {
        if (binary_places < 0) n.shift_left(-binary_places);
        return PositionalText(negative, n.decimal(), decimal_places);
    }
    // Trailing zero bits only lengthen the fraction with zeros.
    const int dropped = std::min(n.trailing_zero_bits(), binary_places);
    n.shift_right(dropped);
    const int k = binary_places - dropped;
    BigUnsigned integer = n;
    integer.shift_right(k);
    std::string digits = integer.is_zero() ? std::string() : integer.decimal();
    if (k > 0) {
        // The fraction's words: on the stack for the narrow formats' values.
        constexpr std::size_t kWordsOnStack = 8;
        const std::size_t size = static_cast<std::size_t>(k / 64) + 2;
        std::uint64_t on_stack[kWordsOnStack];
        std::vector<std::uint64_t> on_heap(size > kWordsOnStack ? size : 0);
        std::uint64_t* const words = size > kWordsOnStack ? on_heap.data() : on_stack;
        n.low_words(k, size, words);
        AppendFractionDigits(digits, words, size, k);
    }
    return PositionalText(negative, digits, k + decimal_places);
}

}  // namespace tavolix
