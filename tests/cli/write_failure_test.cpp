// The real tavolix-cli writing where its bytes are refused: a full disk
// (/dev/full) must fail loudly, a pipe whose reader has gone must end quietly.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Ended {
    int status = -1;  // the exit status, or -1 when a signal ended the program
    int signal = 0;
    std::string err;
};

// A file holding `text`, already unlinked, open for reading from its start.
int input_file(const std::string& text) {
    char name[] = "/tmp/tavolix-cli-input-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return -1;
    unlink(name);
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return -1;
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// Runs the program with standard input and output on the given descriptors,
// SIGPIPE at its default or ignored (as some shells and services hand it on).
Ended run_program(const std::vector<std::string>& args, int in, int out, bool ignore_sigpipe = false) {
    Ended ended;
    int err[2];
    if (pipe(err) != 0) return ended;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        close(err[1]);
        std::signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
        std::vector<char*> argv{const_cast<char*>(TAVOLIX_CLI)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(TAVOLIX_CLI, argv.data());
        _exit(127);
    }
    close(err[1]);
    char buffer[4096];
    for (ssize_t count; (count = read(err[0], buffer, sizeof buffer)) > 0;) ended.err.append(buffer, count);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
    return ended;
}

std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += arg + " ";
    return text;
}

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
