// The bytes a buffer reader reads: a file of known size read at any offset,
// so that a reader checks every offset and length a header claims against
// the size before it reads or allocates anything. The command line reads a
// real file through it, in pieces; the page and the tests read memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "tavolix/support/export.hpp"

namespace tavolix {

class TAVOLIX_API ByteFile {
public:
    virtual ~ByteFile();
    // Bytes in the file.
    virtual std::uint64_t size() const = 0;
    // Fills `out` with the bytes from `offset` on. The caller keeps within
    // size(); false when the file could not be read (error() says why).
    virtual bool read(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
    // Why the last read failed, in words; "" when none did.
    virtual std::string error() const { return {}; }
};

// A file held in memory, which it does not own.
class TAVOLIX_API MemoryFile final : public ByteFile {
public:
    explicit MemoryFile(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) override;
    std::span<const std::uint8_t> bytes() const { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
};

// Whether [offset, offset + length) lies within a file of `size` bytes,
// without overflow for any claimed numbers.
constexpr bool WithinFile(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    return offset <= size && length <= size - offset;
}

}  // namespace tavolix
