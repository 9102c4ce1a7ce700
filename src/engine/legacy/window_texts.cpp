#include "tavolix/legacy/window_texts.hpp"

#include <cstdint>
#include <cstring>

namespace tavolix {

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
