// The shortest decimal that reads back to a pattern, by exact integer
// arithmetic: the value and the halfway points to its neighbours as
// fractions r/s, (r + high)/s and (r - low)/s scaled to one power of ten,
// then the value's digits taken off r until the digits written so far,
// rounded down or up, lie strictly between the halfway points -- or on one
// of them when the significand is even, as nearest-even reading then rounds
// back to it.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "exact/big_unsigned.hpp"
#include "exact/float_text_decimal.hpp"
#include "exact/shortest_digits.hpp"
#include "exact/shortest_layout.hpp"
#include "exact/ten_powers.hpp"
#include "support/assert.hpp"
#include "support/decimal_digits.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/format/float_round.hpp"

namespace tavolix {
namespace {

// The arithmetic of the digit generation on two kinds of integer: 128 bits
// where every number of the generation fits (the narrow formats, and values
// of the wider ones not far from one), and BigUnsigned for the rest. The
// steps are one template, so both give the very same digits.
void times10(UInt128& x) { x = (x << 3) + (x << 1); }
void times10(BigUnsigned& x) { x.multiply_add(10, 0); }
void times_power_of_ten(UInt128& x, int k) {
    for (; k > 0; --k) times10(x);
}
void times_power_of_ten(BigUnsigned& x, int k) { x.multiply_by_power_of_ten(k); }
int compared(UInt128 a, UInt128 b) { return a < b ? -1 : a == b ? 0 : 1; }
int compared(const BigUnsigned& a, const BigUnsigned& b) { return compare(a, b); }
void shifted_left(UInt128& x, int bits) { x = x << bits; }
void shifted_left(BigUnsigned& x, int bits) { x.shift_left(bits); }
void added(UInt128& x, UInt128 y) { x = x + y; }
void added(BigUnsigned& x, const BigUnsigned& y) { x.add(y); }
// floor(r / s) for r below 10 s, r keeping the remainder: by subtraction on
// 128 bits, by long division on big numbers (one pass, not up to nine).
int next_digit(UInt128& r, UInt128 s) {
    int digit = 0;
    for (; r >= s; ++digit) r = r - s;
    return digit;
}
int next_digit(BigUnsigned& r, const BigUnsigned& s) { return static_cast<int>(r.divide_to_128(s).lo); }
UInt128 integer_of(UInt128 n, UInt128) { return n; }
BigUnsigned integer_of(UInt128 n, const BigUnsigned&) { return BigUnsigned(n); }

// The numbers the digits are taken from: value r/s, halfway up (r + high)/s,
// halfway down (r - low)/s.
template <class N>
struct Fractions {
    N r, s, high, low;
    bool boundaries_read_back = false;  // the halfway points round to the value
};

// m * 2^e with the gap below it half the gap above when `lower_gap_halved`
// (the value is a power of two whose predecessor lies in the binade below).
// The halfway points read back when the code is even (ties go to it).
template <class N>
Fractions<N> fractions_of(UInt128 m, int e, bool lower_gap_halved, bool even_code) {
    const N one = integer_of(UInt128{1}, N{});
    Fractions<N> f{integer_of(m, N{}), one, one, one};
    if (e >= 0) {
        shifted_left(f.r, e);
        shifted_left(f.high, e);
        shifted_left(f.low, e);
    } else {
        shifted_left(f.s, -e);
    }
    // Doubled, the halfway points are whole; quadrupled when the gap below is
    // a half: then high is two units and low one.
    const int halving = lower_gap_halved ? 2 : 1;
    shifted_left(f.r, halving);
    shifted_left(f.s, halving);
    if (lower_gap_halved) shifted_left(f.high, 1);
    f.boundaries_read_back = even_code;
    return f;
}

// Whether the digits rounded up read back: r + high reaches s, the halfway
// point up lies at or beyond them (on them counts only when it reads back).
template <class N>
bool reaches_next(const Fractions<N>& f) {
    N sum = f.r;
    added(sum, f.high);
    const int c = compared(sum, f.s);
    return f.boundaries_read_back ? c >= 0 : c > 0;
}

// Whether the digits as they stand read back: r is within low of them.
template <class N>
bool within_low(const Fractions<N>& f) {
    const int c = compared(f.r, f.low);
    return f.boundaries_read_back ? c <= 0 : c < 0;
}

// Scales by the power of ten that brings r/s into [0.1, 1): the first digit
// taken is the value's first significant one. (Scaling by where the halfway
// point up lies instead would start one place early for a value just below a
// power of ten, and miss a closer one-digit text below it: 9e-41, not 1e-40,
// for the smallest bfloat16 subnormal.)
template <class N>
int scale_to_first_digit(Fractions<N>& f, int binary_top) {
    int point = FloorLog10Pow2(binary_top);
    if (point >= 0) {
        times_power_of_ten(f.s, point);
    } else {
        times_power_of_ten(f.r, -point);
        times_power_of_ten(f.high, -point);
        times_power_of_ten(f.low, -point);
    }
    // r/s, the value over 10^point, lies in [1, 20): one or two steps more.
    while (compared(f.r, f.s) >= 0) {
        times10(f.s);
        ++point;
    }
    return point;
}

// The digits, one at a time, until the text rounded at the current digit
// lies within the halfway points; the last digit is the closer of the two
// candidates then, and rounding up may carry into the digits before.
template <class N>
void generate_digits(Fractions<N>& f, DecimalDigits& d) {
    for (;;) {
        times10(f.r);
        times10(f.high);
        times10(f.low);
        const int digit = next_digit(f.r, f.s);
        const bool down_reads_back = within_low(f);
        const bool up_reads_back = reaches_next(f);
        d.digits += static_cast<char>('0' + digit);
        if (!down_reads_back && !up_reads_back) continue;
        bool up = up_reads_back;
        if (down_reads_back && up_reads_back) {
            N twice = f.r;
            shifted_left(twice, 1);
            const int c = compared(twice, f.s);
            up = c > 0 || (c == 0 && digit % 2 == 1);
        }
        if (up) RoundUpLastDigit(d);
        return;
    }
}

template <class N>
DecimalDigits shortest_digits_on(UInt128 m, int e, bool lower_gap_halved, bool even_code) {
    Fractions<N> f = fractions_of<N>(m, e, lower_gap_halved, even_code);
    DecimalDigits d;
    d.point = scale_to_first_digit(f, m.bit_length() - 1 + e);
    generate_digits(f, d);
    TAVOLIX_ASSERT(!d.digits.empty() && d.digits.front() != '0');
    return d;
}

// Bits a power of ten takes, from above: 10 / 3 > log2(10).
int power_of_ten_bits(int k) { return k * 10 / 3 + 1; }

// Whether every number of the generation stays below 2^127: s and r after
// the scaling (with the two steps of ten it takes after the first power, and
// one for the next digit), and the sum r + high below 2s.
bool fits_in_128_bits(UInt128 m, int e, bool lower_gap_halved) {
    const int halving = lower_gap_halved ? 2 : 1;
    const int point = FloorLog10Pow2(m.bit_length() - 1 + e);
    const int s_bits = (e < 0 ? -e : 0) + halving + 1 + (point > 0 ? power_of_ten_bits(point) : 0) + 8;
    const int r_bits = m.bit_length() + (e > 0 ? e : 0) + halving + (point < 0 ? power_of_ten_bits(-point) : 0) + 4;
    constexpr int kRoom = 126;  // one bit for r + high, below 2^127
    return s_bits <= kRoom && r_bits <= kRoom;
}

DecimalDigits shortest_digits(UInt128 m, int e, bool lower_gap_halved, bool even_code) {
    if (auto fast = ShortestDigitsFast(m, e, lower_gap_halved, even_code)) return *std::move(fast);
    return ShortestDigitsExact(m, e, lower_gap_halved, even_code);
}

}  // namespace

void RoundUpLastDigit(DecimalDigits& d) {
    while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
    if (d.digits.empty()) {
        d.digits.push_back('1');
        ++d.point;
    } else {
        ++d.digits.back();
    }
}

DecimalDigits ShortestDigitsExact(UInt128 m, int e, bool lower_gap_halved, bool even_code) {
    if (fits_in_128_bits(m, e, lower_gap_halved)) return shortest_digits_on<UInt128>(m, e, lower_gap_halved, even_code);
    return shortest_digits_on<BigUnsigned>(m, e, lower_gap_halved, even_code);
}

namespace {

// 2^n and bit n for n < 128, by selections rather than the branches of a
// general shift.
UInt128 two_to_the(int n) {
    const std::uint64_t bit = std::uint64_t{1} << (n & 63);
    return n < 64 ? UInt128{0, bit} : UInt128{bit, 0};
}
bool bit_of(UInt128 x, int n) { return ((n < 64 ? x.lo : x.hi) >> (n & 63) & 1) != 0; }

// The bounds of the value m * 2^e of a canonical pattern `bits`.
inline ReadBackBounds bounds_of(const FloatFormat& format, UInt128 bits, UInt128 m, int e) {
    // A significand of exactly the integer bit is a normal power of two.
    const bool power_of_two = m == two_to_the(format.fraction_bits);
    const bool normal = e + format.fraction_bits > format.min_exponent();
    const bool lower_gap_halved = power_of_two && normal;
    return ReadBackBounds{m, e, lower_gap_halved, !bit_of(bits, format.padding_bits)};
}

// The bounds of a nonzero value of the pattern `bits`: those of its
// canonical pattern, itself except for the x87 pseudo-denormals and
// unnormals, which no text reads back to.
inline ReadBackBounds read_back_bounds(const FloatFormat& format, UInt128 bits, const ExactBinary& value) {
    if (!format.explicit_integer_bit) return bounds_of(format, bits, value.significand, value.exponent);
    const UInt128 canonical =
        RoundToFormat(format, value.negative, value.significand, value.exponent, false, Rounding::nearest_even);
    const ExactBinary v = *ValueOf(format, canonical);
    return bounds_of(format, canonical, v.significand, v.exponent);
}

// 0.digits * 10^point: `size` digits in memory, with room for a block
// beyond them. A 128-bit significand's shortest digits are at most 40.
constexpr std::size_t kMostDigits = 40;
struct PaddedDigits {
    std::array<char, kMostDigits + kLayoutBlock> text{};
    int size = 0;
    int point = 0;

    // The digits from the `from`th on, `count` of them, at `out`.
    char* put(char* out, int from, int count) const {
        for (int i = 0; i < count; i += static_cast<int>(kLayoutBlock)) {
            std::memcpy(out + i, text.data() + from + i, kLayoutBlock);
        }
        return out + count;
    }
};

// A magnitude that is an integer, when it fits in a word (every narrow
// format's do).
std::optional<std::uint64_t> integer_in_word(const ExactBinary& magnitude) {
    const UInt128 m = magnitude.significand;
    const int e = magnitude.exponent;
    constexpr int kWordBits = 64;
    const bool fits = m.hi == 0 && (e >= 0 ? m.bit_length() + e <= kWordBits : -e < kWordBits);
    if (!fits) return std::nullopt;
    TAVOLIX_ASSERT(e >= 0 || (m & UInt128::low_mask(-e)).is_zero());
    return e >= 0 ? m.lo << e : m.lo >> -e;
}

// Room for any shortest text -- a sign, "0." and five zeros, at most 40
// digits, a point, and an exponent of any int (written, if not kept, after
// a fixed text) -- and for a block written past the digits.
constexpr std::size_t kTextCapacity = 1 + 7 + kMostDigits + 1 + 12 + kLayoutBlock;

// The shorter of the two notations (NotationOf), an integer shown whole from
// its exact value, the magnitude m * 2^e.
template <class Digits>
std::string styled(const Digits& d, bool negative, UInt128 m, int e) {
    TAVOLIX_ASSERT(d.size <= static_cast<int>(kMostDigits));
    const Notation notation = NotationOf(d.size, d.point);
    char text[kTextCapacity];
    // The sign written always, kept only for a negative value.
    text[0] = '-';
    char* const first = text + (negative ? 1 : 0);
    char* end = nullptr;
    if (notation.whole) {
        const ExactBinary magnitude{false, m, e};
        const auto integer = integer_in_word(magnitude);
        if (!integer) return std::string(text, first) + ExactDecimalText(magnitude);
        constexpr int kWordDigits = kDecimalDigitsPerWord + 1;  // any word's: 2^64 - 1 has 20
        end = std::to_chars(first, first + kWordDigits, *integer).ptr;
    } else {
        end = WriteNotation(first, d, notation.scientific);
    }
    return std::string(text, end);
}

// The digits of the exact route, or of the fast route for the wide formats.
PaddedDigits padded(const DecimalDigits& d) {
    PaddedDigits p;
    p.size = static_cast<int>(d.digits.size());
    p.point = d.point;
    TAVOLIX_ASSERT(p.size <= static_cast<int>(kMostDigits));
    d.digits.copy(p.text.data(), d.digits.size());
    return p;
}

// The digits of the narrow route, when there are more.
PaddedDigits padded(const DecimalWord& d) {
    PaddedDigits p;
    p.size = d.size;
    p.point = d.point;
    std::to_chars(p.text.data(), p.text.data() + p.text.size(), d.digits);
    return p;
}

}  // namespace

std::string ExponentText(int exponent) {
    char buffer[16];
    return std::string(buffer, WriteExponent(buffer, exponent));
}

namespace {

// The text of a pattern: of a nonzero value, what `written` makes of it.
template <class Written>
std::string shortest_text(const FloatFormat& format, UInt128 bits, Written written) {
    const auto value = ValueOf(format, bits);
    if (!value) return NoValueText(format, bits);
    if (value->significand.is_zero()) return value->negative ? "-0" : "0";
    return written(*value);
}

// The text from the digits of the general routes.
std::string text_of(const DecimalDigits& digits, bool negative, const ReadBackBounds& b) {
    return styled(padded(digits), negative, b.m, b.e);
}

}  // namespace

std::string ShortestTextByDigits(const FloatFormat& format, UInt128 bits) {
    return shortest_text(format, bits, [&](const ExactBinary& value) {
        // A significand of one word taken as that word alone: read whole,
        // as 16 bytes, it would wait for ValueOf's two 8-byte stores of it
        // to reach the cache, longer than the rest of the decoding takes.
        if (!format.explicit_integer_bit && value.significand.hi == 0) {
            const ReadBackBounds b = bounds_of(format, bits, UInt128{value.significand.lo}, value.exponent);
            const DecimalWord narrow = ShortestDigitsNarrow(b.m.lo, b.e, b.lower_gap_halved, b.even_code);
            if (narrow.size != 0) {
                if (narrow.size <= kWordCharacters)
                    return styled(WordDigits(narrow.digits, narrow.size, narrow.point), value.negative, b.m, b.e);
                return styled(padded(narrow), value.negative, b.m, b.e);
            }
        }
        const ReadBackBounds b = read_back_bounds(format, bits, value);
        return text_of(shortest_digits(b.m, b.e, b.lower_gap_halved, b.even_code), value.negative, b);
    });
}

std::string ShortestTextByExactDigits(const FloatFormat& format, UInt128 bits) {
    return shortest_text(format, bits, [&](const ExactBinary& value) {
        const ReadBackBounds b = read_back_bounds(format, bits, value);
        return text_of(ShortestDigitsExact(b.m, b.e, b.lower_gap_halved, b.even_code), value.negative, b);
    });
}

std::optional<ReadBackBounds> ReadBackBoundsOf(const FloatFormat& format, UInt128 bits) {
    const auto value = ValueOf(format, bits);
    if (!value || value->significand.is_zero()) return std::nullopt;
    return read_back_bounds(format, bits, *value);
}

}  // namespace tavolix
