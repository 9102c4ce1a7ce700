/*
 * Scales a working-format value by a power of ten with two tables, one for the powers 0 to 31 and
 * one for multiples of 32. The size of the exponent picks an entry from each, and its sign decides
 * whether both are multiplied in or divided out.
 */
#include "legacy/working_powers.hpp"

#include "support/assert.hpp"

namespace tavolix::powers {

// Generated from exact integer powers of ten; a test derives every entry
// again with big-integer arithmetic.
const std::array<ext::Ext, 32> P0{{
    {0x8000000000000000u, -63},  // 10^0
    {0xA000000000000000u, -60},  // 10^1
    {0xC800000000000000u, -57},  // 10^2
    {0xFA00000000000000u, -54},  // 10^3
    {0x9C40000000000000u, -50},  // 10^4
    {0xC350000000000000u, -47},  // 10^5
    {0xF424000000000000u, -44},  // 10^6
    {0x9896800000000000u, -40},  // 10^7
    {0xBEBC200000000000u, -37},  // 10^8
    {0xEE6B280000000000u, -34},  // 10^9
    {0x9502F90000000000u, -30},  // 10^10
    {0xBA43B74000000000u, -27},  // 10^11
    {0xE8D4A51000000000u, -24},  // 10^12
    {0x9184E72A00000000u, -20},  // 10^13
    {0xB5E620F480000000u, -17},  // 10^14
    {0xE35FA931A0000000u, -14},  // 10^15
    {0x8E1BC9BF04000000u, -10},  // 10^16
    {0xB1A2BC2EC5000000u, -7},   // 10^17
    {0xDE0B6B3A76400000u, -4},   // 10^18
    {0x8AC7230489E80000u, 0},    // 10^19
    {0xAD78EBC5AC620000u, 3},    // 10^20
    {0xD8D726B7177A8000u, 6},    // 10^21
    {0x878678326EAC9000u, 10},   // 10^22
    {0xA968163F0A57B400u, 13},   // 10^23
    {0xD3C21BCECCEDA100u, 16},   // 10^24
    {0x84595161401484A0u, 20},   // 10^25
    {0xA56FA5B99019A5C8u, 23},   // 10^26
    {0xCECB8F27F4200F3Au, 26},   // 10^27, the last exact one
    {0x813F3978F8940984u, 30},   // 10^28
    {0xA18F07D736B90BE5u, 33},   // 10^29
    {0xC9F2C9CD04674EDFu, 36},   // 10^30
    {0xFC6F7C4045812296u, 39},   // 10^31
}};

// The length is 342 / 32 + 1 = 11; the largest power, 10^342, is reached as 10^320 here times
// 10^22 from P0.
const std::array<ext::Ext, kMaxPowerOfTen / 32 + 1> P1{{
    {0x8000000000000000u, -63},   // 10^0, never applied
    {0x9DC5ADA82B70B59Eu, 43},    // 10^32
    {0xC2781F49FFCFA6D5u, 149},   // 10^64
    {0xEFB3AB16C59B14A3u, 255},   // 10^96
    {0x93BA47C980E98CE0u, 362},   // 10^128
    {0xB616A12B7FE617AAu, 468},   // 10^160
    {0xE070F78D3927556Bu, 574},   // 10^192
    {0x8A5296FFE33CC930u, 681},   // 10^224
    {0xAA7EEBFB9DF9DE8Eu, 787},   // 10^256
    {0xD226FC195C6A2F8Cu, 893},   // 10^288
    {0x81842F29F2CCE376u, 1000},  // 10^320
}};

// For p = -70, q is 70: x is divided by P0[6] = 10^6 and then by P1[2] = 10^64.
ext::Ext scale_by_power_of_ten(ext::Ext x, int p) {
    const bool shrink = p < 0;
    // Negating after the conversion to unsigned is defined for every int, the lowest one included.
    const unsigned q = shrink ? 0u - static_cast<unsigned>(p) : static_cast<unsigned>(p);
    // Shrinking divides by the table's entry instead of multiplying by a reciprocal, since a
    // negative power of ten has no exact binary form.
    const auto apply = [shrink](ext::Ext v, ext::Ext factor) {
        return shrink ? ext::div(v, factor) : ext::mul(v, factor);
    };
    TAVOLIX_ASSERT(q <= kMaxPowerOfTen);
    // Even the factor 10^0 is applied: multiplying by exactly one is exact.
    x = apply(x, P0[q % 32]);
    // The small factor goes first and each step rounds, so exchanging the two could change the
    // last bit. From q = 352 on, the index would be 11, beyond P1's end.
    if (const unsigned i = q / 32; i != 0) x = apply(x, P1[i]);
    return x;
}

}  // namespace tavolix::powers
