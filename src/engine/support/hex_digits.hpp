// The hexadecimal alphabet, written once for every text the engine writes
// or reads: patterns, bytes and descriptions in upper case, hex-floats in
// lower case (as std::to_chars writes them), either case read.
#pragma once

namespace tavolix {

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";
inline constexpr char kLowerHexDigits[] = "0123456789abcdef";

// The value of one hex digit of either case, or -1: three ranges tested, no
// search, so the readers of long texts stay fast.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The reader gives back the place of every digit of both alphabets.
static_assert([] {
    for (int d = 0; d < 16; ++d) {
        if (HexDigitValue(kUpperHexDigits[d]) != d || HexDigitValue(kLowerHexDigits[d]) != d) return false;
    }
    return true;
}());

}  // namespace tavolix
