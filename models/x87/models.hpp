// The rendering's digit generation and the reader's arithmetic written once
// more on the hardware 80-bit extended type, where the compiler has it: the
// oracle of the differential tests and the physical floor of the benchmarks.
#pragma once

#include "x87/hardware.hpp"

#if TAVOLIX_HAVE_X87
#include <cmath>
#include <cstdint>
#include <string_view>

#include "legacy/working_powers.hpp"
#include "tavolix/legacy/parse_dec.hpp"

namespace tavolix::models {

struct X87Digits {
    std::uint64_t n;  // the 15-digit integer before trailing zeros go
    int exponent;     // |v| ~ 0.n * 10^exponent
};

inline long double x87_table_value(const ext::Ext& e) {
    return std::ldexp(static_cast<long double>(e.significand), e.exponent);
}

inline long double x87_scale(long double x, int p) {
    const bool down = p < 0;
    const int q = down ? -p : p;
    const auto step = [down](long double v, long double f) { return down ? v / f : v * f; };
    x = step(x, x87_table_value(powers::P0[static_cast<std::size_t>(q % 32)]));
    if (q / 32 != 0) x = step(x, x87_table_value(powers::P1[static_cast<std::size_t>(q / 32)]));
    return x;
}

// Scale, round, correct, round half-up: a finite non-zero v.
inline X87Digits x87_digits(double v) {
    const long double x = std::fabs(static_cast<long double>(v));
    int e = ((std::ilogb(x) * 19728) >> 16) + 1;
    auto r = static_cast<std::uint64_t>(std::nearbyint(x87_scale(x, 18 - e)));
    if (r < 100'000'000'000'000'000u) {
        --e;
        r = static_cast<std::uint64_t>(std::nearbyint(x87_scale(x, 18 - e)));
    }
    if (r >= 1'000'000'000'000'000'000u) {
        r = static_cast<std::uint64_t>(std::nearbyint(static_cast<long double>(r) / 10.0L));
        ++e;
    }
    std::uint64_t n = r / 1000 + ((r / 100) % 10 >= 5 ? 1 : 0);
    if (n == 1'000'000'000'000'000u) {
        n /= 10;
        ++e;
    }
    return {n, e};
}

struct X87Reading {
    double value;
    bool overflow;
};

// Digits as value*10+d rounded to 64 bits then to a double; one division
// per fraction digit and per negative exponent unit, one guarded
// multiplication per positive one.
inline X87Reading x87_read(std::string_view digits, std::size_t fraction_digits, int exponent) {
    const double limit = DECLimit;
    double v = 0;
    bool overflow = false;
    for (const char c : digits) {
        if (v <= limit) {
            v = static_cast<double>(static_cast<long double>(v) * 10 + (c - '0'));
        } else {
            overflow = true;
        }
    }
    for (std::size_t i = 0; i < fraction_digits && v != 0; ++i)
        v = static_cast<double>(static_cast<long double>(v) / 10);
    for (; exponent > 0; --exponent) {
        if (v <= limit) {
            v = static_cast<double>(static_cast<long double>(v) * 10);
        } else {
            overflow = true;
        }
    }
    for (; exponent < 0 && v != 0; ++exponent) v = static_cast<double>(static_cast<long double>(v) / 10);
    return {v, overflow};
}

}  // namespace tavolix::models
#endif
