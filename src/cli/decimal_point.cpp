#include "decimal_point.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace tavolix::cli {
namespace {

struct CodeRange {
    char32_t first, last;
};

// Unicode's letters, punctuation and symbols less those that read as part
// of a number; the script that writes the table says which.
constexpr CodeRange kTaken[] = {
#include "decimal_point_characters.inc"
};

// The one code point `bytes` encode in UTF-8, shortest form and nothing
// after it, or none: a surrogate, a value beyond U+10FFFF, a stray or
// missing continuation byte, or more than one character.
std::optional<char32_t> only_code_point(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    if (length == 0 || bytes.size() != length) return std::nullopt;
    // Bits of the lead byte by length: all seven, then five, four, three.
    constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = lead & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        code = code << 6 | (next & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};  // the least of each length
    if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return code;
}

bool taken(char32_t code) {
    const auto after = std::upper_bound(std::begin(kTaken), std::end(kTaken), code,
                                        [](char32_t c, const CodeRange& range) { return c < range.first; });
    return after != std::begin(kTaken) && code <= std::prev(after)->last;
}

}  // namespace

std::optional<DecimalSeparator> DecimalPointOf(std::string_view bytes) {
    const std::optional<char32_t> code = only_code_point(bytes);
    if (!code || !taken(*code)) return std::nullopt;
    return DecimalSeparator::FromBytes(bytes);
}

}  // namespace tavolix::cli
