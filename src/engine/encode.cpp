#include "encode.hpp"

#include <bit>
#include <cstdint>

namespace tavolix {

TIEEEBytes EncodeIEEE(double value, bool negative, bool overflow) {
    constexpr std::uint64_t kPositiveInfinity = 0x7FF0000000000000u;
    constexpr std::uint64_t kNegativeInfinity = 0xFFF0000000000000u;
    if (overflow) return ImageFromBits(negative ? kNegativeInfinity : kPositiveInfinity);
    // Taking the value apart by halving, doubling and peeling off hex digits
    // never rounds, so its result is exactly the value's own bit pattern.
    return ImageFromBits(std::bit_cast<std::uint64_t>(value));
}

}  // namespace tavolix
