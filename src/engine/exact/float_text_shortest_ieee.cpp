// ShortestText of binary64, binary32, binary16 and bfloat16 written straight
// into the caller's buffer: the pattern's fields taken apart by shifts of
// the format's constant layout, the digits by ShortestDigitsIeee, the text
// laid out as every route lays it out (shortest_layout.hpp). Other formats
// take the general route (ShortestTextByDigits), copied out.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "exact/float_text_decimal.hpp"
#include "exact/shortest_digits_ieee.hpp"
#include "exact/shortest_layout.hpp"
#include "exact/ten_powers.hpp"
#include "support/assert.hpp"
#include "support/wide.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/format/special_texts.hpp"

namespace tavolix {
namespace {

// 0.digits * 10^point: the digits of a number below 10^Width as characters,
// right-aligned in a field of Width written by whole stores (a digit and
// words of eight), `first` the place of the leading one; room for a block
// beyond. (Characters kept in registers and shifted into place instead,
// which spares the load of the field just stored, measured slower.)
template <int Width>
struct FieldDigits {
    static_assert(Width <= 2 * static_cast<int>(kLayoutBlock));
    std::array<char, Width + kLayoutBlock> text{};
    int first = 0;
    int size = 0;
    int point = 0;

    // Two blocks, the second ending where the digits end (over the first
    // when there are 16 or fewer): no loop, which the compiler would make
    // one call to copy any length, and nothing stored beyond 16 characters
    // or the digits' end.
    char* put(char* out, int from, int count) const {
        const char* const digits = text.data() + first + from;
        const int last = std::max(count - static_cast<int>(kLayoutBlock), 0);
        std::memcpy(out, digits, kLayoutBlock);
        std::memcpy(out + last, digits + last, kLayoutBlock);
        return out + count;
    }
};

constexpr std::uint64_t kTenToTheEight = 100'000'000;

// binary64's at most 17 digits: one, then two words of eight.
FieldDigits<17> digits_17(std::uint64_t digits, int size, int point) {
    TAVOLIX_ASSERT(digits < kTenToTheEight * kTenToTheEight * 10);
    FieldDigits<17> d;
    const std::uint64_t high = digits / kTenToTheEight, low = digits - high * kTenToTheEight;
    const std::uint64_t top = high / kTenToTheEight, middle = high - top * kTenToTheEight;
    d.text[0] = static_cast<char>('0' + top);
    StoreWord(d.text.data() + 1, EightDigitCharacters(middle));
    StoreWord(d.text.data() + 9, EightDigitCharacters(low));
    d.first = 17 - size;
    d.size = size;
    d.point = point;
    return d;
}

// binary32's at most 9 digits: one, then a word of eight.
FieldDigits<9> digits_9(std::uint64_t digits, int size, int point) {
    TAVOLIX_ASSERT(digits < kTenToTheEight * 10);
    FieldDigits<9> d;
    const std::uint64_t top = digits / kTenToTheEight;
    d.text[0] = static_cast<char>('0' + top);
    StoreWord(d.text.data() + 1, EightDigitCharacters(digits - top * kTenToTheEight));
    d.first = 9 - size;
    d.size = size;
    d.point = point;
    return d;
}

// An integer below 2^128 in decimal at `out`: split at 10^19, the low part
// with its zeros. Only binary64's integers from 2^64 to 10^22 come here.
char* write_integer(char* out, UInt128 n) {
    constexpr int kWordDigits = kDecimalDigitsPerWord + 1;  // any word's: 2^64 - 1 has 20
    if (n.hi == 0) return std::to_chars(out, out + kWordDigits, n.lo).ptr;
    const std::uint64_t divisor = SmallPowerOfTen(kDecimalDigitsPerWord);  // top bit set, as wide::div asks
    TAVOLIX_ASSERT(n.hi < divisor);
    const wide::DivResult parts = wide::div(n.hi, n.lo, divisor);
    char* const middle = std::to_chars(out, out + kWordDigits, parts.quotient).ptr;
    char low[kDecimalDigitsPerWord];
    const auto low_size = static_cast<std::size_t>(std::to_chars(low, low + sizeof low, parts.remainder).ptr - low);
    std::memset(middle, '0', kDecimalDigitsPerWord - low_size);
    std::memcpy(middle + kDecimalDigitsPerWord - low_size, low, low_size);
    return middle + kDecimalDigitsPerWord;
}

// The all-ones biased exponent of infinities and NaNs.
constexpr int kMaxBiased(int exponent_bits) { return (1 << exponent_bits) - 1; }

char* write_general(const FloatFormat& format, UInt128 bits, char* out) {
    const std::string text = ShortestTextByDigits(format, bits);
    TAVOLIX_ASSERT(text.size() <= static_cast<std::size_t>(kShortestTextCapacity));
    return std::copy(text.begin(), text.end(), out);
}

// Subnormals with fewer significant bits than this go the general route.
// Their halfway points lie so far apart that a one-digit text below a power
// of ten can read back as well as the power itself, and be closer: 9e-41,
// not 1e-40, for bfloat16's least subnormal. ShortestDigitsIeee takes the
// larger power there (its one-digit texts are of the largest power of ten
// that reads back); from 32 on, where the halfway points lie within 1/64
// of the value, the two texts are 10% apart and cannot both read back.
constexpr std::uint64_t kLeastSignificandOfTheFastRoute = 32;

// The text of one of the four formats, Format; `bits` holds its pattern.
template <class Ieee, const FloatFormat& Format>
char* write_ieee(const FloatFormat&, UInt128 bits, char* out) {
    const std::uint64_t word = bits.lo;
    using Carrier = typename Ieee::Carrier;
    constexpr int p = Ieee::kFractionBits;
    constexpr int kWidth = 1 + Ieee::kExponentBits + p;
    const bool negative = ((word >> (kWidth - 1)) & 1) != 0;
    const int biased = static_cast<int>((word >> p) & static_cast<std::uint64_t>(kMaxBiased(Ieee::kExponentBits)));
    const auto fraction = static_cast<Carrier>(word & ((std::uint64_t{1} << p) - 1));
    if (biased == kMaxBiased(Ieee::kExponentBits)) {
        const char* const text = fraction != 0 ? kNaNText : negative ? kNegativeInfinityText : kInfinityText;
        return std::copy(text, text + std::strlen(text), out);
    }
    // The sign written always, kept only for a negative value.
    *out = '-';
    out += negative ? 1 : 0;
    if (biased == 0 && fraction < kLeastSignificandOfTheFastRoute) {
        if (fraction != 0) return write_general(Format, bits, out - (negative ? 1 : 0));
        *out = '0';
        return out + 1;
    }
    const ScaledDecimal decimal = ShortestDigitsIeee<Ieee>(fraction, biased);
    const int size = DecimalLength(decimal.digits);
    const int point = size + decimal.exponent;
    const Notation notation = NotationOf(size, point);
    if (notation.whole) {
        // The exact value m * 2^e, an integer; below 10^22 (a fixed text
        // is no longer than the scientific one, "1.2345678901234567e+21").
        constexpr int kBias = (1 << (Ieee::kExponentBits - 1)) - 1;
        const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << p);
        const int e = (biased == 0 ? 1 : biased) - kBias - p;
        if (e < 0) return write_integer(out, UInt128{m >> -e});
        return write_integer(out, UInt128{m} << e);
    }
    if constexpr (p > 23) {
        return WriteNotation(out, digits_17(decimal.digits, size, point), notation.scientific);
    } else if constexpr (p > 10) {
        return WriteNotation(out, digits_9(decimal.digits, size, point), notation.scientific);
    } else {
        // Five digits at most.
        return WriteNotation(out, WordDigits(decimal.digits, size, point), notation.scientific);
    }
}

// The fast writers' stores reach no further than the capacity: binary64's
// farthest are the block after "-", 16 digits and a point, and the
// exponent's word after "-0.00000" and 17 digits.
static_assert(1 + 16 + 1 + static_cast<int>(kLayoutBlock) <= kShortestTextCapacity);
static_assert(1 + 7 + 17 + 8 <= kShortestTextCapacity);

}  // namespace

ShortestTextWriter ShortestWriterFor(const FloatFormat& format) {
    // The width first: one comparison sends most formats on.
    switch (format.width) {
        case 64:
            if (SameEncoding(format, kBinary64)) return write_ieee<Binary64Ieee, kBinary64>;
            break;
        case 32:
            if (SameEncoding(format, kBinary32)) return write_ieee<Binary32Ieee, kBinary32>;
            break;
        case 16:
            if (SameEncoding(format, kBinary16)) return write_ieee<Binary16Ieee, kBinary16>;
            if (SameEncoding(format, kBfloat16)) return write_ieee<Bfloat16Ieee, kBfloat16>;
            break;
        default: break;
    }
    return write_general;
}

// The same choice with the writers called directly, where they inline.
char* WriteShortestText(const FloatFormat& format, UInt128 bits, char* out) {
    TAVOLIX_ASSERT(bits.bit_length() <= format.width);
    switch (format.width) {
        case 64:
            if (SameEncoding(format, kBinary64)) return write_ieee<Binary64Ieee, kBinary64>(format, bits, out);
            break;
        case 32:
            if (SameEncoding(format, kBinary32)) return write_ieee<Binary32Ieee, kBinary32>(format, bits, out);
            break;
        case 16:
            if (SameEncoding(format, kBinary16)) return write_ieee<Binary16Ieee, kBinary16>(format, bits, out);
            if (SameEncoding(format, kBfloat16)) return write_ieee<Bfloat16Ieee, kBfloat16>(format, bits, out);
            break;
        default: break;
    }
    return write_general(format, bits, out);
}

std::string ShortestText(const FloatFormat& format, UInt128 bits) {
    const ShortestTextWriter writer = ShortestWriterFor(format);
    if (writer == write_general) return ShortestTextByDigits(format, bits);
    char text[kShortestTextCapacity];
    return std::string(text, writer(format, bits, text));
}

}  // namespace tavolix
