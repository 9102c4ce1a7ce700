#include "tavolix/exact/read_number.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

#include <bit>
#include <type_traits>

#include "exact/big_unsigned.hpp"
#include "exact/read_decimal_exact.hpp"
#include "exact/read_decimal_fast.hpp"
#include "exact/ten_powers.hpp"
#include "support/assert.hpp"
#include "support/decimal_digits.hpp"
#include "support/hex_digits.hpp"
#include "support/wide.hpp"
#include "tavolix/format/binary64.hpp"
#include "tavolix/format/float_round.hpp"

namespace tavolix {
namespace {

// Exponents saturate here: far beyond every format's range either way
// (binary128 spans about 10^-4966 to 10^4932), yet far from overflowing
// when digit counts of any text are added.
constexpr std::int64_t kExponentLimit = 1'000'000'000'000;
// A decimal magnitude beyond these overflows or underflows every format.
constexpr std::int64_t kHugeDecimal = 5000;
constexpr std::int64_t kTinyDecimal = -5000;
// Stand-ins for the values beyond all formats: exponents that overflow or
// underflow every format, small enough for plain int arithmetic.
constexpr int kHugeBinary = 20000;
constexpr int kTinyBinary = -40000;

bool take_sign(std::string_view& text) {
    if (text.empty() || (text.front() != '-' && text.front() != '+')) return false;
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

// The exponent after its mark: an optional sign and one or more digits,
// saturating; nothing when the form is wrong.
std::optional<std::int64_t> exponent_value(std::string_view text) {
    const bool negative = take_sign(text);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = std::min(value * 10 + (c - '0'), kExponentLimit);
    }
    return negative ? -value : value;
}

// Splits "mantissa[mark exponent]" at the first mark; the exponent is 0 when
// there is no mark.
std::optional<std::int64_t> cut_exponent(std::string_view& text, char lower, char upper) {
    const auto at = std::find_if(text.begin(), text.end(), [&](char c) { return c == lower || c == upper; });
    if (at == text.end()) return 0;
    const auto mark = static_cast<std::size_t>(at - text.begin());
    const auto value = exponent_value(text.substr(mark + 1));
    text = text.substr(0, mark);
    return value;
}

std::int64_t clamp_exponent(std::int64_t e) { return std::clamp(e, -kExponentLimit, kExponentLimit); }

// The rounded pattern of (N / M) * 2^binary_exponent, N and M non-zero.
UInt128 quotient_to_format(const FloatFormat& format, bool negative, BigUnsigned n, BigUnsigned m, int binary_exponent,
                           Rounding direction, Overflow overflow, RoundingFlags* flags) {
    const int p = format.precision();
    // Scale so that the quotient has p + 2 or p + 3 bits: two or more below
    // the precision decide every rounding, with the remainder as sticky.
    const int scale = p + 2 - (n.bit_length() - m.bit_length());
    if (scale >= 0) {
        n.shift_left(scale);
    } else {
        m.shift_left(-scale);
    }
    const UInt128 quotient = n.divide_to_128(m);  // n keeps the remainder
    TAVOLIX_ASSERT(quotient.bit_length() >= p + 2 && quotient.bit_length() <= p + 3);
    return RoundToFormat(format, negative, quotient, binary_exponent - scale, !n.is_zero(), {direction, overflow},
                         flags);
}

// A standard library without floating-point std::from_chars (libc++ before 17,
// as in the WebAssembly build) does not announce __cpp_lib_to_chars; there the
// exact path reads every text, to the same bits.
#if defined(__cpp_lib_to_chars)
// The copy std::from_chars can read: '.' for ','. Longer texts go the exact
// way (rare, and the copy would need the heap).
constexpr std::size_t kFastTextLimit = 64;

bool from_chars_copy(std::string_view text, char (&buffer)[kFastTextLimit], std::size_t& length) {
    if (text.size() > kFastTextLimit) return false;
    std::transform(text.begin(), text.end(), buffer, [](char c) { return c == ',' ? '.' : c; });
    length = text.size();
    return true;
}

// Whether the whole text reads in range; `bits` the value's pattern then. (A
// flag and a word rather than an optional 128-bit pattern: the answer stays
// in registers on the way out, where building the optional cost a tenth of
// the whole reading.)
template <typename T>
bool from_chars_bits(const char* first, const char* last, std::uint64_t& bits) {
    T value{};
    const auto [end, error] = std::from_chars(first, last, value);
    // Out of range leaves the value alone: the exact path decides those.
    if (error != std::errc{} || end != last) return false;
    bits = std::bit_cast<std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>>(value);
    return true;
}

// binary32 or binary64 to nearest by std::from_chars, for a text in the
// grammar that it reads in range; nothing otherwise (the exact path decides).
//
// std::from_chars, asked to read the whole text, takes exactly the decimal
// grammar but for three things: a leading '+' (dropped here, unless another
// sign follows), ',' as the separator (made a '.' in a copy), and the words
// "inf" and "nan" -- the only texts it reads to an infinity or a NaN, since
// a number too large is out of its range. So the text goes to it first, as
// it is, with no pass of our own over it.
template <typename T>
bool standard_reading(std::string_view text, std::uint64_t& bits) {
    constexpr const FloatFormat& kFormat = sizeof(T) == 8 ? kBinary64 : kBinary32;
    static_assert(std::numeric_limits<T>::digits == kFormat.precision());
    constexpr int kFractionBits = kFormat.fraction_bits;
    constexpr auto kExponentOnes = static_cast<std::uint64_t>(kFormat.max_biased());
    const auto finite = [&bits] { return (bits >> kFractionBits & kExponentOnes) != kExponentOnes; };
    if (from_chars_bits<T>(text.data(), text.data() + text.size(), bits)) return finite();
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
    } else if (text.find(',') == std::string_view::npos) {
        return false;
    }
    char buffer[kFastTextLimit];
    std::size_t length = 0;
    return from_chars_copy(text, buffer, length) && from_chars_bits<T>(buffer, buffer + length, bits) && finite();
}

bool standard_library_reading(const FloatFormat& format, std::string_view text, std::uint64_t& bits) {
    // The presets themselves first: a comparison of addresses, not of fields.
    if (&format == &kBinary64 || SameEncoding(format, kBinary64)) return standard_reading<double>(text, bits);
    if (&format == &kBinary32 || SameEncoding(format, kBinary32)) return standard_reading<float>(text, bits);
    return false;
}

// A decimal rounded in a format of at most 52 bits of precision through the
// standard library's binary64 reading d, correctly rounded to nearest: every
// value of such a format, and every point halfway between two of them, is a
// double, so the number typed and d lie between the same two of those points
// unless d is one of them. Then rounding d (with a nonzero rest, which moves
// no decision) gives the number's own pattern and flags in every direction
// and policy; otherwise, or out of binary64's reach, nothing (the exact path
// decides).
constexpr std::size_t kThroughDoubleDigits = 40;  // the typed texts, with room to spare

std::optional<UInt128> through_binary64(const FloatFormat& format, const DecimalNumber& number, Rounding direction,
                                        Overflow overflow, RoundingFlags* flags) {
    // The points that decide: the values and the halfway points, the values
    // of the format one fraction bit finer, where every code is a number.
    FloatFormat finer = format;
    finer.fraction_bits += 1;
    finer.width += 1;
    finer.specials = Specials::finite;
    if (!format.has_sign || format.explicit_integer_bit || finer.fraction_bits > binary64::kFractionBits ||
        finer.min_exponent() - finer.fraction_bits < binary64::kLeastExponent ||
        finer.max_exponent() >= binary64::kMaxExponent || number.tail_nonzero ||
        number.digits.size() > kThroughDoubleDigits) {
        return std::nullopt;
    }
    char text[kThroughDoubleDigits + 32];
    char* end = std::copy(number.digits.begin(), number.digits.end(), text);
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, number.exponent).ptr;
    double value = 0;
    const auto read = std::from_chars(text, end, value);
    if (read.ec != std::errc{} || read.ptr != end || value == 0) return std::nullopt;  // beyond binary64's range
    const std::uint64_t bits = binary64::bits_of(value);
    const int biased = static_cast<int>(bits >> binary64::kFractionBits);  // a positive value: no sign bit
    const std::uint64_t fraction = binary64::fraction(bits);
    const UInt128 significand = biased == 0 ? fraction : fraction | binary64::kHiddenBit;
    const int exponent = (biased == 0 ? 1 : biased) - binary64::kBias - binary64::kFractionBits;
    RoundingFlags finer_flags;
    RoundToFormat(finer, false, significand, exponent, false, Rounding::nearest_even, &finer_flags);
    if (!finer_flags.inexact || finer_flags.overflow) return std::nullopt;  // on a point that decides, or past them
    return RoundToFormat(format, number.negative, significand, exponent, true, {direction, overflow}, flags);
}
#else
bool standard_library_reading(const FloatFormat&, std::string_view, std::uint64_t&) { return false; }
std::optional<UInt128> through_binary64(const FloatFormat&, const DecimalNumber&, Rounding, Overflow, RoundingFlags*) {
    return std::nullopt;
}
#endif

// The text as one integer times a power of ten, when it is a decimal of
// ParseDecimalNumber's grammar with 1 to 38 significant digits; nothing
// otherwise, for the general parser to decide (more digits, a zero, or no
// number at all). One pass, and no string of the digits.
std::optional<ShortDecimal> short_decimal_of(std::string_view text) {
    ShortDecimal number;
    number.negative = take_sign(text);
    std::uint64_t high = 0;  // the first significant digits, as many as a word holds
    std::uint64_t low = 0;   // the ones after them
    int significant = 0;
    std::int64_t fraction_digits = 0;
    bool any_digit = false;
    std::size_t at = 0;
    const auto take_digits = [&](bool in_fraction) {
        for (; at < text.size() && IsDigit(text[at]); ++at) {
            any_digit = true;
            if (in_fraction) ++fraction_digits;
            const auto v = static_cast<std::uint64_t>(text[at] - '0');
            if (significant == 0 && v == 0) continue;
            if (significant == static_cast<int>(kShortDecimalDigits)) return false;
            if (significant < kDecimalDigitsPerWord)
                high = high * 10 + v;
            else
                low = low * 10 + v;
            ++significant;
        }
        return true;
    };
    if (!take_digits(false)) return std::nullopt;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        ++at;
        if (!take_digits(true)) return std::nullopt;
    }
    std::int64_t exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        const auto value = exponent_value(text.substr(at + 1));
        if (!value) return std::nullopt;
        exponent = *value;
        at = text.size();
    }
    if (at != text.size() || !any_digit || significant == 0) return std::nullopt;
    if (significant <= kDecimalDigitsPerWord) {
        number.digits = UInt128{high};
    } else {
        number.digits = wide::mul(high, SmallPowerOfTen(significant - kDecimalDigitsPerWord)) + UInt128{low};
    }
    number.exponent = exponent - fraction_digits;
    return number;
}

}  // namespace

std::optional<UInt128> ReadDecimal(const FloatFormat& format, std::string_view text, ConversionPolicy policy,
                                   RoundingFlags* flags) {
    const Rounding direction = policy.rounding;
    const Overflow overflow = policy.overflow;
    // The standard library's reading overflows to infinity and tells no flags.
    if (direction == Rounding::nearest_even && overflow == Overflow::format && flags == nullptr) {
        std::uint64_t bits = 0;
        if (standard_library_reading(format, text, bits)) return UInt128{bits};
    }
    if (const auto number = short_decimal_of(text)) {
        if (const auto bits = ShortDecimalToFormat(format, *number, {direction, overflow}, flags)) return bits;
    }
    const std::optional<DecimalNumber> number = ParseDecimalNumber(text);
    if (!number) return std::nullopt;
    return DecimalToFormat(format, *number, {direction, overflow}, flags);
}

std::optional<DecimalNumber> ParseDecimalNumber(std::string_view text) {
    DecimalNumber number;
    number.negative = take_sign(text);
    // One pass: the digits before the one separator, those after it, and
    // the exponent after its mark, which must end the text.
    const auto run_of_digits = [&text](std::size_t from) {
        std::size_t to = from;
        while (to < text.size() && IsDigit(text[to])) ++to;
        return to;
    };
    const std::size_t whole_end = run_of_digits(0);
    const std::string_view whole = text.substr(0, whole_end);
    std::size_t at = whole_end;
    std::string_view fraction;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        const std::size_t fraction_end = run_of_digits(at + 1);
        fraction = text.substr(at + 1, fraction_end - at - 1);
        at = fraction_end;
    }
    std::optional<std::int64_t> exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        exponent = exponent_value(text.substr(at + 1));
        if (!exponent) return std::nullopt;
        at = text.size();
    }
    if (at != text.size()) return std::nullopt;
    const bool any_digit = !whole.empty() || !fraction.empty();
    const auto fraction_digits = static_cast<std::int64_t>(fraction.size());
    std::int64_t dropped_digits = 0;
    // Significant digits from the first nonzero one, up to the limit; the
    // rest only counted, and whether any is nonzero noted.
    const auto take = [&](std::string_view run) {
        if (number.digits.empty()) {
            const std::size_t first = run.find_first_not_of('0');
            run = first == std::string_view::npos ? std::string_view{} : run.substr(first);
        }
        const std::size_t room = kMaxSignificantDigits - number.digits.size();
        number.digits.append(run.substr(0, room));
        if (run.size() > room) {
            const std::string_view rest = run.substr(room);
            dropped_digits += static_cast<std::int64_t>(rest.size());
            number.tail_nonzero = number.tail_nonzero || rest.find_first_not_of('0') != std::string_view::npos;
        }
    };
    number.digits.reserve(std::min(whole.size() + fraction.size(), kMaxSignificantDigits));
    take(whole);
    take(fraction);
    if (!any_digit) return std::nullopt;
    // A zero has no exponent worth keeping: "0e99999999" is plain zero.
    if (number.digits.empty()) return number;
    number.exponent = clamp_exponent(*exponent - fraction_digits + dropped_digits);
    return number;
}

std::optional<HexFloatNumber> ParseHexFloat(std::string_view text) {
    HexFloatNumber number;
    number.negative = take_sign(text);
    if (text.size() < 2 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return std::nullopt;
    text.remove_prefix(2);
    const auto exponent = cut_exponent(text, 'p', 'P');
    if (!exponent) return std::nullopt;

    int kept = 0;
    bool separator_seen = false;
    bool any_digit = false;
    std::int64_t shift = 0;  // binary places the digits kept are off by
    for (const char c : text) {
        if (c == '.') {
            if (separator_seen) return std::nullopt;
            separator_seen = true;
            continue;
        }
        const int v = HexDigitValue(c);
        if (v < 0) return std::nullopt;
        any_digit = true;
        if (separator_seen) shift -= 4;
        if (v == 0 && kept == 0) continue;
        if (kept < kMaxHexFloatDigits) {
            number.significand = (number.significand << 4) | UInt128{static_cast<std::uint64_t>(v)};
            ++kept;
        } else {
            shift += 4;
            number.tail_nonzero = number.tail_nonzero || v != 0;
        }
    }
    if (!any_digit) return std::nullopt;
    number.exponent = clamp_exponent(*exponent + shift);
    return number;
}

UInt128 DecimalToFormat(const FloatFormat& format, const DecimalNumber& number, ConversionPolicy policy,
                        RoundingFlags* flags) {
    const Rounding direction = policy.rounding;
    const Overflow overflow = policy.overflow;
    if (number.digits.empty())
        return RoundToFormat(format, number.negative, UInt128{}, 0, false, {direction, overflow}, flags);
    if (const auto bits = through_binary64(format, number, direction, overflow, flags)) return *bits;
    if (const auto bits = DecimalToFormatFast(format, number, {direction, overflow}, flags)) return *bits;
    return DecimalToFormatExact(format, number, {direction, overflow}, flags);
}

UInt128 DecimalToFormatExact(const FloatFormat& format, const DecimalNumber& number, ConversionPolicy policy,
                             RoundingFlags* flags) {
    const Rounding direction = policy.rounding;
    const Overflow overflow = policy.overflow;
    if (number.digits.empty())
        return RoundToFormat(format, number.negative, UInt128{}, 0, false, {direction, overflow}, flags);
    TAVOLIX_ASSERT(number.digits.size() <= kMaxSignificantDigits);
    TAVOLIX_ASSERT(number.exponent >= -kExponentLimit && number.exponent <= kExponentLimit);
    const int p = format.precision();
    // The value lies in [10^(magnitude-1), 10^magnitude).
    const std::int64_t magnitude = number.exponent + static_cast<std::int64_t>(number.digits.size());
    if (magnitude > kHugeDecimal)
        return RoundToFormat(format, number.negative, UInt128{1}, kHugeBinary, false, {direction, overflow}, flags);
    if (magnitude < kTinyDecimal) {
        return RoundToFormat(format, number.negative, UInt128{1} << (p + 1), kTinyBinary, true, {direction, overflow},
                             flags);
    }

    BigUnsigned digits = IntegerOfDigits(number.digits);
    auto exponent = static_cast<int>(number.exponent);
    if (number.tail_nonzero) {
        // A digit 1 one place further stands for the nonzero tail: it lies
        // on the same side of every rounding boundary as the tail itself.
        digits.multiply_add(10, 1);
        --exponent;
    }
    // digits * 10^e = digits * 5^e * 2^e: the powers of two go to the binary exponent.
    BigUnsigned denominator(UInt128{1});
    if (exponent >= 0) {
        digits.multiply_by_power_of_five(exponent);
    } else {
        denominator.multiply_by_power_of_five(-exponent);
    }
    return quotient_to_format(format, number.negative, digits, denominator, exponent, direction, overflow, flags);
}

UInt128 HexFloatToFormat(const FloatFormat& format, const HexFloatNumber& number, ConversionPolicy policy,
                         RoundingFlags* flags) {
    const Rounding direction = policy.rounding;
    const Overflow overflow = policy.overflow;
    if (number.significand.is_zero())
        return RoundToFormat(format, number.negative, UInt128{}, 0, false, {direction, overflow}, flags);
    const int p = format.precision();
    const std::int64_t top = number.exponent + number.significand.bit_length() - 1;
    if (top > kHugeBinary)
        return RoundToFormat(format, number.negative, UInt128{1}, kHugeBinary, false, {direction, overflow}, flags);
    if (top < kTinyBinary) {
        return RoundToFormat(format, number.negative, UInt128{1} << (p + 1), kTinyBinary - p, true,
                             {direction, overflow}, flags);
    }
    return RoundToFormat(format, number.negative, number.significand, static_cast<int>(number.exponent),
                         number.tail_nonzero, {direction, overflow}, flags);
}

}  // namespace tavolix
