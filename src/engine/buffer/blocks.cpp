// The table of block layouts, and DecodeBlock's checks before the family's
// decoder runs.
#include "tavolix/buffer/blocks.hpp"

#include <array>

#include "buffer/block_numbers.hpp"
#include "support/assert.hpp"

namespace tavolix {

namespace {

// Sizes from ggml-common.h (QK_K = 256 elements a super-block) and, for the
// OCP layouts, a scale byte before elements * bits / 8 bytes of elements.
constexpr std::array<BlockLayout, 19> kLayouts{{
    {BlockKind::q4_0, "q4_0", "GGUF Q4_0: 32 4-bit integers q - 8 times a binary16 d", BlockFamily::gguf, 32, 18, 1, 4,
     nullptr, &kBinary16},
    {BlockKind::q4_1, "q4_1", "GGUF Q4_1: 32 4-bit integers times a binary16 d, plus a binary16 m", BlockFamily::gguf,
     32, 20, 1, 4, nullptr, &kBinary16},
    {BlockKind::q5_0, "q5_0", "GGUF Q5_0: 32 5-bit integers q - 16 times a binary16 d", BlockFamily::gguf, 32, 22, 1, 5,
     nullptr, &kBinary16},
    {BlockKind::q5_1, "q5_1", "GGUF Q5_1: 32 5-bit integers times a binary16 d, plus a binary16 m", BlockFamily::gguf,
     32, 24, 1, 5, nullptr, &kBinary16},
    {BlockKind::q8_0, "q8_0", "GGUF Q8_0: 32 8-bit integers times a binary16 d", BlockFamily::gguf, 32, 34, 1, 8,
     nullptr, &kBinary16},
    {BlockKind::q2_k, "q2_k", "GGUF Q2_K: 256 2-bit integers in 16 groups, each times d * scale, minus dmin * min",
     BlockFamily::gguf, 256, 84, 16, 2, nullptr, &kBinary16},
    {BlockKind::q3_k, "q3_k", "GGUF Q3_K: 256 3-bit integers q - 4 in 16 groups, each times d * (scale - 32)",
     BlockFamily::gguf, 256, 110, 16, 3, nullptr, &kBinary16},
    {BlockKind::q4_k, "q4_k", "GGUF Q4_K: 256 4-bit integers in 8 groups, each times d * scale, minus dmin * min",
     BlockFamily::gguf, 256, 144, 8, 4, nullptr, &kBinary16},
    {BlockKind::q5_k, "q5_k", "GGUF Q5_K: 256 5-bit integers in 8 groups, each times d * scale, minus dmin * min",
     BlockFamily::gguf, 256, 176, 8, 5, nullptr, &kBinary16},
    {BlockKind::q6_k, "q6_k", "GGUF Q6_K: 256 6-bit integers q - 32 in 16 groups, each times d * scale",
     BlockFamily::gguf, 256, 210, 16, 6, nullptr, &kBinary16},
    {BlockKind::gguf_mxfp4, "gguf_mxfp4", "GGUF MXFP4: 32 E2M1 elements times an E8M0 scale (0xFF read as 2^128)",
     BlockFamily::gguf, 32, 17, 1, 4, &kE2M1, &kE8M0FNU},
    {BlockKind::gguf_nvfp4, "gguf_nvfp4", "GGUF NVFP4: 64 E2M1 elements in 4 groups, each times an unsigned E4M3",
     BlockFamily::gguf, 64, 36, 4, 4, &kE2M1, nullptr},
    {BlockKind::mxfp8_e4m3, "mxfp8_e4m3", "MXFP8 E4M3: 32 E4M3 elements times an E8M0 scale", BlockFamily::mx, 32, 33,
     1, 8, &kE4M3FN, &kE8M0FNU},
    {BlockKind::mxfp8_e5m2, "mxfp8_e5m2", "MXFP8 E5M2: 32 E5M2 elements times an E8M0 scale", BlockFamily::mx, 32, 33,
     1, 8, &kE5M2, &kE8M0FNU},
    {BlockKind::mxfp6_e2m3, "mxfp6_e2m3", "MXFP6 E2M3: 32 E2M3 elements times an E8M0 scale", BlockFamily::mx, 32, 25,
     1, 6, &kE2M3, &kE8M0FNU},
    {BlockKind::mxfp6_e3m2, "mxfp6_e3m2", "MXFP6 E3M2: 32 E3M2 elements times an E8M0 scale", BlockFamily::mx, 32, 25,
     1, 6, &kE3M2, &kE8M0FNU},
    {BlockKind::mxfp4, "mxfp4", "MXFP4: 32 E2M1 elements times an E8M0 scale", BlockFamily::mx, 32, 17, 1, 4, &kE2M1,
     &kE8M0FNU},
    {BlockKind::mxint8, "mxint8", "MXINT8: 32 8-bit integers times 2^-6 times an E8M0 scale", BlockFamily::mx, 32, 33,
     1, 8, nullptr, &kE8M0FNU},
    {BlockKind::nvfp4, "nvfp4", "NVFP4: 16 E2M1 elements times an E4M3 scale and a binary32 tensor scale",
     BlockFamily::nvfp4, 16, 9, 1, 4, &kE2M1, &kE4M3FN},
}};

// BlockLayoutOf uses the kind's numeric value as an index into the table, so a row inserted out of
// place must stop the build instead of handing out another kind's layout.
constexpr bool TableInKindOrder() {
    for (std::size_t i = 0; i < kLayouts.size(); ++i)
        if (static_cast<std::size_t>(kLayouts[i].kind) != i) return false;
    return true;
}
static_assert(TableInKindOrder());

// Checks that each OCP row holds one scale byte and its packed elements: mxfp6_e2m3 gives 1 + 32 *
// 6 / 8 = 25, nvfp4 gives 1 + 16 * 4 / 8 = 9. GGUF rows are exempt because their scales take other
// sizes, such as the two-byte d that makes q4_0 18 bytes.
constexpr bool OcpSizesAgree() {
    for (const BlockLayout& layout : kLayouts)
        if (layout.family != BlockFamily::gguf && layout.bytes != 1 + layout.elements * layout.element_bits / 8)
            return false;
    return true;
}
static_assert(OcpSizesAgree());

// Folds ASCII letters only, whatever the locale; other bytes come back unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Comparing the sizes first keeps b[i] in range in the loop.
bool SameNameAnyCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The common end of DecodeBlock and DecodeSplitBlock, once the scale byte and the elements are
// apart. The layout must not be a GGUF one, since whatever is not nvfp4 goes to DecodeMx. Only
// NVFP4 uses tensor_scale; for the MX layouts it is dropped here.
void DecodeOcpSplit(const BlockLayout& layout, std::uint8_t scale_code, const std::uint8_t* element_bytes,
                    BlockElement* elements, BlockScale* scales, std::uint32_t tensor_scale) {
    if (layout.family == BlockFamily::nvfp4)
        blocks::DecodeNvfp4(scale_code, element_bytes, elements, scales, tensor_scale);
    else
        blocks::DecodeMx(layout, scale_code, element_bytes, elements, scales);
}

}  // namespace

// The span views the static table, so it stays valid for the whole run, and its order is that of
// BlockKind.
std::span<const BlockLayout> BlockLayouts() { return kLayouts; }

// Ignores ASCII case, so "Q4_K" finds q4_k. The pointer leads into the static table and needs no
// freeing; an unknown name gives null.
const BlockLayout* BlockLayoutNamed(std::string_view name) {
    for (const BlockLayout& layout : kLayouts)
        if (SameNameAnyCase(layout.name, name)) return &layout;
    return nullptr;
}

// There is no range check, so kind must be one of the enumerators in the table.
const BlockLayout& BlockLayoutOf(BlockKind kind) { return kLayouts[static_cast<std::size_t>(kind)]; }

// The bytes of a block without its scale byte, 24 for the 25 bytes of mxfp6_e2m3. GGUF gives 0, as
// its layouts cannot be split this way.
int BlockElementBytes(const BlockLayout& layout) { return layout.family == BlockFamily::gguf ? 0 : layout.bytes - 1; }

// The decoders take bare pointers without lengths, so the sizes have to be checked here. Longer
// spans are accepted, and what lies past the layout's counts is not part of the block.
void DecodeBlock(const BlockLayout& layout, std::span<const std::uint8_t> bytes, std::span<BlockElement> elements,
                 std::span<BlockScale> scales, std::uint32_t tensor_scale) {
    TAVOLIX_ASSERT(bytes.size() >= static_cast<std::size_t>(layout.bytes));
    TAVOLIX_ASSERT(elements.size() >= static_cast<std::size_t>(layout.elements));
    TAVOLIX_ASSERT(scales.size() >= static_cast<std::size_t>(layout.groups));
    // A GGUF decoder finds the scales inside the block by itself. In the other families byte 0 is
    // the scale code and the elements start at byte 1, so mxfp4 has its elements in bytes 1 to 16.
    if (layout.family == BlockFamily::gguf)
        blocks::DecodeGguf(layout, bytes.data(), elements.data(), scales.data(), tensor_scale);
    else
        DecodeOcpSplit(layout, bytes[0], bytes.data() + 1, elements.data(), scales.data(), tensor_scale);
}

// For scale codes that are stored away from their elements. A GGUF layout returns false before
// anything is checked or written, so the caller must look at the result before using the outputs.
bool DecodeSplitBlock(const BlockLayout& layout, std::uint8_t scale_code, std::span<const std::uint8_t> element_bytes,
                      std::span<BlockElement> elements, std::span<BlockScale> scales, std::uint32_t tensor_scale) {
    if (layout.family == BlockFamily::gguf) return false;
    // Counts the elements alone: nvfp4 needs 8 bytes here, where DecodeBlock needs 9.
    TAVOLIX_ASSERT(element_bytes.size() >= static_cast<std::size_t>(BlockElementBytes(layout)));
    TAVOLIX_ASSERT(elements.size() >= static_cast<std::size_t>(layout.elements));
    // One scale is enough because every layout outside the GGUF family has a single group.
    TAVOLIX_ASSERT(scales.size() >= 1);
    DecodeOcpSplit(layout, scale_code, element_bytes.data(), elements.data(), scales.data(), tensor_scale);
    return true;
}

}  // namespace tavolix
