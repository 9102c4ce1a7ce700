#include "tavolix/inspection/inspection.hpp"
#include "tavolix/inspection/inspection_view.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace tavolix;

InspectorInput input(const FloatFormat& format, const char* text, InputReading reading = InputReading::any) {
    const auto read = ReadInspectorInput(format, text, reading);
    EXPECT_TRUE(read.has_value()) << text;
    return read.value_or(InspectorInput{});
}

// How a text is read follows its look, and the format's width decides what
// a run of hex digits is.
TEST(ReadInspectorInput, ByItsLookOrForced) {
    using Kind = InspectorInput::Kind;
    struct Case {
        const FloatFormat* format;
        const char* text;
        InputReading reading;
        Kind kind;
    } cases[] = {
        {&kBinary64, "3FF0000000000000", InputReading::any, Kind::pattern},
        {&kBinary64, "0x3ff0000000000000", InputReading::any, Kind::pattern},
        {&kBinary32, "3F800000", InputReading::any, Kind::pattern},
        {&kBinary64, "12345678", InputReading::any, Kind::decimal},  // eight digits: a number for binary64
        {&kBinary16, "1234", InputReading::any, Kind::pattern},
        {&kBinary16, "1234", InputReading::decimal, Kind::decimal},
        {&kBinary64, "0x1.8p3", InputReading::any, Kind::hex_float},
        {&kBinary64, "-0X.Cp-1", InputReading::any, Kind::hex_float},
        {&kBinary64, "0x1p3", InputReading::any, Kind::hex_float},
        {&kBinary64, "1e5", InputReading::any, Kind::decimal},
    };
    for (const Case& c : cases) EXPECT_EQ(input(*c.format, c.text, c.reading).kind, c.kind) << c.text;
    for (const char* bad : {"3F80000G", "0x1.8", "0x1pq", "1e", ""}) {
        EXPECT_FALSE(ReadInspectorInput(kBinary32, bad, InputReading::pattern)) << bad;
    }
    EXPECT_FALSE(ReadInspectorInput(kBinary64, "0x1.8p3", InputReading::decimal));
    EXPECT_FALSE(ReadInspectorInput(kBinary64, "0x1p", InputReading::any));
    EXPECT_FALSE(ReadInspectorInput(kBinary64, "3F800000", InputReading::any));  // binary32's width, not binary64's
}

TEST(Inspect, ADecimalRoundedWithItsErrorAndTheLegacyReader) {
    const Inspection in = Inspect(kBinary64, Rounding::nearest_even, input(kBinary64, "1E308"));
    EXPECT_EQ(in.hex, "7FE1CCF385EBC8A0");
    EXPECT_EQ(in.shortest, "1e+308");
    ASSERT_TRUE(in.legacy);
    EXPECT_EQ(in.legacy->hex, "7FE1CCF385EBC89F");
    EXPECT_EQ(in.legacy->ulps_from_correct, "-1");
    ASSERT_TRUE(in.error);
    EXPECT_EQ(in.error->relative, "1.0979063629440455e-17");
    // Other formats have no legacy reader; a directed rounding moves the result.
    const Inspection up = Inspect(kBinary32, Rounding::up, input(kBinary32, "0.1"));
    EXPECT_EQ(up.hex, "3DCCCCCD");
    EXPECT_FALSE(up.legacy);
    const Inspection down = Inspect(kBinary32, Rounding::down, input(kBinary32, "0.1"));
    EXPECT_EQ(down.hex, "3DCCCCCC");
    EXPECT_EQ(down.error->ulps, "-0.8");
}

// A pattern of the inspected format is shown as it is, x87 encodings that
// name no value included, and has no error; another format's is converted.
TEST(Inspect, PatternsAsTheyAreOrConverted) {
    const Inspection pseudo = Inspect(kX87, Rounding::nearest_even, input(kX87, "7FFF4000000000000001"));
    EXPECT_EQ(pseudo.hex, "7FFF4000000000000001");
    EXPECT_EQ(pseudo.kind, FloatClass::pseudo_nan);
    EXPECT_FALSE(pseudo.error);
    EXPECT_TRUE(pseudo.unbiased_exponent.empty());

    const InspectorInput third = input(kBinary64, "3FD5555555555555");
    const Inspection narrow = Inspect(kBinary16, Rounding::nearest_even, third);
    EXPECT_EQ(narrow.hex, "3555");
    ASSERT_TRUE(narrow.error);
    // (0.333251953125 - 0x3FD5555555555555's value) / 2^-12
    EXPECT_EQ(narrow.error->ulps, "-0.333333333333257542108185589313507080078125");
    const Inspection wide = Inspect(kBinary128, Rounding::nearest_even, third);
    EXPECT_EQ(wide.error->absolute, "0");
}

// The legacy reader is measured against the reading to nearest, whatever the
// direction; a hex-float beyond every exact text has no error to show.
TEST(Inspect, LegacyAgainstNearestAndNoErrorBeyondExactTexts) {
    const Inspection up = Inspect(kBinary64, Rounding::up, input(kBinary64, "1E308"));
    EXPECT_EQ(up.hex, "7FE1CCF385EBC8A0");
    EXPECT_EQ(up.legacy->ulps_from_correct, "-1");
    const Inspection down = Inspect(kBinary64, Rounding::down, input(kBinary64, "1E308"));
    EXPECT_EQ(down.hex, "7FE1CCF385EBC89F");
    EXPECT_EQ(down.legacy->ulps_from_correct, "-1");
    for (const char* text : {"0x1p-4294967296", "0x1p4294967296", "0x1p-4294967295"}) {
        const Inspection far = Inspect(kBinary64, Rounding::toward_zero, input(kBinary64, text));
        EXPECT_FALSE(far.error) << text;
    }
}

// In formats of one or two hex digits, bare digits are a number ("10" is
// ten) and a pattern takes its "0x"; wider formats keep reading theirs bare.
TEST(ReadInspectorInput, NarrowFormatsTakeAPatternAfter0xOnly) {
    struct Case {
        const FloatFormat* format;
        const char* text;
        InputReading reading;
        std::optional<InspectorInput::Kind> kind;
    } cases[] = {
        {&kE4M3FN, "10", InputReading::any, InspectorInput::Kind::decimal},
        {&kE4M3FN, "0x10", InputReading::any, InspectorInput::Kind::pattern},
        {&kE4M3FN, "10", InputReading::pattern, InspectorInput::Kind::pattern},
        {&kE4M3FN, "7E", InputReading::any, std::nullopt},
        {&kE2M1, "5", InputReading::any, InspectorInput::Kind::decimal},
        {&kE2M1, "0x5", InputReading::any, InspectorInput::Kind::pattern},
        {&kBinary16, "3C00", InputReading::any, InspectorInput::Kind::pattern},
        {&kBinary16, "1234", InputReading::any, InspectorInput::Kind::pattern},
    };
    for (const Case& c : cases) {
        const auto input = ReadInspectorInput(*c.format, c.text, c.reading);
        ASSERT_EQ(input.has_value(), c.kind.has_value()) << c.format->name << " " << c.text;
        if (input) {
            EXPECT_EQ(input->kind, *c.kind) << c.format->name << " " << c.text;
        }
    }
    EXPECT_EQ(RefusalOf(kE2M1, "F", InputReading::any).message, "a pattern of e2m1 is typed after 0x, as 0xF");
}

TEST(Inspect, NeighboursAndUlpInTheFormat) {
    const Inspection one = Inspect(kBinary16, Rounding::nearest_even, input(kBinary16, "1"));
    EXPECT_EQ(PatternHex(kBinary16, one.next_up), "3C01");
    EXPECT_EQ(PatternHex(kBinary16, one.next_down), "3BFF");
    EXPECT_EQ(one.next_up_shortest, "1.001");
    EXPECT_EQ(one.ulp, "0.0009765625");  // 2^-10, exact: a number people compare with
    EXPECT_EQ(one.unbiased_exponent, "0");
    EXPECT_EQ(one.hex_float, "0x1p+0");
}

}  // namespace

namespace {

// The side-by-side summary of every format is what each format's full
// inspection says: for decimals, hex-floats and patterns (a format's own
// pattern has no error; another's is converted and has one).
TEST(SummarizeAllFormats, AgreesWithEachFormatsInspection) {
    const std::pair<const FloatFormat*, const char*> inputs[] = {
        {&kBinary64, "0.1"},       {&kBinary32, "3DCCCCCD"}, {&kX87, "7FFF0000000000000000"}, {&kBinary64, "1e-400"},
        {&kBinary128, "0x1.8p-3"}, {&kBinary16, "7BFF"},     {&kBinary64, "-7.5e4931"},       {&kBfloat16, "nan"},
    };
    for (const auto& [format, text] : inputs) {
        const auto read = ReadInspectorInput(*format, text, InputReading::any);
        if (!read) continue;  // a word some readers refuse: nothing to compare
        for (const Rounding rounding : {Rounding::nearest_even, Rounding::up, Rounding::toward_zero}) {
            const std::vector<FormatSummary> summaries = SummarizeAllFormats(rounding, *read);
            std::size_t presets = 0;
            for (const FormatGroup& group : FormatGroups()) presets += group.formats.size();
            ASSERT_EQ(summaries.size(), presets);
            for (const FormatSummary& summary : summaries) {
                const Inspection in = Inspect(summary.format, rounding, *read);
                const std::string where = std::string(text) + " in " + summary.format.name;
                EXPECT_EQ(summary.hex, in.hex) << where;
                EXPECT_EQ(summary.shortest, in.shortest) << where;
                ASSERT_EQ(summary.error.has_value(), in.error.has_value()) << where;
                if (summary.error) {
                    EXPECT_EQ(summary.error->absolute, in.error->absolute) << where;
                    EXPECT_EQ(summary.error->ulps, in.error->ulps) << where;
                }
            }
        }
    }
}

}  // namespace

// Stochastic rounding's outcomes: the neighbours of the number typed and
// chances that add up to one, exactly.
TEST(Inspection, StochasticRoundingBetweenTheNeighbours) {
    const auto in = [](const tavolix::FloatFormat& format, const char* text) {
        const auto input = tavolix::ReadInspectorInput(format, text, tavolix::InputReading::decimal);
        return tavolix::Inspect(format, tavolix::Rounding::nearest_even, *input);
    };
    const auto a = in(tavolix::kE4M3FN, "4.25");  // halfway between 4 and 4.5: the tie
    ASSERT_TRUE(a.stochastic.has_value());
    EXPECT_EQ(a.stochastic->below, tavolix::UInt128{0x48});
    EXPECT_EQ(a.stochastic->above, tavolix::UInt128{0x49});
    EXPECT_EQ(a.stochastic->below_probability, "0.5");
    EXPECT_EQ(a.stochastic->above_probability, "0.5");
    const auto b = in(tavolix::kE2M1, "-2.25");  // between -2 and -3
    ASSERT_TRUE(b.stochastic.has_value());
    EXPECT_EQ(b.stochastic->below, tavolix::UInt128{0xD});
    EXPECT_EQ(b.stochastic->above, tavolix::UInt128{0xC});
    EXPECT_EQ(b.stochastic->below_probability, "0.25");
    EXPECT_EQ(b.stochastic->above_probability, "0.75");
    EXPECT_FALSE(in(tavolix::kE2M1, "3").stochastic.has_value());       // held exactly
    EXPECT_FALSE(in(tavolix::kE4M3FN, "1000").stochastic.has_value());  // beyond the largest
    // The policies side by side where they differ.
    const auto c = in(tavolix::kE4M3FN, "465");
    EXPECT_TRUE(c.overflow);
    EXPECT_EQ(c.bits, tavolix::UInt128{0x7F});
    EXPECT_EQ(c.other_policy_bits, tavolix::UInt128{0x7E});
}

// A described format made for one call and gone after it: the input and the
// inspection keep their own copies (the sanitizer build sees any read of
// the gone one).
TEST(Inspect, KeepsADescribedFormatThatWasATemporary) {
    const auto described = [] { return *ParseFormat("e4m3,bias=10").format; };
    const std::optional<InspectorInput> input = ReadInspectorInput(described(), "0x3C", InputReading::any);
    ASSERT_TRUE(input.has_value());
    const Inspection in = Inspect(described(), Rounding::nearest_even, *input);
    EXPECT_STREQ(input->source.name, "e4m3,bias=10");
    EXPECT_STREQ(in.format.name, "e4m3,bias=10");
    EXPECT_EQ(in.hex, "3C");
    const FormatSummary summary = SummarizeFormat(described(), Rounding::nearest_even, *input);
    EXPECT_STREQ(summary.format.name, "e4m3,bias=10");
    EXPECT_EQ(summary.hex, "3C");
}

// x87 in a container keeps its sign, its stored integer bit and its values:
// the padding lies below the fraction, as for every other format.
TEST(Inspect, X87InAContainer) {
    const FloatFormat x87_96 = *ParseFormat("x87,container=96").format;
    const struct {
        const char* text;
        const char* hex;
        const char* shortest;
    } cases[] = {
        {"2", "400080000000000000000000", "2"},
        {"-1.5", "BFFFC0000000000000000000", "-1.5"},
        {"0xBFFFC0000000000000000000", "BFFFC0000000000000000000", "-1.5"},
    };
    for (const auto& c : cases) {
        const auto input = ReadInspectorInput(x87_96, c.text, InputReading::any);
        ASSERT_TRUE(input.has_value()) << c.text;
        const Inspection in = Inspect(x87_96, Rounding::nearest_even, *input);
        EXPECT_EQ(in.hex, c.hex) << c.text;
        EXPECT_EQ(in.shortest, c.shortest) << c.text;
        EXPECT_FALSE(in.error && in.error->absolute != "0" && !in.error->absolute.empty()) << c.text;
    }
}

// Every row of the table of every format that saturated or overflowed says so.
TEST(SummarizeAllFormats, SaysWhichRowsOverflowedOrSaturated) {
    const auto input = ReadInspectorInput(kBinary64, "465", InputReading::any);
    ASSERT_TRUE(input.has_value());
    const struct {
        ConversionPolicy policy;
        const char* format;
        bool overflow, saturated;
    } cases[] = {
        {Rounding::nearest_even, "e2m1", false, true},  // no infinity, no NaN: held as 6
        {Rounding::nearest_even, "e2m3", false, true},
        {Rounding::nearest_even, "e4m3fn", true, false},  // NaN
        {Rounding::nearest_even, "e4m3", true, false},    // infinity
        {{Rounding::nearest_even, Overflow::saturate}, "e4m3fn", false, true},
        {Rounding::nearest_even, "e5m2", false, false},  // 448 is within half an ulp
    };
    for (const auto& c : cases) {
        for (const FormatRowView& row : AllFormatsRows(SummarizeAllFormats(c.policy, *input))) {
            if (std::string_view(row.summary.format.name) != c.format) continue;
            EXPECT_EQ(row.summary.overflow, c.overflow) << c.format;
            EXPECT_EQ(row.summary.saturated, c.saturated) << c.format;
            EXPECT_EQ(row.cells[3].ends_with("(saturated)"), c.saturated) << c.format << ": " << row.cells[2];
        }
    }
}
