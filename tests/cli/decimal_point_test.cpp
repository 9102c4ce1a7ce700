// --decimal-point: the characters it takes, written whole into every text
// that shows one, and those it refuses, each with the same words.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "decimal_point.hpp"
#include "json.hpp"
#include "support/cli_run.hpp"

namespace {

using tavolix::testing::json_lines;
using tavolix::testing::run_cli;

TEST(DecimalPoint, TakenCharactersStandWholeInEveryText) {
    // ASCII punctuation, and beyond ASCII one character of two, three and
    // four bytes: a letter, the Arabic separator, a symbol, a pictograph.
    for (const std::string point : {",", "|", "\u00E9", "\u00B7", "\u066B", "\u2396", "\U0001F600"}) {
        const auto dec = run_cli({"--decimal-point", point, "dec", "1.5", "-2.5E-300"});
        EXPECT_EQ(dec.status, 0) << point;
        EXPECT_NE(dec.out.find("value:               1" + point + "5\n"), std::string::npos) << point;
        EXPECT_NE(dec.out.find(";-2" + point + "50000000000001E-300\n"), std::string::npos) << point;

        const auto json_dec = json_lines(run_cli({"--json", "--decimal-point", point, "dec", "1.5"}).out);
        ASSERT_EQ(json_dec.size(), 1u);
        EXPECT_EQ(json_dec[0]["value_text"], "1" + point + "5");
        EXPECT_EQ(json_dec[0]["line"].get<std::string>().substr(61), ";1" + point + "5");

        const auto hex = json_lines(run_cli({"--json", "--decimal-point", point, "hex", "BFF8000000000000"}).out);
        ASSERT_EQ(hex.size(), 1u);
        EXPECT_EQ(hex[0]["value_text"], "-1" + point + "5");
        EXPECT_EQ(hex[0]["decimal_description"], "- 1" + point + "5 * 2 ^ (0)  [BIAS=1023]");
        // The value exchanged: ',' and '.' trade places, and no other separator has one to trade.
        EXPECT_EQ(hex[0]["swapped_text"], point == "," ? nlohmann::json("-1.5") : nlohmann::json());

        const auto inspect =
            json_lines(run_cli({"--json", "--decimal-point", point, "--dialect", "window", "inspect", "1.5"}).out);
        ASSERT_EQ(inspect.size(), 1u);
        EXPECT_EQ(inspect[0]["legacy_text"], "1" + point + "5");
        EXPECT_EQ(inspect[0]["lines"][0].get<std::string>().substr(61), ";1" + point + "5");
    }
}

TEST(DecimalPoint, RefusedCharactersAreNamed) {
    const std::vector<std::string> refused = {
        "", "5", "0", "e", "E", "a", "F", "x", "P", "+", "-", " ", "\t", "\x7F", "..", ",.",
        // Not UTF-8: a lone byte, a surrogate, an overlong '.', beyond U+10FFFF, a cut sequence.
        "\xE9", "\xED\xA0\x80", "\xC0\xAE", "\xF4\x90\x80\x80", "\xE2\x8E",
        // Digits and numbers, signs and dashes, look-alikes of ASCII letters.
        "\u0665", "\u00B2", "\u2153", "\u2212", "\u2013", "\uFF0B", "\u00D7", "\uFF25", "\u212F", "\u0435", "\u0415",
        // Spaces, format characters, marks, private use, unassigned; a letter and a mark: two characters.
        "\u00A0", "\u3000", "\u200B", "\uFEFF", "\u0301", "\uE000", "\U000E0001", "\u0378", "e\u0301"};
    for (const std::string& point : refused) {
        const auto o = run_cli({"--decimal-point", point, "dec", "1.5"});
        EXPECT_EQ(o.status, 2) << tavolix::cli::JsonString(point);
        EXPECT_EQ(o.err,
                  "tavolix-cli: " + std::string(tavolix::cli::kDecimalPointRule) + " (try 'tavolix-cli --help')\n");
        EXPECT_EQ(o.out, "");
    }
}

}  // namespace
