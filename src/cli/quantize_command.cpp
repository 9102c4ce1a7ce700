#include "buffer_commands.hpp"

namespace tavolix::cli {

int RunQuantize(const BufferOptions&, ByteSource&, OutputBuffer& output) {
    return Complain(output, "quantize: not yet", 2);
}

}  // namespace tavolix::cli
