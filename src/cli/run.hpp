// tavolix-cli as a function over its arguments and streams, so that tests
// can drive it without a process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tavolix::cli {

// Exit status: 0 all inputs accepted, 1 any rejected, 2 usage error.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        char default_point);

}  // namespace tavolix::cli
