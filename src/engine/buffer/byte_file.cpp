/*
 * Reads by copying out of memory; the caller keeps the range inside.
 */
#include "tavolix/buffer/byte_file.hpp"

#include <cstring>

#include "support/assert.hpp"

namespace tavolix {

ByteFile::~ByteFile() = default;

bool MemoryFile::read(std::uint64_t offset, std::span<std::uint8_t> out) {
    TAVOLIX_ASSERT(WithinFile(offset, out.size(), bytes_.size()));
    // memcpy must not get an empty span's null pointer.
    if (!out.empty()) std::memcpy(out.data(), bytes_.data() + offset, out.size());
    return true;
}

}  // namespace tavolix
