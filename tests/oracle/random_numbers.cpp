#include "oracle/random_numbers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "oracle/mpfr_reference.hpp"

namespace tavolix::oracle {
namespace {

using Rng = std::mt19937_64;

std::int64_t Between(Rng& rng, std::int64_t lo, std::int64_t hi) {
    return lo + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(hi - lo + 1));
}
bool Chance(Rng& rng, int percent) { return static_cast<int>(rng() % 100) < percent; }

// Exponents of the leading bit where something happens in a format: the
// first power of two that overflows, the smallest normal, the smallest
// subnormal, and the power below it (half of it rounds to zero or up).
std::array<int, 4> BinaryEdges(const FloatFormat& f) {
    return {f.max_exponent() + 1, f.min_exponent(), f.min_exponent() - f.precision() + 1,
            f.min_exponent() - f.precision()};
}

// The decimal magnitude m of 2^t: 10^(m-1) <= 2^t < 10^m (give or take one,
// which the spread around every edge covers).
std::int64_t DecimalMagnitude(int t) { return static_cast<std::int64_t>(std::floor(t * 0.30102999566398120)) + 1; }

UInt128 RandomBits(Rng& rng, int width) {
    const UInt128 bits{rng(), rng()};
    return bits & UInt128::low_mask(width);
}

std::string ExponentText(Rng& rng, std::int64_t value, bool force) {
    if (value == 0 && !force && Chance(rng, 70)) return "";
    std::string text(1, Chance(rng, 50) ? 'e' : 'E');
    if (value < 0) {
        text += '-';
    } else if (Chance(rng, 30)) {
        text += '+';
    }
    if (Chance(rng, 10)) text += "00";
    text += std::to_string(value < 0 ? -value : value);
    return text;
}

// The engine's text of (-1)^negative * digits * 10^exponent: a separator
// somewhere (or, now and then, none) and the exponent it then needs.
Written LayOutDecimal(Rng& rng, bool negative, const std::string& digits, std::int64_t exponent) {
    Written w;
    w.reference = (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
    w.text = negative ? "-" : (Chance(rng, 20) ? "+" : "");
    const auto n = static_cast<std::int64_t>(digits.size());
    const std::int64_t point = Chance(rng, 10) ? n : Between(rng, 0, n);
    w.text += digits.substr(0, static_cast<std::size_t>(point));
    if (point < n || Chance(rng, 50)) w.text += Chance(rng, 50) ? '.' : ',';
    w.text += digits.substr(static_cast<std::size_t>(point));
    w.text += ExponentText(rng, exponent + (n - point), false);
    return w;
}

// A value of `f` or the midpoint above it, written out exactly in decimal,
// or a hair above or below that (one unit in a decimal place far down, now
// and then beyond the 12,000 digits the engine keeps).
// Their expansions run to thousands of digits at the ends of the wide
// formats, which the engine reads in time growing with the square of their
// length: those stay a small share of the cases.
Written ExactNeighbourhood(Rng& rng, const FloatFormat& f) {
    int biased = 0;
    const int r = static_cast<int>(rng() % 100);
    if (r < 20) {
        biased = static_cast<int>(Between(rng, 0, 3));
    } else if (r < 40) {
        biased = static_cast<int>(Between(rng, f.max_biased() - 4, f.max_biased() - 1));
    } else if (r < 60) {
        biased = static_cast<int>(Between(rng, 0, f.max_biased() - 1));
    } else {
        biased = f.bias() + static_cast<int>(Between(rng, -std::min(f.bias() - 1, 150), std::min(f.bias() - 1, 150)));
    }
    // Digits of the expansion, roughly: 0.7 per binary place below one, 0.3 above.
    const int places = biased - f.bias();
    if ((places < -1400 || places > 3000) && !Chance(rng, 8)) {
        biased = f.bias() + static_cast<int>(Between(rng, -150, 150));
    }
    UInt128 fraction = RandomBits(rng, f.fraction_bits);
    if (Chance(rng, 15)) fraction = Chance(rng, 50) ? UInt128{} : UInt128::low_mask(f.fraction_bits);
    const UInt128 units = biased != 0 ? fraction | (UInt128{1} << f.fraction_bits) : fraction;
    long exponent = std::max(biased, 1) - f.bias() - f.fraction_bits;

    Integer number(units);
    if (Chance(rng, 60) || units.is_zero()) {  // the midpoint above
        mpz_mul_2exp(number.get(), number.get(), 1);
        mpz_add_ui(number.get(), number.get(), 1);
        --exponent;
    }
    std::int64_t decimal_exponent = 0;
    if (exponent >= 0) {
        mpz_mul_2exp(number.get(), number.get(), static_cast<mp_bitcnt_t>(exponent));
    } else {
        Integer five;
        mpz_ui_pow_ui(five.get(), 5, static_cast<unsigned long>(-exponent));
        mpz_mul(number.get(), number.get(), five.get());
        decimal_exponent = exponent;
    }
    if (Chance(rng, 60)) {
        const auto length = static_cast<std::int64_t>(mpz_sizeinbase(number.get(), 10));
        const std::int64_t places =
            Chance(rng, 2) ? std::max<std::int64_t>(1, 12001 - length + Between(rng, 0, 20)) : Between(rng, 1, 25);
        Integer scale;
        mpz_ui_pow_ui(scale.get(), 10, static_cast<unsigned long>(places));
        mpz_mul(number.get(), number.get(), scale.get());
        if (Chance(rng, 50)) {
            mpz_add_ui(number.get(), number.get(), 1);
        } else {
            mpz_sub_ui(number.get(), number.get(), 1);
        }
        decimal_exponent -= places;
    }
    std::string digits(mpz_sizeinbase(number.get(), 10) + 2, '\0');
    mpz_get_str(digits.data(), 10, number.get());
    digits.resize(std::char_traits<char>::length(digits.c_str()));
    return LayOutDecimal(rng, Chance(rng, 50), digits, decimal_exponent);
}

std::string RandomDigits(Rng& rng, std::int64_t n) {
    std::string digits;
    const int style = static_cast<int>(rng() % 10);
    for (std::int64_t i = 0; i < n; ++i) {
        char c = static_cast<char>('0' + rng() % 10);
        if (i == 0 && style != 0 && !Chance(rng, 10)) c = static_cast<char>('1' + rng() % 9);
        if (i > 0) {
            switch (style) {
                case 0: c = '0'; break;                                  // zero
                case 1: c = i + 1 == n ? c : '0'; break;                 // d000...0d
                case 2: c = '9'; break;                                  // d999...9
                case 3: c = i == 1 ? '5' : i + 1 == n ? c : '0'; break;  // d5000...0d
                default: break;
            }
        } else if (style == 0) {
            c = '0';
        }
        digits += c;
    }
    return digits;
}

Written GeneralDecimal(Rng& rng, const FloatFormat& near) {
    const bool negative = Chance(rng, 50);
    const std::int64_t n = Between(rng, 1, 40);
    const std::string digits = RandomDigits(rng, n);
    const int r = static_cast<int>(rng() % 100);
    if (r < 2) {  // an exponent beyond every integer type
        std::string exponent = Chance(rng, 50) ? "-" : "";
        exponent += static_cast<char>('1' + rng() % 9);
        for (std::int64_t i = Between(rng, 19, 25); i > 0; --i) exponent += static_cast<char>('0' + rng() % 10);
        Written w;
        w.reference = (negative ? "-" : "") + digits + "e" + exponent;
        w.text = (negative ? "-" : "") + digits + (Chance(rng, 50) ? "." : "") + "e" + exponent;
        return w;
    }
    std::int64_t magnitude = 0;
    if (r < 22) {
        magnitude = Between(rng, -5000, 5000);
    } else if (r < 62) {
        magnitude = DecimalMagnitude(BinaryEdges(near)[rng() % 4]) + Between(rng, -2, 2);
    } else if (r < 72) {  // the edges of every other format, and the far limits of all of them
        const auto formats = ProcessorFormats();
        const int edge = BinaryEdges(*formats[rng() % formats.size()])[rng() % 4];
        magnitude = Chance(rng, 70) ? DecimalMagnitude(edge) : (Chance(rng, 50) ? 5000 : -5000);
        magnitude += Between(rng, -2, 2);
    } else {
        magnitude = Between(rng, -25, 25);
    }
    return LayOutDecimal(rng, negative, digits, magnitude - n);
}

// Bits, most significant first, as '0' and '1'.
void AppendRandomBits(Rng& rng, std::string& bits, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) bits += rng() % 2 != 0 ? '1' : '0';
}

// After a leading one and q - 1 more bits: the bits that make it an exact tie
// at q bits, just above one, just below one, or none of these.
void AppendTieTail(Rng& rng, std::string& bits, std::int64_t room) {
    const std::int64_t zeros = Between(rng, 0, std::max<std::int64_t>(0, room - 2));
    switch (rng() % 3) {
        case 0: bits += '1' + std::string(static_cast<std::size_t>(zeros), '0'); break;
        case 1: bits += '1' + std::string(static_cast<std::size_t>(zeros), '0') + '1'; break;
        default: bits += '0' + std::string(static_cast<std::size_t>(zeros), '1'); break;
    }
}

}  // namespace

Written RandomDecimal(std::mt19937_64& rng, const FloatFormat& near) {
    return Chance(rng, 15) ? ExactNeighbourhood(rng, near) : GeneralDecimal(rng, near);
}

Written RandomHexFloat(std::mt19937_64& rng, const FloatFormat& near) {
    const bool negative = Chance(rng, 50);
    const int p = near.precision();
    std::string bits(static_cast<std::size_t>(Between(rng, 0, 3)), '0');  // where the digits start
    std::int64_t top = 0;                                                 // binary exponent of the leading one
    bool top_chosen = false;
    if (Chance(rng, 30)) {
        // A tie (or near one) at the format's precision, or at the fewer
        // bits of one of its subnormals.
        std::int64_t q = p;
        if (Chance(rng, 50)) {
            q = Between(rng, 1, p - 1);
            top = near.min_exponent() - p + q;
            top_chosen = true;
        }
        bits += '1';
        AppendRandomBits(rng, bits, q - 1);
        AppendTieTail(rng, bits, 125 - static_cast<std::int64_t>(bits.size()));
    } else if (Chance(rng, 3)) {
        bits += std::string(static_cast<std::size_t>(Between(rng, 1, 20)), '0');
    } else {
        if (Chance(rng, 90)) bits += '1';
        AppendRandomBits(rng, bits, Between(rng, 0, 127 - static_cast<std::int64_t>(bits.size())));
    }
    if (bits.empty()) bits = "0";
    while (bits.size() % 4 != 0) bits += '0';

    std::string digits;
    static const char* kLower = "0123456789abcdef";
    static const char* kUpper = "0123456789ABCDEF";
    const char* alphabet = Chance(rng, 50) ? kLower : kUpper;
    for (std::size_t i = 0; i < bits.size(); i += 4) {
        digits += alphabet[std::stoi(bits.substr(i, 4), nullptr, 2)];
    }
    const std::size_t first_one = bits.find('1');
    const std::int64_t length = static_cast<std::int64_t>(bits.size());
    // The position of the leading one counted from the last bit.
    const std::int64_t leading = first_one == std::string::npos ? 0 : length - 1 - static_cast<std::int64_t>(first_one);

    std::string exponent_text;
    if (!top_chosen) {
        const int r = static_cast<int>(rng() % 100);
        if (r < 25) {
            top = Between(rng, -41000, 21000);
        } else if (r < 65) {
            top = BinaryEdges(near)[rng() % 4] + Between(rng, -3, 3);
        } else if (r < 75) {  // the edges of every format, and the far limits of all of them
            const auto formats = ProcessorFormats();
            top = Chance(rng, 60) ? BinaryEdges(*formats[rng() % formats.size()])[rng() % 4]
                                  : (Chance(rng, 50) ? 20000 : -40000);
            top += Between(rng, -3, 3);
        } else if (r < 97) {
            top = Between(rng, -70, 70);
        } else {  // an exponent beyond every integer type
            exponent_text = Chance(rng, 50) ? "-" : "";
            exponent_text += static_cast<char>('1' + rng() % 9);
            for (std::int64_t i = Between(rng, 19, 25); i > 0; --i)
                exponent_text += static_cast<char>('0' + rng() % 10);
        }
    }
    // The digits as an integer times 2^exponent.
    const std::int64_t exponent = top - leading;

    Written w;
    const std::string sign = negative ? "-" : "";
    if (!exponent_text.empty()) {
        w.reference = sign + "0x" + digits + "p" + exponent_text;
        w.text = sign + (Chance(rng, 50) ? "0x" : "0X") + digits + (Chance(rng, 50) ? "." : "") + "p" + exponent_text;
        return w;
    }
    w.reference = sign + "0x" + digits + "p" + std::to_string(exponent);
    w.text = negative ? "-" : (Chance(rng, 20) ? "+" : "");
    w.text += Chance(rng, 50) ? "0x" : "0X";
    const auto n = static_cast<std::int64_t>(digits.size());
    const std::int64_t point = Chance(rng, 10) ? n : Between(rng, 0, n);
    w.text += digits.substr(0, static_cast<std::size_t>(point));
    if (point < n || Chance(rng, 50)) w.text += '.';
    w.text += digits.substr(static_cast<std::size_t>(point));
    const std::int64_t written = exponent + 4 * (n - point);
    if (written != 0 || Chance(rng, 50)) {
        w.text += Chance(rng, 50) ? 'p' : 'P';
        if (written < 0) {
            w.text += '-';
        } else if (Chance(rng, 30)) {
            w.text += '+';
        }
        w.text += std::to_string(written < 0 ? -written : written);
    }
    return w;
}

UInt128 RandomPattern(std::mt19937_64& rng, const FloatFormat& format, const FloatFormat& near) {
    const bool negative = Chance(rng, 50);
    const int r = static_cast<int>(rng() % 100);
    if (r < 30) return RandomBits(rng, format.width);
    const int top_biased = format.max_biased();
    if (r < 45) {
        UInt128 fraction = RandomBits(rng, format.fraction_bits);
        switch (rng() % 12) {
            case 0: return Compose(format, negative, 0, false, {});
            case 1: return Compose(format, negative, top_biased, true, {});
            case 2: return Compose(format, negative, top_biased - 1, true, UInt128::low_mask(format.fraction_bits));
            case 3: return Compose(format, negative, 0, false, UInt128{1});
            case 4:  // NaNs: any payload, only the top bits, only the bottom bits
            case 5:
                if (Chance(rng, 50)) {
                    fraction = fraction >> static_cast<int>(Between(rng, 0, format.fraction_bits - 1));
                } else if (Chance(rng, 50)) {
                    fraction =
                        fraction & ~UInt128::low_mask(static_cast<int>(Between(rng, 0, format.fraction_bits - 1)));
                }
                if (fraction.is_zero()) fraction = UInt128{1};
                return Compose(format, negative, top_biased, true, fraction);
            default: break;
        }
        if (!format.explicit_integer_bit) return Compose(format, negative, top_biased, true, fraction | UInt128{1});
        // The x87 encodings without a value, and the pseudo-denormals.
        const UInt128 integer_bit = UInt128{1} << format.fraction_bits;
        switch (rng() % 4) {
            case 0: return Compose(format, negative, top_biased, false, {});                     // pseudo-infinity
            case 1: return Compose(format, negative, top_biased, false, fraction | UInt128{1});  // pseudo-NaN
            case 2:                                                                              // unnormal
                return Compose(format, negative, static_cast<int>(Between(rng, 1, top_biased - 1)), false, fraction);
            default: return Compose(format, negative, 0, false, fraction) | integer_bit;  // pseudo-denormal
        }
    }
    // A value close to an edge of `near`, or anywhere in `format`'s range,
    // with its bits beyond `near`'s precision making a tie or nearly one.
    const int p = format.precision();
    const int lowest = format.min_exponent() - p + 1;
    std::int64_t top = Chance(rng, 70) ? BinaryEdges(near)[rng() % 4] + Between(rng, -2, 2)
                                       : Between(rng, lowest, format.max_exponent());
    top = std::clamp<std::int64_t>(top, lowest, format.max_exponent());
    const auto t = static_cast<int>(top);
    const std::int64_t available = t - QuantumAt(format, t) + 1;
    const std::int64_t kept = t - QuantumAt(near, t) + 1;  // bits `near` holds at this magnitude
    std::string bits = "1";
    if (kept >= 1 && kept < available && Chance(rng, 80)) {
        AppendRandomBits(rng, bits, kept - 1);
        AppendTieTail(rng, bits, available - kept);
        bits.resize(static_cast<std::size_t>(available), '0');
    } else {
        AppendRandomBits(rng, bits, available - 1);
    }
    UInt128 units;
    for (const char c : bits) units = (units << 1) | UInt128{c == '1' ? 1u : 0u};
    return Encode(format, negative, units, t);
}

}  // namespace tavolix::oracle
