// GGUF's blocks, read as ggml's dequantize_row_* functions read them (the
// byte layouts of ggml-common.h, little-endian), with exact arithmetic.
#include <array>
#include <cstdint>

#include "buffer/block_numbers.hpp"
#include "tavolix/buffer/blocks.hpp"

namespace tavolix::blocks {

namespace {

constexpr int kSuperBlock = 256;  // ggml's QK_K

// An element: its code, what the code stands for, and factor * that
// (+ offset where the layout has one: ggml adds m, or subtracts dmin * min).
void Put(BlockElement& element, std::uint32_t code, const BlockNumber& code_value, const BlockScale& scale,
         bool with_offset) {
    element.code = code;
    element.code_value = code_value;
    const BlockNumber product = Multiply(scale.factor, code_value);
    element.value = with_offset ? Add(product, scale.offset) : product;
}

BlockScale HalfScale(const std::uint8_t* d) {
    BlockScale scale;
    scale.code = Little16(d);
    scale.factor = Binary16Value(static_cast<std::uint16_t>(scale.code));
    return scale;
}

BlockScale HalfScaleAndMin(const std::uint8_t* d, const std::uint8_t* m) {
    BlockScale scale = HalfScale(d);
    scale.offset_code = Little16(m);
    scale.offset = Binary16Value(static_cast<std::uint16_t>(scale.offset_code));
    return scale;
}

// Q4_0, Q4_1: byte j of qs holds element j in its low nibble and j + 16 in
// its high one. Q4_0's codes stand for q - 8.
void DecodeQ4(const std::uint8_t* block, bool with_min, BlockElement* out, BlockScale* scales) {
    scales[0] = with_min ? HalfScaleAndMin(block, block + 2) : HalfScale(block);
    const std::uint8_t* qs = block + (with_min ? 4 : 2);
    const int bias = with_min ? 0 : 8;
    for (int j = 0; j < 16; ++j) {
        const std::uint32_t low = qs[j] & 0xFu, high = qs[j] >> 4;
        Put(out[j], low, Integer(static_cast<int>(low) - bias), scales[0], with_min);
        Put(out[j + 16], high, Integer(static_cast<int>(high) - bias), scales[0], with_min);
    }
}

// Q5_0, Q5_1: the nibbles as Q4's, and bit i of the 32-bit qh the fifth
// bit of element i. Q5_0's codes stand for q - 16.
void DecodeQ5(const std::uint8_t* block, bool with_min, BlockElement* out, BlockScale* scales) {
    scales[0] = with_min ? HalfScaleAndMin(block, block + 2) : HalfScale(block);
    const std::uint8_t* p = block + (with_min ? 4 : 2);
    const std::uint32_t qh = Little32(p);
    const std::uint8_t* qs = p + 4;
    const int bias = with_min ? 0 : 16;
    for (int j = 0; j < 16; ++j) {
        const std::uint32_t low = (qs[j] & 0xFu) | (((qh >> j) & 1u) << 4);
        const std::uint32_t high = (qs[j] >> 4) | (((qh >> (j + 16)) & 1u) << 4);
        Put(out[j], low, Integer(static_cast<int>(low) - bias), scales[0], with_min);
        Put(out[j + 16], high, Integer(static_cast<int>(high) - bias), scales[0], with_min);
    }
}

void DecodeQ8(const std::uint8_t* block, BlockElement* out, BlockScale* scales) {
    scales[0] = HalfScale(block);
    for (int j = 0; j < 32; ++j) {
        const std::uint8_t code = block[2 + j];
        Put(out[j], code, Integer(static_cast<std::int8_t>(code)), scales[0], false);
    }
}

// The K-quants' group scales: d (or dmin) times the group's small integer,
// multiplied as ggml multiplies them, before the code.
BlockScale GroupScale(const BlockNumber& d, std::uint32_t sc, std::int64_t sc_value, const BlockNumber& dmin,
                      std::uint32_t m) {
    BlockScale scale;
    scale.code = sc;
    scale.factor = Multiply(d, Integer(sc_value));
    scale.offset_code = m;
    scale.offset = Negated(Multiply(dmin, Integer(m)));
    return scale;
}

// Q2_K: scales[16] (low nibble the group's scale, high its min), qs[64],
// d, dmin. Element e = 128h + 32j + l is bits 2j..2j+1 of qs[32h + l].
void DecodeQ2K(const std::uint8_t* block, BlockElement* out, BlockScale* scales) {
    const std::uint8_t* sc = block;
    const std::uint8_t* qs = block + 16;
    const BlockNumber d = Binary16Value(Little16(block + 80));
    const BlockNumber dmin = Binary16Value(Little16(block + 82));
    for (int g = 0; g < 16; ++g) scales[g] = GroupScale(d, sc[g] & 0xFu, sc[g] & 0xF, dmin, sc[g] >> 4);
    for (int e = 0; e < kSuperBlock; ++e) {
        const int h = e / 128, j = (e / 32) % 4, l = e % 32;
        const std::uint32_t q = (qs[32 * h + l] >> (2 * j)) & 3u;
        Put(out[e], q, Integer(q), scales[e / 16], true);
    }
}

// Q3_K: hmask[32], qs[64], scales[12], d. The 16 six-bit scales: the low
// four bits are the nibbles of scales[0..7] (group g < 8 the low nibble of
// byte g, else the high nibble of byte g - 8), the top two bits are bits
// 2(g / 4)..+1 of scales[8 + g % 4]; each stands for sc - 32. Element
// e = 128h + 32j + l takes bits 2j..2j+1 of qs[32h + l] and, from bit e / 32
// of hmask[l], its third bit, which set means q, clear q - 4.
void DecodeQ3K(const std::uint8_t* block, BlockElement* out, BlockScale* scales) {
    const std::uint8_t* hmask = block;
    const std::uint8_t* qs = block + 32;
    const std::uint8_t* packed = block + 96;
    const BlockNumber d = Binary16Value(Little16(block + 108));
    for (int g = 0; g < 16; ++g) {
        const std::uint32_t low = g < 8 ? packed[g] & 0xFu : packed[g - 8] >> 4;
        const std::uint32_t high = (packed[8 + g % 4] >> (2 * (g / 4))) & 3u;
        const std::uint32_t sc = low | (high << 4);
        scales[g] = GroupScale(d, sc, static_cast<int>(sc) - 32, PositiveZero(), 0);
    }
    for (int e = 0; e < kSuperBlock; ++e) {
        const int h = e / 128, j = (e / 32) % 4, l = e % 32;
        const std::uint32_t low = (qs[32 * h + l] >> (2 * j)) & 3u;
        const std::uint32_t high = (hmask[l] >> (e / 32)) & 1u;
        const std::uint32_t code = low | (high << 2);
        Put(out[e], code, Integer(static_cast<int>(low) - (high != 0 ? 0 : 4)), scales[e / 16], false);
    }
}

// Q4_K and Q5_K's 12 bytes of six-bit scales and mins (ggml's
// get_scale_min_k4): groups 0..3 in the low six bits of bytes g and g + 4;
// groups 4..7 in the nibbles of byte g + 4 with the top two bits of bytes
// g - 4 and g above them.
void ScaleAndMinK4(const std::uint8_t* q, int g, std::uint32_t& sc, std::uint32_t& m) {
    if (g < 4) {
        sc = q[g] & 63u;
        m = q[g + 4] & 63u;
    } else {
        sc = (q[g + 4] & 0xFu) | ((q[g - 4] >> 6) << 4);
        m = (q[g + 4] >> 4) | ((q[g] >> 6) << 4);
    }
}

// Q4_K: d, dmin, scales[12], qs[128]; Q5_K adds qh[32] before qs. Element
// e = 64c + 32k + l is nibble k (low first) of qs[32c + l], group e / 32;
// Q5_K's fifth bit is bit e / 32 of qh[l].
void DecodeQ45K(const std::uint8_t* block, bool five, BlockElement* out, BlockScale* scales) {
    const BlockNumber d = Binary16Value(Little16(block));
    const BlockNumber dmin = Binary16Value(Little16(block + 2));
    const std::uint8_t* packed = block + 4;
    const std::uint8_t* qh = block + 16;
    const std::uint8_t* qs = block + (five ? 48 : 16);
    for (int g = 0; g < 8; ++g) {
        std::uint32_t sc = 0, m = 0;
        ScaleAndMinK4(packed, g, sc, m);
        scales[g] = GroupScale(d, sc, sc, dmin, m);
    }
    for (int e = 0; e < kSuperBlock; ++e) {
        const int c = e / 64, k = (e / 32) % 2, l = e % 32;
        std::uint32_t q = (qs[32 * c + l] >> (4 * k)) & 0xFu;
        if (five) q |= ((qh[l] >> (e / 32)) & 1u) << 4;
        Put(out[e], q, Integer(q), scales[e / 32], true);
    }
}

// Q6_K: ql[128], qh[64], scales[16] (int8), d. Element e = 128h + 32k + l
// has its low four bits in nibble k / 2 of ql[64h + 32(k % 2) + l] and its
// top two in bits 2k..2k+1 of qh[32h + l]; it stands for q - 32.
void DecodeQ6K(const std::uint8_t* block, BlockElement* out, BlockScale* scales) {
    const std::uint8_t* ql = block;
    const std::uint8_t* qh = block + 128;
    const std::uint8_t* sc = block + 192;
    const BlockNumber d = Binary16Value(Little16(block + 208));
    for (int g = 0; g < 16; ++g) scales[g] = GroupScale(d, sc[g], static_cast<std::int8_t>(sc[g]), PositiveZero(), 0);
    for (int e = 0; e < kSuperBlock; ++e) {
        const int h = e / 128, k = (e / 32) % 4, l = e % 32;
        const std::uint32_t low = (ql[64 * h + 32 * (k % 2) + l] >> (4 * (k / 2))) & 0xFu;
        const std::uint32_t high = (qh[32 * h + l] >> (2 * k)) & 3u;
        const std::uint32_t q = low | (high << 4);
        Put(out[e], q, Integer(static_cast<int>(q) - 32), scales[e / 16], false);
    }
}

// ggml's table of E2M1 values (kvalues_mxfp4, doubled integers) holds no
// negative zero: code 8 is +0 there, and so are its products.
const BlockNumber* GgmlE2M1Values() {
    static const std::array<BlockNumber, 16> table = [] {
        std::array<BlockNumber, 16> t{};
        for (std::size_t code = 0; code < t.size(); ++code) t[code] = CodeValues(kE2M1)[code];
        t[8] = PositiveZero();
        return t;
    }();
    return table.data();
}

// MXFP4 as ggml keeps it: the E8M0 byte (ggml reads 0xFF as 2^128, having
// no NaN), then qs[16] with element j in the low nibble of byte j and
// j + 16 in the high one.
void DecodeGgufMxfp4(const std::uint8_t* block, BlockElement* out, BlockScale* scales) {
    scales[0] = BlockScale{};
    scales[0].code = block[0];
    scales[0].factor = E8M0Value(block[0], false);
    const BlockNumber* e2m1 = GgmlE2M1Values();
    for (int j = 0; j < 16; ++j) {
        const std::uint32_t low = block[1 + j] & 0xFu, high = block[1 + j] >> 4u;
        Put(out[j], low, e2m1[low], scales[0], false);
        Put(out[j + 16], high, e2m1[high], scales[0], false);
    }
}

// ggml's unsigned E4M3 (ggml_ue4m3_to_fp32): bias 7, bit 7 not read, and
// 0x7F, which would be NaN, read as zero.
BlockNumber GgmlUnsignedE4M3(std::uint8_t code) {
    if (code == 0x7F) return PositiveZero();
    const int exponent = (code >> 3) & 0xF, mantissa = code & 7;
    return exponent == 0 ? Number(false, static_cast<std::uint64_t>(mantissa), -9)
                         : Number(false, 8 + static_cast<std::uint64_t>(mantissa), exponent - 10);
}

// NVFP4 as ggml keeps it: four scale bytes, then for each group of 16 eight
// bytes with its elements 0..7 in the low nibbles and 8..15 in the high.
void DecodeGgufNvfp4(const std::uint8_t* block, BlockElement* out, BlockScale* scales, std::uint32_t tensor_scale) {
    const BlockNumber tensor = Binary32Value(tensor_scale);
    const BlockNumber* e2m1 = GgmlE2M1Values();
    for (int g = 0; g < 4; ++g) {
        scales[g] = BlockScale{};
        scales[g].code = block[g];
        scales[g].factor = Multiply(GgmlUnsignedE4M3(block[g]), tensor);
        const std::uint8_t* qs = block + 4 + 8 * g;
        for (int j = 0; j < 8; ++j) {
            const std::uint32_t low = qs[j] & 0xFu, high = qs[j] >> 4u;
            Put(out[16 * g + j], low, e2m1[low], scales[g], false);
            Put(out[16 * g + 8 + j], high, e2m1[high], scales[g], false);
        }
    }
}

}  // namespace

void DecodeGguf(const BlockLayout& layout, const std::uint8_t* bytes, BlockElement* elements, BlockScale* scales,
                std::uint32_t tensor_scale) {
    switch (layout.kind) {
        case BlockKind::q4_0: return DecodeQ4(bytes, false, elements, scales);
        case BlockKind::q4_1: return DecodeQ4(bytes, true, elements, scales);
        case BlockKind::q5_0: return DecodeQ5(bytes, false, elements, scales);
        case BlockKind::q5_1: return DecodeQ5(bytes, true, elements, scales);
        case BlockKind::q8_0: return DecodeQ8(bytes, elements, scales);
        case BlockKind::q2_k: return DecodeQ2K(bytes, elements, scales);
        case BlockKind::q3_k: return DecodeQ3K(bytes, elements, scales);
        case BlockKind::q4_k: return DecodeQ45K(bytes, false, elements, scales);
        case BlockKind::q5_k: return DecodeQ45K(bytes, true, elements, scales);
        case BlockKind::q6_k: return DecodeQ6K(bytes, elements, scales);
        case BlockKind::gguf_mxfp4: return DecodeGgufMxfp4(bytes, elements, scales);
        case BlockKind::gguf_nvfp4: return DecodeGgufNvfp4(bytes, elements, scales, tensor_scale);
        default: TAVOLIX_ASSERT(false);
    }
}

}  // namespace tavolix::blocks
