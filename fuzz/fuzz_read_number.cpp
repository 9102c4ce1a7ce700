// The readers of every format: decimal texts of any length, hex-floats, and
// each format's hex digits, all on the same bytes. Each reader must accept
// exactly its grammar; what it reads must be rounded as its direction says
// (checked exactly, against the value's own decimal or binary digits);
// conversions obey the same rules; and the texts of every pattern read back
// to it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/exact/read_number.hpp"
#include "tavolix/format/float_pattern.hpp"
#include "tavolix/format/float_round.hpp"

namespace {

using tavolix::ExactBinary;
using tavolix::FloatClass;
using tavolix::FloatFormat;
using tavolix::Rounding;
using tavolix::UInt128;

constexpr std::array<Rounding, 5> kDirections{Rounding::nearest_even, Rounding::nearest_away, Rounding::toward_zero,
                                              Rounding::up, Rounding::down};
using Results = std::array<UInt128, 5>;  // in the order of kDirections

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The grammars, written out independently of the readers: digits with at
// most one separator and at least one digit, an optional exponent of one or
// more decimal digits, an optional sign before each.
bool matches_number(std::string_view s, bool hex) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (hex) {
        if (s.size() < i + 2 || s[i] != '0' || (s[i + 1] != 'x' && s[i + 1] != 'X')) return false;
        i += 2;
    }
    int digits = 0;
    bool separator = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (hex ? is_hex_digit(c) : is_digit(c)) {
            ++digits;
        } else if (c == '.' || (!hex && c == ',')) {
            if (separator) return false;
            separator = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i == s.size()) return true;
    if (hex ? (s[i] != 'p' && s[i] != 'P') : (s[i] != 'e' && s[i] != 'E')) return false;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i) {
        if (!is_digit(s[i])) return false;
    }
    return true;
}

bool is_negative(const FloatFormat& f, UInt128 bits) { return bits.bit(f.width - 1); }
bool is_nan(FloatClass c) {
    return c == FloatClass::quiet_nan || c == FloatClass::signalling_nan || c == FloatClass::pseudo_nan;
}
// Whether a pattern converts as the value it holds (an x87 unnormal holds
// one by its fields, but converts to the default NaN).
bool converts_as_value(const FloatFormat& f, UInt128 bits) {
    const FloatClass c = tavolix::ClassOf(f, bits);
    return c == FloatClass::zero || c == FloatClass::subnormal || c == FloatClass::normal ||
           c == FloatClass::pseudo_denormal;
}

ExactBinary magnitude_of(const FloatFormat& f, UInt128 bits) {
    ExactBinary v = *tavolix::ValueOf(f, bits);
    v.negative = false;
    return v;
}

// a * 2^ea against b * 2^eb (non-negative): -1, 0 or 1.
int compare_binary(UInt128 a, std::int64_t ea, UInt128 b, std::int64_t eb) {
    if (a.is_zero() || b.is_zero()) return a.is_zero() ? (b.is_zero() ? 0 : -1) : 1;
    const std::int64_t ta = a.bit_length() - 1 + ea;
    const std::int64_t tb = b.bit_length() - 1 + eb;
    if (ta != tb) return ta < tb ? -1 : 1;
    // The same leading place: the shift that aligns them keeps both in 128 bits.
    if (ea > eb) a = a << static_cast<int>(ea - eb);
    if (eb > ea) b = b << static_cast<int>(eb - ea);
    return a == b ? 0 : (a < b ? -1 : 1);
}

// A decimal magnitude: significant digits without leading or trailing zeros
// (none for zero), the exponent of the last, and whether something nonzero
// lies below it.
struct Decimal {
    std::string digits;
    std::int64_t exponent = 0;
    bool tail = false;
};

Decimal decimal_of(const tavolix::DecimalNumber& n) {
    Decimal d{n.digits, n.exponent, n.tail_nonzero};
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.exponent;
    }
    return d;
}

Decimal decimal_of(const ExactBinary& v) {
    const auto n = tavolix::ParseDecimalNumber(tavolix::ExactDecimalText(v));
    FUZZ_CHECK(n.has_value());
    return decimal_of(*n);
}

int compare_decimal(const Decimal& a, const Decimal& b) {
    if (a.digits.empty() || b.digits.empty()) {
        return a.digits.empty() ? (b.digits.empty() ? 0 : -1) : 1;
    }
    const std::int64_t ma = a.exponent + static_cast<std::int64_t>(a.digits.size());
    const std::int64_t mb = b.exponent + static_cast<std::int64_t>(b.digits.size());
    if (ma != mb) return ma < mb ? -1 : 1;
    const std::size_t n = std::max(a.digits.size(), b.digits.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char ca = i < a.digits.size() ? a.digits[i] : '0';
        const char cb = i < b.digits.size() ? b.digits[i] : '0';
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.tail != b.tail) return a.tail ? 1 : -1;
    return 0;
}

// The value halfway between two neighbouring magnitudes; an infinity stands
// for the power of two above the largest finite value.
ExactBinary midpoint(const FloatFormat& f, UInt128 lo, UInt128 hi) {
    const ExactBinary a = magnitude_of(f, lo);
    const ExactBinary b = tavolix::ClassOf(f, hi) == FloatClass::infinity
                              ? ExactBinary{false, UInt128{1}, f.max_exponent() + 1}
                              : magnitude_of(f, hi);
    const int e = std::min(a.exponent, b.exponent);
    const UInt128 sum = (a.significand << (a.exponent - e)) + (b.significand << (b.exponent - e));
    return {false, sum, e - 1};
}

// The five roundings of one number into `f`, whose sign is `negative` and
// whose magnitude `compare` orders against any finite magnitude (-1: the
// number is smaller). They must bracket the number with neighbours, and
// choose between the two as their directions say.
template <class Compare>
void check_rounding(const FloatFormat& f, bool negative, const Results& r, const Compare& compare) {
    const UInt128 nearest_even = r[0], nearest_away = r[1], toward_zero = r[2], up = r[3], down = r[4];
    for (const UInt128 bits : r) {
        FUZZ_CHECK(bits.bit_length() <= f.width);
        FUZZ_CHECK(is_negative(f, bits) == negative);  // zeros and overflows keep the sign
        FUZZ_CHECK(!is_nan(tavolix::ClassOf(f, bits)));
    }
    FUZZ_CHECK(up == down || tavolix::NextUp(f, down) == up);
    FUZZ_CHECK(toward_zero == (negative ? up : down));
    const UInt128 lo = toward_zero;           // the smaller magnitude
    const UInt128 hi = negative ? down : up;  // the larger
    FUZZ_CHECK(tavolix::ClassOf(f, lo) != FloatClass::infinity);
    const int at_lo = compare(magnitude_of(f, lo));
    if (lo == hi) {  // exact
        FUZZ_CHECK(at_lo == 0);
        FUZZ_CHECK(nearest_even == lo && nearest_away == lo);
        return;
    }
    FUZZ_CHECK(at_lo > 0);
    if (tavolix::ClassOf(f, hi) == FloatClass::infinity) {
        FUZZ_CHECK(hi == tavolix::InfinityBits(f, negative));
        FUZZ_CHECK(lo == tavolix::MaxFiniteBits(f, negative));
    } else {
        FUZZ_CHECK(compare(magnitude_of(f, hi)) < 0);
    }
    const int at_mid = compare(midpoint(f, lo, hi));
    if (at_mid < 0) {
        FUZZ_CHECK(nearest_even == lo && nearest_away == lo);
    } else if (at_mid > 0) {
        FUZZ_CHECK(nearest_even == hi && nearest_away == hi);
    } else {  // a tie: away goes up in magnitude, even to the even last bit
        FUZZ_CHECK(nearest_away == hi);
        FUZZ_CHECK(nearest_even == (lo.bit(0) ? hi : lo));
    }
}

// Whether every value of `narrow` is one of `wide`.
bool holds_all_of(const FloatFormat& wide, const FloatFormat& narrow) {
    return narrow.precision() <= wide.precision() && narrow.max_exponent() <= wide.max_exponent() &&
           narrow.min_exponent() - narrow.precision() >= wide.min_exponent() - wide.precision();
}

// Narrowing a value to nearest and widening it back moves it by at most half
// a unit in the last place of the narrow format; widening is exact.
void check_narrowing(const FloatFormat& wide, UInt128 bits) {
    if (!converts_as_value(wide, bits)) return;
    const ExactBinary v = magnitude_of(wide, bits);
    for (const FloatFormat* narrow : tavolix::ProcessorFormats()) {
        if (narrow == &wide || !holds_all_of(wide, *narrow)) continue;
        const UInt128 w = *tavolix::ConvertFormat(wide, bits, *narrow, Rounding::nearest_even);
        if (tavolix::ClassOf(*narrow, w) == FloatClass::infinity) continue;
        const UInt128 back = *tavolix::ConvertFormat(*narrow, w, wide, Rounding::nearest_even);
        for (const Rounding d : kDirections) {
            FUZZ_CHECK(*tavolix::ConvertFormat(*narrow, w, wide, d) == back);
            FUZZ_CHECK(*tavolix::ConvertFormat(wide, back, *narrow, d) == w);
        }
        const ExactBinary b = magnitude_of(wide, back);
        const int h = tavolix::UnitInLastPlace(*narrow, w).exponent - 1;  // half the unit
        if (b.significand.is_zero()) {
            FUZZ_CHECK(compare_binary(v.significand, v.exponent, UInt128{1}, h) <= 0);
            continue;
        }
        // back - 2^h <= v <= back + 2^h, at the finer of the two places.
        const int e = std::min(b.exponent, h);
        const UInt128 scaled = b.significand << (b.exponent - e);
        const UInt128 half = UInt128{1} << (h - e);
        FUZZ_CHECK(compare_binary(v.significand, v.exponent, scaled + half, e) <= 0);
        FUZZ_CHECK(compare_binary(v.significand, v.exponent, scaled - half, e) >= 0);
    }
}

// The texts of a pattern that holds a value read back to it (its canonical
// form: an x87 pseudo-denormal or unnormal reads back as the value it holds).
void check_texts(const FloatFormat& f, UInt128 bits) {
    const auto v = tavolix::ValueOf(f, bits);
    if (!v) return;
    const UInt128 canonical =
        tavolix::RoundToFormat(f, v->negative, v->significand, v->exponent, false, Rounding::nearest_even);
    FUZZ_CHECK(tavolix::ValueOf(f, canonical).has_value());
    const auto exact = tavolix::ParseDecimalNumber(tavolix::ExactDecimalText(f, bits));
    FUZZ_CHECK(exact.has_value());
    const auto hex = tavolix::ParseHexFloat(tavolix::HexFloatText(f, bits));
    FUZZ_CHECK(hex.has_value());
    for (const Rounding d : kDirections) {
        FUZZ_CHECK(tavolix::DecimalToFormat(f, *exact, d) == canonical);
        FUZZ_CHECK(tavolix::HexFloatToFormat(f, *hex, d) == canonical);
    }
    FUZZ_CHECK(tavolix::ReadDecimal(f, tavolix::ShortestText(f, bits), Rounding::nearest_even) == canonical);
}

void check_decimal(std::string_view text) {
    const auto number = tavolix::ParseDecimalNumber(text);
    FUZZ_CHECK(number.has_value() == matches_number(text, false));
    if (!number) {
        for (const FloatFormat* f : tavolix::ProcessorFormats())
            FUZZ_CHECK(!tavolix::ReadDecimal(*f, text, Rounding::nearest_even).has_value());
        return;
    }
    FUZZ_CHECK(number->negative == (text.front() == '-'));
    FUZZ_CHECK(number->digits.empty() || number->digits.front() != '0');
    FUZZ_CHECK(number->digits.size() <= tavolix::kMaxSignificantDigits);
    for (const char c : number->digits) FUZZ_CHECK(is_digit(c));
    const Decimal value = decimal_of(*number);
    for (const FloatFormat* f : tavolix::ProcessorFormats()) {
        Results r;
        for (std::size_t k = 0; k < kDirections.size(); ++k) {
            r[k] = tavolix::DecimalToFormat(*f, *number, kDirections[k]);
            FUZZ_CHECK(tavolix::ReadDecimal(*f, text, kDirections[k]) == r[k]);
        }
        check_rounding(*f, number->negative, r,
                       [&](const ExactBinary& x) { return compare_decimal(value, decimal_of(x)); });
        check_narrowing(*f, r[0]);
        check_texts(*f, r[0]);
    }
}

void check_hex_float(std::string_view text) {
    const auto number = tavolix::ParseHexFloat(text);
    FUZZ_CHECK(number.has_value() == matches_number(text, true));
    if (!number) return;
    FUZZ_CHECK(number->negative == (text.front() == '-'));
    FUZZ_CHECK(!number->tail_nonzero || number->significand.bit_length() >= 117);
    const auto compare = [&](const ExactBinary& x) {
        const int c = compare_binary(number->significand, number->exponent, x.significand, x.exponent);
        return c != 0 ? c : (number->tail_nonzero ? 1 : 0);
    };
    for (const FloatFormat* f : tavolix::ProcessorFormats()) {
        Results r;
        for (std::size_t k = 0; k < kDirections.size(); ++k)
            r[k] = tavolix::HexFloatToFormat(*f, *number, kDirections[k]);
        check_rounding(*f, number->negative, r, compare);
        check_narrowing(*f, r[0]);
    }
}

void check_pattern(const FloatFormat& from, std::string_view text) {
    bool all_hex = static_cast<int>(text.size()) == from.hex_digits();
    for (const char c : text) all_hex = all_hex && is_hex_digit(c);
    const auto bits = tavolix::ParsePatternHex(from, text);
    FUZZ_CHECK(bits.has_value() == all_hex);
    if (!bits) return;
    FUZZ_CHECK(tavolix::ParsePatternHex(from, tavolix::PatternHex(from, *bits)) == bits);
    const FloatClass c = tavolix::ClassOf(from, *bits);
    const bool negative = is_negative(from, *bits);
    for (const FloatFormat* to : tavolix::ProcessorFormats()) {
        Results r;
        for (std::size_t k = 0; k < kDirections.size(); ++k)
            r[k] = *tavolix::ConvertFormat(from, *bits, *to, kDirections[k]);
        if (converts_as_value(from, *bits)) {
            const ExactBinary v = magnitude_of(from, *bits);
            check_rounding(*to, negative, r, [&](const ExactBinary& x) {
                return compare_binary(v.significand, v.exponent, x.significand, x.exponent);
            });
            continue;
        }
        for (const UInt128 result : r) FUZZ_CHECK(result == r[0]);  // the direction plays no part
        if (c == FloatClass::infinity) {
            FUZZ_CHECK(r[0] == tavolix::InfinityBits(*to, negative));
        } else if (is_nan(c) && c != FloatClass::pseudo_nan) {
            // Quiet, with the sign and the top bits of the payload that fit.
            FUZZ_CHECK(tavolix::ClassOf(*to, r[0]) == FloatClass::quiet_nan);
            FUZZ_CHECK(is_negative(*to, r[0]) == negative);
            const int kept = std::min(from.fraction_bits, to->fraction_bits);
            const UInt128 source = tavolix::FieldsOf(from, *bits).fraction >> (from.fraction_bits - kept);
            const UInt128 result = tavolix::FieldsOf(*to, r[0]).fraction;
            FUZZ_CHECK((result >> (to->fraction_bits - kept)) == (source | (UInt128{1} << (kept - 1))));
            FUZZ_CHECK((result & UInt128::low_mask(to->fraction_bits - kept)).is_zero());
        } else {  // the x87 encodings without a value
            FUZZ_CHECK(r[0] == tavolix::DefaultNaNBits(*to));
        }
    }
    check_narrowing(from, *bits);
    check_texts(from, *bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_decimal(text);
    check_hex_float(text);
    for (const FloatFormat* f : tavolix::ProcessorFormats()) check_pattern(*f, text);
    return 0;
}
