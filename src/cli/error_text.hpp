// What an errno value means, for the one-line reports on standard error.
#pragma once

#include <string>

namespace tavolix::cli {

// The C library's text for `error` ("No space left on device"), or
// "error N" where it has none. Takes no shared buffer, unlike strerror.
std::string ErrorText(int error);

}  // namespace tavolix::cli
