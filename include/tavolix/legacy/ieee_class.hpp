// The classes the main window tells a double's pattern by (the general
// formats' classes are FloatClass, tavolix/format/float_pattern.hpp).
#pragma once

#include <cstdint>

#include "tavolix/format/binary64.hpp"

namespace tavolix {

// The kind of number a pattern holds; a NaN is quiet when the top fraction
// bit is set.
enum class TIEEEClass { zero, subnormal, normal, infinity, quiet_nan, signalling_nan };

constexpr bool IsFiniteIEEEClass(TIEEEClass c) {
    return c == TIEEEClass::zero || c == TIEEEClass::subnormal || c == TIEEEClass::normal;
}

constexpr TIEEEClass IEEEClassOf(std::uint64_t bits) {
    const std::uint64_t f = binary64::fraction(bits);
    switch (binary64::biased_exponent(bits)) {
        case binary64::kMaxBiased:
            if (f == 0) return TIEEEClass::infinity;
            return (f & binary64::kQuietBit) != 0 ? TIEEEClass::quiet_nan : TIEEEClass::signalling_nan;
        case 0: return f == 0 ? TIEEEClass::zero : TIEEEClass::subnormal;
        default: return TIEEEClass::normal;
    }
}

// The class as `hex --json` names it: "zero", "subnormal", "normal",
// "infinity" or "nan", both kinds of NaN alike. (The general formats' class
// names, which tell the NaNs apart, are FloatClassName's.)
constexpr const char* IEEEClassKey(TIEEEClass c) {
    switch (c) {
        case TIEEEClass::zero: return "zero";
        case TIEEEClass::subnormal: return "subnormal";
        case TIEEEClass::normal: return "normal";
        case TIEEEClass::infinity: return "infinity";
        case TIEEEClass::quiet_nan:
        case TIEEEClass::signalling_nan: return "nan";
    }
    return "nan";
}

}  // namespace tavolix
