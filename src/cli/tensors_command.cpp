#include "buffer_commands.hpp"

namespace tavolix::cli {

int RunTensors(const BufferOptions&, OutputBuffer& output) { return Complain(output, "tensors: not yet", 2); }

}  // namespace tavolix::cli
