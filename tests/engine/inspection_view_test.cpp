// What an inspection shows: the items of the cases people bring, how texts
// are read, and the shortened numbers.
#include "tavolix/inspection/inspection_view.hpp"

#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "tavolix/support/text.hpp"

namespace {

using namespace tavolix;

struct Shown {
    std::vector<ViewItem> items;
    DataLinesView lines;
    const ViewItem* find(std::string_view key) const {
        for (const ViewItem& item : items) {
            if (key == item.key) return &item;
        }
        return nullptr;
    }
    std::string text(std::string_view key) const {
        const ViewItem* item = find(key);
        return item != nullptr ? item->text : "(absent)";
    }
};

Shown show(const FloatFormat& format, const char* text, Rounding rounding = Rounding::nearest_even) {
    const auto input = ReadInspectorInput(format, text, InputReading::any);
    EXPECT_TRUE(input.has_value()) << text;
    if (!input) return {};
    const Inspection in = Inspect(format, rounding, *input);
    return {InspectionItems(in, *input, {}), InspectionLines(in, {})};
}

// The cases a user types, in every format, item by item.
TEST(InspectionItems, TheCasesPeopleBring) {
    struct Case {
        const FloatFormat* format;
        const char* text;
        const char* key;
        const char* shown;
    } cases[] = {
        // A C literal is the value of its type, then converted as C converts.
        {&kBinary64, "0.1f", "hex", "3FB99999A0000000"},
        {&kBinary64, "0.1f", "reading", "a C literal of type float (binary32), converted to binary64 nearest-even"},
        {&kBinary64, "0.1f", "error_absolute", "0"},
        {&kBinary32, "0.1f", "reading", "a C literal of type float (binary32)"},
        {&kBinary64, "0.1L", "hex", "3FB999999999999A"},
        {&kX87, "0.1L", "hex", "3FFBCCCCCCCCCCCCCCCD"},
        {&kBinary16, "0.1f16", "hex", "2E66"},
        {&kBinary128, "0.1q", "exact", "0.1000000000000000000000000000000000048148\u2026"},
        {&kBinary64, "3FB999999999999F", "reading", "the binary64 pattern"},  // hex digits end in F
        {&kBinary64, "-0", "sign", "1 (-)"},
        {&kBinary64, "-0", "class", "zero"},
        {&kBinary64, "0x1.8p+3", "reading", "a hex-float, rounded to binary64 nearest-even"},
        {&kBinary64, "0x1.8p+3", "shortest", "12"},
        // Overflow and underflow are said, never shown as no error.
        {&kBinary16, "65520", "overflow", "beyond the largest finite 65504"},
        {&kBinary16, "65520", "error_absolute", "(absent)"},
        {&kBinary16, "1e-10", "underflow", "rounded to zero, below the smallest subnormal 5.9604644775390625e-08"},
        {&kBinary16, "1e-10", "error_relative", "-1.0000000000000000e+00"},
        {&kBinary16, "65504", "overflow", "(absent)"},
        // NaN payloads; an x87 unnormal has no literal.
        {&kBinary32, "7FC00123", "nan_payload", "0x000123"},
        {&kBinary32, "7FC00123", "c_hex_float", "none"},
        {&kX87, "DDB23ED1C2FAD14E29D6", "class", "unnormal"},
        {&kX87, "DDB23ED1C2FAD14E29D6", "c_hex_float", "none: no literal gives an unnormal"},
        // A C literal beyond its own type's range says so.
        {&kBinary64, "1e300f", "literal_overflow",
         "beyond the largest finite 3.4028235e+38 of float (binary32): the literal is an infinity"},
        {&kBinary64, "1e-5000f", "literal_underflow",
         "rounded to zero in float (binary32), below its smallest subnormal 1e-45"},
        {&kBinary64, "1e-40f", "literal_underflow", "(absent)"},  // a float subnormal, not zero
        // E8M0 has no sign, no zero and nothing below 2^-127: it says so.
        {&kE8M0FNU, "1", "sign", "none: e8m0fnu has no sign bit"},
        {&kE8M0FNU, "0", "out_of_range", "e8m0fnu has no zero: NaN, as the format's own policy gives"},
        {&kE8M0FNU, "-3", "out_of_range", "e8m0fnu has no negative numbers: NaN, as the format's own policy gives"},
        {&kE8M0FNU, "1e-50", "underflow", "rounded to the smallest value 6e-39: e8m0fnu has no zero"},
        {&kE8M0FNU, "6e-39", "underflow", "(absent)"},
        // A hex-float longer than the digits kept: its error says from what.
        {&kBinary64, "0x1.0000000000000000000000000000000001p0", "error_exact",
         "the first 30 hexadecimal digits typed only"},
        {&kBinary64, "0x1.0000000000000000000000000000000001p0", "error_ulps", "0"},
        {&kBinary64, "0x1.8p0", "error_exact", "(absent)"},
        // The main window's text is what its hex field shows, its own words included.
        {&kBinary64, "FFF0000000000000", "legacy_text", "-nieskoñczonoœæ"},
        {&kBinary64, "7FF8000000000000", "legacy_text", "+error/NaN"},
        {&kBinary64, "0.1", "legacy_text", "0.1"},
        // No neighbour that is the number itself.
        {&kE4M3FN, "448", "next_up", "none: the largest value of e4m3fn, which has no infinity"},
        {&kBinary64, "7FF0000000000000", "next_up", "none: nothing lies beyond an infinity"},
        {&kBinary64, "7FF8000000000000", "next_down", "none: a quiet NaN has no neighbours"},
        // A binary128 subnormal: no wall of digits.
        {&kBinary128, "1e-4960", "exact", "1.000000144745530846030726654952844822981\u2026e-4960"},
        {&kBinary128, "1e-4960", "error_ulps", "0.022353917566107936706\u2026"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(*c.format, c.text).text(c.key), c.shown) << c.format->name << " " << c.text << " " << c.key;
    }
    // The whole text stays at hand where the shown one is cut.
    const Shown tiny = show(kBinary128, "1e-4960");
    EXPECT_GT(tiny.find("exact")->whole().size(), 4900u);
    EXPECT_EQ(tiny.find("exact")->whole().substr(0, 8), "0.000000");
}

// A pattern typed in one format and shown in another is read with the
// article its name takes when spoken.
TEST(InspectionItems, APatternOfAnotherFormatTakesItsArticle) {
    struct Case {
        const FloatFormat* typed_in;
        const char* text;
        const char* reading;
    } cases[] = {
        {&kE4M3FN, "38", "an e4m3fn pattern, converted to binary32 nearest-even"},
        {&kE8M0FNU, "7F", "an e8m0fnu pattern, converted to binary32 nearest-even"},
        {&kX87, "3FFF8000000000000000", "an x87 pattern, converted to binary32 nearest-even"},
        {&kBinary64, "3FF0000000000000", "a binary64 pattern, converted to binary32 nearest-even"},
        {&kBfloat16, "3F80", "a bfloat16 pattern, converted to binary32 nearest-even"},
        {&kTF32, "3F800000", "a tf32 pattern, converted to binary32 nearest-even"},
    };
    for (const Case& c : cases) {
        const auto input = ReadInspectorInput(*c.typed_in, c.text, InputReading::pattern);
        ASSERT_TRUE(input.has_value()) << c.text;
        const Shown shown{InspectionItems(Inspect(kBinary32, Rounding::nearest_even, *input), *input, {}), {}};
        EXPECT_EQ(shown.text("reading"), c.reading) << c.typed_in->name;
    }
}

TEST(IndefiniteArticle, BySoundOfTheFirstLetter) {
    const std::pair<const char*, const char*> cases[] = {
        {"unnormal", "an"}, {"pseudo-denormal", "a"}, {"e4m3fn", "an"}, {"x87", "an"}, {"X87", "an"},
        {"xylophone", "a"}, {"binary16", "a"},        {"tf32", "a"},    {"x", "a"},    {"", "a"},
    };
    for (const auto& [word, article] : cases) EXPECT_STREQ(IndefiniteArticle(word), article) << word;
}

TEST(InspectionItems, OneLabelEachInAFixedOrder) {
    const Shown a = show(kBinary64, "0.1");
    std::vector<std::string> keys, labels;
    for (const ViewItem& item : a.items) {
        keys.emplace_back(item.key);
        labels.emplace_back(item.label);
    }
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    const std::vector<std::string> expected{"input",
                                            "accepted",
                                            "read_as",
                                            "reading",
                                            "format",
                                            "rounding",
                                            "hex",
                                            "class",
                                            "sign",
                                            "biased_exponent",
                                            "unbiased_exponent",
                                            "fraction",
                                            "shortest",
                                            "exact",
                                            "hex_float",
                                            "legacy_text",
                                            "error_absolute",
                                            "error_relative",
                                            "error_ulps",
                                            "stochastic_below",
                                            "stochastic_above",
                                            "stochastic_below_chance",
                                            "stochastic_above_chance",
                                            "legacy_reader_hex",
                                            "legacy_reader_ulps",
                                            "next_up",
                                            "next_up_hex",
                                            "next_down",
                                            "next_down_hex",
                                            "ulp",
                                            "bytes_little_endian",
                                            "bytes_big_endian",
                                            "c_bits",
                                            "c_hex_float"};
    EXPECT_EQ(keys, expected);
    // Every item the quick part gives is there again, pending, in the same place.
    const auto input = ReadInspectorInput(kBinary64, "0.1", InputReading::any);
    const auto quick = InspectionItems(InspectShortTexts(kBinary64, Rounding::nearest_even, *input), *input, {});
    std::vector<std::string> quick_keys;
    for (const ViewItem& item : quick) quick_keys.emplace_back(item.key);
    // The legacy reader's distance and the chances come with the full inspection.
    EXPECT_EQ(quick_keys.size(), keys.size() - 3);
    EXPECT_TRUE(quick[13].pending);  // exact
}

TEST(InspectionLines, DefaultsToTheTargetsMemoryOrder) {
    const Shown d = show(kBinary64, "0.1");
    EXPECT_EQ(d.lines.dialect, Dialect::nasm);
    EXPECT_EQ(d.lines.order, ByteOrder::little);
    EXPECT_EQ(d.lines.lines.at(1), "db 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F ; 0.1");
    EXPECT_NE(d.lines.notes.at(0).find("little-endian"), std::string::npos);
    // The main window's line keeps its big-endian bytes; it holds doubles only.
    const auto input = ReadInspectorInput(kBinary64, "0.1", InputReading::any);
    const Inspection in = Inspect(kBinary64, Rounding::nearest_even, *input);
    ViewChoices window;
    window.dialect = Dialect::window;
    EXPECT_EQ(InspectionLines(in, window).order, ByteOrder::big);
    const Inspection half = Inspect(kBinary16, Rounding::nearest_even, *input);
    EXPECT_EQ(InspectionLines(half, window).dialect, Dialect::nasm);
    // An unnormal: its bytes, and why nothing else.
    const Shown u = show(kX87, "DDB23ED1C2FAD14E29D6");
    EXPECT_EQ(u.lines.lines.size(), 1u);
    EXPECT_EQ(u.lines.notes.size(), 2u);
    // A NaN converted to a format without one has no code, and no line.
    const auto nan = ReadInspectorInput(kBinary64, "7FF8000000000000", InputReading::any);
    const Inspection none = Inspect(kE2M1, Rounding::nearest_even, *nan);
    ASSERT_TRUE(none.no_code);
    EXPECT_TRUE(InspectionLines(none, {}).lines.empty());
}

TEST(ShortDecimalText, CutsOnlyWhatRunsLong) {
    const std::string wall(70, '7');
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"0.1000000000000000055511151231257827021181583404541015625",
         "0.1000000000000000055511151231257827021181583404541015625"},
        {wall, "7.7777777777777777777\u2026e+69"},
        {"-" + wall, "-7.7777777777777777777\u2026e+69"},
        {"0.0000" + wall, "0.000077777777777777777777\u2026"},
        {"0.00000" + wall, "7.7777777777777777777\u2026e-06"},
        {"1" + std::string(69, '0'), "1e+69"},
        {"123." + wall, "123.77777777777777777\u2026"},
        {"0." + std::string(70, '0'), "0"},
        // A subnormal's thousands of zeros first; a digit dropped at the very end.
        {"0." + std::string(4000, '0') + "1449", "1.449e-4001"},
        {"-1." + std::string(69, '0') + "1", "-1.0000000000000000000\u2026"},
        {"INF", "INF"},
        {std::string(70, 'x'), std::string(70, 'x')},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortDecimalText(c.text), c.shown) << c.text;
}

TEST(RefusalOf, SaysWhatThePinnedReadingExpects) {
    EXPECT_STREQ(RefusalOf(kBinary64, "0.2", InputReading::pattern).code, "not_hex_digits");
    EXPECT_EQ(RefusalOf(kBinary64, "0.2", InputReading::pattern).message,
              "not 16 hexadecimal digits (read as hex digits only)");
    EXPECT_STREQ(RefusalOf(kBinary32, "zz", InputReading::any).code, "not_a_number");
    EXPECT_STREQ(RefusalOf(kBinary32, "zz", InputReading::decimal).code, "not_decimal");
    // What is wrong, and where, in the words of every face.
    const struct {
        const FloatFormat& format;
        const char* text;
        const char* message;
    } reasons[] = {
        {kBinary64, "1e", "the exponent after 'e' has no digits"},
        {kBinary64, "0x1.8p", "the binary exponent after 'p' has no digits"},
        {kBinary64, "0.1.2", "a second decimal separator '.' at character 4"},
        {kBinary64, "zz", "'z' at character 1 is not part of a number"},
        {kBinary64, " 0.1", "a leading space"},
        {kBinary64, "0.1\t", "a trailing tab"},
        {kBinary64, "-inf", "an infinity is typed as its pattern, as 7FF0000000000000"},
        {kE4M3FN, "inf", "e4m3fn has no infinity"},
        {kE2M1, "NaN", "e2m1 has no NaN"},
        {kBinary64, "0x7", "a binary64 pattern is 16 hexadecimal digits, not 1 (a hex-float needs a '.' or a 'p')"},
        {kBinary64, "3DCCCCCD",
         "a binary64 pattern is 16 hexadecimal digits, not 8 (a hex-float needs a '.' or a 'p')"},
        {kTF32, "3DCCCCCD", "the 13 low bits of a tf32 pattern are padding and must be 0"},
        {kTF32, "0x3DCCCCCD", "the 13 low bits of a tf32 pattern are padding and must be 0"},
        {kBinary64, "1-2", "a sign '-' at character 2, where only the first character may be one"},
        {kBinary64, "0x1.8p+q", "'q' at character 8 is no decimal digit of the binary exponent"},
        {kBinary64, "1\xC3\xA9", "'\xC3\xA9' at character 2 is not part of a number"},  // é, shown whole
        {kBinary64, "1\xFF\xB7\xB7", "the byte 0xFF at character 2 is not part of a number"},
        {kBinary64, "1\xED\xA0\x80", "the byte 0xED at character 2 is not part of a number"},  // a surrogate
        {kBinary64, "", "neither 16 hexadecimal digits, a hex-float, a decimal number nor a C literal"},
        // A narrow format's hex digits that make a C literal too: both named.
        {kE4M3FN, "7F",
         "both an e4m3fn pattern and a C literal of type float: type 0x7F for the pattern, or 7.0F for the literal"},
        {kE4M3FN, "1f",
         "both an e4m3fn pattern and a C literal of type float: type 0x1f for the pattern, or 1.0f for the literal"},
        {kE4M3FN, "7E", "a pattern of e4m3fn is typed after 0x, as 0x7E"},
    };
    for (const auto& r : reasons)
        EXPECT_EQ(RefusalOf(r.format, r.text, InputReading::any).message, r.message) << r.text;
    EXPECT_EQ(RefusalOf(kTF32, "3DCCCCCD", InputReading::pattern).message,
              "the 13 low bits of a tf32 pattern are padding and must be 0");
    // A line break says so, however the text is read.
    for (const InputReading reading : {InputReading::any, InputReading::pattern, InputReading::decimal}) {
        EXPECT_EQ(RefusalOf(kBinary64, "1\n5", reading).message, "not a number: it holds a line break");
        EXPECT_EQ(RefusalOf(kBinary64, "3FF0000000000000\r", reading).message, "not a number: it holds a line break");
    }
    // A suffix that is no C type's, or a literal pinned to decimal, is not read.
    EXPECT_FALSE(ReadInspectorInput(kBinary64, "0.1d", InputReading::any));
    EXPECT_FALSE(ReadInspectorInput(kBinary64, "0.1f", InputReading::decimal));
}

}  // namespace
