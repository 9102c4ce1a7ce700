// Everything an inspector shows about one number in one format, as texts
// from the engine: the command line's `inspect` and the inspector views show
// these and format nothing themselves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tavolix/exact/float_text.hpp"
#include "tavolix/exact/read_number.hpp"
#include "tavolix/format/float_pattern.hpp"
#include "tavolix/format/formats.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

// How a text is to be read: as the hex digits of a pattern, as a decimal
// number, or by its look: exactly the format's number of hex digits (an
// optional "0x" first) make a pattern, "0x" with a '.' or a 'p' a hex-float,
// a decimal or hex-float with a C suffix (f16, f, l, L, q, Q) a C literal,
// anything else a decimal number. In formats of at most 8 bits a pattern
// read by its look needs its "0x" (PatternNeedsPrefix).
enum class InputReading { any, pattern, decimal };

// Whether a pattern read by its look needs "0x" before its hex digits: in
// formats of one or two hex digits, "10" and "5" are numbers people type.
constexpr bool PatternNeedsPrefix(const FloatFormat& format) { return format.hex_digits() <= 2; }

// The text that reads back by its look as this pattern of the format: its
// hex digits, after "0x" where PatternNeedsPrefix. What a view puts in its
// number field when it shows a pattern (a neighbour, a bit flipped, a code).
TAVOLIX_API std::string PatternInputText(const FloatFormat& format, UInt128 bits);

// A number as typed.
struct InspectorInput {
    enum class Kind { pattern, hex_float, decimal, c_literal };
    Kind kind = Kind::decimal;
    std::string text;  // as typed
    // Of a pattern: its format. Of a C literal: the format of its C type.
    // Held by value, as every format here is: a described format the input
    // was read in may be gone by the time the input is inspected.
    FloatFormat source{};
    // kind == pattern; of a C literal, its value in its type (rounded to
    // nearest, ties to even, as compilers read literals).
    UInt128 pattern;
    HexFloatNumber hex_float;  // kind == hex_float
    DecimalNumber decimal;     // kind == decimal
    std::string suffix;        // of a C literal, as typed
    // Of a C literal: what reading it into its type met (an overflow to an
    // infinity, a nonzero number rounded to zero).
    RoundingFlags literal_flags;
};

// How an input was read, as the views name it: "hex", "hex-float",
// "decimal", "C literal".
TAVOLIX_API const char* ReadAsName(InspectorInput::Kind kind);

TAVOLIX_API std::optional<InspectorInput> ReadInspectorInput(const FloatFormat& format, std::string_view text,
                                                             InputReading reading);

// What the program's own binary64 reader (ParseDEC) makes of a decimal text,
// beside the correctly rounded reading.
struct LegacyReading {
    UInt128 bits;
    std::string hex;
    // signed: how many doubles the legacy result lies above the correctly
    // rounded reading to nearest (whatever direction the inspection takes)
    std::string ulps_from_correct;
};

// Stochastic rounding's two outcomes for a value between two neighbours:
// the one below and the one above, each with its probability (exact
// decimals that add up to 1: the value's distance from the other one, in
// units of the gap between them).
struct StochasticRounding {
    UInt128 below, above;
    std::string below_probability, above_probability;
    std::string below_shortest, above_shortest;  // the neighbours' shortest texts
};

struct Inspection {
    FloatFormat format{};
    Rounding rounding = Rounding::nearest_even;
    Overflow overflow_policy = Overflow::format;
    UInt128 bits;
    FloatFields fields;
    FloatClass kind = FloatClass::zero;
    std::string hex;
    std::string unbiased_exponent;  // empty for infinities and NaNs
    std::string exact;
    std::string shortest;
    std::string hex_float;  // empty for infinities and NaNs
    UInt128 next_up, next_down;
    std::string next_up_shortest, next_down_shortest;
    std::string ulp;  // shortest text of one unit in the last place; empty when not finite
    // Against the number typed, when the pattern is not that number's own.
    std::optional<StoredError> error;
    // binary64 only, for a decimal text the program's own reader accepts.
    std::optional<LegacyReading> legacy;
    // A number typed that the format holds only as an infinity or a NaN, or
    // only as zero although it is not; one beyond the largest finite value
    // held as that value (saturated, or rounded toward it).
    bool overflow = false;
    bool underflow = false;
    bool saturated = false;
    // A nonzero number below the smallest value of a format without zero,
    // held as that value.
    bool raised_to_smallest = false;
    // A number the format has no counterpart for: a negative one without a
    // sign, zero without a zero, an infinity without infinities (the
    // overflow policy decided what it became).
    bool out_of_range = false;
    // The pattern under the other overflow policy, where it differs.
    std::optional<UInt128> other_policy_bits;
    // For a number typed that the format does not hold exactly, nor beyond
    // its largest finite value: Inspect's, not InspectShortTexts'.
    std::optional<StochasticRounding> stochastic;
    // The input has no code in the format (a NaN, in a format without NaN):
    // `bits` holds nothing, and nothing else is set.
    bool no_code = false;
    // Inspect's, not InspectShortTexts' alone.
    bool complete = false;
};

// The pattern of the input in `format`: a decimal or hex-float rounded in
// `rounding`, a pattern of another format (or a C literal's value in its
// type) converted, exact when it fits, a pattern of this format as it is.
// Nothing when the format has no code for it (ConvertFormat).
TAVOLIX_API std::optional<UInt128> RoundedInput(const FloatFormat& format, ConversionPolicy policy,
                                                const InspectorInput& input, RoundingFlags* flags = nullptr);

// Everything about the input in `format` (RoundedInput's pattern).
TAVOLIX_API Inspection Inspect(const FloatFormat& format, ConversionPolicy policy, const InspectorInput& input);

// Inspect's quick part, for views that must answer at once when the rest
// takes long: bits, fields, kind, hex, unbiased_exponent, shortest,
// hex_float, next_up and next_down, exactly as Inspect gives them. The other
// texts stay empty, and `error` and `legacy` unset.
TAVOLIX_API Inspection InspectShortTexts(const FloatFormat& format, ConversionPolicy policy,
                                         const InspectorInput& input);

// What a side-by-side view of every format shows of each: the pattern, its
// shortest text and, against the number typed, the error of the stored value
// (as in Inspect).
struct FormatSummary {
    FloatFormat format{};
    UInt128 bits;
    std::string hex;
    std::string shortest;
    std::optional<StoredError> error;
    bool overflow = false;   // as in Inspection
    bool no_code = false;    // as in Inspection
    bool saturated = false;  // as in Inspection
};

// The input in every preset, group by group in FormatGroups' order. The number typed is worked
// out once for all of them, and nothing else of an inspection is.
TAVOLIX_API std::vector<FormatSummary> SummarizeAllFormats(ConversionPolicy policy, const InspectorInput& input);

// One format's summary, as SummarizeAllFormats gives it; and the summary of
// a full inspection, which holds all it needs.
TAVOLIX_API FormatSummary SummarizeFormat(const FloatFormat& format, ConversionPolicy policy,
                                          const InspectorInput& input);
TAVOLIX_API FormatSummary SummaryOf(const Inspection& in);

// The number an input stands for, as a decimal: typed digits as they are, a
// hex-float's or a pattern's exact value (nothing for infinities and NaNs).
TAVOLIX_API std::optional<DecimalNumber> InputValue(const InspectorInput& input);

}  // namespace tavolix
