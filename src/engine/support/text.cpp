#include "tavolix/support/text.hpp"

#include <algorithm>

#include "support/hex_digits.hpp"

namespace tavolix {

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

std::string HexText(UInt128 value, int min_digits) {
    const int needed = std::max({1, min_digits, (value.bit_length() + 3) / 4});
    std::string text(static_cast<std::size_t>(needed), '0');
    for (auto it = text.rbegin(); !value.is_zero(); ++it, value = value >> 4) *it = kUpperHexDigits[value.lo & 0xF];
    return text;
}

const char* IndefiniteArticle(std::string_view word) {
    // The class names and formats read their vowels as vowels ("an
    // unnormal", "an e4m3fn"); an x before a digit is read as its letter's
    // name, "an x87".
    if (word.empty()) return "a";
    const bool vowel = std::string_view("aeiouAEIOU").find(word.front()) != std::string_view::npos;
    const bool letter_x =
        (word.front() == 'x' || word.front() == 'X') && word.size() > 1 && word[1] >= '0' && word[1] <= '9';
    return vowel || letter_x ? "an" : "a";
}

}  // namespace tavolix
