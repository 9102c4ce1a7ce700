// Blocks of numbers that share a scale: GGUF's quantised blocks, OCP's
// Microscaling formats (MX) and NVIDIA's NVFP4. A table of the layouts, and
// the exact value of every element of a block.
//
// The GGUF layouts are byte for byte those of ggml (ggml-common.h), read as
// its dequantize_row_* functions read them, except that the arithmetic is
// exact: K-quants' d * sc * q - dmin * m is not rounded through binary32.
// Two of ggml's readings differ from OCP's: ggml's E8M0 (gguf_mxfp4) has no
// NaN, 0xFF being 2^128; ggml's unsigned E4M3 (gguf_nvfp4) ignores bit 7 and
// reads 0x7F, the NaN of E4M3, as zero; and its E2M1 table has no negative
// zero (code 8 is +0). The GGUF layouts keep ggml's reading, since that is
// what a model stored so computes with.
//
// The OCP layouts, as a block is stored here (safetensors keeps the same two
// pieces as two tensors, see DecodeSplitBlock):
//   byte 0        the scale: E8M0 for MX (2^(code - 127), 0xFF NaN), E4M3
//                 (kE4M3FN) for nvfp4
//   bytes 1...    the elements, packed from the lowest bit up: element i
//                 takes bits [i * w, (i + 1) * w) of the little-endian bit
//                 string, w its width. 8-bit elements a byte each; 4-bit
//                 ones two a byte, the first in the low nibble; 6-bit ones
//                 four in three bytes.
// An element's value is its code's value times the scale: MXINT8's codes are
// two's complement integers times 2^-6 (OCP MX 1.0: -2 to 1 63/64);
// nvfp4's also times the per-tensor binary32 scale the caller gives. A NaN
// scale makes every element of its block NaN; an element's own NaN or
// infinity (E4M3's, E5M2's) stays one whatever finite nonzero scale.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "tavolix/format/float_pattern.hpp"
#include "tavolix/format/formats.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

enum class BlockFamily : std::uint8_t { gguf, mx, nvfp4 };

// One id a layout, in BlockLayouts() order.
enum class BlockKind : std::uint8_t {
    q4_0,
    q4_1,
    q5_0,
    q5_1,
    q8_0,
    q2_k,
    q3_k,
    q4_k,
    q5_k,
    q6_k,
    gguf_mxfp4,
    gguf_nvfp4,
    mxfp8_e4m3,
    mxfp8_e5m2,
    mxfp6_e2m3,
    mxfp6_e3m2,
    mxfp4,
    mxint8,
    nvfp4,
};

struct BlockLayout {
    BlockKind kind;
    const char* name;   // "q4_0", "mxfp4", ...: lower case, stable, for machines
    const char* title;  // one line for people: "GGUF Q4_0: 32 4-bit integers, one binary16 scale"
    BlockFamily family;
    int elements;  // numbers in a block
    int bytes;     // bytes a block takes
    // Runs of elements that share one scale (and one offset): the K-quants'
    // sub-blocks, gguf_nvfp4's four; 1 elsewhere. Group g holds elements
    // [g * group_elements(), (g + 1) * group_elements()).
    int groups;
    int element_bits;                   // bits in an element's code, GGUF's high bits joined
    const FloatFormat* element_format;  // the format of float elements; nullptr for integer codes
    // The format of the stored scale: kE8M0FNU (MX; ggml's reading for
    // gguf_mxfp4), kE4M3FN (nvfp4), kBinary16 (GGUF's d); nullptr for
    // ggml's unsigned E4M3, which is none of the presets.
    const FloatFormat* scale_format;

    constexpr int group_elements() const { return elements / groups; }
};

// Every layout: GGUF's, then MX, then nvfp4.
TAVOLIX_API std::span<const BlockLayout> BlockLayouts();
// The layout of that name in any case ("Q4_K", "mxfp8_e4m3"); none for others.
TAVOLIX_API const BlockLayout* BlockLayoutNamed(std::string_view name);
TAVOLIX_API const BlockLayout& BlockLayoutOf(BlockKind kind);

// A number, an infinity (value.negative its sign) or NaN.
enum class BlockNumberKind : std::uint8_t { number, infinity, nan };
struct BlockNumber {
    BlockNumberKind kind = BlockNumberKind::number;
    // The exact value of a number, in lowest terms: an odd significand, or
    // zero with exponent 0 (a negative zero keeps its sign).
    ExactBinary value;
};

// What a group's element codes are multiplied by, and what is then added.
struct BlockScale {
    BlockNumber factor;  // d * sc for the K-quants, 2^(e - 127) for MX, ...
    BlockNumber offset;  // m (q4_1, q5_1), -dmin * min (K-quants); zero elsewhere
    // The stored codes: the scale byte (E8M0, E4M3), the binary16 bits of d,
    // or the K-quants' sub-scale; the binary16 bits of m or the K-quants'
    // sub-min (0 where there is none).
    std::uint32_t code = 0;
    std::uint32_t offset_code = 0;
};

struct BlockElement {
    std::uint32_t code = 0;  // the element's bits as stored
    BlockNumber code_value;  // what the code stands for: an E2M1 value, GGUF's q - 8, MXINT8's q / 64
    BlockNumber value;       // factor * code_value + offset, exactly
};

// The binary32 pattern of 1, the per-tensor scale where none is given.
inline constexpr std::uint32_t kUnitTensorScale = 0x3F800000;

// Decodes one block: `bytes` holds layout.bytes bytes, `elements` has room
// for layout.elements and `scales` for layout.groups. `tensor_scale`, the
// binary32 pattern of the per-tensor scale, multiplies every element of
// nvfp4 and gguf_nvfp4 (1 where the tensor has none); other layouts have
// none and ignore it. Nothing is allocated: a buffer's blocks decode one
// after another into the same spans.
TAVOLIX_API void DecodeBlock(const BlockLayout& layout, std::span<const std::uint8_t> bytes,
                             std::span<BlockElement> elements, std::span<BlockScale> scales,
                             std::uint32_t tensor_scale = kUnitTensorScale);

// The bytes of a block's elements, packed as in the block (for the OCP
// layouts: bytes - 1).
TAVOLIX_API int BlockElementBytes(const BlockLayout& layout);

// Decodes an OCP block from its two pieces, as safetensors stores MX and
// NVFP4 weights (a tensor of packed element codes beside one of scale
// bytes): the scale byte and BlockElementBytes(layout) bytes of elements.
// False, and nothing written, for the GGUF layouts, whose pieces are not kept
// apart.
TAVOLIX_API bool DecodeSplitBlock(const BlockLayout& layout, std::uint8_t scale_code,
                                  std::span<const std::uint8_t> element_bytes, std::span<BlockElement> elements,
                                  std::span<BlockScale> scales, std::uint32_t tensor_scale = kUnitTensorScale);

}  // namespace tavolix
