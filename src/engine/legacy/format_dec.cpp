#include "tavolix/legacy/format_dec.hpp"

#include "tavolix/format/binary64.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#include "legacy/working_format.hpp"
#include "legacy/working_powers.hpp"
#include "support/decimal_digits.hpp"
#include "tavolix/support/fixed_text.hpp"

namespace tavolix {
namespace {

constexpr std::uint64_t kTen15 = 1'000'000'000'000'000u;
constexpr std::uint64_t kTen17 = 100'000'000'000'000'000u;
constexpr std::uint64_t kTen18 = 1'000'000'000'000'000'000u;

// The 15 significant digits (trailing zeros dropped) and the decimal
// exponent E with |v| ~ 0.d1d2...dn * 10^E.
struct DecimalForm {
    char digits[15];
    int count;
    int exponent;
};

// Decimal exponent estimate from the binary one: 19728/65536 lies just below
// log10(2). The shift floors toward minus infinity for negative b as well.
constexpr int estimate_exponent(int b) { return ((b * 19728) >> 16) + 1; }

void put_pair(std::uint64_t n, char* digits) { std::memcpy(digits, &kDigitPairs[2 * n], 2); }

// Four digits of n < 10000, as two pairs found side by side.
void put_four(std::uint64_t n, char* digits) {
    put_pair(n / 100, digits);
    put_pair(n % 100, digits + 2);
}

// The decimal digits of n > 0 without its trailing zeros, most significant
// first, and their count. The n of a rendering has exactly 15 digits: they
// are written as two independent runs of digit pairs rather than one digit
// after the other, each waiting for the division before it.
int significant_digits(std::uint64_t n, char (&digits)[15]) {
    int count = 0;
    if (n >= kTen15 / 10 && n < kTen15) {
        const std::uint64_t high = n / 100'000'000;  // seven digits
        const std::uint64_t low = n % 100'000'000;   // eight
        digits[0] = static_cast<char>('0' + high / 1'000'000);
        put_pair(high / 10'000 % 100, digits + 1);
        put_four(high % 10'000, digits + 3);
        put_four(low / 10'000, digits + 7);
        put_four(low % 10'000, digits + 11);
        count = 15;
        while (digits[count - 1] == '0') --count;
        return count;
    }
    while (n % 10 == 0) n /= 10;
    char reversed[20] = {};
    while (n != 0) {
        reversed[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    for (int i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    return count;
}

std::uint64_t scaled_to_18_digits(ext::Ext x, int exponent) {
    return ext::round_to_integer(powers::scale_by_power_of_ten(x, 18 - exponent));
}

DecimalForm decimal_form(ext::Ext x) {
    int exponent = estimate_exponent(ext::log2_floor(x));
    std::uint64_t r = scaled_to_18_digits(x, exponent);
    if (r < kTen17) {
        // In two narrow binades (b = -877 and b = -681) the estimate is one
        // too large: scale once more with the exponent it should have had.
        --exponent;
        r = scaled_to_18_digits(x, exponent);
    }
    if (r >= kTen18) {
        // One division, rounded to the working format and then to an
        // integer; no second correction follows.
        r = ext::round_to_integer(ext::div(ext::from_u64(r), ext::from_u64(10)));
        ++exponent;
    }
    // Half-up on the 16th of the 18 digits, whatever the 17th and 18th say
    // (the 16th is the first of the three that r / 1000 leaves).
    std::uint64_t n = r / 1000;
    if ((r - n * 1000) / 100 >= 5 && ++n == kTen15) {
        n = kTen15 / 10;
        ++exponent;
    }

    DecimalForm form{};
    form.exponent = exponent;
    form.count = significant_digits(n, form.digits);
    return form;
}

std::string layout(const DecimalForm& form, bool negative, std::string_view separator) {
    // At most kMaxFormatLength characters; the digits in runs of at most 15.
    FixedText<kMaxFormatLength> text;
    if (negative) text.add('-');
    const int n = form.count;
    const int e = form.exponent;
    if (e > 15 || e < -3) {
        text.add(form.digits[0]);
        if (n > 1) {
            text.add(separator);
            text.add_short(form.digits + 1, static_cast<std::size_t>(n - 1));
        }
        text.add('E');
        int x = e - 1;
        if (x < 0) {
            text.add('-');
            x = -x;
        }
        if (x >= 100) text.add(static_cast<char>('0' + x / 100));
        if (x >= 10) text.add(static_cast<char>('0' + x / 10 % 10));
        text.add(static_cast<char>('0' + x % 10));
    } else if (e >= 1) {
        if (n <= e) {
            text.add_short(form.digits, static_cast<std::size_t>(n));
            text.add(static_cast<std::size_t>(e - n), '0');
        } else {
            text.add_short(form.digits, static_cast<std::size_t>(e));
            text.add(separator);
            text.add_short(form.digits + e, static_cast<std::size_t>(n - e));
        }
    } else {
        text.add('0');
        text.add(separator);
        text.add(static_cast<std::size_t>(-e), '0');
        text.add_short(form.digits, static_cast<std::size_t>(n));
    }
    return text.str();
}

}  // namespace

std::string FormatDEC(double value, DecimalSeparator separator) {
    const std::uint64_t bits = binary64::bits_of(value);
    if (!binary64::is_finite(bits)) return binary64::special_text(bits);
    const std::uint64_t magnitude = binary64::magnitude(bits);
    if (magnitude == 0) return "0";
    return layout(decimal_form(ext::from_double_bits(magnitude)), binary64::is_negative(bits), separator.text());
}

}  // namespace tavolix
