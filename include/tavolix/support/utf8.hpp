// Well-formed UTF-8, for the texts the engine and its faces show of what
// users and files hand them: names in tensor files, refused inputs, JSON.
#pragma once

#include <cstddef>
#include <string_view>

namespace tavolix {

// The length of the well-formed UTF-8 character at text[i] (1 for ASCII),
// or 0: the ranges of the second byte rule out overlong forms, surrogates
// and values past U+10FFFF, as Unicode's table of well-formed sequences does.
constexpr std::size_t Utf8CharLength(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0U; };
    const unsigned c = at(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + n > text.size() || at(i + 1) < low || at(i + 1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace tavolix
