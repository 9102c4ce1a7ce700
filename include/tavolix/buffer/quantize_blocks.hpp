// What quantising into MX or NVFP4 blocks does: a tensor's values taken 32
// (or 16) at a time, each group encoded into a block under a scale rule,
// and every element's stored value handed to the quantisation report.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tavolix/buffer/block_encode.hpp"
#include "tavolix/buffer/blocks.hpp"
#include "tavolix/buffer/quantize_report.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

// Whether a layout can be a quantisation target here: the MX and NVFP4
// layouts whose elements are floats (MXINT8's integers have no format for
// the report's picture; GGUF's layouts are not encoded).
TAVOLIX_API bool IsQuantizeBlockTarget(const BlockLayout& layout);

class TAVOLIX_API BlockQuantizer {
public:
    // `layout` must be a target (IsQuantizeBlockTarget). The report's target
    // is the layout's element format; its ulps are the element grid's at
    // each value, times the block's scale rounded down to a power of two
    // (exact for MX, whose scales are powers of two).
    BlockQuantizer(const FloatFormat& source, const BlockLayout& layout, ScaleRule rule, ConversionPolicy policy,
                   std::uint32_t tensor_scale = kUnitTensorScale);
    // The next patterns of the source format, in order.
    void add(std::span<const UInt128> patterns);
    // Encodes the last, partial block (padded with zeros that are not counted).
    void finish();
    QuantizeReport report() const { return accumulator_.report(); }
    // Blocks encoded so far, and their elements that clipped.
    std::uint64_t blocks() const { return blocks_; }
    std::uint64_t clipped() const { return clipped_; }

private:
    void encode_pending();

    FloatFormat source_;
    const BlockLayout& layout_;
    ScaleRule rule_;
    ConversionPolicy policy_;
    std::uint32_t tensor_scale_;
    QuantizeAccumulator accumulator_;
    std::vector<UInt128> pending_;
    std::vector<BlockNumber> inputs_;
    std::vector<StoredElement> stored_;
    std::uint64_t blocks_ = 0, clipped_ = 0;
};

}  // namespace tavolix
