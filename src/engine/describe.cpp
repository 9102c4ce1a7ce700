#include "tavolix/describe.hpp"

#include <cstdint>
#include <cstring>

#include "tavolix/ieee_describer.hpp"

namespace tavolix {

TIEEEFields SplitIEEE(const TIEEEBytes& image) {
    const std::uint64_t bits = ImageBits(image);
    TIEEEFields fields{};
    fields.negative = binary64::is_negative(bits);
    fields.biased_exponent = static_cast<std::uint16_t>(binary64::biased_exponent(bits));
    std::uint64_t significand = binary64::fraction(bits);
    if (fields.biased_exponent > 0) significand += binary64::kHiddenBit;
    fields.significand = static_cast<double>(significand);  // exact: below 2^53
    return fields;
}

TIEEEClass ClassifyIEEE(const TIEEEBytes& image) { return binary64::class_of(ImageBits(image)); }

const char* IndefiniteArticle(std::string_view word) {
    // The class names and formats read their vowels as vowels ("an
    // unnormal", "an x87" is not among them).
    return !word.empty() && std::string_view("aeiouAEIOU").find(word.front()) != std::string_view::npos ? "an" : "a";
}

std::string DecimalText(std::int64_t n) {
    // Work on the negative side so that the most negative value needs no care.
    const bool negative = n < 0;
    if (!negative) n = -n;
    char reversed[20];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' - n % 10);
        n /= 10;
    } while (n != 0);
    std::string text = negative ? "-" : "";
    while (count > 0) text += reversed[--count];
    return text;
}

TIEEEDescription DescribeIEEE(const TIEEEBytes& image, char separator) {
    const std::uint64_t bits = ImageBits(image);
    IEEEDescriber describer(separator);
    describer.describe(bits);
    TIEEEDescription d;
    d.kind = binary64::class_of(bits);
    d.hex_description = describer.hex_description();
    d.decimal_description = describer.decimal_description();
    d.value_text = describer.value_text();
    if (d.is_number()) d.value = binary64::value_of(bits);  // the image is the double's own bit pattern
    return d;
}

bool SwapSeparators(std::string& text) {
    // ',' and '.' differ in one bit: exchanging either is flipping it, which
    // needs no branch on which of the characters stands where.
    constexpr char kSeparatorBit = ',' ^ '.';
    static_assert((',' ^ kSeparatorBit) == '.' && ('.' ^ kSeparatorBit) == ',');
    if (text.size() < 3) return false;
    char* const chars = text.data();          // a local pointer: the stores below cannot move it
    const std::size_t end = text.size() - 1;  // the first and the last character stay
    std::size_t i = 1;
    bool swapped = false;
    // Eight characters at a time. With the differing bit set, a separator
    // reads '.', so it is a zero byte of x; the carry-free zero-byte test
    // marks exactly those bytes with 0x80, which shifted down to 0x02 flips
    // the differing bit of each of them and of nothing else.
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kLow7 = kOnes * 0x7F;
    for (; end - i >= 8; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, chars + i, 8);
        const std::uint64_t x = (word | kOnes * kSeparatorBit) ^ (kOnes * '.');
        const std::uint64_t marks = ~(((x & kLow7) + kLow7) | x | kLow7);
        word ^= marks >> 6;
        std::memcpy(chars + i, &word, 8);
        swapped = swapped || marks != 0;
    }
    for (; i < end; ++i) {
        const bool separator = chars[i] == ',' || chars[i] == '.';
        chars[i] = static_cast<char>(chars[i] ^ (separator ? kSeparatorBit : 0));
        swapped = swapped || separator;
    }
    return swapped;
}

}  // namespace tavolix
