// What the fuzz targets share: a check that stops the run loudly, and an
// independent UTF-8 validity test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

namespace tavolix::fuzz {

// Plain decoder following the Unicode table of well-formed byte sequences.
inline bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
        const unsigned c = b(i);
        std::size_t n = 0;
        unsigned lo = 0x80, hi = 0xBF;
        if (c <= 0x7F) {
            n = 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            lo = c == 0xE0 ? 0xA0 : 0x80;
            hi = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (n > 1 && (i + n > s.size() || b(i + 1) < lo || b(i + 1) > hi)) return false;
        for (std::size_t k = 2; k < n; ++k)
            if ((b(i + k) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace tavolix::fuzz
