// Texts read into a format, held against MPFR reading the same number: the
// decimal and the hex-float readers are checked alike, on patterns known by
// heart and on random texts in every direction.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "oracle/mpfr_reference.hpp"
#include "oracle/oracle_cases.hpp"
#include "oracle/random_numbers.hpp"
#include "tavolix/format/conversion_policy.hpp"

namespace tavolix::oracle {

// A text and the pattern it rounds to in one format and direction.
struct KnownReading {
    const FloatFormat* format;
    const char* text;
    Rounding direction;
    UInt128 bits;
};

// The reference itself, on texts in `base` (10 or 16) whose patterns are
// known by heart.
inline void ExpectKnownReadings(std::span<const KnownReading> cases, int base) {
    for (const KnownReading& c : cases) {
        EXPECT_EQ(ReadByMpfr(*c.format, c.text, base, c.direction), c.bits)
            << c.format->name << " " << RoundingName(c.direction) << " " << c.text;
    }
}

// CaseCount() random texts of one kind (`draw` writes one), each parsed once
// by `parse` and rounded in every direction by `round(number, text,
// direction)`, against MPFR reading its plain form in `base`. The texts must
// also reach the exact ties, where the two nearest directions part.
template <class Draw, class Parse, class Round>
void ReadRandomTextsAgainstMpfr(const FloatFormat& format, const std::string& kind, int base, Draw draw, Parse parse,
                                Round round) {
    auto rng = EngineFor(kind + " " + format.name);
    Tally tally(std::string(format.name) + " " + kind + " texts");
    std::uint64_t ties = 0;
    const std::uint64_t count = CaseCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        const Written w = draw(rng, format);
        const auto number = parse(w.text);
        ASSERT_TRUE(number.has_value()) << w.text;
        UInt128 nearest[2];
        for (const Rounding direction : kDirections) {
            const UInt128 want = ReadByMpfr(format, w.reference, base, direction);
            const UInt128 got = round(*number, w.text, direction);
            if (!tally.compare(format, direction, want, got, [&] { return Shown(w); })) return;
            if (direction == Rounding::nearest_even || direction == Rounding::nearest_away)
                nearest[static_cast<int>(direction)] = want;
        }
        if (nearest[0] != nearest[1]) ++ties;
    }
    if (count >= kCountForShares) {
        EXPECT_GT(ties, count / 100) << "ties met: " << ties;
    }
}

}  // namespace tavolix::oracle
