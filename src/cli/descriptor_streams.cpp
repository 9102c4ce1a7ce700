#include "descriptor_streams.hpp"

#include <cerrno>
#include <climits>

#if defined(_WIN32)
#include <io.h>
#define TAVOLIX_READ _read
#define TAVOLIX_WRITE _write
#else
#include <unistd.h>
#define TAVOLIX_READ ::read
#define TAVOLIX_WRITE ::write
#endif

namespace tavolix::cli {
namespace {

// Both systems take at most INT_MAX bytes per call.
unsigned int call_size(std::size_t size) { return size < INT_MAX ? static_cast<unsigned int>(size) : INT_MAX; }

}  // namespace

std::size_t DescriptorSource::read_some(char* buffer, std::size_t capacity) {
    while (error_ == 0) {
        const auto count = TAVOLIX_READ(fd_, buffer, call_size(capacity));
        if (count >= 0) return static_cast<std::size_t>(count);
        // A signal that interrupted the wait is no end of the input; any
        // other failure (a directory, a closed descriptor, a device that
        // failed) ends it too, with the reason kept for the program to report.
        if (errno != EINTR) error_ = errno != 0 ? errno : EIO;
    }
    return 0;
}

void DescriptorSink::write(std::string_view bytes) {
    while (error_ == 0 && !bytes.empty()) {
        const auto count = TAVOLIX_WRITE(fd_, bytes.data(), call_size(bytes.size()));
        if (count > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(count));
        } else if (count == 0) {
            error_ = EIO;  // took nothing and said nothing: no errno to keep
        } else if (errno != EINTR) {
            // A full disk or a closed pipe: the rest is dropped, and the
            // reason kept for the program to report.
            error_ = errno;
        }
    }
}

}  // namespace tavolix::cli
