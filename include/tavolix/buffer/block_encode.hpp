// Numbers put into MX and NVFP4 blocks (blocks.hpp): the shared scale by a
// stated rule, the elements rounded into their format under a conversion
// policy, and what was lost: the elements that clipped and each one's error.
//
// The scale, for amax the largest magnitude among the block's finite inputs:
//   ocp   MX: X = 2^(floor(log2 amax) - emax_elem), OCP MX 1.0's rule, emax_elem
//         the exponent of the element format's largest value (E4M3 8, E5M2
//         15, E2M3 2, E3M2 4, E2M1 2, MXINT8 0). amax / X lies in
//         [2^emax, 2^(emax + 1)), so the largest elements may lie beyond the
//         element's largest value: OCP clamps them to it ("clamping normal
//         numbers"), which the default policy (nearest even, saturate) does.
//         NVFP4: the E4M3 scale is amax / 6 / tensor_scale rounded to nearest
//         (ties to even) and saturated to [2^-9, 448], 1 for an all-zero
//         block: NVIDIA's recipe (modelopt), there worked in binary32, here
//         rounded once from the exact quotient.
//   ceil  the scale that other stacks use so that nothing clips: MX the
//         power of two 2^ceil(log2(amax / max_elem)); NVFP4 amax / 6 /
//         tensor_scale rounded up into E4M3.
// The scale exponent of MX is held to E8M0's range, 2^-127 to 2^127, where
// elements may then clip or vanish; a block of zeros gets X = 1. The
// elements are the inputs divided by the scale (NVFP4: by scale * tensor
// scale), rounded once, exactly, into the element format under `policy`
// (RoundToFormat's rules; MXINT8's to an integer number of 2^-6, then held
// to -128..127).
//
// Inputs are BlockNumbers. A NaN among them makes the block's scale NaN (MX
// 0xFF, NVFP4 0x7F), the one NaN that a block of FP6, FP4 or integers can
// hold: every element then reads NaN, and their codes are 0. An infinity
// takes no part in amax and becomes what ConvertFormat makes of it in the
// element format (the largest value under saturation, E5M2's infinity or
// E4M3's NaN under the format's own overflow), counted as clipped.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tavolix/buffer/blocks.hpp"
#include "tavolix/format/conversion_policy.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

enum class ScaleRule : std::uint8_t { ocp, ceil };

TAVOLIX_API const char* ScaleRuleName(ScaleRule rule);                       // "ocp", "ceil"
TAVOLIX_API std::optional<ScaleRule> ScaleRuleNamed(std::string_view name);  // exactly as spelled

struct EncodedElement {
    std::uint32_t code = 0;
    BlockNumber stored;    // what the block now holds there: the code's value times the scale
    bool clipped = false;  // rounded beyond the element's largest value (or an infinity given)
    // stored - given, exactly, where both are numbers: `error` where it fits
    // in 128 bits (error_fits), and always `error_text` (ExactDecimalText's
    // notation; empty where either is no number, or the input's exponent
    // lies beyond kExactTextExponentLimit).
    bool error_fits = false;
    ExactBinary error;
    std::string error_text;
};

struct BlockEncoding {
    ScaleRule rule = ScaleRule::ocp;
    std::uint32_t scale_code = 0;  // the E8M0 (MX) or E4M3 (NVFP4) byte
    BlockNumber scale;             // what the element codes are multiplied by (NVFP4: times the tensor scale)
    int clipped = 0;               // elements clipped
    std::vector<EncodedElement> elements;
    std::vector<std::uint8_t> bytes;  // the block as stored (blocks.hpp)
};

// The OCP conversion: nearest, ties to even, clamped to the largest value.
inline constexpr ConversionPolicy kBlockElementPolicy{Rounding::nearest_even, Overflow::saturate};

// One block of `layout`, an MX or nvfp4 one, from up to layout.elements
// inputs (fewer are padded with +0). `tensor_scale` is nvfp4's binary32
// per-tensor scale; one that is not a positive finite number makes the
// block scale NaN. GGUF layouts are not encoded here: their encoding is
// empty (no elements, no bytes).
TAVOLIX_API BlockEncoding EncodeBlock(const BlockLayout& layout, std::span<const BlockNumber> inputs, ScaleRule rule,
                                      ConversionPolicy policy = kBlockElementPolicy,
                                      std::uint32_t tensor_scale = kUnitTensorScale);

// A list of numbers, block after block (the last padded with +0).
TAVOLIX_API std::vector<BlockEncoding> EncodeBlocks(const BlockLayout& layout, std::span<const BlockNumber> inputs,
                                                    ScaleRule rule, ConversionPolicy policy = kBlockElementPolicy,
                                                    std::uint32_t tensor_scale = kUnitTensorScale);

// Both rules on one block of inputs, side by side.
struct ScaleRuleComparison {
    BlockEncoding ocp;
    BlockEncoding ceil;
};
TAVOLIX_API ScaleRuleComparison CompareScaleRules(const BlockLayout& layout, std::span<const BlockNumber> inputs,
                                                  ConversionPolicy policy = kBlockElementPolicy,
                                                  std::uint32_t tensor_scale = kUnitTensorScale);

}  // namespace tavolix
