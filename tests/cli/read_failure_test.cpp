// Input that cannot be read to its end: the lines before the failure are
// answered, the line it cut is not, and the program says why and fails.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "byte_streams.hpp"
#include "error_text.hpp"
#include "line_reader.hpp"
#include "run.hpp"
#include "support/string_sink.hpp"

namespace {

// The first `good` bytes of `text`, at most `step` a read, then a read that
// fails with `error`; nothing is read after it.
class FailingSource final : public tavolix::cli::ByteSource {
public:
    FailingSource(std::string text, std::size_t step, int error) : text_(std::move(text)), step_(step), error_(error) {}

    std::size_t read_some(char* buffer, std::size_t capacity) override {
        EXPECT_EQ(failed_, 0) << "read again after a failure";
        const std::size_t count = std::min({capacity, step_, text_.size() - taken_});
        if (count == 0) {
            failed_ = error_;
            return 0;
        }
        std::memcpy(buffer, text_.data() + taken_, count);
        taken_ += count;
        return count;
    }
    int error() const override { return failed_; }

private:
    std::string text_;
    std::size_t step_, taken_ = 0;
    int error_, failed_ = 0;
};

using tavolix::testing::StringSink;

std::size_t occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

std::string numbers(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += std::to_string(i) + "\n";
    return text;
}

// `seq 1000` failing after 100 bytes, inside "37": 36 lines are answered and
// the "3" is not; the same wherever the failure falls, however it reads.
TEST(ReadFailure, EndsTheLinesAndFailsTheRun) {
    const std::string seq = numbers(1000);
    const std::string long_line(tavolix::cli::LineReader::kBlockSize + 10, '7');
    struct Case {
        std::string good;  // what is read before the failure
        int error;
        std::size_t answers;        // lines answered
        const char* last_answered;  // the input of the last of them, where it is short
    } cases[] = {
        {seq.substr(0, 100), EIO, 36, "36"},
        {seq.substr(0, 102), EIO, 37, "37"},  // at a line's end: "37\n" whole
        {"", EISDIR, 0, nullptr},
        {"", EBADF, 0, nullptr},
        {"1\n" + long_line, EIO, 1, "1"},
        {"1\n" + long_line + "\n2", ENXIO, 2, nullptr},
    };
    for (const Case& c : cases) {
        for (const std::size_t step : {1, 7, 1000000}) {
            for (const auto& args : {std::vector<std::string>{"dec"}, {"--json", "inspect"}}) {
                std::string out, err;
                FailingSource source(c.good, step, c.error);
                StringSink out_sink(out), err_sink(err);
                const int status = tavolix::cli::Run(args, source, out_sink, err_sink, '.');
                const std::string where =
                    args.back() + " after " + std::to_string(c.good.size()) + " bytes, step " + std::to_string(step);
                EXPECT_EQ(status, 4) << where;
                // The reason is the C library's text of the error (in the language the tests run in).
                EXPECT_EQ(err, "tavolix-cli: cannot read the input: " + tavolix::cli::ErrorText(c.error) + "\n")
                    << where;
                // One "value:" line in each block of dec, one JSON line for each input of inspect.
                EXPECT_EQ(occurrences(out, args.size() == 1 ? "value:" : "\n"), c.answers) << where;
                if (args.size() > 1 && c.last_answered != nullptr) {
                    const std::size_t last_line = out.rfind('\n', out.size() - 2) + 1;  // 0 when it is the first
                    const std::string input = "{\"input\": \"" + std::string(c.last_answered) + "\"";
                    EXPECT_EQ(out.compare(last_line, input.size(), input), 0) << where;
                }
            }
        }
    }
}

// A C++ stream whose buffer fails (a throwing underflow sets badbit) is a
// read failure too; its end is not.
TEST(ReadFailure, OfAStreamIsAnInputOutputError) {
    class FailingBuffer final : public std::streambuf {
    public:
        explicit FailingBuffer(std::string text) : text_(std::move(text)) {
            setg(text_.data(), text_.data(), text_.data() + text_.size());
        }

    protected:
        int_type underflow() override { throw std::ios_base::failure("the device failed"); }

    private:
        std::string text_;
    };
    FailingBuffer buffer("1\n2\n3");
    std::istream in(&buffer);
    std::ostringstream out, err;
    EXPECT_EQ(tavolix::cli::Run({"dec"}, in, out, err, '.'), 4);
    EXPECT_EQ(err.str(), "tavolix-cli: cannot read the input: " + tavolix::cli::ErrorText(EIO) + "\n");
    EXPECT_NE(out.str().find("4000000000000000"), std::string::npos);  // 2 answered
    EXPECT_EQ(out.str().find("4008000000000000"), std::string::npos);  // 3 not

    std::istringstream ended("1\n2\n3");
    std::ostringstream out2, err2;
    EXPECT_EQ(tavolix::cli::Run({"dec"}, ended, out2, err2, '.'), 0);
}

}  // namespace
