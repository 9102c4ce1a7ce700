#include "support/assert.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tavolix {

void assertion_failed(const char* condition, const char* file, int line) {
    const std::string message =
        std::string(file) + ":" + std::to_string(line) + ": broken contract: " + condition + "\n";
    // Nothing is left to do if even this cannot be written: the process ends either way.
    (void)std::fputs(message.c_str(), stderr);
    std::abort();
}

}  // namespace tavolix
