#include "output_buffer.hpp"

namespace tavolix::cli {

OutputBuffer::OutputBuffer(ByteSink& out, ByteSink& err) : out_(out), err_(err), buffer_(new char[kCapacity]) {}

void OutputBuffer::flush() {
    if (used_ == 0) return;
    (current_ == Channel::out ? out_ : err_).write({buffer_.get(), used_});
    used_ = 0;
}

void OutputBuffer::put_long(std::string_view bytes) {
    flush();
    // Whatever does not fit goes out at once rather than through the buffer,
    // which keeps its size whatever the length of a line.
    if (bytes.size() >= kCapacity) {
        (current_ == Channel::out ? out_ : err_).write(bytes);
        return;
    }
    put(bytes);
}

}  // namespace tavolix::cli
