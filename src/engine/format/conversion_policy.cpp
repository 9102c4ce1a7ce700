/*
 * Maps the rounding and overflow policies to and from the names used for them in text. Roundings,
 * RoundingNamed and RoundingName share one table, so a name read back gives the same rounding.
 */
#include "tavolix/format/conversion_policy.hpp"

#include <array>

namespace tavolix {
namespace {

constexpr std::array<RoundingChoice, 5> kRoundings{{
    {Rounding::nearest_even, "nearest-even", "To nearest, ties to even"},
    {Rounding::nearest_away, "nearest-away", "To nearest, ties away from zero"},
    {Rounding::toward_zero, "toward-zero", "Toward zero"},
    {Rounding::up, "up", "Up, toward +\u221E"},
    {Rounding::down, "down", "Down, toward \u2212\u221E"},
}};

}  // namespace

std::span<const RoundingChoice> Roundings() { return kRoundings; }

std::optional<Rounding> RoundingNamed(std::string_view name) {
    // Matching is exact and case-sensitive: "up" is found, "Up" and the empty name give nullopt.
    for (const auto& entry : kRoundings) {
        if (name == entry.name) return entry.rounding;
    }
    return std::nullopt;
}

const char* RoundingName(Rounding rounding) {
    for (const auto& entry : kRoundings) {
        if (entry.rounding == rounding) return entry.name;
    }
    return "nearest-even";
}

std::optional<Overflow> OverflowNamed(std::string_view name) {
    if (name == "format") return Overflow::format;
    if (name == "saturate") return Overflow::saturate;
    return std::nullopt;
}

// Any value but saturate reads as "format".
const char* OverflowName(Overflow overflow) { return overflow == Overflow::saturate ? "saturate" : "format"; }

}  // namespace tavolix
