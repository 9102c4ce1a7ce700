// The real tavolix-cli run as a process on chosen descriptors, for the tests
// of what it does when its streams fail. POSIX only.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace tavolix::testing {

struct Ended {
    int status = -1;  // the exit status, or -1 when a signal ended the program
    int signal = 0;
    std::string err;
};

// A file holding `text`, already unlinked, open for reading from its start.
inline int input_file(const std::string& text) {
    char name[] = "/tmp/tavolix-cli-input-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return -1;
    unlink(name);
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return -1;
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// Runs the program with standard input and output on the given descriptors
// (standard input closed when `in` is negative), SIGPIPE at its default or
// ignored (as some shells and services hand it on), and its address space
// bounded to `memory` bytes when that is not 0.
inline Ended run_program(const std::vector<std::string>& args, int in, int out, bool ignore_sigpipe = false,
                         rlim_t memory = 0) {
    Ended ended;
    int err[2];
    if (pipe(err) != 0) return ended;
    const pid_t pid = fork();
    if (pid == 0) {
        if (in >= 0) {
            dup2(in, STDIN_FILENO);
        } else {
            close(STDIN_FILENO);
        }
        dup2(out, STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        close(err[1]);
        std::signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
        if (memory != 0) {
            const rlimit limit{memory, memory};
            setrlimit(RLIMIT_AS, &limit);
        }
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

inline std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += arg + " ";
    return text;
}

}  // namespace tavolix::testing
