// The headers of tensor files: NumPy's .npy (versions 1, 2 and 3),
// safetensors, and GGUF (versions 2 and 3, little-endian). A reader lists
// each tensor's name, element type, shape and the place of its bytes, and
// the file's metadata, reading only the headers: a file of any size is
// listed in the time its header takes. Every claimed length, count and
// offset is checked against the file's size before anything is read or
// allocated, so any bytes get a listing or an error that says what was
// expected. The writers lay out the headers of .npy and safetensors files
// as NumPy and the safetensors package write them, for packing numbers back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tavolix/buffer/byte_file.hpp"
#include "tavolix/buffer/element_type.hpp"
#include "tavolix/format/formats.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

enum class TensorFileKind { npy, safetensors, gguf };

struct TensorInfo {
    // The tensor's name; "" for an .npy file, whose one array has none.
    std::string name;
    // The element type as the file names it: "<f4", "|V1", "F8_E4M3", "Q4_K", "IQ2_XXS".
    std::string dtype;
    // The element's Tavolix name: a preset's name ("binary32", "e4m3fn",
    // "e2m1"), an integer type ("int8" ... "uint64", "bool"), a GGUF block
    // type ("q4_0" ... "q6_k", "gguf_mxfp4", "gguf_nvfp4"); "" when the
    // elements are not decoded (complex numbers, strings, GGUF's other block
    // types) or are not named by the file (NumPy's void types, which
    // ml_dtypes leaves: PresetsStoredInBytes lists the choices).
    std::string format;
    // Outermost dimension first, as NumPy and safetensors write it; GGUF,
    // which lists its row length first, is reversed to the same order (the
    // last entry is the row). Empty for a scalar.
    std::vector<std::uint64_t> shape;
    std::uint64_t elements = 0;  // the product of the shape (1 for a scalar)
    std::uint64_t offset = 0;    // of the first byte, from the file's start
    std::uint64_t bytes = 0;
    bool fortran_order = false;  // npy: the first axis varies fastest
    bool big_endian = false;     // npy '>'; every other file is little-endian
    // Bits a stored element takes (4 for F4, 6 for F6, 8, 16, ...); 0 for block types.
    int element_bits = 0;
    // Block types: elements a block holds and the bytes it takes (GGUF's
    // GGML_QUANT_SIZES); 0 for the others.
    std::uint32_t block_elements = 0;
    std::uint32_t block_bytes = 0;
    // Two codes a byte (safetensors F4): whether the first element is in the
    // low nibble. The safetensors package only counts bits; PyTorch's
    // float4_e2m1fn_x2, the one writer of F4, packs element 2i in bits 0-3
    // and element 2i+1 in bits 4-7 (PyTorch's scaled-matmul tests pack with
    // `data[1::2] << 4 | data[::2]`, as cuBLAS reads it). F6 (four codes in
    // three bytes) has no writer that fixes its bit order; it is given
    // element_bits 6 and, by the same rule, the first code in the lowest bits.
    bool low_nibble_first = true;
};

// A metadata entry shown as short text.
struct MetadataEntry {
    std::string key;
    // "string" for safetensors; GGUF's type names ("uint32", "float32",
    // "bool", "string", ...), an array as its item type and length: "string[32000]".
    std::string type;
    // JSON-like text of at most kMetadataValueChars bytes (a longer text is
    // cut at a character's boundary and ends in "..."): numbers as digits
    // (floats by their shortest text), strings quoted with JSON's escapes,
    // arrays as their first items: [1, 2, 3, ...].
    std::string value;
};
inline constexpr std::size_t kMetadataValueChars = 160;

struct TensorFile {
    TensorFileKind kind = TensorFileKind::npy;
    int version = 0;  // npy's major version (1, 2, 3); GGUF's (2, 3); 0 for safetensors
    // In the order of their bytes in the file for safetensors (the package's
    // order); in the header's order for GGUF.
    std::vector<TensorInfo> tensors;
    std::vector<MetadataEntry> metadata;  // safetensors __metadata__, GGUF key-value pairs
    std::uint64_t alignment = 0;          // GGUF's general.alignment (32 when absent); else 0
    std::uint64_t data_start = 0;         // where the data section begins
};

struct TensorFileReading {
    std::optional<TensorFile> file;
    std::string error;  // why the file was not read, when it was not
};

// Reads the header of a tensor file of the kind its first bytes show.
TAVOLIX_API TensorFileReading ReadTensorFile(ByteFile& file);

// The bytes TensorFileKindOf looks at (fewer are fine for a short file).
inline constexpr std::size_t kTensorFileProbeBytes = 16;
// The kind the first bytes of a file show: npy's "\x93NUMPY", GGUF's "GGUF",
// or safetensors' 8-byte header length followed by '{' (after JSON's blanks).
TAVOLIX_API std::optional<TensorFileKind> TensorFileKindOf(std::span<const std::uint8_t> first_bytes);
// "npy", "safetensors", "gguf".
TAVOLIX_API const char* TensorFileKindName(TensorFileKind kind);

// The presets whose codes are stored one to `bytes` bytes, as ml_dtypes
// stores its types in NumPy's void types: for |V1 the 8-bit formats and the
// 6- and 4-bit ones (one code a byte), for |V2 binary16 and bfloat16.
TAVOLIX_API std::vector<const FloatFormat*> PresetsStoredInBytes(std::uint64_t bytes);

// How a tensor's elements are read as `type` (its own, or one --format
// names): the bits an element takes in the stream (ElementStreamOptions::
// element_bits), or why the type does not fit. The type's stored width must
// be the tensor's, except that the codes of a format narrower than a byte
// in a void type of one byte (ml_dtypes' float4_e2m1fn and float6 types as
// np.save writes them) are read a byte an element, their high bits zero.
// The bytes of a block tensor may be read as any type. Safetensors' 6-bit
// codes, four in three bytes, are not read: refused rather than misread.
struct TensorElementReading {
    int element_bits = 0;  // 0 when refused
    std::string refusal;
};
TAVOLIX_API TensorElementReading TensorElementsAs(const TensorInfo& tensor, const ElementType& type);

// The header of an .npy file holding an array of that descr ("<f4", "|u1",
// "<V2": a byte order, a kind letter and a size) and shape, byte for byte as
// NumPy's np.save writes it: version 1.0 (2.0 when the header outgrows 1.0's
// 16-bit length), padded with spaces and a newline to a multiple of 64
// bytes, room left for the growing axis. Empty for a descr of another form.
TAVOLIX_API std::vector<std::uint8_t> NpyHeader(std::string_view descr, std::span<const std::uint64_t> shape,
                                                bool fortran_order = false);

// A tensor to lay out in a safetensors file.
struct SafetensorsEntry {
    std::string name;
    std::string dtype;  // "F32", "BF16", "F8_E4M3", "F4", ...
    std::vector<std::uint64_t> shape;
};
struct SafetensorsLayout {
    // The first bytes of the file: the 8-byte length and the JSON header,
    // padded with spaces to a multiple of 8 bytes; "" on error.
    std::string header;
    // Each entry's offset from the file's start and its bytes, in the order
    // given: the data follow the header in the package's order (by element
    // alignment, widest first, then by name).
    std::vector<std::pair<std::uint64_t, std::uint64_t>> places;
    std::string error;
};
// The header the safetensors package writes for these tensors and metadata
// (keys sorted; the package writes its metadata in a hash map's order).
TAVOLIX_API SafetensorsLayout SafetensorsHeader(std::span<const SafetensorsEntry> tensors,
                                                std::span<const std::pair<std::string, std::string>> metadata = {});

// The names the files give an element type (a TensorInfo::format name), for
// writing them: safetensors' dtype ("F32", "BF16", "F8_E4M3", "F4", ...; ""
// where safetensors has none, as for x87), and NumPy's descr ("<f4", "|u1",
// ">i2"; a void type "<V2" for the types NumPy lacks, as ml_dtypes' arrays
// are saved).
TAVOLIX_API std::string SafetensorsDtypeFor(std::string_view format);
TAVOLIX_API std::string NpyDescrFor(std::string_view format, int stored_bytes, bool big_endian);

}  // namespace tavolix
