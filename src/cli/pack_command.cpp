#include "buffer_commands.hpp"

namespace tavolix::cli {

int RunPack(const BufferOptions&, ByteSource&, OutputBuffer& output) { return Complain(output, "pack: not yet", 2); }

}  // namespace tavolix::cli
