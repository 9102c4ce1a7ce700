// What std::to_chars writes of the standard floating-point types: the
// reference that the engine's texts of binary32 and binary64 patterns (and
// of x87 ones, where long double is that format) are held against.
#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "support/random_cases.hpp"
#include "tavolix/format/float_pattern.hpp"

namespace tavolix::testing {

// The shortest text that reads back.
template <class T>
std::string ToCharsShortest(T value) {
    char buffer[64];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr};
}

// The hex-float as a C literal: std::to_chars writes the digits alone, so
// the sign goes before the "0x" added here.
template <class T>
std::string ToCharsHexLiteral(T value) {
    char buffer[64];
    const T magnitude = std::signbit(value) ? -value : value;
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::hex).ptr;
    return (std::signbit(value) ? "-0x" : "0x") + std::string(buffer, end);
}

// The engine's text `engine_text(format, bits)` of a binary64 (T double) or
// binary32 (T float) pattern against `standard_text(value)` of its value;
// patterns without a value pass (infinities and NaNs are written apart).
template <class T, class EngineText, class StandardText>
::testing::AssertionResult SameTextAsStandard(std::uint64_t bits, EngineText engine_text, StandardText standard_text) {
    static_assert(sizeof(T) == 8 || sizeof(T) == 4);
    using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    const FloatFormat& format = sizeof(T) == 8 ? kBinary64 : kBinary32;
    // By the pattern: a floating-point test of a signalling NaN would trap.
    if (!ValueOf(format, UInt128{bits})) return ::testing::AssertionSuccess();
    const std::string engine = engine_text(format, UInt128{bits});
    const std::string standard = standard_text(std::bit_cast<T>(static_cast<Bits>(bits)));
    if (engine == standard) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << format.name << " " << PatternHex(format, UInt128{bits}) << ": \"" << engine
                                         << "\", the standard library's \"" << standard << "\"";
}

// The same on `count` random doubles and on the floats of their low halves.
template <class EngineText, class StandardText>
void ExpectSameTextsAsStandard(std::uint64_t count, EngineText engine_text, StandardText standard_text) {
    auto engine = seeded_engine();
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t bits = engine();
        ASSERT_TRUE(SameTextAsStandard<double>(bits, engine_text, standard_text));
        ASSERT_TRUE(SameTextAsStandard<float>(static_cast<std::uint32_t>(bits), engine_text, standard_text));
    }
}

}  // namespace tavolix::testing
