// The real tavolix-cli given less memory than a line needs: a clear error
// with an exit status of its own, never an abort.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/cli_program.hpp"

namespace {

using tavolix::testing::Ended;
using tavolix::testing::input_file;
using tavolix::testing::joined;
using tavolix::testing::run_program;

TEST(CliProgram, RunningOutOfMemoryIsAnError) {
#if TAVOLIX_CLI_SANITIZED
    GTEST_SKIP() << "a sanitizer's runtime takes more address space than the bound leaves";
#endif
    // A line of 40 MB in 32 MiB of address space, which the program needs
    // a few of to start: it cannot be gathered.
    constexpr rlim_t kMemory = rlim_t{32} << 20;
    const int in = input_file("1.5\n" + std::string(40'000'000, '7') + "\n");
    ASSERT_GE(in, 0);
    const int out = open("/dev/null", O_WRONLY);
    ASSERT_GE(out, 0);
    for (const auto& args : {std::vector<std::string>{"dec"}, {"--json", "inspect"}}) {
        ASSERT_EQ(lseek(in, 0, SEEK_SET), 0);
        const Ended ended = run_program(args, in, out, false, kMemory);
        EXPECT_EQ(ended.signal, 0) << joined(args);
        EXPECT_EQ(ended.status, 6) << joined(args);
        EXPECT_EQ(ended.err, "tavolix-cli: out of memory: the input needs more than this system gives\n")
            << joined(args);
    }
    close(out);
    close(in);
}

}  // namespace
