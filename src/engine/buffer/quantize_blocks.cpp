/*
 * Quantizes a stream of patterns block by block and reports the outcome of each element. Patterns
 * gather across calls until a block is full; the block is then encoded as a whole, and its
 * elements go to the accumulator with the values they were stored as. After the last add, finish
 * must be called to encode a shorter final block.
 */
#include "tavolix/buffer/quantize_blocks.hpp"

#include <algorithm>

#include "support/assert.hpp"

namespace tavolix {
namespace {

BlockNumber number_of(const FloatFormat& format, UInt128 bits) {
    BlockNumber n;
    const FloatClass c = ClassOf(format, bits);
    if (c == FloatClass::infinity) {
        n.kind = BlockNumberKind::infinity;
        n.value.negative = FieldsOf(format, bits).negative;
    } else if (const auto value = ValueOf(format, bits)) {
        // The kind keeps its default here; only infinities and NaNs set it.
        n.value = *value;
    } else {
        n.kind = BlockNumberKind::nan;
    }
    return n;
}

// floor(log2 |v|) of a nonzero value.
int top_exponent(const ExactBinary& v) { return v.significand.bit_length() - 1 + v.exponent; }

}  // namespace

// The constructor dereferences element_format, so a layout must pass this check before a quantizer
// is built on it.
bool IsQuantizeBlockTarget(const BlockLayout& layout) {
    return layout.family != BlockFamily::gguf && layout.element_format != nullptr;
}

BlockQuantizer::BlockQuantizer(const FloatFormat& source, const BlockLayout& layout, ScaleRule rule,
                               ConversionPolicy policy, std::uint32_t tensor_scale)
    : source_(source),
      layout_(layout),
      rule_(rule),
      policy_(policy),
      tensor_scale_(tensor_scale),
      accumulator_(source, *layout.element_format, policy) {
    TAVOLIX_ASSERT(IsQuantizeBlockTarget(layout));
    pending_.reserve(static_cast<std::size_t>(layout.elements));
}

void BlockQuantizer::add(std::span<const UInt128> patterns) {
    for (const UInt128 bits : patterns) {
        pending_.push_back(bits);
        // Encoding at the exact size makes block boundaries independent of how the caller splits
        // the stream.
        if (pending_.size() == static_cast<std::size_t>(layout_.elements)) encode_pending();
    }
}

void BlockQuantizer::finish() {
    if (!pending_.empty()) encode_pending();
}

void BlockQuantizer::encode_pending() {
    const FloatFormat& element = *layout_.element_format;
    inputs_.clear();
    for (const UInt128 bits : pending_) inputs_.push_back(number_of(source_, bits));
    const BlockEncoding encoding = EncodeBlock(layout_, inputs_, rule_, policy_, tensor_scale_);
    // The scale's power of two, for the ulps: the element grid is scaled by it.
    const int scale_exponent =
        encoding.scale.kind == BlockNumberKind::number && !encoding.scale.value.significand.is_zero()
            ? top_exponent(encoding.scale.value)
            : 0;
    stored_.clear();
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const EncodedElement& e = encoding.elements[i];
        StoredElement s;
        s.stored = UInt128{e.code};
        switch (e.stored.kind) {
            case BlockNumberKind::number: s.kind = StoredKind::number; break;
            case BlockNumberKind::infinity: s.kind = StoredKind::infinity; break;
            case BlockNumberKind::nan: s.kind = StoredKind::nan; break;
        }
        s.stored_value = e.stored.value;
        const BlockNumber& x = inputs_[i];
        // The spacing is found on the unscaled element grid, then scaled back. With x = 6, a scale
        // of 4 and 3 fraction bits, top is 2 - 2 = 0 and the ulp exponent 0 - 3 + 2 = -1, provided
        // the smallest normal exponent is not above 0.
        int top = element.min_exponent();
        if (x.kind == BlockNumberKind::number && !x.value.significand.is_zero())
            top = std::max(top, top_exponent(x.value) - scale_exponent);
        s.ulp_exponent = top - element.fraction_bits + scale_exponent;
        s.saturated = e.clipped && s.kind == StoredKind::number;
        s.overflowed = s.kind != StoredKind::number && x.kind != BlockNumberKind::nan;
        s.subnormal = s.kind == StoredKind::number && ClassOf(element, s.stored) == FloatClass::subnormal;
        if (e.clipped) ++clipped_;
        stored_.push_back(s);
    }
    // Both lists run in the same element order, and pending_ may be cleared only after this call
    // has read it.
    accumulator_.add_stored(pending_, stored_);
    ++blocks_;
    pending_.clear();
}

}  // namespace tavolix
