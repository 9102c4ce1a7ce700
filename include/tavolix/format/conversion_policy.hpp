// How a value is brought into a format: the direction it is rounded in and
// what becomes of a value beyond the largest finite one, as one value that
// every reading, rounding and conversion takes (as dragonbox's policies and
// fast_float's options are). The rules still to come, such as tininess
// before or after rounding, join it here.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "tavolix/support/export.hpp"

namespace tavolix {

// The directions a value that the format cannot hold is rounded in.
enum class Rounding { nearest_even, nearest_away, toward_zero, up, down };

// Each direction's name, for machines and the command line, and its title,
// for choosers (UTF-8), in the order views list them.
struct RoundingChoice {
    Rounding rounding;
    const char* name;   // "nearest-even", "nearest-away", "toward-zero", "up", "down"
    const char* shown;  // "To nearest, ties to even", ...
};
TAVOLIX_API std::span<const RoundingChoice> Roundings();

TAVOLIX_API std::optional<Rounding> RoundingNamed(std::string_view name);  // "nearest-even", ...
TAVOLIX_API const char* RoundingName(Rounding rounding);

// What a value beyond the largest finite one becomes, where the rounding
// direction does not keep it finite: the format's own answer (an infinity;
// NaN in a format without one; the largest finite value in a format with
// neither), or the largest finite value (OCP "satfinite"), which is also
// what infinities become.
enum class Overflow { format, saturate };

TAVOLIX_API std::optional<Overflow> OverflowNamed(std::string_view name);  // "format", "saturate"
TAVOLIX_API const char* OverflowName(Overflow overflow);

struct ConversionPolicy {
    Rounding rounding = Rounding::nearest_even;
    Overflow overflow = Overflow::format;

    constexpr ConversionPolicy() = default;
    // A direction alone keeps the format's own overflow policy.
    constexpr ConversionPolicy(Rounding r, Overflow o = Overflow::format)  // NOLINT(google-explicit-constructor)
        : rounding(r), overflow(o) {}
    friend constexpr bool operator==(const ConversionPolicy&, const ConversionPolicy&) = default;
};

}  // namespace tavolix
