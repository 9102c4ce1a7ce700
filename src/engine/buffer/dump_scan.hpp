// Small readers of the pieces dump lines are made of: blanks, hex runs,
// offsets in a base.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/hex_digits.hpp"

namespace tavolix {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsHexDigit(char c) { return HexDigitValue(c) >= 0; }

inline std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

inline std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

// The count of hex digits at the start of `s`.
inline std::size_t HexRun(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && IsHexDigit(s[n])) ++n;
    return n;
}

// The value of `digits` in `base` (16, 10 or 8), false when a digit is not
// of the base, there are none, or the value passes 64 bits.
inline bool ValueInBase(std::string_view digits, unsigned base, std::uint64_t& value) {
    if (digits.empty()) return false;
    std::uint64_t v = 0;
    for (const char c : digits) {
        const int d = HexDigitValue(c);
        if (d < 0 || static_cast<unsigned>(d) >= base) return false;
        if (v > (UINT64_MAX - static_cast<unsigned>(d)) / base) return false;
        v = v * base + static_cast<unsigned>(d);
    }
    value = v;
    return true;
}

// Reads 2k hex digits as k bytes into `to`, in the order written.
template <typename Bytes>
void AppendHexBytes(Bytes& to, std::string_view digits) {
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        to.push_back(static_cast<std::uint8_t>(HexDigitValue(digits[i]) * 16 + HexDigitValue(digits[i + 1])));
}

}  // namespace tavolix
