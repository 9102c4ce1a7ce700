#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "byte_streams.hpp"
#include "json.hpp"
#include "json_line.hpp"
#include "line_reader.hpp"
#include "locale_point.hpp"
#include "output.hpp"
#include "run.hpp"
#include "support/cli_run.hpp"
#include "support/random_cases.hpp"
#include "support/string_sink.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/legacy/encode.hpp"
#include "tavolix/legacy/parse_dec.hpp"
#include "tavolix/legacy/progs_line.hpp"
#include "tavolix/legacy/value_text.hpp"

namespace {

using tavolix::testing::json_lines;
using Outcome = tavolix::testing::CliOutcome;

Outcome run(const std::vector<std::string>& args, const std::string& input = "", char point = '.') {
    return tavolix::testing::run_cli(args, input, point);
}

// Input handed over as a pipe or a terminal hands it over: some bytes at a
// time, here at most `step`.
class ChunkedSource final : public tavolix::cli::ByteSource {
public:
    ChunkedSource(std::string text, std::size_t step) : text_(std::move(text)), step_(step) {}

    std::size_t read_some(char* buffer, std::size_t capacity) override {
        const std::size_t count = std::min({capacity, step_, text_.size() - taken_});
        std::memcpy(buffer, text_.data() + taken_, count);
        taken_ += count;
        return count;
    }

private:
    std::string text_;
    std::size_t step_;
    std::size_t taken_ = 0;
};

using tavolix::testing::StringSink;

// Standard output and standard error of a run over `input`, both into one
// transcript as a terminal shows them.
std::string transcript(const std::vector<std::string>& args, const std::string& input, std::size_t step) {
    std::string text;
    ChunkedSource source(input, step);
    StringSink sink(text);
    tavolix::cli::Run(args, source, sink, sink, '.');
    return text;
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

// What the parser takes and refuses, word for word: each option's own
// refusal, the commands' refusals of options that are not theirs, and what
// they take silently. A choice of the default is no choice.
TEST(Cli, OptionsTakenAndRefusedWordForWord) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // the usage error's words before the hint; "" when accepted
    } cases[] = {
        {{"--bogus"}, "option --bogus needs a value"},
        {{"--bogus", "dec", "1"}, "unknown option \"--bogus\""},
        {{"--json=1", "dec", "1"}, "unknown option \"--json\""},
        {{"--help=x"}, "unknown option \"--help\""},
        {{"inspect", "0.1", "--rounding"}, "option --rounding needs a value"},
        {{"bogus"}, "unknown command \"bogus\" (expected hex, dec, inspect or table)"},
        {{"--json"}, "missing command (hex, dec, inspect or table)"},
        {{"--decimal-point=", "dec", "1"},
         "--decimal-point takes one character, in UTF-8, that is punctuation, a symbol or a letter beyond ASCII "
         "(such as ',', '.', '\u00B7' or '\u00E9'): no digit, sign, dash, mathematical symbol, ASCII letter, space, "
         "control or mark"},
        {{"--dialect", "bogus", "inspect", "1"}, "--dialect takes one of nasm, gas, masm, avr, c, window"},
        {{"--byte-order", "middle", "inspect", "1"}, "--byte-order takes little or big"},
        {{"--rounding", "bogus", "inspect", "1"},
         "--rounding takes nearest-even, nearest-away, toward-zero, up or down"},
        {{"--overflow", "clamp", "inspect", "1"}, "--overflow takes format or saturate"},
        {{"--format="}, "--format: unknown format \"\" (a preset's name, or eXmY as in e5m10)"},
        {{"--pattern-format", "bogus", "inspect", "1"},
         "--pattern-format: unknown format \"bogus\" (a preset's name, or eXmY as in e5m10)"},
        {{"--csv", "--format", "single", "dec", "1"}, "--csv is for table"},
        {{"--format", "single", "--csv", "dec", "1"}, "--csv is for table"},
        {{"--csv", "--rounding", "up", "inspect", "1"}, "--csv is for table"},
        {{"--pattern-format", "single", "dec", "1"},
         "--format, --rounding, --overflow and --all-formats are for inspect; hex and dec are binary64's"},
        {{"--format", "binary64", "hex", "3FF0000000000000"},
         "--format, --rounding, --overflow and --all-formats are for inspect; hex and dec are binary64's"},
        {{"--dialect", "window", "--format", "single", "inspect", "1"},
         "the window dialect is binary64's; choose nasm, gas, masm, avr or c"},
        {{"--rounding", "up", "table"}, "table needs --format NAME, a format of at most 8 bits"},
        {{"table", "--format", "e4m3fn", "--rounding", "up", "1"},
         "table reads no TEXT: it lists every code of --format"},
        {{"--format", "e4m3fn", "--hex", "table"}, "table takes --format, --csv, --json and --exact only"},
        {{"--format", "e4m3fn", "--byte-order", "big", "table"},
         "table takes --format, --csv, --json and --exact only"},
        {{"--rounding", "up", "--rounding", "nearest-even", "hex", "3FF0000000000000"}, ""},
        {{"--overflow", "format", "dec", "1"}, ""},
        {{"--dialect", "gas", "--byte-order", "big", "--hex", "--exact", "hex", "3FF0000000000000"}, ""},
        {{"--format", "e4m3fn", "--overflow", "format", "--prefix=$", "--decimal-point", ",", "--csv", "table"}, ""},
        {{"--version", "--bogus"}, ""},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        const std::string err = run(c.args).err;
        const std::string expected =
            *c.error == '\0' ? "" : "tavolix-cli: " + std::string(c.error) + " (try 'tavolix-cli --help')\n";
        EXPECT_EQ(err, expected) << joined;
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

// The lines are those std::getline gives, less one '\r' at the end, however
// the input is cut into blocks and reads: lines across blocks, CR LF split
// between two, a last line without '\n', lines longer than a block.
TEST(LineReader, SplitsAsGetlineWhateverTheBlocksAndReads) {
    const std::string long_line(300, '7');
    const std::string inputs[] = {"",
                                  "\n",
                                  "\r",
                                  "\r\r",
                                  "\n\n\n",
                                  "\r\n\r\n",
                                  "a",
                                  "a\n",
                                  "a\r\n",
                                  "a\r\r\n",
                                  "ab\ncd",
                                  "ab\r\ncd\r",
                                  std::string("x\0y\n\0", 5),
                                  "1.5\r\n-0,25\n7FF0000000000000",
                                  long_line + "\r\n" + long_line + "\n" + long_line,
                                  "\r\n" + long_line + "\r"};
    for (const std::string& input : inputs) {
        std::vector<std::string> expected;
        std::istringstream stream(input);
        for (std::string line; std::getline(stream, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            expected.push_back(line);
        }
        for (const std::size_t block : {1, 2, 3, 5, 64, 4096}) {
            for (const std::size_t step : {1, 2, 7, 100000}) {
                ChunkedSource source(input, step);
                tavolix::cli::LineReader reader(source, block);
                std::vector<std::string> lines;
                while (const auto line = reader.next()) lines.emplace_back(line->text);
                EXPECT_EQ(lines, expected) << tavolix::cli::JsonString(input) << " block " << block << " step " << step;
            }
        }
    }
}

// Each answer, and each error message, is out before the next line is waited
// for, and in the order of the inputs: a person typing, or a program that
// sends a line and waits for the answer, is never left waiting.
TEST(Cli, AnswersEachLineBeforeReadingTheNext) {
    const std::vector<std::string> lines = {"1\n", "x\n", "2\r\n", "3"};
    for (const auto& args : {std::vector<std::string>{"dec"}, {"--json", "hex"}, {"inspect"}}) {
        // At each read, what was written must be the whole transcript of
        // the lines handed over so far (a last line without '\n' is one
        // only once the input has ended).
        class Conversation final : public tavolix::cli::ByteSource {
        public:
            Conversation(const std::vector<std::string>& lines, const std::string& written)
                : lines_(lines), written_(written) {}
            std::size_t read_some(char* buffer, std::size_t capacity) override {
                seen.push_back(written_);
                if (next_ == lines_.size()) return 0;
                const std::string& line = lines_[next_++];
                EXPECT_LE(line.size(), capacity);
                std::memcpy(buffer, line.data(), line.size());
                return line.size();
            }
            std::vector<std::string> seen;

        private:
            const std::vector<std::string>& lines_;
            const std::string& written_;
            std::size_t next_ = 0;
        };
        std::string written;
        Conversation conversation(lines, written);
        StringSink sink(written);
        EXPECT_EQ(tavolix::cli::Run(args, conversation, sink, sink, '.'), 1);
        std::string sent;
        for (std::size_t k = 0; k < conversation.seen.size(); ++k) {
            const std::string complete_lines = sent.substr(0, sent.rfind('\n') + 1);
            EXPECT_EQ(conversation.seen[k], transcript(args, complete_lines, 1)) << args.back() << " read " << k;
            if (k < lines.size()) sent += lines[k];
        }
        EXPECT_EQ(written, transcript(args, sent, 1 << 20));
    }
    EXPECT_EQ(transcript({"dec"}, "1\nx\n2\n", 1 << 20),
              "value:               1\n"
              "hex:                 3FF0000000000000\n"
              "line:                  .db, 0x3F,  0xF0,  0x00,  0x00,  0x00,  0x00,  0x00,  0x00 ;1\n"
              "tavolix-cli: not a decimal number: \"x\"\n"
              "\n"
              "value:               2\n"
              "hex:                 4000000000000000\n"
              "line:                  .db, 0x40,  0x00,  0x00,  0x00,  0x00,  0x00,  0x00,  0x00 ;2\n");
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
    const tavolix::DecimalSeparator point = tavolix::cli::UserDecimalPoint();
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

// The directions as the engine names them, the default marked, in lines
// that fit the help's columns.
TEST(Cli, HelpListsTheRoundingDirections) {
    EXPECT_NE(run({"--help"})
                  .out.find("  --rounding DIR        inspect: how a number the format cannot hold is\n"
                            "                        rounded: nearest-even (default), nearest-away,\n"
                            "                        toward-zero, up or down\n"
                            "  --overflow POLICY "),
              std::string::npos);
}

TEST(JsonString, EscapesAndRepairs) {
    using tavolix::cli::JsonString;
    EXPECT_EQ(JsonString("a\"b\\c\n"), "\"a\\\"b\\\\c\\n\"");
    EXPECT_EQ(JsonString(std::string("\0", 1)), "\"\\u0000\"");
    EXPECT_EQ(JsonString("ñœ€😀"), "\"ñœ€😀\"");
    EXPECT_EQ(JsonString("\xC0\xAF"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");  // overlong '/'
}

// The length of the well-formed UTF-8 sequence at s[i] by Unicode's table of
// well-formed byte sequences, or 0.
std::size_t well_formed_length(const std::string& s, std::size_t i) {
    struct Row {
        unsigned char first_low, first_high, second_low, second_high;
        std::size_t length;
    };
    static constexpr Row kRows[] = {
        {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
        {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
        {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
    };
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    for (const Row& row : kRows) {
        if (byte(i) < row.first_low || byte(i) > row.first_high) continue;
        if (row.length == 1) return 1;
        if (i + row.length > s.size() || byte(i + 1) < row.second_low || byte(i + 1) > row.second_high) return 0;
        for (std::size_t k = 2; k < row.length; ++k) {
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
        }
        return row.length;
    }
    return 0;
}

// The literal built one byte at a time, straight from the rules.
std::string json_string_byte_by_byte(const std::string& s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t length = well_formed_length(s, i);
        const auto c = static_cast<unsigned char>(s[i]);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
        } else if (c == '"' || c == '\\') {
            out += {'\\', static_cast<char>(c)};
        } else if (c < 0x20) {
            const std::string named = c == '\b'   ? "b"
                                      : c == '\f' ? "f"
                                      : c == '\n' ? "n"
                                      : c == '\r' ? "r"
                                      : c == '\t' ? "t"
                                                  : "";
            static constexpr char kHex[] = "0123456789abcdef";
            out += named.empty() ? std::string{'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]} : "\\" + named;
        } else {
            out.append(s, i, length);
        }
        i += length == 0 ? 1 : length;
    }
    return out + "\"";
}

// Plain text is gone through eight bytes at a time: every byte value at every
// place in and around a word, and sequences cut at every place, come out as
// they do one byte at a time.
TEST(JsonString, WordAtATimeAgreesWithByteByByte) {
    std::vector<std::string> texts;
    for (int value = 0; value < 256; ++value) {
        for (std::size_t at = 0; at < 20; ++at) {
            std::string text(20, 'a');
            text[at] = static_cast<char>(value);
            texts.push_back(text);
            texts.push_back(text.substr(0, at + 1));
        }
    }
    for (const std::string sequence : {"ñ", "€", "😀", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\xC3"}) {
        for (std::size_t at = 0; at < 18; ++at) {
            const std::string text = std::string(at, 'b') + sequence + std::string(17 - at, 'c');
            for (std::size_t cut = 0; cut <= text.size(); ++cut) texts.push_back(text.substr(0, cut));
        }
    }
    auto random = tavolix::testing::seeded_engine();
    const char kAlphabet[] = "a0.\"\\\n\x01\x7F\x80\xBF\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF";
    for (int n = 0; n < 20000; ++n) {
        std::string text(random() % 40, ' ');
        for (char& c : text) c = kAlphabet[random() % (sizeof kAlphabet - 1)];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        ASSERT_EQ(tavolix::cli::JsonString(text), json_string_byte_by_byte(text)) << testing::PrintToString(text);
    }
}

// A pattern splits into the text between its holes, with the quotes of the
// string holes ('$') or without them; '@' holds JSON text as it stands.
TEST(JsonLine, SplitsAtItsHoles) {
    const tavolix::cli::JsonLine line(R"({"a": $, "b": @, "c": $})");
    ASSERT_EQ(line.holes(), 3u);
    EXPECT_TRUE(line.string_hole(0));
    EXPECT_FALSE(line.string_hole(1));
    const std::vector<std::string_view> quoted = {"{\"a\": \"", "\", \"b\": ", ", \"c\": \"", "\"}\n"};
    const std::vector<std::string_view> bare = {"{\"a\": ", ", \"b\": ", ", \"c\": ", "}\n"};
    for (std::size_t k = 0; k <= line.holes(); ++k) {
        EXPECT_EQ(line.quoted_piece(k), quoted[k]) << k;
        EXPECT_EQ(line.bare_piece(k), bare[k]) << k;
    }
}

// The exchange of separators that `hex` shows goes through texts eight
// characters at a time: every byte value at every place of texts of every
// length up to three words is exchanged as one character at a time would be.
TEST(SwapSeparators, WordAtATimeAgreesWithCharacterByCharacter) {
    const auto one_at_a_time = [](std::string text) {
        bool swapped = false;
        for (std::size_t i = 1; i + 1 < text.size(); ++i) {
            if (text[i] == ',' || text[i] == '.') {
                text[i] = text[i] == ',' ? '.' : ',';
                swapped = true;
            }
        }
        return std::make_pair(swapped, text);
    };
    for (std::size_t length = 0; length <= 24; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int value = 0; value < 256; ++value) {
                for (const char fill : {'5', ',', '.'}) {
                    std::string text(length, fill);
                    text[at] = static_cast<char>(value);
                    const auto expected = one_at_a_time(text);
                    const bool swapped = tavolix::SwapSeparators(text);
                    ASSERT_EQ(std::make_pair(swapped, text), expected) << length << " " << at << " " << value;
                }
            }
        }
    }
}

// What `hex` and `dec` wrote before they wrote straight into one buffer: the
// engine's texts, joined into strings. The output must still be this, byte
// for byte.
std::string former_hex_output(const std::string& text, bool json, char point, std::string& error) {
    using namespace tavolix;
    using namespace tavolix::cli;
    TIEEEBytes image{};
    if (!ParseIEEE(text, image)) {
        error += "tavolix-cli: not sixteen hexadecimal digits: " + JsonString(text) + "\n";
        if (!json) return "";
        return JsonObject{}
            .add_string("input", text)
            .add_bool("accepted", false)
            .add_string("bytes", ImageHex(image))
            .line();
    }
    const TIEEEDescription d = DescribeIEEE(image, point);
    std::string swapped = d.value_text;
    const bool has_swapped = d.is_number() && SwapSeparators(swapped);
    if (!json) {
        return Labelled("hex description:", d.hex_description) +
               Labelled("decimal description:", d.decimal_description) + Labelled("value:", d.value_text) +
               (has_swapped ? Labelled("exchanged:", swapped) : "");
    }
    return JsonObject{}
        .add_string("input", text)
        .add_bool("accepted", true)
        .add_string("bytes", ImageHex(image))
        .add_string("hex_description", d.hex_description)
        .add_string("decimal_description", d.decimal_description)
        .add_string("value_text", d.value_text)
        .add("swapped_text", has_swapped ? JsonString(swapped) : "null")
        .add_string("class", tavolix::IEEEClassKey(ClassifyIEEE(image)))
        .line();
}

std::string former_dec_output(const std::string& text, bool json, char point, const tavolix::LinePieces& pieces,
                              std::string& error) {
    using namespace tavolix;
    using namespace tavolix::cli;
    const TDECReading r = ParseDEC(text);
    if (r.invalid) {
        error += "tavolix-cli: not a decimal number: " + JsonString(text) + "\n";
        return json ? JsonObject{}.add_string("input", text).add_bool("accepted", false).line() : "";
    }
    const TIEEEBytes image = EncodeIEEE(r);
    const std::string value_text = DECValueText(r, point);
    const std::string line = BuildPROGSLine(image, pieces, point);
    if (!json) return Labelled("value:", value_text) + Labelled("hex:", ImageHex(image)) + Labelled("line:", line);
    return JsonObject{}
        .add_string("input", text)
        .add_bool("accepted", true)
        .add_bool("overflow", r.overflow)
        .add_bool("negative", r.negative)
        .add_string("value_text", value_text)
        .add_string("bytes", ImageHex(image))
        .add_string("line", line)
        .line();
}

// Every kind of image and of decimal text, under separators and data-line
// pieces that pass into JSON as they are and ones that must be escaped or
// repaired, in both outputs.
TEST(Cli, WritesWhatTheFormerStringsSaid) {
    using tavolix::testing::hex64;
    std::vector<std::string> hex_inputs = {"0000000000000000",
                                           "8000000000000000",
                                           "0000000000000001",
                                           "800FFFFFFFFFFFFF",
                                           "0010000000000000",
                                           "3FF0000000000000",
                                           "3ff8000000000000",
                                           "3FB999999999999A",
                                           "7FEFFFFFFFFFFFFF",
                                           "7FF0000000000000",
                                           "FFF0000000000000",
                                           "7FF8000000000000",
                                           "7FF0000000000001",
                                           "FFFFFFFFFFFFFFFF",
                                           "",
                                           "3FF",
                                           "3FF00000000000000",
                                           "xyz",
                                           "3FF000000000000G",
                                           "\xC3\xA9",
                                           "\"\\\x01"};
    std::vector<std::string> dec_inputs = {"0",
                                           "-0",
                                           "+0",
                                           "0,5",
                                           "-2.5",
                                           "0.1",
                                           "1e3",
                                           "1E-5",
                                           "5e-3",
                                           "-1E999",
                                           "1E999",
                                           "1e-999",
                                           "1.7E308",
                                           "123456789012345678",
                                           "999999999999999.5",
                                           "0.00009999999999999995",
                                           "4.9e-324",
                                           "+-5",
                                           "-+5",
                                           "12a",
                                           "",
                                           "1.2.3",
                                           "1e",
                                           "E5",
                                           "\xC3\xA9",
                                           "1\"5"};
    auto random = tavolix::testing::seeded_engine();
    for (int n = 0; n < 300; ++n) hex_inputs.push_back(hex64(random()));
    for (int n = 0; n < 300; ++n) {
        std::string text = random() % 4 == 0 ? "-" : "";
        const std::size_t digits = 1 + random() % 17;
        for (std::size_t k = 0; k < digits; ++k) text += static_cast<char>('0' + random() % 10);
        if (random() % 2 == 0) text.insert(1 + random() % digits, 1, random() % 2 == 0 ? '.' : ',');
        if (random() % 4 == 0) text.append(1, 'e').append(std::to_string(static_cast<int>(random() % 600) - 300));
        dec_inputs.push_back(text);
    }
    struct Setting {
        char point;
        tavolix::LinePieces pieces;
    };
    const Setting settings[] = {
        {'.', {}},
        {',', {".byte", ";", "$", "//"}},
        {'"', {}},
        {'\\', {"\x01", "", "\"", "\\"}},
        {'\xC3', {".db", ", ", "0x", "\xA9"}},  // a separator and a comment that make one sequence
        {'.', {"\xE2\x82", "\xAC", "", "\xFF;"}},
    };
    for (const Setting& setting : settings) {
        const tavolix::LinePieces& p = setting.pieces;
        for (const bool json : {false, true}) {
            for (const bool hex : {true, false}) {
                std::vector<std::string> args = {"--directive", p.directive, "--separator", p.separator,
                                                 "--prefix",    p.prefix,    "--comment",   p.comment};
                if (json) args.push_back("--json");
                args.push_back(hex ? "hex" : "dec");
                std::string input, out, err;
                for (const std::string& text : hex ? hex_inputs : dec_inputs) {
                    input += text + "\n";
                    const std::string block = hex ? former_hex_output(text, json, setting.point, err)
                                                  : former_dec_output(text, json, setting.point, p, err);
                    if (!json && !block.empty() && !out.empty()) out += "\n";
                    out += block;
                }
                const Outcome o = run(args, input, setting.point);
                EXPECT_EQ(o.out, out) << args.back() << " json " << json << " point " << setting.point;
                EXPECT_EQ(o.err, err);
                EXPECT_EQ(o.status, 1);
            }
        }
    }
}

}  // namespace
