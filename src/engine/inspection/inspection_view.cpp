// The items of an inspection: their order, labels and texts, for every face.
#include "tavolix/inspection/inspection_view.hpp"

#include "inspection/own_pattern.hpp"
#include "tavolix/format/binary64.hpp"
#include "tavolix/inspection/c_literals.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/legacy/format_dec.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {
namespace {

constexpr const char* kPendingText = "\u2026";

// An item's key, for machines, and its label, for people.
struct ItemName {
    const char* key;
    const char* label;
};

// The items that an inspection may give in more than one place (pending
// first, then with their texts, or in either of two forms): named once.
constexpr ItemName kUnbiasedExponent{"unbiased_exponent", "Unbiased exponent"};
constexpr ItemName kFraction{"fraction", "Fraction"};
constexpr ItemName kExact{"exact", "Exact value"};
constexpr ItemName kErrorAbsolute{"error_absolute", "Error"};
constexpr ItemName kErrorRelative{"error_relative", "Relative error"};
constexpr ItemName kErrorUlps{"error_ulps", "Error in ulps"};
constexpr ItemName kStochasticBelow{"stochastic_below", "Stochastic, below"};
constexpr ItemName kStochasticAbove{"stochastic_above", "Stochastic, above"};
constexpr ItemName kLegacyReaderHex{"legacy_reader_hex", "Main window's reader"};
constexpr ItemName kNextUp{"next_up", "Next up"};
constexpr ItemName kNextDown{"next_down", "Next down"};
constexpr ItemName kUlp{"ulp", "Ulp"};
constexpr ItemName kCHexFloat{"c_hex_float", "C hex-float"};

class ItemList {
public:
    ItemList(ItemGroup group, std::vector<ViewItem>& items) : group_(group), items_(items) {}
    void group(ItemGroup group) { group_ = group; }

    // A text that may run long: shortened for people, whole beside it.
    ViewItem& number(const ItemName& name, const std::string& whole, std::size_t digits = kShortErrorDigits) {
        ViewItem& item = text(name, ShortDecimalText(whole, digits));
        if (item.text != whole) item.exact = whole;
        return item;
    }
    ViewItem& text(const ItemName& name, std::string text) {
        ViewItem& item = items_.emplace_back();
        item.key = name.key;
        item.label = name.label;
        item.group = group_;
        item.text = std::move(text);
        return item;
    }
    // A text the number may have none of: null for machines, `absent` for people.
    ViewItem& optional(const ItemName& name, const std::string& whole, const char* absent = "none") {
        if (!whole.empty()) return number(name, whole);
        ViewItem& item = text(name, absent);
        item.kind = ItemValue::null;
        return item;
    }
    ViewItem& integer(const ItemName& name, std::string value, std::string shown) {
        ViewItem& item = text(name, std::move(shown));
        item.kind = ItemValue::number;
        item.value = std::move(value);
        return item;
    }
    void pending(const ItemName& name) {
        ViewItem& item = text(name, kPendingText);
        item.pending = true;
    }

private:
    ItemGroup group_;
    std::vector<ViewItem>& items_;
};

std::string legacy_reader_text(const LegacyReading& legacy) {
    const std::string& units = legacy.ulps_from_correct;
    if (units == "0") return legacy.hex + ", the same";
    const bool below = units.front() == '-';
    const std::string count = below ? units.substr(1) : units;
    return legacy.hex + ", " + count + (count == "1" ? " unit " : " units ") + (below ? "below" : "above");
}

// The pattern's bytes as they lie in memory on a target of that order.
std::string byte_text(const FloatFormat& format, UInt128 bits, ByteOrder order) {
    std::string text;
    for (const std::uint8_t b : PatternBytes(format, bits, order)) {
        if (!text.empty()) text += ' ';
        text += HexText(b, 2);
    }
    return text;
}

void add_input(ItemList& items, const Inspection& in, const InspectorInput& input) {
    items.text({"input", "Input"}, input.text);
    ViewItem& accepted = items.text({"accepted", "Accepted"}, "yes");
    accepted.kind = ItemValue::boolean;
    accepted.value = "true";
    accepted.for_people = false;
    items.text({"read_as", "Read as"}, ReadAsName(input.kind)).for_people = false;
    items.text({"reading", "Read as"}, ReadingText(input, in.format, in.rounding));
    items.text({"format", "Format"}, in.format.name);
    items.text({"rounding", "Rounding"}, RoundingName(in.rounding));
    // Said only when chosen: the format's own policy is every format's default.
    if (in.overflow_policy == Overflow::saturate)
        items.text({"overflow_policy", "Overflow policy"}, "saturate to the largest finite value");
}

void add_pattern(ItemList& items, const Inspection& in) {
    const FloatFormat& format = in.format;
    const FloatFields& f = in.fields;
    items.text({"hex", "Hex"}, in.hex);
    items.text({"class", "Class"}, FloatClassName(in.kind));
    if (format.has_sign) {
        items.integer({"sign", "Sign"}, f.negative ? "1" : "0", f.negative ? "1 (-)" : "0 (+)");
    } else {
        items.optional({"sign", "Sign"}, "", (std::string("none: ") + format.name + " has no sign bit").c_str());
    }
    const std::string biased = DecimalText(f.biased_exponent);
    const int exponent_digits = (format.exponent_bits + 3) / 4;
    items.integer({"biased_exponent", "Biased exponent"}, biased,
                  biased + " (0x" + HexText(static_cast<std::uint64_t>(f.biased_exponent), exponent_digits) + ")");
    if (in.unbiased_exponent.empty()) {
        items.optional(kUnbiasedExponent, "");
    } else {
        items.integer(kUnbiasedExponent, in.unbiased_exponent, in.unbiased_exponent);
    }
    if (format.explicit_integer_bit)
        items.integer({"integer_bit", "Integer bit"}, f.integer_bit ? "1" : "0", f.integer_bit ? "1" : "0");
    const int fraction_digits = (format.fraction_bits + 3) / 4;
    if (format.fraction_bits == 0) {
        items.optional(kFraction, "", "none: no fraction bits");
    } else {
        items.text(kFraction, "0x" + HexText(f.fraction, fraction_digits));
    }
    // Only IEEE-style NaNs carry a payload; the other formats have one NaN code.
    if (IsNaNClass(in.kind) && format.specials == Specials::ieee) {
        const UInt128 payload = f.fraction & UInt128::low_mask(format.fraction_bits - 1);
        items.text({"nan_payload", "NaN payload"}, "0x" + HexText(payload, fraction_digits));
    }
}

void add_value(ItemList& items, const Inspection& in, const ViewChoices& choices) {
    items.text({"shortest", "Shortest"}, in.shortest);
    if (in.complete) {
        items.number(kExact, in.exact, kShortValueDigits);
    } else {
        items.pending(kExact);
    }
    items.optional({"hex_float", "Hex-float"}, in.hex_float);
    if (SameEncoding(in.format, kBinary64)) {
        // What the main window's hex field shows of the pattern: its
        // rendering, or its own words for an infinity or a NaN.
        items.text({"legacy_text", "Main window's text"},
                   DescribeIEEE(ImageFromBits(in.bits.lo), choices.decimal_point).value_text);
    }
}

// Stochastic rounding's two outcomes, each with its chance: the neighbour's
// shortest text (its pattern is the stored one's or a neighbour's, shown
// with them), then the exact probability, cut to a few digits for people.
void add_stochastic(ItemList& items, const FloatFormat& format, const StochasticRounding& s) {
    // "0.12345678…": eight digits tell chances apart well enough to read.
    constexpr std::size_t kChanceLength = 10;
    const auto outcome = [&](const ItemName& name, UInt128 bits, const std::string& shortest,
                             const std::string& probability) {
        constexpr std::string_view kChance = ", chance ", kCut = "\u2026";
        const bool cut = probability.size() > kChanceLength;
        // Written in place: a narrow format's inspection is a few
        // microseconds, and these two items were a tenth of its strings.
        std::string text;
        text.reserve(shortest.size() + kChance.size() + kChanceLength + kCut.size());
        text.append(shortest).append(kChance).append(probability, 0, kChanceLength);
        if (cut) text += kCut;
        ViewItem& item = items.text(name, std::move(text));
        if (cut) item.exact.append(shortest).append(kChance).append(probability);
        item.value = PatternHex(format, bits);  // what machines take: the pattern, and the chance apart
    };
    outcome(kStochasticBelow, s.below, s.below_shortest, s.below_probability);
    outcome(kStochasticAbove, s.above, s.above_shortest, s.above_probability);
    items.text({"stochastic_below_chance", "Stochastic, chance below"}, s.below_probability).for_people = false;
    items.text({"stochastic_above_chance", "Stochastic, chance above"}, s.above_probability).for_people = false;
}

// What the format has no counterpart for, and what it was held as.
std::string out_of_range_text(const Inspection& in, const InspectorInput& input) {
    const FloatFormat& format = in.format;
    const std::optional<DecimalNumber> value = InputValue(input);
    std::string why;
    if (!value) {
        why = std::string(format.name) + " has no infinity";
    } else if (value->digits.empty()) {
        why = std::string(format.name) + " has no zero";
    } else {
        why = std::string(format.name) + " has no negative numbers";
    }
    if (IsNaNClass(in.kind)) return why + ": NaN, as the format's own policy gives";
    return why + ": held as " + NamedValueText(format, in.bits);
}

// A C literal beyond its own type's range: the compiler's value is its
// type's infinity or zero, whatever the format shown holds of it.
void add_literal_range(ItemList& items, const InspectorInput& input) {
    const FloatFormat& type = input.source;
    const std::string name = std::string(CTypeName(type)) + " (" + type.name + ")";
    const FloatClass held = ClassOf(type, input.pattern);
    if (input.literal_flags.overflow && held == FloatClass::infinity) {
        items.text({"literal_overflow", "Literal overflow"}, "beyond the largest finite " +
                                                                 NamedValueText(type, MaxFiniteBits(type, false)) +
                                                                 " of " + name + ": the literal is an infinity");
    }
    if (input.literal_flags.underflow && held == FloatClass::zero) {
        items.text({"literal_underflow", "Literal underflow"}, "rounded to zero in " + name +
                                                                   ", below its smallest subnormal " +
                                                                   NamedValueText(type, MinPositiveBits(type, false)));
    }
}

// The error of the stored value against the number typed, or what kept it
// from having one.
void add_error(ItemList& items, const Inspection& in, const InspectorInput& input) {
    const FloatFormat& format = in.format;
    if (in.overflow || in.saturated) {
        const std::string beyond = "beyond the largest finite " + NamedValueText(format, MaxFiniteBits(format, false));
        items.text({"overflow", "Overflow"}, in.saturated ? beyond + ", held as it" : beyond);
    }
    if (in.other_policy_bits) {
        // The other policy's result, side by side with the one shown.
        const bool saturating = in.overflow_policy == Overflow::format;
        constexpr ItemName kSaturated{"saturated", "Saturated"}, kFormatPolicy{"format_policy", "Format's own policy"};
        items.text(saturating ? kSaturated : kFormatPolicy, NamedValueText(format, *in.other_policy_bits) + " (" +
                                                                PatternHex(format, *in.other_policy_bits) + ")");
    }
    if (in.underflow) {
        items.text({"underflow", "Underflow"}, "rounded to zero, below the smallest subnormal " +
                                                   NamedValueText(format, MinPositiveBits(format, false)));
    }
    if (in.raised_to_smallest) {
        items.text({"underflow", "Underflow"}, "rounded to the smallest value " +
                                                   NamedValueText(format, MinPositiveBits(format, false)) + ": " +
                                                   format.name + " has no zero");
    }
    if (in.out_of_range) items.text({"out_of_range", "Out of range"}, out_of_range_text(in, input));
    if (input.kind == InspectorInput::Kind::c_literal) add_literal_range(items, input);
    const bool legacy = SameEncoding(format, kBinary64) && input.kind == InspectorInput::Kind::decimal;
    if (!in.complete) {
        if (!IsOwnPattern(format, input) && !in.overflow) {
            items.pending(kErrorAbsolute);
            items.pending(kErrorRelative);
            items.pending(kErrorUlps);
            items.pending(kStochasticBelow);
            items.pending(kStochasticAbove);
        }
        if (legacy) items.pending(kLegacyReaderHex);
        return;
    }
    // An infinity after an overflow has no error: the overflow says it.
    if (in.error && !in.error->absolute.empty()) {
        items.number(kErrorAbsolute, in.error->absolute);
        items.optional(kErrorRelative, in.error->relative, "not defined");
        items.number(kErrorUlps, in.error->ulps);
        if (!in.error->exact) {
            ViewItem& from =
                items.text({"error_exact", "Error from"},
                           input.kind == InspectorInput::Kind::hex_float
                               ? "the first " + DecimalText(kMaxHexFloatDigits) + " hexadecimal digits typed only"
                               : "the first " + DecimalText(static_cast<std::int64_t>(kMaxSignificantDigits)) +
                                     " digits typed only");
            from.kind = ItemValue::boolean;
            from.value = "false";
        }
    }
    if (in.stochastic) add_stochastic(items, format, *in.stochastic);
    if (in.legacy) {
        ViewItem& reader = items.text(kLegacyReaderHex, legacy_reader_text(*in.legacy));
        reader.value = in.legacy->hex;  // what machines take: the pattern
        ViewItem& units = items.integer({"legacy_reader_ulps", "Main window's reader, units off"},
                                        in.legacy->ulps_from_correct, in.legacy->ulps_from_correct);
        units.for_people = false;
    }
}

// Why a pattern has no neighbour on one side, where the step gives it back.
std::string no_neighbour_text(const Inspection& in, bool up) {
    const std::string name = FloatClassName(in.kind);
    if (IsNaNClass(in.kind) || IsNoncanonicalClass(in.kind))
        return "none: " + std::string(IndefiniteArticle(name)) + " " + name + " has no neighbours";
    if (in.kind == FloatClass::infinity) return "none: nothing lies beyond an infinity";
    const char* side = up ? "largest" : "lowest";
    return std::string("none: the ") + side + " value of " + in.format.name +
           (in.format.has_infinity() ? "" : ", which has no infinity");
}

void add_neighbour(ItemList& items, const Inspection& in, bool up) {
    const ItemName& name = up ? kNextUp : kNextDown;
    const ItemName pattern =
        up ? ItemName{"next_up_hex", "Next up, pattern"} : ItemName{"next_down_hex", "Next down, pattern"};
    const UInt128 bits = up ? in.next_up : in.next_down;
    if (bits == in.bits) {
        // The step stays where it is: say there is none, and why.
        items.optional(name, "", no_neighbour_text(in, up).c_str());
        items.optional(pattern, "");
        return;
    }
    if (in.complete) {
        items.text(name, up ? in.next_up_shortest : in.next_down_shortest);
    } else {
        items.pending(name);
    }
    items.text(pattern, PatternHex(in.format, bits));
}

void add_neighbours(ItemList& items, const Inspection& in) {
    add_neighbour(items, in, true);
    add_neighbour(items, in, false);
    if (in.complete) {
        items.optional(kUlp, in.ulp);
    } else {
        items.pending(kUlp);
    }
}

void add_code(ItemList& items, const Inspection& in) {
    const FloatFormat& format = in.format;
    items.text({"bytes_little_endian", "Bytes, little-endian"}, byte_text(format, in.bits, ByteOrder::little));
    items.text({"bytes_big_endian", "Bytes, big-endian"}, byte_text(format, in.bits, ByteOrder::big));
    if (format.width <= 64) items.text({"c_bits", "C bits"}, CBitsLiteral(format, in.bits));
    if (!HasCType(format)) return;
    if (IsNoncanonicalClass(in.kind)) {
        // Its literal would compile to the canonical pattern of the value.
        const std::string name = FloatClassName(in.kind);
        items.optional(kCHexFloat, "",
                       ("none: no literal gives " + std::string(IndefiniteArticle(name)) + " " + name).c_str());
        return;
    }
    items.optional(kCHexFloat, CHexFloatLiteral(format, in.hex_float));
}

}  // namespace

const char* ItemGroupName(ItemGroup group) {
    switch (group) {
        case ItemGroup::input: return "input";
        case ItemGroup::pattern: return "pattern";
        case ItemGroup::value: return "value";
        case ItemGroup::error: return "error";
        case ItemGroup::neighbours: return "neighbours";
        case ItemGroup::code: return "code";
    }
    return "value";
}

const char* ItemGroupTitle(ItemGroup group) {
    switch (group) {
        case ItemGroup::input: return "Input";
        case ItemGroup::pattern: return "Pattern";
        case ItemGroup::value: return "Value";
        case ItemGroup::error: return "Error";
        case ItemGroup::neighbours: return "Neighbours";
        case ItemGroup::code: return "Code";
    }
    return "Value";
}

std::vector<ViewItem> InspectionItems(const Inspection& in, const InspectorInput& input, const ViewChoices& choices) {
    // Room for the most items any inspection has (40 or so), made once.
    constexpr std::size_t kMostItems = 48;
    std::vector<ViewItem> list;
    list.reserve(kMostItems);
    ItemList items(ItemGroup::input, list);
    add_input(items, in, input);
    if (in.no_code) {
        items.group(ItemGroup::value);
        items.text({"no_code", "No code"}, std::string(in.format.name) + " has no NaN");
        return list;
    }
    items.group(ItemGroup::pattern);
    add_pattern(items, in);
    items.group(ItemGroup::value);
    add_value(items, in, choices);
    items.group(ItemGroup::error);
    add_error(items, in, input);
    items.group(ItemGroup::neighbours);
    add_neighbours(items, in);
    items.group(ItemGroup::code);
    add_code(items, in);
    return list;
}

}  // namespace tavolix
