#include "file_bytes.hpp"

#if !defined(__wasi__)
#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif
#endif

#include <algorithm>

#include "error_text.hpp"

namespace tavolix::cli {
#if !defined(__wasi__)
namespace {

// Reads of at most 1 GiB at a time: every system takes that in one call.
constexpr std::size_t kLargestRead = std::size_t{1} << 30;

#if defined(_WIN32)
int open_for_reading(const std::string& path) { return ::_open(path.c_str(), _O_RDONLY | _O_BINARY); }
bool size_of(int fd, std::uint64_t& size) {
    struct _stat64 status {};
    if (::_fstat64(fd, &status) != 0) return false;
    if ((status.st_mode & _S_IFREG) == 0) {
        errno = EISDIR;
        return false;
    }
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}
long long read_at(int fd, std::uint64_t offset, void* to, std::size_t count) {
    if (::_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0) return -1;
    return ::_read(fd, to, static_cast<unsigned>(count));
}
void close_file(int fd) { ::_close(fd); }
#else
int open_for_reading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }
bool size_of(int fd, std::uint64_t& size) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return false;
    if (!S_ISREG(status.st_mode)) {
        // A directory, a pipe or a device has no size to check offsets against.
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}
long long read_at(int fd, std::uint64_t offset, void* to, std::size_t count) {
    return ::pread(fd, to, count, static_cast<off_t>(offset));
}
void close_file(int fd) { ::close(fd); }
#endif

}  // namespace
#endif

#if defined(__wasi__)
// The page's module has no files: the page hands the engine the bytes itself.
std::unique_ptr<OpenedFile> OpenedFile::Open(const std::string&, std::string& error) {
    error = "no files can be opened here";
    return nullptr;
}
OpenedFile::~OpenedFile() { (void)fd_; }
bool OpenedFile::read(std::uint64_t, std::span<std::uint8_t>) { return false; }
bool WriteWholeFile(const std::string&, std::string_view, std::string& error) {
    error = "no files can be written here";
    return false;
}
#else
std::unique_ptr<OpenedFile> OpenedFile::Open(const std::string& path, std::string& error) {
    const int fd = open_for_reading(path);
    if (fd < 0) {
        error = ErrorText(errno);
        return nullptr;
    }
    std::uint64_t size = 0;
    if (!size_of(fd, size)) {
        error = errno == EINVAL ? std::string("not a regular file") : ErrorText(errno);
        close_file(fd);
        return nullptr;
    }
    return std::unique_ptr<OpenedFile>(new OpenedFile(fd, size));
}

OpenedFile::~OpenedFile() { close_file(fd_); }

bool OpenedFile::read(std::uint64_t offset, std::span<std::uint8_t> out) {
    while (!out.empty()) {
        const std::size_t count = out.size() < kLargestRead ? out.size() : kLargestRead;
        const long long got = read_at(fd_, offset, out.data(), count);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // A file that shrank under us ends early: as much a failure as an error.
            error_ = got < 0 ? ErrorText(errno) : std::string("the file ended before its size");
            return false;
        }
        out = out.subspan(static_cast<std::size_t>(got));
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
#if defined(_WIN32)
    const int fd = ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
#endif
    if (fd < 0) {
        error = ErrorText(errno);
        return false;
    }
    while (!bytes.empty()) {
#if defined(_WIN32)
        const long long put =
            ::_write(fd, bytes.data(), static_cast<unsigned>(std::min<std::size_t>(bytes.size(), kLargestRead)));
#else
        const long long put = ::write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), kLargestRead));
#endif
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            error = ErrorText(put < 0 ? errno : EIO);
            close_file(fd);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
#if defined(_WIN32)
    const bool closed = ::_close(fd) == 0;
#else
    const bool closed = ::close(fd) == 0;
#endif
    if (!closed) error = ErrorText(errno);
    return closed;
}
#endif

}  // namespace tavolix::cli
