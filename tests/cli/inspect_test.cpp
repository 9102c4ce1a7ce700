/*
 * Runs the command line in-process through run_cli and checks what inspect and table print, as
 * JSON fields, as human text and, for refusals, as exit status and error text. Most tests go
 * through inspect_json, which builds the arguments, runs them and parses one JSON object per text,
 * so that expectations can name single fields. The Assemble fixture goes further: it feeds the
 * printed data lines and C literals to real assemblers and a compiler, and compares the resulting
 * bytes with the pattern in the "hex" field. Each such test works in a temporary directory of its
 * own, made before the body and removed after it, and skips itself where the tools are not
 * installed.
 */
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "run.hpp"
#include "support/cli_run.hpp"
#include "support/random_cases.hpp"

namespace {

// Standard output alone: exit status and error text are dropped, so the tests that expect a
// refusal call run_cli themselves.
std::string run_out(const std::vector<std::string>& args, const std::string& input = "") {
    return tavolix::testing::run_cli(args, input).out;
}

// The options go before the word inspect and the texts after it. Objects come back in the order of
// the texts, so [i] belongs to texts[i]. Callers that take .at(0) get an exception rather than a
// stray read if nothing was printed.
std::vector<nlohmann::json> inspect_json(std::vector<std::string> texts, std::vector<std::string> options = {}) {
    std::vector<std::string> args = {"--json"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("inspect");
    args.insert(args.end(), texts.begin(), texts.end());
    return tavolix::testing::json_lines(run_out(args));
}

// Three spellings of one double must agree in every field except read_as and those that depend on
// a typed decimal. The exponent fields check each other: the top bits 0x3FB are 1019, and 1019 -
// 1023 = -4.
TEST(Inspect, EveryItemForADecimalAndAHexInput) {
    for (const std::string text : {"0.1", "3FB999999999999A", "0x3fb999999999999a"}) {
        const auto j = inspect_json({text}).at(0);
        EXPECT_EQ(j["accepted"], true);
        EXPECT_EQ(j["read_as"], text == "0.1" ? "decimal" : "hex");
        EXPECT_EQ(j["hex"], "3FB999999999999A");
        EXPECT_EQ(j["bytes_little_endian"], "9A 99 99 99 99 99 B9 3F");
        EXPECT_EQ(j["bytes_big_endian"], "3F B9 99 99 99 99 99 9A");
        EXPECT_EQ(j["sign"], 0);
        EXPECT_EQ(j["biased_exponent"], 1019);
        EXPECT_EQ(j["unbiased_exponent"], -4);
        EXPECT_EQ(j["fraction"], "0x999999999999A");
        EXPECT_EQ(j["class"], "normal");
        EXPECT_EQ(j["legacy_text"], "0.1");
        EXPECT_EQ(j["shortest"], "0.1");
        EXPECT_EQ(j["exact"], "0.1000000000000000055511151231257827021181583404541015625");
        EXPECT_EQ(j["next_up_hex"], "3FB999999999999B");
        EXPECT_EQ(j["next_down_hex"], "3FB9999999999999");
        // One unit in the last place at exponent -4 with 52 fraction bits: 2^(-4-52) = 2^-56.
        EXPECT_EQ(j["ulp"], "1.3877787807814457e-17");
        EXPECT_EQ(j["c_bits"], "0x3FB999999999999AULL");
        EXPECT_EQ(j["c_hex_float"], "0x1.999999999999ap-4");
        // NASM by default, its byte list in x86 memory order.
        EXPECT_EQ(j["dialect"], "nasm");
        EXPECT_EQ(j["byte_order"], "little");
        EXPECT_EQ(j["lines"][0], "dq 0x3FB999999999999A ; 0.1");
        EXPECT_EQ(j["lines"][1], "db 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F ; 0.1");
        EXPECT_EQ(j["format"], "binary64");
        EXPECT_EQ(j["rounding"], "nearest-even");
        EXPECT_EQ(j["hex_float"], "0x1.999999999999ap-4");
        // The error and the program's own reader only for the decimal typed.
        EXPECT_EQ(j.contains("legacy_reader_hex"), text == "0.1");
        EXPECT_EQ(j.contains("error_ulps"), text == "0.1");
    }
    // The three errors are one distance on different scales: 5.55e-18 absolute, divided by 0.1
    // gives 5.55e-17 relative, and divided by the ulp 1.39e-17 gives 0.4.
    const auto typed = inspect_json({"0.1"}).at(0);
    EXPECT_EQ(typed["error_absolute"], "0.0000000000000000055511151231257827021181583404541015625");
    EXPECT_EQ(typed["error_relative"], "5.5511151231257827e-17");
    EXPECT_EQ(typed["error_ulps"], "0.4");
    EXPECT_EQ(typed["legacy_reader_ulps"], 0);
    const std::string human = run_out({"inspect", "0.1"});
    for (const char* label : {"Read as:",
                              "Format:",
                              "Rounding:",
                              "Hex:",
                              "Bytes, little-endian:",
                              "Bytes, big-endian:",
                              "Sign:",
                              "Biased exponent:",
                              "Unbiased exponent:",
                              "Fraction:",
                              "Class:",
                              "Main window's text:",
                              "Shortest:",
                              "Exact value:",
                              "Hex-float:",
                              "Error:",
                              "Relative error:",
                              "Error in ulps:",
                              "Main window's reader:",
                              "Next up:",
                              "Next down:",
                              "Ulp:",
                              "C bits:",
                              "C hex-float:",
                              "Data lines:",
                              "Note:"}) {
        // The newline in front ties the label to the start of a line, so that "Error:" is not
        // satisfied by "Relative error:" and "Hex:" not by text in the middle of a line.
        EXPECT_NE(human.find(std::string("\n") + label), std::string::npos) << label;
    }
}

// A decimal is read correctly rounded; the program's own reader is named
// beside it with its distance.
TEST(Inspect, NamesTheLegacyReadersResultBesideTheCorrectOne) {
    // The distance is signed, legacy result minus correct result, counted in steps of the pattern:
    // ...89F against ...8A0 is -1, and ...C924 against ...C92B is -7.
    const auto j = inspect_json({"1E308", "17E306", "-0", "1E999"});
    EXPECT_EQ(j[0]["hex"], "7FE1CCF385EBC8A0");
    EXPECT_EQ(j[0]["legacy_reader_hex"], "7FE1CCF385EBC89F");
    EXPECT_EQ(j[0]["legacy_reader_ulps"], -1);
    EXPECT_EQ(j[1]["hex"], "7FB8357426C5C92B");
    EXPECT_EQ(j[1]["legacy_reader_ulps"], -7);   // ...C924
    EXPECT_EQ(j[2]["hex"], "8000000000000000");  // negative zero keeps its sign
    EXPECT_EQ(j[2]["legacy_reader_ulps"], 0);
    EXPECT_EQ(j[3]["hex"], "7FF0000000000000");  // beyond the doubles either way
    EXPECT_EQ(j[3]["legacy_reader_ulps"], 0);
    // An overflow has no error: it says so instead.
    EXPECT_FALSE(j[3].contains("error_ulps"));
    // The text is there although both readers agree on infinity: a distance of 0 between them does
    // not mean that the input was representable.
    EXPECT_EQ(j[3]["overflow"], "beyond the largest finite 1.7976931348623157e+308");
    EXPECT_NE(run_out({"inspect", "1E308"}).find("Main window's reader: 7FE1CCF385EBC89F, 1 unit below\n"),
              std::string::npos);
    // Only the correct reader's grammar counts: the legacy reader's "1E+" is no number here.
    EXPECT_EQ(inspect_json({"1E+"})[0]["accepted"], false);
}

// Format aliases, rounding directions and the three ways of reading a text, each pinned by the
// resulting pattern. The width of a hex text follows the chosen format: four digits are a pattern
// under binary16, twenty under x87.
TEST(Inspect, EveryFormatAndDirection) {
    struct Case {
        const char* text;
        std::vector<std::string> options;
        const char* hex;
        const char* read_as;
    } cases[] = {
        {"0.1", {"--format", "binary16"}, "2E66", "decimal"},
        {"0.1", {"--format", "half", "--rounding", "up"}, "2E67", "decimal"},
        {"0.1", {"--format", "bfloat16", "--rounding", "toward-zero"}, "3DCC", "decimal"},
        {"0.1", {"--format", "single"}, "3DCCCCCD", "decimal"},
        {"-0.1", {"--format", "binary32", "--rounding", "down"}, "BDCCCCCD", "decimal"},
        {"0.1", {"--format", "x87"}, "3FFBCCCCCCCCCCCCCCCD", "decimal"},
        {"0.1", {"--format", "quad", "--rounding", "nearest-away"}, "3FFB999999999999999999999999999A", "decimal"},
        {"1e5000", {"--format", "extended", "--rounding", "toward-zero"}, "7FFEFFFFFFFFFFFFFFFF", "decimal"},
        {"3C00", {"--format", "binary16"}, "3C00", "hex"},
        {"0x3c00", {"--format", "binary16"}, "3C00", "hex"},
        {"-0x1.8p-1", {"--format", "bfloat16"}, "BF40", "hex-float"},
        {"0x1p-1075", {"--rounding", "up"}, "0000000000000001", "hex-float"},
        {"7FFF4000000000000001", {"--format", "x87"}, "7FFF4000000000000001", "hex"},
    };
    // The directions show in the last digit. 0.1 is 1.6 * 2^-4, and in binary16 the fraction 0.6 *
    // 1024 = 614.4 becomes 614 (2E66) to nearest and 615 (2E67) upward. 0x1p-1075 is half the
    // smallest subnormal, a tie that would go to zero under nearest-even, but upward gives 1.
    // Toward zero, 1e5000 stops at the largest finite value instead of infinity.
    for (const Case& c : cases) {
        const auto j = inspect_json({c.text}, c.options).at(0);
        EXPECT_EQ(j["hex"], c.hex) << c.text;
        EXPECT_EQ(j["read_as"], c.read_as) << c.text;
    }
    // x87 stores its integer bit. Here the exponent is all ones but that bit is clear, as 4 is
    // 0100 in binary, which makes the encoding a pseudo-NaN and not a plain NaN.
    EXPECT_EQ(inspect_json({"7FFF4000000000000001"}, {"--format", "x87"})[0]["class"], "pseudo-NaN");
    // The suffixes follow the format: f16 for a binary16 literal and U for 32 bits, where the
    // binary64 pattern above carries ULL.
    EXPECT_EQ(inspect_json({"3C00"}, {"--format", "half"})[0]["c_hex_float"], "0x1p+0f16");
    EXPECT_EQ(inspect_json({"3F800000"}, {"--format", "single"})[0]["c_bits"], "0x3F800000U");
}

// Checks the order of the list as well as its contents, since entries are compared by position.
// Inserting a format ahead of another shifts the indices used below: 4 is binary64, 7 the first
// 8-bit format, 17 the last of the scales.
TEST(Inspect, AllFormatsSideBySide) {
    const auto j = inspect_json({"0.1"}, {"--all-formats"}).at(0);
    // The IEEE group first, then the formats of machine learning in theirs.
    const char* expected[][3] = {{"binary16", "2E66", "0.1"},
                                 {"bfloat16", "3DCD", "0.1"},
                                 {"tf32", "3DCCC000", "0.1"},
                                 {"binary32", "3DCCCCCD", "0.1"},
                                 {"binary64", "3FB999999999999A", "0.1"},
                                 {"x87", "3FFBCCCCCCCCCCCCCCCD", "0.1"},
                                 {"binary128", "3FFB999999999999999999999999999A", "0.1"},
                                 {"e4m3fn", "1D", "0.1"},
                                 {"e5m2", "2E", "0.09"}};  // 0.09375: 0.09 and 0.1 both read back, 0.09 is nearer
    // Fatal on a mismatch, because a const json array is indexed without a bounds check in the
    // lines that follow.
    ASSERT_EQ(j["formats"].size(), 18U);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(j["formats"][i]["format"], expected[i][0]);
        EXPECT_EQ(j["formats"][i]["hex"], expected[i][1]);
        EXPECT_EQ(j["formats"][i]["shortest"], expected[i][2]);
    }
    EXPECT_EQ(j["formats"][0]["group"], "ieee");
    EXPECT_EQ(j["formats"][7]["group"], "8-bit");
    EXPECT_EQ(j["formats"][17]["format"], "e8m0fnu");
    EXPECT_EQ(j["formats"][17]["group"], "scales");
    EXPECT_EQ(j["formats"][4]["error_ulps"], "0.4");
    EXPECT_EQ(j["formats"][4]["error_exact"], true);
    // A pattern is its own format's, without an error there, and converted for the others.
    const auto p = inspect_json({"3FF8000000000000"}, {"--all-formats"}).at(0);
    // The input is a binary64 pattern, so entry 4 holds it as given and has no error to report.
    // Its value 1.5 converts exactly to binary16 as 3E00, hence an error of "0" there and not
    // null.
    EXPECT_TRUE(p["formats"][4]["error_ulps"].is_null());
    EXPECT_EQ(p["formats"][0]["hex"], "3E00");
    EXPECT_EQ(p["formats"][0]["error_ulps"], "0");
    const std::string table = run_out({"inspect", "--all-formats", "0.1"});
    // The columns are padded: the name takes 13 characters, so e4m3fn is followed by seven spaces
    // and binary128 by four. Groups are parted by a blank line and a heading.
    EXPECT_NE(table.find("binary128    3FFB999999999999999999999999999A  0.1"), std::string::npos) << table;
    EXPECT_NE(table.find("\n\n8-bit\ne4m3fn       1D"), std::string::npos) << table;
}

TEST(Inspect, TheWindowsLineTakesTheFourPieces) {
    // The separator stands between the directive and the first byte, while the bytes themselves
    // are joined by a comma and a space. The prefix is repeated on each byte, and the comment mark
    // runs straight into the text.
    const auto j = inspect_json(
        {"1"}, {"--dialect", "window", "--directive", "DB", "--separator", ",", "--prefix", "$", "--comment", "//"});
    EXPECT_EQ(j.at(0)["byte_order"], "big");  // as the main window gives it
    EXPECT_EQ(j.at(0)["lines"][0], "  DB,$3F, $F0, $00, $00, $00, $00, $00, $00 //1");
}

// Unknown names, and known options given where they don't apply: the window dialect with a format
// other than double, and format options with dec or hex. Each must end with status 2.
TEST(Inspect, FormatOptionsAreChecked) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--format", "binary80", "inspect", "1"},
          std::vector<std::string>{"--rounding", "nearest", "inspect", "1"},
          std::vector<std::string>{"--format", "half", "--dialect", "window", "inspect", "1"},
          std::vector<std::string>{"--format", "half", "dec", "1"},
          std::vector<std::string>{"--all-formats", "hex", "3FF0000000000000"}}) {
        EXPECT_EQ(tavolix::testing::run_cli(args).status, 2) << args[1];
    }
}

// The policies side by side: in E4M3FN 464 is a tie that goes to 448, and
// 465 overflows, to NaN under the format's own policy, to 448 saturated.
TEST(Inspect, FormatsOfMachineLearningWithEitherOverflowPolicy) {
    struct Case {
        const char* text;
        std::vector<std::string> options;
        const char* hex;
        const char* beside_key;  // the other policy's result
        const char* beside;
    } cases[] = {
        {"464", {"--format", "e4m3fn"}, "7E", nullptr, nullptr},
        {"465", {"--format", "e4m3fn"}, "7F", "saturated", "448 (7E)"},
        {"465", {"--format", "float8_e4m3fn", "--overflow", "saturate"}, "7E", "format_policy", "NAN (7F)"},
        {"1e6", {"--format", "e5m2"}, "7C", "saturated", "57344 (7B)"},
        {"4.25", {"--format", "e4m3"}, "48", nullptr, nullptr},
        {"5", {"--format", "e2m1"}, "6", nullptr, nullptr},
        {"3", {"--format", "e8m0fnu"}, "80", nullptr, nullptr},
        {"3", {"--format", "e8m0fnu", "--rounding", "up"}, "81", nullptr, nullptr},
        {"0x80", {"--format", "e4m3,bias=8,nan=negzero"}, "80", nullptr, nullptr},
    };
    // Several cases are ties settled to the even code: 4.25 lies midway between 4 (48) and 4.5
    // (49), 5 in e2m1 between 4 (6) and 6 (7), and 3 in e8m0fnu between 2 (80) and 4 (81), where
    // rounding up takes the other one. 464 lies midway between 448 and 480, the value one more
    // step of 32 would give.
    for (const Case& c : cases) {
        const auto j = inspect_json({c.text}, c.options).at(0);
        EXPECT_EQ(j["hex"], c.hex) << c.text << " " << c.options[1];
        // A null key skips this check; it does not assert that the other policy's field is absent.
        if (c.beside_key != nullptr) {
            EXPECT_EQ(j[c.beside_key], c.beside) << c.text;
        }
    }
    // The options build a format that has a name of its own, and the output must use that name.
    // With nan=negzero the code of negative zero, the sign bit alone, is the NaN.
    const auto custom = inspect_json({"0x80"}, {"--format", "e4m3,bias=8,nan=negzero"}).at(0);
    EXPECT_EQ(custom["format"], "e4m3fnuz");
    EXPECT_EQ(custom["class"], "NaN");
    const auto saturated = inspect_json({"465"}, {"--format", "e4m3fn", "--overflow", "saturate"}).at(0);
    EXPECT_EQ(saturated["overflow"], "beyond the largest finite 448, held as it");
    // Stochastic rounding picks one of the two neighbours. 4.25 is a quarter above 4 and the step
    // there is 0.5, so the chance of the upper one is 0.25 / 0.5 = 0.5.
    const auto stochastic = inspect_json({"4.25"}, {"--format", "e4m3"}).at(0);
    EXPECT_EQ(stochastic["stochastic_below"], "48");
    EXPECT_EQ(stochastic["stochastic_above_chance"], "0.5");
    // A 4-bit code fills half a byte, and big byte order puts it in the high nibble: 5 becomes
    // 0x50. The code 0 10 1 is 1.5 * 2^1 = 3.
    const std::string fp4 = run_out({"--format", "e2m1", "--byte-order", "big", "inspect", "0x5"});
    EXPECT_NE(fp4.find("db 0x50 ; 3"), std::string::npos) << fp4;
    EXPECT_NE(fp4.find("this one in the high nibble"), std::string::npos) << fp4;
}

TEST(Table, EveryCodeAsTextCsvAndJson) {
    const std::string text = run_out({"--format", "e4m3fn", "table"});
    EXPECT_NE(text.find("Code  Bits        Value         Class\n00    0 0000 000  0             zero\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("7E    0 1111 110  448           normal\n"), std::string::npos) << text;

    // The first 40 characters are the header (21 and CRLF) and the first row (15 and CRLF). The 17
    // line ends are that header and the 16 codes of a 4-bit format.
    const std::string csv = run_out({"--format", "e2m1", "--csv", "table"});
    EXPECT_EQ(csv.substr(0, 40), "Code,Bits,Value,Class\r\n0,0 00 0,0,zero\r\n");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 17);

    const auto j = tavolix::testing::json_lines(run_out({"--format", "e8m0fnu", "--json", "table"}));
    ASSERT_EQ(j.size(), 1U);
    EXPECT_EQ(j[0]["format"], "e8m0fnu");
    ASSERT_EQ(j[0]["codes"].size(), 256U);
    // The code is a bare biased exponent without sign or fraction: 127 - 127 = 0, and 2^0 = 1.
    EXPECT_EQ(j[0]["codes"][127],
              nlohmann::json::parse(R"({"code": "7F", "bits": "01111111", "value": "1", "class": "normal"})"));
    // Code 0 is 2^-127, which written out has 127 digits after the point.
    EXPECT_GT(j[0]["codes"][0]["value"].get<std::string>().size(), 100U);  // whole in JSON

    struct Refused {
        std::vector<std::string> args;
        const char* message;
    } refused[] = {
        {{"table"}, "table needs --format NAME"},
        {{"--format", "binary16", "table"}, "binary16 has 16-bit codes"},
        {{"--format", "e4m3fn", "table", "1"}, "table reads no TEXT"},
        {{"--format", "e4m3fn", "--csv", "--json", "table"}, "choose one of --csv and --json"},
        {{"--format", "e4m3fn", "--rounding", "up", "table"}, "table takes --format"},
        {{"--csv", "inspect", "1"}, "--csv is for table"},
        {{"--format", "e4m3,bias=x", "inspect", "1"}, "--format: bias= takes a whole number"},
        {{"--overflow", "clamp", "inspect", "1"}, "--overflow takes format or saturate"},
        {{"--overflow", "saturate", "dec", "1"}, "--format, --rounding, --overflow"},
    };
    // Messages are matched by a part of the error text, so the wording around it can change
    // without breaking these cases.
    for (const Refused& r : refused) {
        const auto outcome = tavolix::testing::run_cli(r.args);
        EXPECT_EQ(outcome.status, 2) << r.message;
        EXPECT_NE(outcome.err.find(r.message), std::string::npos) << outcome.err;
    }
}

// Neighbours go by value, not by pattern. Both zeros count as one point: up from either is the
// smallest positive subnormal, down the smallest negative one, and neither leads to the other
// zero.
TEST(Inspect, NeighboursAtTheEdges) {
    struct Case {
        const char* hex;
        const char* up;
        const char* down;
    } cases[] = {
        {"7FEFFFFFFFFFFFFF", "7FF0000000000000", "7FEFFFFFFFFFFFFE"},
        {"0000000000000001", "0000000000000002", "0000000000000000"},
        {"0000000000000000", "0000000000000001", "8000000000000001"},
        {"8000000000000000", "0000000000000001", "8000000000000001"},
        // Nothing lies beyond an infinity: no neighbour there, and why.
        {"7FF0000000000000", nullptr, "7FEFFFFFFFFFFFFF"},
        {"FFF0000000000000", "FFEFFFFFFFFFFFFF", nullptr},
    };
    // A null expected means the field must be JSON null. It needs a branch of its own because a
    // null C string can't be compared as text.
    const auto expect_neighbour = [](const nlohmann::json& pattern, const char* expected, const char* hex) {
        if (expected == nullptr) {
            EXPECT_TRUE(pattern.is_null()) << hex;
        } else {
            EXPECT_EQ(pattern, expected) << hex;
        }
    };
    for (const auto& c : cases) {
        const auto j = inspect_json({c.hex}).at(0);
        expect_neighbour(j["next_up_hex"], c.up, c.hex);
        expect_neighbour(j["next_down_hex"], c.down, c.hex);
    }
    // Infinity is not the neighbour here as it is for 7FEFFFFFFFFFFFFF above, so the human text
    // must give the reason in its place.
    const auto edge = tavolix::testing::run_cli({"--format", "e4m3fn", "inspect", "448"});
    EXPECT_NE(edge.out.find("Next up:              none: the largest value of e4m3fn, which has no infinity\n"),
              std::string::npos)
        << edge.out;
    // The whole list lands after the word inspect, so this also covers options given there and
    // "--" closing them. The exponent is not zero but the integer bit is clear: an unnormal, with
    // no neighbour on either side.
    const auto unnormal = inspect_json({"--format", "x87", "--", "0x40000000000000000000"}).at(0);
    EXPECT_EQ(unnormal["next_up"], nullptr);
    EXPECT_EQ(unnormal["next_down"], nullptr);
    // The ulp at both ends of the range: 2^-1074 for the smallest subnormal, and 2^(1023-52) =
    // 2^971 for the largest finite double.
    EXPECT_EQ(inspect_json({"0000000000000001"})[0]["ulp"], "5e-324");
    EXPECT_EQ(inspect_json({"7FEFFFFFFFFFFFFF"})[0]["ulp"], "1.99584030953472e+292");
    EXPECT_EQ(inspect_json({"7FF4000000000001"})[0]["class"], "signalling NaN");
    // The payload leaves out the quiet bit: the fraction is 8000000000002, and what remains below
    // its top bit is 2.
    EXPECT_EQ(inspect_json({"FFF8000000000002"})[0]["nan_payload"], "0x0000000000002");
}

// Sixteen digits could be a number or a binary64 pattern. Unforced they are taken as hex, and
// --dec makes them a decimal. A forced reading does not fall back: 0.5 under --hex is refused,
// though it is a fine decimal.
TEST(Inspect, ForcedReadings) {
    EXPECT_EQ(inspect_json({"1234567890123456"})[0]["read_as"], "hex");
    EXPECT_EQ(inspect_json({"1234567890123456"}, {"--dec"})[0]["hex"], "43118B54F22AEB00");
    EXPECT_EQ(inspect_json({"0.5"}, {"--hex"})[0]["accepted"], false);
    EXPECT_EQ(inspect_json({"nonsense"})[0]["accepted"], false);
}

// Sends thousands of patterns through one run on standard input, and reads each shortest text back
// with std::from_chars, a reader independent of the program's own.
TEST(Inspect, ShortestTextReadsBackToTheSameBits) {
    auto rng = tavolix::testing::seeded_engine();
    std::string input;
    std::vector<std::uint64_t> all;
    for (int i = 0; i < 3000; ++i) {
        std::uint64_t bits = rng();
        // Random exponents would rarely be zero, so every fourth pattern has its exponent cleared,
        // keeping sign and fraction, to give the subnormals a real share.
        if (i % 4 == 0) bits &= 0x800FFFFFFFFFFFFFu;
        // Infinities and NaNs have no decimal text to read back. They are left out of both the
        // input and the list, which keeps line i of the output matched to all[i].
        if ((bits & 0x7FF0000000000000u) == 0x7FF0000000000000u) continue;
        all.push_back(bits);
        input += tavolix::testing::hex64(bits) + "\n";
    }
    std::istringstream lines(run_out({"--json", "inspect"}, input));
    std::size_t i = 0;
    for (std::string line; std::getline(lines, line); ++i) {
        const std::string shortest = nlohmann::json::parse(line)["shortest"];
        double back = 0;
        std::from_chars(shortest.data(), shortest.data() + shortest.size(), back);
        // Compares bits, not values: as doubles, 0 and -0 would be equal and a lost sign would
        // pass.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(back), all.at(i)) << shortest;
    }
    // Catches output that ends early, which the loop alone would accept; surplus lines make
    // all.at(i) throw instead.
    EXPECT_EQ(i, all.size());
}

// Assembles and compiles the default data lines of each dialect with the
// real tools (NASM, GNU as, GCC) on this x86-64 machine, and compares the
// bytes they put in memory with the pattern's: the lines must agree with
// each other and with the pattern, whatever the format and the encoding.
class Assemble : public ::testing::Test {
protected:
    // The test's name keeps two tests of one run apart, since they share the seed. It can be asked
    // for here because GoogleTest builds a new fixture for each test, when the current test is
    // already known.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tavolix-asm-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The shell looks the name up in its path and its exit status gives the answer; both output
    // streams are silenced.
    static bool have(const char* tool) {
        return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
    }
    // Binary mode, so that no byte is translated. A file that can't be opened gives an empty
    // string, which then fails the comparison with a pattern.
    std::string bytes_of(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The bytes a line puts in memory, or why there are none.
    std::string memory_of(const std::string& dialect, const std::string& line) {
        // One route per dialect, each ending in x.bin with nothing but the data. The sources are
        // written through temporary streams, which close at the end of their statement, so the
        // file is complete before the tool starts.
        const std::string bin = (dir / "x.bin").string(), o = (dir / "x.o").string();
        std::string command;
        if (dialect == "nasm") {
            std::ofstream(dir / "x.asm") << "bits 64\n" << line << "\n";
            command = "nasm -f bin -o " + bin + " " + (dir / "x.asm").string();
        } else if (dialect == "gas") {
            std::ofstream(dir / "x.s") << ".data\n" << line << "\n";
            // Unlike NASM's flat output, an object file holds headers and other sections, so
            // objcopy cuts out the one section with the data. Through && it runs only after the
            // assembler has succeeded.
            command = "as -o " + o + " " + (dir / "x.s").string() + " && objcopy -O binary -j .data " + o + " " + bin;
        } else {
            // Kept although unused; in a section of its own.
            std::ofstream(dir / "x.c") << "#include <math.h>\n#include <stdint.h>\n"
                                       << "__attribute__((used, section(\".tavolix\"))) " << line << "\n";
            command = "gcc -std=gnu17 -c -o " + o + " " + (dir / "x.c").string() +
                      " && objcopy -O binary -j .tavolix " + o + " " + bin;
        }
        // The text stands in for the bytes, so a line the tool rejects shows up as a failed
        // comparison with its reason.
        if (std::system(command.c_str()) != 0) return "(not assembled)";
        return bytes_of(bin);
    }
};

// The bytes of a pattern given as hex digits, least significant first.
std::string little_endian_of_hex(const std::string& hex) {
    // Takes digit pairs from the end: "3FB9" gives the bytes B9, 3F. The digits must be even in
    // number, or the first is left out. Stopping at i >= 2 also keeps the unsigned index from
    // wrapping below zero.
    std::string b;
    for (std::size_t i = hex.size(); i >= 2; i -= 2)
        b += static_cast<char>(std::stoi(hex.substr(i - 2, 2), nullptr, 16));
    return b;
}

// Uses whichever tools are there, and skips only if none is.
TEST_F(Assemble, DefaultLinesOfEveryDialectGiveThePatternsBytes) {
    std::vector<std::string> dialects;
    if (have("nasm")) dialects.emplace_back("nasm");
    if (have("as") && have("objcopy")) dialects.emplace_back("gas");
    if (have("gcc") && have("objcopy")) dialects.emplace_back("c");
    if (dialects.empty()) GTEST_SKIP() << "no assembler or compiler installed";
    // Beyond plain values, these are the encodings a decimal literal may lose: 65520 overflows
    // binary16 to infinity, 7FC00001 is a NaN with a payload, -0 keeps just its sign, and 1E-320,
    // 1e-4940 and -1e-4960 are subnormal in their formats.
    struct Case {
        const char* format;
        const char* text;
    } cases[] = {
        {"half", "0.1"},
        {"half", "-2.5"},
        {"half", "65520"},
        {"bfloat16", "0.1"},
        {"single", "0.1"},
        {"single", "7FC00001"},
        {"double", "0.1"},
        {"double", "-0"},
        {"double", "1E-320"},
        {"double", "7FF8000000000001"},
        {"x87", "0.1"},
        {"x87", "1e-4940"},
        {"x87", "DDB23ED1C2FAD14E29D6"},  // an unnormal: its bytes only
        {"x87", "0001C000000000000000"},  // a pseudo-denormal
        {"quad", "0.1"},
        {"quad", "-1e-4960"},
    };
    for (const Case& c : cases) {
        const auto j = inspect_json({c.text}, {"--format", c.format}).at(0);
        // The expected bytes come from the "hex" field of a run without a dialect, so the data
        // lines are held against a separate output and not against themselves.
        const std::string pattern = little_endian_of_hex(j["hex"]);
        for (const std::string& dialect : dialects) {
            const auto lines = inspect_json({c.text}, {"--format", c.format, "--dialect", dialect})
                                   .at(0)["lines"]
                                   .get<std::vector<std::string>>();
            for (const std::string& line : lines) {
                // A long double takes 16 bytes in memory, 10 of them the pattern.
                EXPECT_EQ(memory_of(dialect, line).substr(0, pattern.size()), pattern) << c.format << ": " << line;
            }
        }
    }
}

// The C literal shown beside the pattern compiles to that very pattern.
TEST_F(Assemble, CLiteralsCompileToThePattern) {
    // Needs both tools, as memory_of compiles with one and extracts with the other.
    if (!have("gcc") || !have("objcopy")) GTEST_SKIP() << "gcc is not installed";
    // The C type must match the format, or the compiler would convert the literal and the bytes
    // would be those of another format.
    const char* types[][2] = {{"half", "_Float16"},
                              {"single", "float"},
                              {"double", "double"},
                              {"x87", "long double"},
                              {"quad", "__float128"}};
    for (const auto& [format, type] : types) {
        // 1e-4940 rounds to zero in half, single and double but is a subnormal in x87 and quad, so
        // one text covers both ends.
        for (const char* text : {"0.1", "-2.5e-3", "1e-4940", "3"}) {
            const auto j = inspect_json({text}, {"--format", format}).at(0);
            const std::string pattern = little_endian_of_hex(j["hex"]);
            const std::string line =
                "static const " + std::string(type) + " v = " + j["c_hex_float"].get<std::string>() + ";";
            EXPECT_EQ(memory_of("c", line).substr(0, pattern.size()), pattern) << format << ": " << line;
        }
    }
    // An encoding no literal gives has none.
    EXPECT_TRUE(inspect_json({"DDB23ED1C2FAD14E29D6"}, {"--format", "x87"}).at(0)["c_hex_float"].is_null());
}

}  // namespace
