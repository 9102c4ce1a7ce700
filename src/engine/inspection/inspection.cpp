#include "tavolix/inspection/inspection.hpp"

#include "inspection/own_pattern.hpp"
#include "tavolix/format/binary64.hpp"
#include "tavolix/format/float_round.hpp"
#include "tavolix/inspection/c_literals.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/legacy/encode.hpp"
#include "tavolix/legacy/ieee_bytes.hpp"
#include "tavolix/legacy/parse_dec.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {
namespace {

std::string_view without_hex_prefix(std::string_view text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    return text;
}

bool looks_like_hex_float(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    if (without_hex_prefix(text).size() == text.size()) return false;
    return text.find_first_of(".pP") != std::string_view::npos;
}

// How many binary64 values lie from `correct` up to `other` (negative when
// below), both finite or infinite, never NaN.
std::string ulps_between(UInt128 correct, UInt128 other) {
    return DecimalText(binary64::ordinal(other.lo) - binary64::ordinal(correct.lo));
}

// Against the correctly rounded reading to nearest, whatever direction the
// inspection rounds in: that is the double the legacy reader aims at.
std::optional<LegacyReading> legacy_reading(const InspectorInput& input) {
    const TDECReading r = ParseDEC(input.text);
    if (r.invalid) return std::nullopt;
    const UInt128 correct = DecimalToFormat(kBinary64, input.decimal, Rounding::nearest_even);
    LegacyReading legacy;
    legacy.bits = UInt128{ImageBits(EncodeIEEE(r))};
    legacy.hex = PatternHex(kBinary64, legacy.bits);
    legacy.ulps_from_correct = ulps_between(correct, legacy.bits);
    return legacy;
}

}  // namespace

std::optional<UInt128> RoundedInput(const FloatFormat& format, ConversionPolicy policy, const InspectorInput& input,
                                    RoundingFlags* flags) {
    const Rounding rounding = policy.rounding;
    const Overflow overflow = policy.overflow;
    switch (input.kind) {
        case InspectorInput::Kind::pattern:
        case InspectorInput::Kind::c_literal:
            // A pattern of this format is shown as it is, whatever it encodes.
            if (SameEncoding(input.source, format)) return input.pattern;
            return ConvertFormat(input.source, input.pattern, format, {rounding, overflow}, flags);
        case InspectorInput::Kind::hex_float:
            return HexFloatToFormat(format, input.hex_float, {rounding, overflow}, flags);
        case InspectorInput::Kind::decimal: break;
    }
    return DecimalToFormat(format, input.decimal, {rounding, overflow}, flags);
}

const char* ReadAsName(InspectorInput::Kind kind) {
    switch (kind) {
        case InspectorInput::Kind::pattern: return "hex";
        case InspectorInput::Kind::hex_float: return "hex-float";
        case InspectorInput::Kind::c_literal: return "C literal";
        case InspectorInput::Kind::decimal: break;
    }
    return "decimal";
}

namespace {

// A decimal or a hex-float by its look, as ReadInspectorInput reads them.
// The text is the caller's to keep: a number within a C literal is not the
// text typed, and a text of any length is copied once at most.
std::optional<InspectorInput> read_number(std::string_view text, InputReading reading) {
    InspectorInput input;
    if (reading != InputReading::decimal && looks_like_hex_float(text)) {
        const auto number = ParseHexFloat(text);
        if (!number) return std::nullopt;
        input.kind = InspectorInput::Kind::hex_float;
        input.hex_float = *number;
        return input;
    }
    const auto number = ParseDecimalNumber(text);
    if (!number) return std::nullopt;
    input.kind = InspectorInput::Kind::decimal;
    input.decimal = *number;
    return input;
}

// A number with a C suffix: its value in the suffix's type, as a compiler
// reads the literal (to nearest, ties to even).
std::optional<InspectorInput> read_c_literal(std::string_view text) {
    const std::string_view bare = WithoutCLiteralSuffix(text);
    if (bare.size() == text.size()) return std::nullopt;
    const FloatFormat* type = CTypeOfSuffix(text.substr(bare.size()));
    if (type == nullptr) return std::nullopt;
    const auto number = read_number(bare, InputReading::any);
    if (!number) return std::nullopt;
    InspectorInput input;
    input.kind = InspectorInput::Kind::c_literal;
    input.text = std::string(text);
    input.source = *type;
    input.suffix = std::string(text.substr(bare.size()));
    input.pattern = *RoundedInput(*type, Rounding::nearest_even, *number, &input.literal_flags);
    return input;
}

}  // namespace

std::optional<InspectorInput> ReadInspectorInput(const FloatFormat& format, std::string_view text,
                                                 InputReading reading) {
    const std::string_view digits = without_hex_prefix(text);
    const bool bare = digits.size() == text.size();
    if (reading == InputReading::pattern || (reading == InputReading::any && !(bare && PatternNeedsPrefix(format)))) {
        if (const auto bits = ParsePatternHex(format, digits)) {
            InspectorInput input;
            input.text = std::string(text);
            input.kind = InspectorInput::Kind::pattern;
            input.source = format;
            input.pattern = *bits;
            return input;
        }
        if (reading == InputReading::pattern) return std::nullopt;
    }
    // Read as it stands first: hex digits end in F too.
    if (auto input = read_number(text, reading)) {
        input->text = std::string(text);
        return input;
    }
    if (reading != InputReading::any) return std::nullopt;
    // A narrow format's hex digits that also make a C literal ("7F" is 0x7F
    // and 7.0f): neither reading is taken silently; the refusal names both.
    if (bare && PatternNeedsPrefix(format) && ParsePatternHex(format, digits)) return std::nullopt;
    return read_c_literal(text);
}

std::string PatternInputText(const FloatFormat& format, UInt128 bits) {
    return (PatternNeedsPrefix(format) ? "0x" : "") + PatternHex(format, bits);
}

std::optional<DecimalNumber> InputValue(const InspectorInput& input) {
    switch (input.kind) {
        case InspectorInput::Kind::decimal: return input.decimal;
        case InspectorInput::Kind::hex_float: {
            // Exact: a hex-float is a dyadic rational, unless its exponent
            // lies beyond every exact text. Where digits were dropped, the
            // ones kept, with a nonzero tail beyond them (errors say so).
            const std::int64_t exponent = input.hex_float.exponent;
            if (exponent > kExactTextExponentLimit || exponent < -kExactTextExponentLimit) return std::nullopt;
            const ExactBinary v{input.hex_float.negative, input.hex_float.significand,
                                static_cast<int>(input.hex_float.exponent)};
            std::optional<DecimalNumber> value = ParseDecimalNumber(ExactDecimalText(v));
            if (value && input.hex_float.tail_nonzero) value->tail_nonzero = true;
            return value;
        }
        case InspectorInput::Kind::pattern:
        case InspectorInput::Kind::c_literal: {
            const auto v = ValueOf(input.source, input.pattern);
            if (!v) return std::nullopt;
            return ParseDecimalNumber(ExactDecimalText(*v));
        }
    }
    return std::nullopt;
}

namespace {

// Whether the input is a number other than zero (a pattern's or a C
// literal's holds one; an infinity or a NaN does not count).
bool is_nonzero_number(const InspectorInput& input) {
    switch (input.kind) {
        case InspectorInput::Kind::decimal: return !input.decimal.digits.empty();
        case InspectorInput::Kind::hex_float:
            return !input.hex_float.significand.is_zero() || input.hex_float.tail_nonzero;
        case InspectorInput::Kind::pattern:
        case InspectorInput::Kind::c_literal: {
            const auto v = ValueOf(input.source, input.pattern);
            return v && !v->significand.is_zero();
        }
    }
    return false;
}

// `typed` is InputValue(input); no error is worked out against a format's own pattern.
FormatSummary summarize(const FloatFormat& format, Rounding rounding, Overflow overflow, const InspectorInput& input,
                        const std::optional<DecimalNumber>& typed) {
    FormatSummary summary;
    summary.format = format;
    RoundingFlags flags;
    const std::optional<UInt128> bits = RoundedInput(format, {rounding, overflow}, input, &flags);
    if (!bits) {
        summary.no_code = true;
        return summary;
    }
    summary.bits = *bits;
    summary.hex = PatternHex(format, summary.bits);
    summary.shortest = ShortestText(format, summary.bits);
    if (typed && !IsOwnPattern(format, input)) summary.error = ErrorOfStored(format, summary.bits, *typed);
    const bool overflowed = !IsOwnPattern(format, input) && flags.overflow;
    summary.overflow = overflowed && !ValueOf(format, summary.bits);
    summary.saturated = overflowed && !summary.overflow;
    return summary;
}

// 1 - p for a probability strictly between 0 and 1 in positional notation.
std::string one_minus(const std::string& p) {
    const std::size_t point = p.find('.');
    if (point == std::string::npos) return "0";
    std::string digits = p.substr(point + 1);
    // 10^n - f, digit by digit from the right: the last nonzero digit from
    // 10, every digit before it from 9.
    const std::size_t last = digits.find_last_not_of('0');
    for (std::size_t i = 0; i <= last; ++i) digits[i] = static_cast<char>('9' - (digits[i] - '0'));
    digits[last] = static_cast<char>(digits[last] + 1);
    digits.erase(last + 1);
    return "0." + digits;
}

bool same_value(const ExactBinary& a, const ExactBinary& b) {
    return a.negative == b.negative && a.significand == b.significand && a.exponent == b.exponent;
}

// The neighbours of the number typed and the chances stochastic rounding
// gives them, where it lies strictly between two finite values: the stored
// pattern is one of them, and the error says on which side.
std::optional<StochasticRounding> stochastic_rounding(const FloatFormat& format, const Inspection& in,
                                                      const DecimalNumber& typed) {
    if (!in.error || in.error->ulps.empty() || in.error->ulps == "0") return std::nullopt;
    const bool stored_below = in.error->absolute.front() == '-';  // stored - typed < 0
    const UInt128 other = stored_below ? NextUp(format, in.bits) : NextDown(format, in.bits);
    // Nothing beyond the largest value, nor across a format without zero.
    if (other == in.bits || !ValueOf(format, other)) return std::nullopt;
    const UInt128 below = stored_below ? in.bits : other;
    const UInt128 above = stored_below ? other : in.bits;
    if (FieldsOf(format, below).negative != FieldsOf(format, above).negative && !format.has_zero()) return std::nullopt;
    // The ulp of the value toward zero is the gap to the one away from it:
    // the distance from it in ulps is the chance of the other.
    const UInt128 toward = typed.negative ? above : below;
    const auto magnitude = [](const std::string& ulps) { return ulps.front() == '-' ? ulps.substr(1) : ulps; };
    std::string away_probability;
    if (toward == in.bits) {
        away_probability = magnitude(in.error->ulps);
    } else if (same_value(UnitInLastPlace(format, toward), UnitInLastPlace(format, in.bits))) {
        // The stored value is the one away from zero, its ulp the gap: the
        // typed number's distance from the other end is what remains of it.
        away_probability = one_minus(magnitude(in.error->ulps));
    } else {
        away_probability = magnitude(ErrorOfStored(format, toward, typed).ulps);
    }
    const std::string toward_probability = one_minus(away_probability);
    // The texts are the inspection's own: the stored value's and a neighbour's.
    const std::string& other_shortest = stored_below ? in.next_up_shortest : in.next_down_shortest;
    const std::string& below_shortest = stored_below ? in.shortest : other_shortest;
    const std::string& above_shortest = stored_below ? other_shortest : in.shortest;
    if (typed.negative)
        return StochasticRounding{below, above, away_probability, toward_probability, below_shortest, above_shortest};
    return StochasticRounding{below, above, toward_probability, away_probability, below_shortest, above_shortest};
}

}  // namespace

std::vector<FormatSummary> SummarizeAllFormats(ConversionPolicy policy, const InspectorInput& input) {
    const Rounding rounding = policy.rounding;
    const Overflow overflow = policy.overflow;
    const std::optional<DecimalNumber> typed = InputValue(input);
    std::vector<FormatSummary> summaries;
    for (const FormatGroup& group : FormatGroups()) {
        for (const FloatFormat* format : group.formats)
            summaries.push_back(summarize(*format, rounding, overflow, input, typed));
    }
    return summaries;
}

FormatSummary SummarizeFormat(const FloatFormat& format, ConversionPolicy policy, const InspectorInput& input) {
    const Rounding rounding = policy.rounding;
    const Overflow overflow = policy.overflow;
    return summarize(format, rounding, overflow, input, InputValue(input));
}

FormatSummary SummaryOf(const Inspection& in) {
    return {in.format, in.bits, in.hex, in.shortest, in.error, in.overflow, in.no_code, in.saturated};
}

Inspection InspectShortTexts(const FloatFormat& format, ConversionPolicy policy, const InspectorInput& input) {
    const Rounding rounding = policy.rounding;
    const Overflow overflow = policy.overflow;
    Inspection in;
    in.format = format;
    in.rounding = rounding;
    in.overflow_policy = overflow;
    RoundingFlags flags;
    const std::optional<UInt128> bits = RoundedInput(format, {rounding, overflow}, input, &flags);
    if (!bits) {
        in.no_code = true;
        return in;
    }
    in.bits = *bits;
    in.fields = FieldsOf(format, in.bits);
    in.kind = ClassOf(format, in.bits);
    in.hex = PatternHex(format, in.bits);
    in.shortest = ShortestText(format, in.bits);
    in.hex_float = HexFloatText(format, in.bits);
    in.next_up = NextUp(format, in.bits);
    in.next_down = NextDown(format, in.bits);
    if (ValueOf(format, in.bits)) in.unbiased_exponent = DecimalText(UnbiasedExponent(format, in.fields));
    if (!IsOwnPattern(format, input)) {
        const bool finite = ValueOf(format, in.bits).has_value();
        in.overflow = flags.overflow && !finite;
        in.saturated = flags.overflow && finite;
        in.underflow = is_nonzero_number(input) && in.kind == FloatClass::zero;
        in.raised_to_smallest = !format.has_zero() && flags.underflow && !flags.out_of_range &&
                                in.bits == MinPositiveBits(format, in.fields.negative);
        in.out_of_range = flags.out_of_range;
        // The policies part only where one of them was asked, or where an
        // infinity stays one (saturated, it would be the largest value).
        if (flags.overflow || flags.out_of_range || in.kind == FloatClass::infinity) {
            const Overflow other = overflow == Overflow::format ? Overflow::saturate : Overflow::format;
            const auto other_bits = RoundedInput(format, {rounding, other}, input);
            if (other_bits != bits) in.other_policy_bits = other_bits;
        }
    }
    return in;
}

Inspection Inspect(const FloatFormat& format, ConversionPolicy policy, const InspectorInput& input) {
    const Rounding rounding = policy.rounding;
    const Overflow overflow = policy.overflow;
    Inspection in = InspectShortTexts(format, {rounding, overflow}, input);
    if (in.no_code) {
        in.complete = true;
        return in;
    }
    in.exact = ExactDecimalText(format, in.bits);
    in.next_up_shortest = ShortestText(format, in.next_up);
    in.next_down_shortest = ShortestText(format, in.next_down);
    if (ValueOf(format, in.bits)) {
        const ExactBinary unit = UnitInLastPlace(format, in.bits);
        in.ulp = NamedValueText(format, RoundToFormat(format, false, unit.significand, unit.exponent, false,
                                                      {rounding, Overflow::saturate}));
    }
    // A pattern's own exact value is long to work out and needed for no error.
    if (!IsOwnPattern(format, input)) {
        if (const auto typed = InputValue(input)) {
            in.error = ErrorOfStored(format, in.bits, *typed);
            if (!in.overflow && !in.saturated) in.stochastic = stochastic_rounding(format, in, *typed);
        }
    }
    if (SameEncoding(format, kBinary64) && input.kind == InspectorInput::Kind::decimal)
        in.legacy = legacy_reading(input);
    in.complete = true;
    return in;
}

}  // namespace tavolix
