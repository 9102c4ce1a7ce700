// NVIDIA's NVFP4 blocks: 16 E2M1 elements, an E4M3 scale, and the binary32
// scale of the whole tensor, which the caller gives.
#include <cstdint>

#include "buffer/block_numbers.hpp"
#include "tavolix/buffer/blocks.hpp"

namespace tavolix::blocks {

void DecodeNvfp4(std::uint8_t scale_code, const std::uint8_t* element_bytes, BlockElement* elements, BlockScale* scales,
                 std::uint32_t tensor_scale) {
    BlockScale& scale = scales[0];
    scale = BlockScale{};
    scale.code = scale_code;
    scale.factor = Multiply(CodeValues(kE4M3FN)[scale_code], Binary32Value(tensor_scale));
    const BlockNumber* e2m1 = CodeValues(kE2M1);
    for (int i = 0; i < 16; ++i) {
        BlockElement& element = elements[i];
        element.code = PackedCode(element_bytes, i, 4);
        element.code_value = e2m1[element.code];
        element.value = Multiply(scale.factor, element.code_value);
    }
}

}  // namespace tavolix::blocks
