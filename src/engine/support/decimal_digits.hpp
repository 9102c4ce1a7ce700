// The decimal alphabet, written once for every text the engine reads or
// writes: the test for a digit, and the digits of every number below 100,
// which the fast writers store two at a time.
#pragma once

#include <array>
#include <cstddef>

namespace tavolix {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "00", "01", ..., "99": the two digits of n < 100 from place 2n on.
inline constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

}  // namespace tavolix
