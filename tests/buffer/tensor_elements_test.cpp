// How a tensor's elements are read as a type: the stream's element width
// for each pairing of a file's element and a format, or the refusal.
#include <gtest/gtest.h>

#include <string>

#include "tavolix/buffer/element_type.hpp"
#include "tavolix/buffer/tensor_file.hpp"

namespace tavolix {
namespace {

TEST(TensorElementsAs, ReadsEachCodeAtItsStoredWidth) {
    struct Case {
        const char* dtype;
        int tensor_bits;
        const char* type;
        int element_bits;     // 0: refused
        const char* refusal;  // a piece of its words
    };
    const Case cases[] = {
        {"<f4", 32, "binary32", 32, ""},
        {"<V2", 16, "bfloat16", 16, ""},
        {"|V1", 8, "e4m3fn", 8, ""},
        {"<V1", 8, "e2m3", 8, ""},  // ml_dtypes' float6_e2m3fn: a code a byte
        {"<V1", 8, "e2m1", 8, ""},  // and float4_e2m1fn, not two a byte
        {"F4", 4, "e2m1", 4, ""},   // safetensors packs two a byte
        {"|u1", 8, "e2m1", 0, "takes 4 bits"},
        {"<V1", 8, "binary16", 0, "takes 16 bits an element; the tensor's take 8"},
        {"<V2", 16, "e4m3fn", 0, "takes 8 bits"},
        {"F6_E2M3", 6, "e2m3", 6, ""},                       // four codes in three bytes
        {"F6_E2M3", 6, "e4m3fn", 0, "four in three bytes"},  // no 6-bit format: refused
        {"Q4_0", 0, "uint8", 8, ""},                         // a block tensor's bytes as they are
    };
    for (const Case& c : cases) {
        TensorInfo tensor;
        tensor.dtype = c.dtype;
        tensor.element_bits = c.tensor_bits;
        const auto type = ParseElementType(c.type).type;
        ASSERT_TRUE(type) << c.type;
        const TensorElementReading reading = TensorElementsAs(tensor, *type);
        EXPECT_EQ(reading.element_bits, c.element_bits) << c.dtype << " as " << c.type;
        if (c.element_bits == 0)
            EXPECT_NE(reading.refusal.find(c.refusal), std::string::npos) << reading.refusal;
        else
            EXPECT_EQ(reading.refusal, "") << c.dtype << " as " << c.type;
    }
}

}  // namespace
}  // namespace tavolix
