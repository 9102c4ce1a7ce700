// pack into MX and NVFP4 blocks.
#pragma once

#include <string>
#include <vector>

#include "tavolix/buffer/blocks.hpp"

#include "buffer_options.hpp"
#include "output_buffer.hpp"

namespace tavolix::cli {

// Encodes the numbers (texts, one a number) into blocks of `layout`: the
// exit status, as pack's.
int PackBlocks(const BufferOptions& options, const BlockLayout& layout, const std::vector<std::string>& texts,
               OutputBuffer& output);

}  // namespace tavolix::cli
