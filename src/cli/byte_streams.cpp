#include "byte_streams.hpp"

#include <cerrno>
#include <istream>
#include <ostream>

namespace tavolix::cli {

std::size_t StreamSource::read_some(char* buffer, std::size_t capacity) {
    if (capacity == 0) return 0;
    // What the stream holds already, else a wait for one byte and then what
    // came with it: a string stream hands over everything at once, while a
    // person typing at a console is answered line by line.
    const auto limit = static_cast<std::streamsize>(capacity);
    std::streamsize count = in_.readsome(buffer, limit);
    if (count > 0) return static_cast<std::size_t>(count);
    if (!in_.read(buffer, 1)) return 0;
    count = 1 + in_.readsome(buffer + 1, limit - 1);
    return static_cast<std::size_t>(count);
}

// A stream keeps no errno of its own; a failed one reports an input/output
// error. The end of the input sets only eofbit and failbit.
int StreamSource::error() const { return in_.bad() ? EIO : 0; }

void StreamSink::write(std::string_view bytes) {
    if (!bytes.empty()) out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A stream keeps no errno of its own; a failed one reports an input/output error.
int StreamSink::error() const { return out_.bad() ? EIO : 0; }

}  // namespace tavolix::cli
