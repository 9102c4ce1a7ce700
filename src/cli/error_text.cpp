#include "error_text.hpp"

#include <charconv>
#include <cstring>

namespace tavolix::cli {
namespace {

#if !defined(_WIN32)
// glibc's strerror_r returns its text, which may or may not be in the buffer;
// the POSIX one fills the buffer and returns 0. Whichever the C library
// declares is taken.
[[maybe_unused]] const char* chosen(const char* text, const char*) { return text; }
[[maybe_unused]] const char* chosen(int result, const char* buffer) { return result == 0 ? buffer : nullptr; }
#endif

}  // namespace

std::string ErrorText(int error) {
    char buffer[256] = {};
#if defined(_WIN32)
    const char* text = strerror_s(buffer, sizeof buffer, error) == 0 ? buffer : nullptr;
#else
    const char* text = chosen(strerror_r(error, buffer, sizeof buffer), buffer);
#endif
    if (text != nullptr && *text != '\0') return text;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, error).ptr;
    return "error " + std::string(digits, end);
}

}  // namespace tavolix::cli
