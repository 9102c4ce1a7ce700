// The tensor-file readers (npy, safetensors, GGUF) on any bytes: a listing
// or an error, never both; every tensor within the file; every text within
// its bound and UTF-8.
#include <cstdint>
#include <span>
#include <string>

#include "check.hpp"
#include "tavolix/buffer/tensor_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    tavolix::MemoryFile file(bytes);
    const tavolix::TensorFileReading r = tavolix::ReadTensorFile(file);
    FUZZ_CHECK(r.file.has_value() == r.error.empty());
    // An error quotes at most two names, each cut to its bound.
    FUZZ_CHECK(r.error.size() <= 600);
    const auto kind = tavolix::TensorFileKindOf(bytes.first(std::min(size, tavolix::kTensorFileProbeBytes)));
    if (!r.file) return 0;
    FUZZ_CHECK(kind == r.file->kind);
    std::uint64_t covered = 0;
    for (const tavolix::TensorInfo& t : r.file->tensors) {
        FUZZ_CHECK(tavolix::WithinFile(t.offset, t.bytes, size));
        FUZZ_CHECK(tavolix::fuzz::valid_utf8(t.name));
        FUZZ_CHECK(t.element_bits > 0 || t.block_elements > 0);
        if (r.file->kind == tavolix::TensorFileKind::safetensors) {
            // The package's rule: the tensors cover the buffer in order.
            FUZZ_CHECK(t.offset == r.file->data_start + covered);
            covered += t.bytes;
        }
    }
    if (r.file->kind == tavolix::TensorFileKind::safetensors) FUZZ_CHECK(r.file->data_start + covered == size);
    for (const tavolix::MetadataEntry& m : r.file->metadata) {
        FUZZ_CHECK(m.value.size() <= tavolix::kMetadataValueChars);
        FUZZ_CHECK(tavolix::fuzz::valid_utf8(m.key) && tavolix::fuzz::valid_utf8(m.value));
    }
    return 0;
}
