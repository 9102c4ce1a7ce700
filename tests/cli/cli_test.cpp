#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "json.hpp"
#include "locale_point.hpp"
#include "run.hpp"
#include "support/cli_run.hpp"

namespace {

using tavolix::testing::json_lines;
using Outcome = tavolix::testing::CliOutcome;

Outcome run(const std::vector<std::string>& args, const std::string& input = "", char point = '.') {
    return tavolix::testing::run_cli(args, input, point);
}

TEST(Cli, ExitStatus) {
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"dec", "0.1", "-5", "1e3", "1E999"}, 0},
        {{"hex", "3ff8000000000000", "FFF0000000000000"}, 0},
        {{"dec", "0.1", "12a"}, 1},
        {{"hex", "3FF"}, 1},
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{}, 2},
        {{"bogus"}, 2},
        {{"dec", "--bogus"}, 2},
        {{"--decimal-point", "ab", "dec", "1"}, 2},
        {{"dec", "--prefix"}, 2},
        {{"dec", "--", "--5"}, 1},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.args);
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_EQ(o.status, c.status) << joined << "\n" << o.err;
        if (c.status == 2) {
            EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "a usage error is one line: " << o.err;
            EXPECT_NE(o.err.find("--help"), std::string::npos);
        }
    }
}

TEST(Cli, HumanOutput) {
    const Outcome hex = run({"hex", "3ff8000000000000"});
    EXPECT_EQ(hex.out,
              "hex description:     + 0x1.8000000000000   * 2 ^ ( 0x3FF )\n"
              "decimal description: + 1.5 * 2 ^ (0)  [BIAS=1023]\n"
              "value:               1.5\n"
              "exchanged:           1,5\n");
    const Outcome dec = run({"--decimal-point", ",", "--separator", ",", "--prefix", "$", "dec", "-2.5"});
    EXPECT_EQ(dec.out,
              "value:               -2,5\n"
              "hex:                 C004000000000000\n"
              "line:                  .db,$C0, $04, $00, $00, $00, $00, $00, $00 ;-2,5\n");
    const Outcome rejected = run({"dec", "1", "12a"});
    EXPECT_EQ(rejected.err, "tavolix-cli: not a decimal number: \"12a\"\n");
}

TEST(Cli, ReadsOneInputPerLineFromStandardInput) {
    std::string input;
    for (int i = 0; i < 5000; ++i) input += (i % 2 ? "1.5\r\n" : "-0,25\n");
    const Outcome o = run({"--json", "dec"}, input);
    EXPECT_EQ(o.status, 0);
    const auto objects = json_lines(o.out);
    ASSERT_EQ(objects.size(), 5000u);
    EXPECT_EQ(objects[0]["bytes"], "BFD0000000000000");
    EXPECT_EQ(objects[1]["input"], "1.5");  // the CR is dropped
    EXPECT_EQ(objects[1]["bytes"], "3FF8000000000000");
}

TEST(Cli, JsonKeysForHex) {
    const auto objects =
        json_lines(run({"--json", "--decimal-point", ",", "hex", "3FF8000000000000", "3FF0000000000000",
                        "FFF0000000000000", "0000000000000001", "8000000000000000", "7FF8000000000001", "xyz"})
                       .out);
    ASSERT_EQ(objects.size(), 7u);
    const auto& first = objects[0];
    EXPECT_EQ(first.size(), 8u);
    EXPECT_EQ(first["accepted"], true);
    EXPECT_EQ(first["bytes"], "3FF8000000000000");
    EXPECT_EQ(first["hex_description"], "+ 0x1.8000000000000   * 2 ^ ( 0x3FF )");
    EXPECT_EQ(first["decimal_description"], "+ 1,5 * 2 ^ (0)  [BIAS=1023]");
    EXPECT_EQ(first["value_text"], "1,5");
    EXPECT_EQ(first["swapped_text"], "1.5");
    EXPECT_EQ(first["class"], "normal");
    EXPECT_TRUE(objects[1]["swapped_text"].is_null());
    EXPECT_EQ(objects[2]["class"], "infinity");
    EXPECT_EQ(objects[2]["value_text"], "-nieskoñczonoœæ");
    EXPECT_TRUE(objects[2]["swapped_text"].is_null());
    EXPECT_EQ(objects[3]["class"], "subnormal");
    EXPECT_EQ(objects[4]["class"], "zero");
    EXPECT_EQ(objects[5]["class"], "nan");
    EXPECT_EQ(objects[6], (nlohmann::json{{"input", "xyz"}, {"accepted", false}, {"bytes", "7FFFFFFFFFFFFFFF"}}));
}

TEST(Cli, JsonKeysForDec) {
    const auto objects = json_lines(run({"--json", "dec", "-1E999", "12a"}).out);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0], (nlohmann::json{
                              {"input", "-1E999"},
                              {"accepted", true},
                              {"overflow", true},
                              {"negative", true},
                              {"value_text", "-nieskoñczonoœæ"},
                              {"bytes", "FFF0000000000000"},
                              {"line", "  .db, 0xFF,  0xF0,  0x00,  0x00,  0x00,  0x00,  0x00,  0x00 ;-INF"},
                          }));
    EXPECT_EQ(objects[1], (nlohmann::json{{"input", "12a"}, {"accepted", false}}));
}

// Whatever bytes come in, every output line is valid JSON (the parser
// rejects invalid UTF-8) and the run ends with a defined status.
TEST(Cli, HostileInputStillGivesValidJson) {
    const std::string nul(
        "1\0"
        "5",
        3);
    const std::string invalid_utf8 = "\xC3\x28\xFF\xED\xA0\x80\xF4\x90\x80\x80\xE2\x82";
    const std::string huge(1'000'000, '7');
    const std::string controls = "\x01\x1F\"\\\t\x7F";
    const std::string input = nul + "\n" + invalid_utf8 + "\n" + huge + "\n" + controls + "\n";
    for (const char* command : {"hex", "dec"}) {
        const Outcome o = run({"--json", "--comment", invalid_utf8, command}, input);
        EXPECT_EQ(o.status, 1);
        const auto objects = json_lines(o.out);
        ASSERT_EQ(objects.size(), 4u);
        EXPECT_EQ(objects[3]["input"], controls);
        // One replacement character per byte that starts no valid sequence.
        std::string repaired = "\xEF\xBF\xBD(";
        for (int i = 0; i < 10; ++i) repaired += "\xEF\xBF\xBD";
        EXPECT_EQ(objects[1]["input"].get<std::string>(), repaired);
    }
    // A million digits read as a number beyond the range, not a failure.
    const auto huge_dec = json_lines(run({"--json", "dec", huge}).out);
    EXPECT_EQ(huge_dec.at(0)["overflow"], true);
}

// The default separator follows the locale; the C library is left in "C".
TEST(UserDecimalPoint, FollowsTheLocale) {
    const char* saved = std::getenv("LC_ALL");
    const std::string restore = saved ? saved : "";
    setenv("LC_ALL", "pl_PL.UTF-8", 1);
    const bool available = std::setlocale(LC_NUMERIC, "") != nullptr;
    const char point = tavolix::cli::UserDecimalPoint();
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(tavolix::cli::UserDecimalPoint(), '.');
    if (saved) {
        setenv("LC_ALL", restore.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    if (!available) GTEST_SKIP() << "the pl_PL.UTF-8 locale is not generated here";
    EXPECT_EQ(point, ',');
}

// Every option the parser takes is explained by --help and in the manual.
TEST(Cli, HelpAndManualNameEveryOption) {
    std::ifstream manual_file(TAVOLIX_SOURCE_DIR "/src/cli/tavolix-cli.1");
    const std::string manual{std::istreambuf_iterator<char>(manual_file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(manual.empty());
    const std::string help = run({"--help"}).out;
    for (const std::string option : {"--json", "--decimal-point", "--directive", "--separator", "--prefix", "--comment",
                                     "--hex", "--dec", "--dialect", "--byte-order", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
        std::string roff;  // the manual writes each '-' as "\-"
        for (const char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(manual.find(roff), std::string::npos) << option;
        EXPECT_EQ(run({option}).err.find("unknown option"), std::string::npos) << option;
    }
}

TEST(JsonString, EscapesAndRepairs) {
    using tavolix::cli::JsonString;
    EXPECT_EQ(JsonString("a\"b\\c\n"), "\"a\\\"b\\\\c\\n\"");
    EXPECT_EQ(JsonString(std::string("\0", 1)), "\"\\u0000\"");
    EXPECT_EQ(JsonString("ñœ€😀"), "\"ñœ€😀\"");
    EXPECT_EQ(JsonString("\xC0\xAF"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");  // overlong '/'
}

}  // namespace
