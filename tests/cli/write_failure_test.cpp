// The real tavolix-cli writing where its bytes are refused: a full disk
// (/dev/full) must fail loudly, a pipe whose reader has gone must end quietly.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/cli_program.hpp"

namespace {

using tavolix::testing::Ended;
using tavolix::testing::input_file;
using tavolix::testing::joined;
using tavolix::testing::run_program;

// Every command, both output modes, texts as arguments and as lines of
// standard input: nothing reaches a full disk, and the program says so.
TEST(CliProgram, FullDiskIsAnError) {
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full here";
    struct Case {
        std::vector<std::string> args;
        std::string input;  // standard input; the texts are arguments when empty
    } cases[] = {
        {{"dec", "0.1", "-2.5"}, ""},
        {{"--json", "dec", "0.1"}, ""},
        {{"hex", "3FF8000000000000"}, ""},
        {{"--json", "hex", "3FF8000000000000"}, ""},
        {{"inspect", "--format", "binary32", "0.1"}, ""},
        {{"--json", "inspect", "--all-formats", "0.1"}, ""},
        {{"--help"}, ""},
        {{"dec"}, "0.1\n-2.5\n"},
        {{"--json", "dec"}, "0.1\n"},
        {{"hex"}, "3FF8000000000000\n"},
        {{"--json", "hex"}, "3FF8000000000000\n"},
        {{"inspect"}, "0.1\n"},
        {{"--json", "inspect"}, "0x1.8p+3\n"},
    };
    for (const Case& c : cases) {
        const int in = input_file(c.input);
        ASSERT_GE(in, 0);
        const Ended ended = run_program(c.args, in, full);
        close(in);
        EXPECT_EQ(ended.status, 3) << joined(c.args);
        EXPECT_EQ(ended.err, "tavolix-cli: cannot write the output: No space left on device\n") << joined(c.args);
    }
    close(full);
}

// `tavolix-cli dec < numbers.txt | head -1`: the reader has all it wanted.
// Whether the closed pipe's signal ends the program or the write fails with
// EPIPE (the signal ignored), nothing is said.
TEST(CliProgram, ClosedPipeIsQuiet) {
    std::string many;
    for (int i = 0; i < 5000; ++i) many += "0.1\n";  // far more than a pipe and the program's buffer hold
    for (const bool ignore_sigpipe : {false, true}) {
        for (const std::vector<std::string>& args : {std::vector<std::string>{"dec"}, {"--json", "inspect"}}) {
            int pipe_ends[2];
            ASSERT_EQ(pipe(pipe_ends), 0);
            close(pipe_ends[0]);
            const int in = input_file(many);
            ASSERT_GE(in, 0);
            const Ended ended = run_program(args, in, pipe_ends[1], ignore_sigpipe);
            close(in);
            close(pipe_ends[1]);
            EXPECT_EQ(ended.err, "") << joined(args);
            if (ignore_sigpipe) {
                EXPECT_EQ(ended.status, 3) << joined(args);
            } else {
                EXPECT_EQ(ended.signal, SIGPIPE) << joined(args);
            }
        }
    }
}

}  // namespace
