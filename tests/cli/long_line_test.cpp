// Lines of any length in bounded memory: inputs longer than kWholeEchoBytes
// are named back by their ends and their length, and lines beyond the
// reader's bound are passed over, refused with an exit status of their own.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "byte_streams.hpp"
#include "echo.hpp"
#include "help_text.hpp"
#include "json.hpp"
#include "line_reader.hpp"
#include "run.hpp"
#include "support/cli_run.hpp"
#include "support/string_sink.hpp"

namespace {

using tavolix::cli::LineReader;
using tavolix::testing::json_lines;
using tavolix::testing::run_cli;

TEST(Echo, ShortTextsWholeLongOnesByTheirEnds) {
    const std::string e_acute = "\u00E9";  // two bytes
    struct Case {
        std::string text, echo;
    } cases[] = {
        {"", ""},
        {"1.5", "1.5"},
        {std::string(1024, '7'), std::string(1024, '7')},
        {"1." + std::string(1023, '2'), "1.222222222222222222\u202622222222222222222222 (1025 bytes)"},
        {"-" + std::string(2000, '0') + "1e5",
         "-" + std::string(19, '0') + "\u2026" + std::string(17, '0') + "1e5 (2004 bytes)"},
        // Twenty bytes would cut a character at each end: nineteen are named.
        {"a" + std::string(600, 'x') +
             [&] {
                 std::string many;
                 for (int i = 0; i < 300; ++i) many += e_acute;
                 return many;
             }() +
             "b",
         "a" + std::string(19, 'x') + "\u2026" +
             [&] {
                 // Nine two-byte characters and the final "b" make nineteen bytes; a twentieth
                 // would be the second half of another character. The total is 1 + 600 + 600 + 1 =
                 // 1202.
                 std::string tail;
                 for (int i = 0; i < 9; ++i) tail += e_acute;
                 return tail;
             }() +
             "b (1202 bytes)"},
    };
    for (const Case& c : cases) {
        std::string room;
        EXPECT_EQ(tavolix::cli::EchoOf(c.text, room), c.echo) << c.text.size();
    }
}

// Lines whose bytes before '\n' number more than the bound are cut, however
// the input is read; the others are as std::getline gives them, and the
// reading goes on after a cut line.
TEST(LineReader, CutsLinesBeyondTheBound) {
    // The lines built here sit around this bound: at_bound has exactly 40 bytes, beyond has 42 and
    // far_beyond 1002.
    constexpr std::size_t kBound = 40;
    const std::string at_bound(kBound, '4'), beyond = "5" + std::string(kBound, '6') + "7";
    const std::string far_beyond = "<" + std::string(1000, '8') + ">";
    // Between them the inputs end with and without '\n', hold an empty line, and put '\r' after
    // short, exact and overlong lines. In the last one, 39 digits and '\r' make 40 bytes, so that
    // line is not cut.
    const std::string inputs[] = {
        at_bound + "\n" + beyond + "\n" + at_bound, beyond + "\r\n1\r\n" + far_beyond,
        far_beyond + "\n\n" + beyond + "\r",
        at_bound.substr(1) + "\r\n" + at_bound + "\r\n",  // the '\r' counts: 41 bytes before '\n'
    };
    for (const std::string& input : inputs) {
        struct Line {
            std::string text, tail;
            std::uint64_t length;
            bool cut;
            bool operator==(const Line&) const = default;
        };
        std::vector<Line> expected;
        std::istringstream stream(input);
        for (std::string line; std::getline(stream, line);) {
            // Decided before the '\r' is dropped, because the bound counts it, while the recorded
            // length does not. Forty digits and "\r\n" are therefore expected as cut, with a
            // length of 40.
            const bool cut = line.size() > kBound;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!cut) {
                expected.push_back({line, "", line.size(), false});
            } else {
                const std::size_t end = LineReader::kCutEndBytes;
                // A cut line is expected as its first and last kCutEndBytes bytes. The min keeps
                // the subtraction from wrapping below zero when the line is shorter than that;
                // text and tail then both hold the whole line, and for lengths under twice that
                // size they overlap.
                expected.push_back(
                    {line.substr(0, end), line.substr(line.size() - std::min(end, line.size())), line.size(), true});
            }
        }
        // The result must not depend on how the bytes arrive, so each input is read with every
        // pairing of block size and read size. A step of 1 splits "\r\n" across two reads; 100000
        // exceeds every input here, leaving the capacity and the bytes left as the limits.
        for (const std::size_t block : {1, 3, 16, 64, 4096}) {
            for (const std::size_t step : {1, 7, 100000}) {
                class Chunked final : public tavolix::cli::ByteSource {
                public:
                    Chunked(const std::string& text, std::size_t step) : text_(text), step_(step) {}
                    std::size_t read_some(char* buffer, std::size_t capacity) override {
                        // Once the text is used up the third term is 0, and that zero count is how
                        // the source reports its end.
                        const std::size_t count = std::min({capacity, step_, text_.size() - taken_});
                        std::memcpy(buffer, text_.data() + taken_, count);
                        taken_ += count;
                        return count;
                    }

                private:
                    // Held by reference, so the string must outlive the source; here it is an
                    // element of inputs, which does.
                    const std::string& text_;
                    std::size_t step_, taken_ = 0;
                } source(input, step);
                LineReader reader(source, block, kBound);
                std::vector<Line> lines;
                while (const auto line = reader.next()) {
                    // Text and tail are copied into strings before next() is called again, so the
                    // later comparison does not rely on what the reader still holds.
                    lines.push_back({std::string(line->text), std::string(line->tail), line->length, line->cut});
                }
                EXPECT_TRUE(lines == expected)
                    << tavolix::cli::JsonString(input) << " block " << block << " step " << step;
            }
        }
    }
}

// `count` bytes of `fill` between `before` and `after`, made as they are read.
class LongLineSource final : public tavolix::cli::ByteSource {
public:
    // The middle part is kept as a count and a byte, so a line of any length costs no memory here
    // beyond the two short strings.
    LongLineSource(std::string before, std::size_t count, char fill, std::string after)
        : before_(std::move(before)), after_(std::move(after)), count_(count), fill_(fill) {}

    // A read serves one part at a time and may return less than the capacity where a part ends.
    // With an 18-byte before_, the first read gives at most 18 bytes and the next starts on the
    // fill. After the last byte of after_, copy returns 0, the end of the input.
    std::size_t read_some(char* buffer, std::size_t capacity) override {
        if (taken_ < before_.size()) return copy(before_, taken_, buffer, capacity);
        if (taken_ < before_.size() + count_) {
            const std::size_t count = std::min(capacity, before_.size() + count_ - taken_);
            std::memset(buffer, fill_, count);
            taken_ += count;
            return count;
        }
        return copy(after_, taken_ - before_.size() - count_, buffer, capacity);
    }

private:
    std::size_t copy(const std::string& text, std::size_t from, char* buffer, std::size_t capacity) {
        const std::size_t count = std::min(capacity, text.size() - from);
        std::memcpy(buffer, text.data() + from, count);
        taken_ += count;
        return count;
    }

    std::string before_, after_;
    std::size_t count_;
    char fill_;
    // Position in the three parts taken as one text; subtracting the sizes of the earlier parts
    // gives the offset within after_.
    std::size_t taken_ = 0;
};

using tavolix::testing::StringSink;

// A line one byte beyond the bound, between two short ones: refused as each
// command refuses a text, named by its ends; the others are answered.
TEST(LongLine, BeyondTheBoundIsRefusedWithStatusFive) {
    const std::size_t length = LineReader::kMaxLineBytes + 1;
    const std::string echo =
        "1" + std::string(19, '2') + "\u2026" + std::string(19, '2') + "3 (" + std::to_string(length) + " bytes)";
    const std::string refusal =
        "tavolix-cli: a line of more than " + std::to_string(LineReader::kMaxLineBytes) + " bytes: \"" + echo + "\"\n";
    struct Case {
        std::vector<std::string> args;
        std::string refused;  // the JSON line of the refusal
    } cases[] = {
        {{"--json", "dec"}, "{\"input\": \"" + echo + "\", \"accepted\": false}"},
        {{"--json", "hex"}, "{\"input\": \"" + echo + "\", \"accepted\": false, \"bytes\": \"7FFFFFFFFFFFFFFF\"}"},
        {{"--json", "inspect"}, "{\"input\": \"" + echo + "\", \"accepted\": false}"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        // The "1" ending the first string and the "3" opening the last belong to the long line,
        // hence length - 2 twos between them. The '\r' is not counted in the length the echo
        // names.
        LongLineSource source("3FF8000000000000\n1", length - 2, '2', "3\r\n4000000000000000\n");
        StringSink out_sink(out), err_sink(err);
        // Status 5 is expected even though the line after the refused one is still answered.
        EXPECT_EQ(tavolix::cli::Run(c.args, source, out_sink, err_sink, '.'), 5) << c.args.back();
        const auto lines = json_lines(out);
        // An assertion that stops the test, since the lines are indexed below.
        ASSERT_EQ(lines.size(), 3u) << c.args.back();
        // Parsing and dumping the expected text makes its spacing irrelevant.
        EXPECT_EQ(lines[1].dump(), nlohmann::json::parse(c.refused).dump()) << c.args.back();
        EXPECT_EQ(lines[2]["input"], "4000000000000000");
        // Searched for rather than compared whole, so other messages may stand beside the refusal.
        EXPECT_NE(err.find(refusal), std::string::npos) << err;
    }
    // Ties the help text to the constant: changing the bound without the help following fails
    // here.
    EXPECT_NE(tavolix::cli::HelpText().find(std::to_string(LineReader::kMaxLineBytes)), std::string::npos);
}

// Within the bound a long text is read whole, and named back by its ends:
// in the "input" key, the "Input:" line and the refusals.
TEST(LongLine, WithinTheBoundIsReadWholeAndNamedByItsEnds) {
    // One at the 3001st decimal place times ten to the 3001st is exactly 1. The length is 2 + 3000
    // + 6 = 3008 bytes.
    const std::string number = "0." + std::string(3000, '0') + "1e3001";  // 1 whole
    const std::string echo = "0." + std::string(18, '0') + "\u2026" + std::string(14, '0') + "1e3001 (3008 bytes)";
    for (const auto& command : {"dec", "inspect"}) {
        const auto o = run_cli({"--json", command}, number + "\n");
        const auto lines = json_lines(o.out);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["input"], echo);
        EXPECT_EQ(lines[0]["accepted"], true);
    }
    // The bits of 1.0 show that the whole text was converted: losing the late "1" or the exponent
    // would give another value. This input also has no final '\n'.
    EXPECT_EQ(json_lines(run_cli({"--json", "inspect"}, number).out)[0]["hex"], "3FF0000000000000");
    EXPECT_NE(run_cli({"inspect"}, number).out.find("Input:                " + echo + "\n"), std::string::npos);
    // Passed as an argument below, not as input, so the refusals of arguments are seen to shorten
    // the text in the same way.
    const std::string garbage = "x" + std::string(2000, 'y');
    const std::string garbage_echo = "x" + std::string(19, 'y') + "\u2026" + std::string(20, 'y') + " (2001 bytes)";
    EXPECT_EQ(run_cli({"dec", garbage}).err, "tavolix-cli: not a decimal number: \"" + garbage_echo + "\"\n");
    EXPECT_EQ(run_cli({"hex", garbage}).err, "tavolix-cli: not sixteen hexadecimal digits: \"" + garbage_echo + "\"\n");
    EXPECT_NE(run_cli({"inspect", garbage}).err.find(": \"" + garbage_echo + "\"\n"), std::string::npos);
    EXPECT_EQ(json_lines(run_cli({"--json", "--all-formats", "inspect"}, number).out)[0]["input"], echo);
}

}  // namespace
