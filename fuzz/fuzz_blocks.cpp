// Any bytes as blocks of any layout: the first byte picks the layout, the
// next four are the binary32 tensor scale, the rest whole blocks. Every
// value is in lowest terms, the split decoder reads the OCP blocks as the
// block decoder does, and their values, encoded again, decode to what the
// encoding says it stored.
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "check.hpp"
#include "tavolix/buffer/block_encode.hpp"
#include "tavolix/buffer/blocks.hpp"

namespace {

// Blocks a run reads at most: enough for every layout's codes to meet.
constexpr std::size_t kMaxBlocks = 64;

bool InLowestTerms(const tavolix::BlockNumber& n) {
    if (n.kind != tavolix::BlockNumberKind::number) return true;
    if (n.value.significand.is_zero()) return n.value.exponent == 0;
    return n.value.significand.bit(0);
}

bool SameNumber(const tavolix::BlockNumber& a, const tavolix::BlockNumber& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == tavolix::BlockNumberKind::nan) return true;
    return a.value.negative == b.value.negative && a.value.significand == b.value.significand &&
           a.value.exponent == b.value.exponent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    const auto layouts = tavolix::BlockLayouts();
    const tavolix::BlockLayout& layout = layouts[data[0] % layouts.size()];
    std::uint32_t tensor_scale = 0;
    for (int i = 0; i < 4; ++i) tensor_scale |= static_cast<std::uint32_t>(data[1 + i]) << (8 * i);
    const std::span<const std::uint8_t> blocks(data + 5, size - 5);
    const auto block_bytes = static_cast<std::size_t>(layout.bytes);

    std::vector<tavolix::BlockElement> elements(static_cast<std::size_t>(layout.elements)), split(elements.size());
    std::vector<tavolix::BlockScale> scales(static_cast<std::size_t>(layout.groups)), split_scales(scales.size());
    std::vector<tavolix::BlockNumber> values(elements.size());
    for (std::size_t b = 0; b < kMaxBlocks && (b + 1) * block_bytes <= blocks.size(); ++b) {
        const auto block = blocks.subspan(b * block_bytes, block_bytes);
        tavolix::DecodeBlock(layout, block, elements, scales, tensor_scale);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            FUZZ_CHECK(InLowestTerms(elements[i].value) && InLowestTerms(elements[i].code_value));
            FUZZ_CHECK(elements[i].code < (1u << layout.element_bits));
            values[i] = elements[i].value;
        }
        if (layout.family == tavolix::BlockFamily::gguf) continue;
        FUZZ_CHECK(tavolix::DecodeSplitBlock(layout, block[0], block.subspan(1), split, split_scales, tensor_scale));
        for (std::size_t i = 0; i < elements.size(); ++i) FUZZ_CHECK(SameNumber(split[i].value, elements[i].value));

        const tavolix::ScaleRuleComparison both = tavolix::CompareScaleRules(layout, values, {}, tensor_scale);
        for (const tavolix::BlockEncoding* encoding : {&both.ocp, &both.ceil}) {
            FUZZ_CHECK(encoding->bytes.size() == block_bytes && encoding->elements.size() == elements.size());
            tavolix::DecodeBlock(layout, encoding->bytes, split, split_scales, tensor_scale);
            for (std::size_t i = 0; i < elements.size(); ++i)
                FUZZ_CHECK(SameNumber(split[i].value, encoding->elements[i].stored));
        }
    }
    return 0;
}
