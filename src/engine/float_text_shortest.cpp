// The shortest decimal that reads back to a pattern, by exact integer
// arithmetic: the value and the halfway points to its neighbours as
// fractions r/s, (r + high)/s and (r - low)/s scaled to one power of ten,
// then the value's digits taken off r until the digits written so far,
// rounded down or up, lie strictly between the halfway points -- or on one
// of them when the significand is even, as nearest-even reading then rounds
// back to it.
#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>

#include "assert.hpp"
#include "big_unsigned.hpp"
#include "float_text_decimal.hpp"
#include "shortest_digits.hpp"
#include "tavolix/float_round.hpp"
#include "tavolix/float_text.hpp"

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
    int point = DecimalExponentEstimate(binary_top);
    if (point >= 0) {
        times_power_of_ten(f.s, point);
    } else {
        times_power_of_ten(f.r, -point);
        times_power_of_ten(f.high, -point);
        times_power_of_ten(f.low, -point);
    }
    // The estimate is at most two short.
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
// the scaling (with the two steps the estimate may be short, and a step of
// ten for the next digit), and the sum r + high below 2s.
bool fits_in_128_bits(UInt128 m, int e, bool lower_gap_halved) {
    const int halving = lower_gap_halved ? 2 : 1;
    const int point = DecimalExponentEstimate(m.bit_length() - 1 + e);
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

// The bounds of a nonzero value of the pattern `bits`.
ReadBackBounds read_back_bounds(const FloatFormat& format, UInt128 bits, const ExactBinary& value) {
    // The canonical pattern of the value: itself, except for the x87
    // pseudo-denormals and unnormals, which no text reads back to.
    UInt128 canonical = bits;
    ExactBinary v = value;
    if (format.explicit_integer_bit) {
        canonical =
            RoundToFormat(format, value.negative, value.significand, value.exponent, false, Rounding::nearest_even);
        v = *ValueOf(format, canonical);
    }
    // A significand of exactly the integer bit is a normal power of two.
    const UInt128 power_of_two = UInt128{1} << format.fraction_bits;
    const bool lower_gap_halved =
        v.significand == power_of_two && v.exponent + format.fraction_bits > format.min_exponent();
    return ReadBackBounds{v.significand, v.exponent, lower_gap_halved, !canonical.bit(format.padding_bits)};
}

// The notations, each written after `text` (a sign or nothing).
void append_scientific(std::string& text, const DecimalDigits& d) {
    text += d.digits.front();
    if (d.digits.size() > 1) {
        text += '.';
        text.append(d.digits, 1);
    }
    text += ExponentText(d.point - 1);
}

void append_fixed(std::string& text, const DecimalDigits& d) {
    const int n = static_cast<int>(d.digits.size());
    if (d.point >= n) {
        text += d.digits;
        text.append(static_cast<std::size_t>(d.point - n), '0');
    } else if (d.point > 0) {
        const auto whole = static_cast<std::size_t>(d.point);
        text.append(d.digits, 0, whole);
        text += '.';
        text.append(d.digits, whole);
    } else {
        text += "0.";
        text.append(static_cast<std::size_t>(-d.point), '0');
        text += d.digits;
    }
}

// The shorter of the two notations, fixed when they are as long -- and an
// integer in fixed notation with every digit of its exact value (`value`,
// the magnitude), as printf's "%.0f" would write it and std::to_chars does:
// 2199023255552, not 2199023300000.
std::string styled(const DecimalDigits& d, const ExactBinary& value) {
    // The two lengths, counted rather than written.
    const int n = static_cast<int>(d.digits.size()), point = d.point;
    const int fixed_size = point >= n ? point : point > 0 ? n + 1 : 2 - point + n;
    const int exponent = point - 1 < 0 ? 1 - point : point - 1;
    TAVOLIX_ASSERT(exponent < 10000);
    const int exponent_size = 2 + (exponent >= 1000 ? 4 : exponent >= 100 ? 3 : 2);
    const int scientific_size = (n > 1 ? n + 1 : 1) + exponent_size;
    std::string text = value.negative ? "-" : "";
    if (fixed_size > scientific_size) {
        text.reserve(static_cast<std::size_t>(scientific_size) + 1);
        append_scientific(text, d);
    } else if (point > n) {
        text += ExactDecimalText(ExactBinary{false, value.significand, value.exponent});
    } else {
        text.reserve(static_cast<std::size_t>(fixed_size) + 1);
        append_fixed(text, d);
    }
    return text;
}

}  // namespace

std::string ExponentText(int exponent) {
    char buffer[16] = {'e', exponent < 0 ? '-' : '+', '0'};
    const int magnitude = exponent < 0 ? -exponent : exponent;
    // At least two digits: "e+05".
    char* const first = buffer + (magnitude < 10 ? 3 : 2);
    const auto end = std::to_chars(first, buffer + sizeof buffer, magnitude).ptr;
    return std::string(buffer, end);
}

namespace {

// binary32 and binary64 have the standard library's shortest conversion,
// which writes the very texts the general method gives (a test compares the
// two on random and edge values) many times faster.
std::optional<std::string> hardware_shortest(const FloatFormat& format, UInt128 bits) {
    char buffer[64];
    std::to_chars_result written{};
    if (SameEncoding(format, kBinary64)) {
        written = std::to_chars(buffer, buffer + sizeof buffer, std::bit_cast<double>(bits.lo));
    } else if (SameEncoding(format, kBinary32)) {
        written =
            std::to_chars(buffer, buffer + sizeof buffer, std::bit_cast<float>(static_cast<std::uint32_t>(bits.lo)));
    } else {
        return std::nullopt;
    }
    return std::string(buffer, written.ptr);
}

}  // namespace

std::string ShortestText(const FloatFormat& format, UInt128 bits) {
    const bool hardware = SameEncoding(format, kBinary64) || SameEncoding(format, kBinary32);
    if (hardware && ValueOf(format, bits)) {
        if (auto text = hardware_shortest(format, bits)) return *text;
    }
    return ShortestTextByDigits(format, bits);
}

std::string ShortestTextByDigits(const FloatFormat& format, UInt128 bits) {
    const auto value = ValueOf(format, bits);
    if (!value) return NoValueText(format, bits);
    if (value->significand.is_zero()) return value->negative ? "-0" : "0";
    const ReadBackBounds b = read_back_bounds(format, bits, *value);
    return styled(shortest_digits(b.m, b.e, b.lower_gap_halved, b.even_code), ExactBinary{value->negative, b.m, b.e});
}

std::optional<ReadBackBounds> ReadBackBoundsOf(const FloatFormat& format, UInt128 bits) {
    const auto value = ValueOf(format, bits);
    if (!value || value->significand.is_zero()) return std::nullopt;
    return read_back_bounds(format, bits, *value);
}

}  // namespace tavolix
