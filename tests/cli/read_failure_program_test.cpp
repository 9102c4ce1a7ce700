// The real tavolix-cli reading where its input fails: a directory, a closed
// descriptor, and a descriptor whose reads fail after some bytes. Each is an
// error named on standard error, and no line the failure cut is answered.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/cli_program.hpp"

namespace {

using tavolix::testing::Ended;
using tavolix::testing::input_file;
using tavolix::testing::run_program;

// A descriptor whose reads give `text` and then fail with EIO: this
// process's memory (/proc/self/mem) read from `text.size()` bytes before the
// end of a page that no page follows. -1 where the system has no such file.
struct FailingDescriptor {
    int fd = -1;
    void* pages = MAP_FAILED;
    std::size_t page = 0;

    explicit FailingDescriptor(const std::string& text) {
        page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED || text.size() > page) return;
        char* const first = static_cast<char*>(pages);
        munmap(first + page, page);  // nothing mapped after the text
        std::memcpy(first + page - text.size(), text.data(), text.size());
        fd = open("/proc/self/mem", O_RDONLY);
        const auto at = static_cast<off_t>(reinterpret_cast<std::uintptr_t>(first + page - text.size()));
        if (fd >= 0 && lseek(fd, at, SEEK_SET) != at) {
            close(fd);
            fd = -1;
        }
    }
    ~FailingDescriptor() {
        if (fd >= 0) close(fd);
        if (pages != MAP_FAILED) munmap(pages, page);
    }
};

std::string numbers(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += std::to_string(i) + "\n";
    return text;
}

TEST(CliProgram, UnreadableInputIsAnError) {
    const int out = open("/dev/null", O_WRONLY);
    ASSERT_GE(out, 0);
    const int directory = open("/tmp", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    struct Case {
        int in;  // -1: closed
        const char* reason;
    } cases[] = {{directory, "Is a directory"}, {-1, "Bad file descriptor"}};
    for (const Case& c : cases) {
        for (const auto& args : {std::vector<std::string>{"dec"}, {"--json", "hex"}, {"inspect"}}) {
            const Ended ended = run_program(args, c.in, out);
            EXPECT_EQ(ended.status, 4) << c.reason << " " << args.back();
            EXPECT_EQ(ended.err, std::string("tavolix-cli: cannot read the input: ") + c.reason + "\n");
        }
    }
    close(directory);
    close(out);
}

// `seq 1000` whose reads fail after 100 bytes, inside "37": lines 1 to 36
// are answered, the "3" is not.
TEST(CliProgram, InputFailingMidwayIsAnError) {
    const FailingDescriptor failing(numbers(1000).substr(0, 100));
    if (failing.fd < 0) GTEST_SKIP() << "no /proc/self/mem here";
    const int out = input_file("");
    ASSERT_GE(out, 0);
    const Ended ended = run_program({"--json", "dec"}, failing.fd, out);
    EXPECT_EQ(ended.status, 4);
    EXPECT_EQ(ended.err, "tavolix-cli: cannot read the input: Input/output error\n");
    std::string written(1 << 16, '\0');
    const ssize_t count = pread(out, written.data(), written.size(), 0);
    ASSERT_GT(count, 0);
    written.resize(static_cast<std::size_t>(count));
    close(out);
    std::size_t lines = 0;
    for (const char c : written) lines += c == '\n';
    EXPECT_EQ(lines, 36u);
    // The last answer is 36's, and "3" is answered once: the third line, not the fragment.
    EXPECT_EQ(written.compare(written.rfind('\n', written.size() - 2) + 1, 14, "{\"input\": \"36\""), 0);
    EXPECT_EQ(written.find("{\"input\": \"3\","), written.rfind("{\"input\": \"3\","));
}

}  // namespace
