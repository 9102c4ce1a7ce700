#include "tavolix/buffer/quantize_blocks.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "tavolix/format/formats.hpp"

namespace tavolix {
namespace {

// binary32 patterns of 7.5, 1 and 0.25: in MXFP4 under OCP's rule the scale
// is 2^(2 - 2) = 1, 7.5 clips to 6 and 0.25, halfway to E2M1's 0.5, goes to
// the even 0; under the rule that clips nothing the scale is 2, 7.5 rounds
// to 8 (4 * 2) and 0.25 flushes to zero all the same.
TEST(BlockQuantizer, ReportsWhatEachScaleRuleClipsAndLoses) {
    std::vector<UInt128> values(32, UInt128{0x3F800000});  // 1
    values[0] = 0x40F00000;                                // 7.5
    values[1] = 0x3E800000;                                // 0.25
    const BlockLayout& mxfp4 = *BlockLayoutNamed("mxfp4");
    BlockQuantizer ocp(kBinary32, mxfp4, ScaleRule::ocp, kBlockElementPolicy);
    BlockQuantizer ceil(kBinary32, mxfp4, ScaleRule::ceil, kBlockElementPolicy);
    for (BlockQuantizer* q : {&ocp, &ceil}) {
        q->add(values);
        q->finish();
    }
    const QuantizeReport a = ocp.report(), b = ceil.report();
    EXPECT_EQ(ocp.clipped(), 1U);
    EXPECT_EQ(a.saturated, 1U);
    EXPECT_EQ(a.exact, 30U);
    EXPECT_EQ(a.flushed_to_zero, 1U);
    EXPECT_EQ(a.max_abs_error, 1.5);
    EXPECT_EQ(ceil.clipped(), 0U);
    EXPECT_EQ(b.saturated, 0U);
    EXPECT_EQ(b.flushed_to_zero, 1U);
    EXPECT_EQ(b.rounded, 1U);
    EXPECT_EQ(b.max_abs_error, 0.5);
    EXPECT_EQ(a.count, 32U);
    // A partial last block counts its own elements only.
    BlockQuantizer partial(kBinary32, mxfp4, ScaleRule::ocp, kBlockElementPolicy);
    partial.add(std::span(values).first(5));
    partial.finish();
    EXPECT_EQ(partial.report().count, 5U);
    EXPECT_EQ(partial.blocks(), 1U);
    EXPECT_FALSE(IsQuantizeBlockTarget(*BlockLayoutNamed("mxint8")));
    EXPECT_FALSE(IsQuantizeBlockTarget(*BlockLayoutNamed("q4_0")));
}

}  // namespace
}  // namespace tavolix
