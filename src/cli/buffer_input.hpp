// The input of a buffer command: a file or standard input, taken apart into
// the bytes of the elements and what they are. A tensor file gives its
// tensor's bytes and element type; a dump pasted as text gives the bytes it
// shows; anything else is raw bytes of the type --format names.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tavolix/buffer/dump_text.hpp"
#include "tavolix/buffer/element_stream.hpp"
#include "tavolix/buffer/element_type.hpp"

#include "buffer_options.hpp"
#include "byte_streams.hpp"
#include "file_bytes.hpp"
#include "output_buffer.hpp"

namespace tavolix::cli {

// Bytes in pieces of bounded size, whatever the input's length.
class ChunkSource {
public:
    virtual ~ChunkSource() = default;
    // The next piece; empty at the end or after a failure (error() says).
    virtual std::span<const std::uint8_t> next() = 0;
    virtual std::string error() const { return {}; }
};

// The piece a buffer command reads at a time: large enough that the calls
// cost nothing, small enough that memory stays flat.
inline constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

struct BufferInput {
    ElementType type;
    // Bits an element takes in the bytes (ElementStreamOptions::element_bits):
    // the type's stored width, a byte for a 4-bit code in a void byte of
    // NumPy's, 6 for safetensors' F6 (TensorElementsAs); 0 for a block type.
    int element_bits = 0;
    std::unique_ptr<ChunkSource> bytes;
    std::string described;          // "binary32 elements of values.bin", "tensor \"w\" of model.safetensors"
    std::uint64_t base_offset = 0;  // where the bytes begin in the file
    bool low_nibble_first = true;   // as the file packs its 4-bit codes
    bool big_endian = false;        // as the file orders its bytes (npy '>')
    // Of a blocks tensor beside its scales tensor (--scales): the scale bytes.
    std::unique_ptr<ChunkSource> scales;
    // Of a dump pasted as text: the reader, which says at the end what it
    // read the text as and which lines fit no shape.
    const DumpTextReader* dump = nullptr;
};

// Which bytes are which elements: the options' choices, else the file's own
// (an npy file's byte order, safetensors' nibble order).
ElementStreamOptions StreamOptionsOf(const BufferOptions& options, const BufferInput& input);

// What the dump reader made of a text, after its bytes were taken: the
// sentence ("read as xxd output, 4096 bytes") on standard output (a JSON
// object with --json), each faulty line on standard error; 1 when a line
// fit no shape, else 0.
int ReportDumpReading(const DumpTextReader& reader, bool json, OutputBuffer& output);

struct OpenedInput {
    std::optional<BufferInput> input;
    std::string error;  // one line, when there is no input
    int status = 0;     // the exit status of the failure
};

// Opens what the options name. `in` is standard input, read when no FILE
// (or "-") is named.
OpenedInput OpenBufferInput(const BufferOptions& options, ByteSource& in);

}  // namespace tavolix::cli
