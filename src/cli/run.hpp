// tavolix-cli as a function over its arguments and streams, so that tests
// can drive it without a process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "byte_streams.hpp"
#include "tavolix/legacy/decimal_separator.hpp"

namespace tavolix::cli {

// Exit status: 0 all inputs accepted, 1 any rejected, 2 usage error, 3 the
// output could not be written (said on standard error unless the reader of a
// pipe went away), 4 the input could not be read (said on standard error),
// 5 a line beyond LineReader::kMaxLineBytes was refused, 6 memory ran out.
// The first of 3, 6, 4, 5, 1 that applies is the status.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        DecimalSeparator default_point);

// The same over byte streams, which is what the C++ streams above are
// wrapped in; the program runs this one on its standard file descriptors.
int Run(const std::vector<std::string>& args, ByteSource& in, ByteSink& out, ByteSink& err,
        DecimalSeparator default_point);

}  // namespace tavolix::cli
