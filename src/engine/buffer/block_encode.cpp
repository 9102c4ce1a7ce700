// Numbers into MX and NVFP4 blocks: the scale by its rule, the elements
// rounded once from their exact quotient by the scale, and what each lost.
#include "tavolix/buffer/block_encode.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "buffer/block_numbers.hpp"
#include "exact/big_unsigned.hpp"
#include "exact/float_text_decimal.hpp"
#include "support/assert.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/format/float_round.hpp"

namespace tavolix {

namespace {

// E8M0's exponents: 2^-127 (code 0) to 2^127 (code 254).
constexpr int kE8M0MinExponent = -127;
constexpr int kE8M0MaxExponent = 127;
constexpr int kE8M0Bias = 127;
constexpr std::uint8_t kE8M0NaN = 0xFF;
constexpr std::uint8_t kE4M3NaN = 0x7F;
constexpr std::uint8_t kE4M3One = 0x38;  // 2^0: the recipe's scale of an all-zero block
constexpr int kE2M1Max = 6;              // NVFP4's amax / 6
// MXINT8: integers -128..127 times 2^-6; the largest is 127 / 64, just
// below 2^1, so its emax is 0.
constexpr int kMxint8Exponent = -6;
constexpr int kMxint8Max = 127, kMxint8Min = -128;
// Exponents far beyond every format's, where any significand of 128 bits
// rounds as an infinitely large or small one does; holding sums of
// exponents here keeps them within int.
constexpr int kExponentReach = 1 << 24;

int HeldExponent(std::int64_t e) {
    return static_cast<int>(std::clamp<std::int64_t>(e, -kExponentReach, kExponentReach));
}

// floor(log2 |v|) of a nonzero value.
std::int64_t TopExponent(const ExactBinary& v) {
    return static_cast<std::int64_t>(v.exponent) + v.significand.bit_length() - 1;
}

// |a| compared with |b| * 2^shift, both nonzero: -1, 0 or 1.
int CompareMagnitudes(const ExactBinary& a, const ExactBinary& b, std::int64_t shift) {
    const std::int64_t ta = TopExponent(a), tb = TopExponent(b) + shift;
    if (ta != tb) return ta < tb ? -1 : 1;
    // Same top bit: align the lower one up, which fits in 128 bits.
    const std::int64_t ea = a.exponent, eb = b.exponent + shift;
    const UInt128 x = ea >= eb ? a.significand << static_cast<int>(ea - eb) : a.significand;
    const UInt128 y = eb > ea ? b.significand << static_cast<int>(eb - ea) : b.significand;
    return x < y ? -1 : (x == y ? 0 : 1);
}

// The value of a pattern as an ExactBinary (the largest of a format, ...).
ExactBinary ValueOfBits(const FloatFormat& format, UInt128 bits) { return *ValueOf(format, bits); }

// a / b rounded once into `format`: b positive with a significand of at most
// 32 bits, so that the long division runs on 32-bit digits.
UInt128 RoundQuotient(const FloatFormat& format, const ExactBinary& a, const ExactBinary& b, ConversionPolicy policy,
                      RoundingFlags* flags) {
    const ExactBinary d = blocks::Lowest(false, b.significand, b.exponent);
    TAVOLIX_ASSERT(!d.significand.is_zero() && d.significand.bit_length() <= 32);
    if (a.significand.is_zero() || d.significand == UInt128{1})
        return RoundToFormat(format, a.negative, a.significand,
                             HeldExponent(static_cast<std::int64_t>(a.exponent) - d.exponent), false, policy, flags);
    const int shift = 128 - a.significand.bit_length();
    const UInt128 n = a.significand << shift;
    const std::uint64_t divisor = d.significand.lo;
    UInt128 q;
    std::uint64_t rest = 0;
    for (int digit = 3; digit >= 0; --digit) {
        rest = (rest << 32) | n.field(32 * digit, 32).lo;
        q = q | (UInt128{rest / divisor} << (32 * digit));
        rest %= divisor;
    }
    // The quotient keeps at least 96 bits, far more than the precision + 2
    // that RoundToFormat asks of a sticky significand.
    const std::int64_t e = static_cast<std::int64_t>(a.exponent) - shift - d.exponent;
    return RoundToFormat(format, a.negative, q, HeldExponent(e), rest != 0, policy, flags);
}

// (-1)^a.negative * a.significand * 2^exponent rounded to an integer in
// `rounding`; `beyond` set where it is too large to hold.
std::int64_t RoundToInteger(const ExactBinary& a, std::int64_t exponent, Rounding rounding, bool* beyond) {
    const UInt128 s = a.significand;
    UInt128 q;
    bool above_half = false, half = false, below_half = false;  // what the dropped bits are worth
    if (s.is_zero()) {
    } else if (exponent >= 0) {
        if (exponent + s.bit_length() > 62) {
            *beyond = true;
            return a.negative ? std::numeric_limits<std::int64_t>::min() / 2
                              : std::numeric_limits<std::int64_t>::max() / 2;
        }
        q = s << static_cast<int>(exponent);
    } else if (-exponent > 128) {
        below_half = true;
    } else {
        const int drop = static_cast<int>(-exponent);
        q = drop >= 128 ? UInt128{} : s >> drop;
        const UInt128 rest = s & UInt128::low_mask(drop);
        const UInt128 halfway = UInt128{1} << (drop - 1);
        above_half = rest > halfway;
        half = rest == halfway;
        below_half = !rest.is_zero() && rest < halfway;
        if (q.bit_length() > 62) {
            *beyond = true;
            return a.negative ? std::numeric_limits<std::int64_t>::min() / 2
                              : std::numeric_limits<std::int64_t>::max() / 2;
        }
    }
    const bool inexact = above_half || half || below_half;
    bool up = false;  // away from zero
    switch (rounding) {
        case Rounding::nearest_even: up = above_half || (half && q.bit(0)); break;
        case Rounding::nearest_away: up = above_half || half; break;
        case Rounding::toward_zero: up = false; break;
        case Rounding::up: up = inexact && !a.negative; break;
        case Rounding::down: up = inexact && a.negative; break;
    }
    const auto magnitude = static_cast<std::int64_t>(q.lo) + (up ? 1 : 0);
    return a.negative ? -magnitude : magnitude;
}

// stored - given, exactly: in a word where it fits (the operands aligned,
// or their difference by big integers), and always as a text, but beyond
// the exact texts' exponents.
void SetError(EncodedElement& element, const BlockNumber& given) {
    if (element.stored.kind != BlockNumberKind::number || given.kind != BlockNumberKind::number) return;
    const ExactBinary& s = element.stored.value;
    const ExactBinary& g = given.value;
    const ExactBinary negated_given{!g.negative, g.significand, g.exponent};
    const bool aligned_fit = s.significand.is_zero() || g.significand.is_zero() ||
                             std::max(TopExponent(s), TopExponent(g)) - std::min(s.exponent, g.exponent) + 2 <= 127;
    if (aligned_fit) {
        element.error_fits = true;
        element.error = blocks::Add({BlockNumberKind::number, s}, {BlockNumberKind::number, negated_given}).value;
        element.error_text = ExactDecimalText(element.error);
        return;
    }
    if (std::abs(g.exponent) > kExactTextExponentLimit || std::abs(s.exponent) > kExactTextExponentLimit) return;
    const int low = std::min(s.exponent, g.exponent);
    BigUnsigned a(s.significand), b(g.significand);
    a.shift_left(s.exponent - low);
    b.shift_left(g.exponent - low);
    bool negative = s.negative;
    if (s.negative != g.negative) {  // s - g adds the magnitudes
        a.add(b);
    } else if (compare(a, b) >= 0) {
        a.subtract(b);
    } else {
        b.subtract(a);
        a = b;
        negative = !s.negative;
    }
    if (a.bit_length() <= 128) {
        element.error_fits = true;
        element.error = blocks::Lowest(negative && !a.is_zero(), a.low_128(), low);
        element.error_text = ExactDecimalText(element.error);
    } else if (low >= 0) {
        a.shift_left(low);
        element.error_text = ScaledBinaryText(negative, a, 0, 0);
    } else {
        element.error_text = ScaledBinaryText(negative, a, -low, 0);
    }
}

bool HasNaN(std::span<const BlockNumber> inputs) {
    return std::any_of(inputs.begin(), inputs.end(),
                       [](const BlockNumber& n) { return n.kind == BlockNumberKind::nan; });
}

// The largest finite magnitude; none when every input is zero or infinite.
std::optional<ExactBinary> LargestMagnitude(std::span<const BlockNumber> inputs) {
    std::optional<ExactBinary> amax;
    for (const BlockNumber& n : inputs) {
        if (n.kind != BlockNumberKind::number || n.value.significand.is_zero()) continue;
        const ExactBinary magnitude{false, n.value.significand, n.value.exponent};
        if (!amax || CompareMagnitudes(magnitude, *amax, 0) > 0) amax = magnitude;
    }
    return amax;
}

void PackElements(BlockEncoding& encoding, const BlockLayout& layout) {
    encoding.bytes.assign(static_cast<std::size_t>(layout.bytes), 0);
    encoding.bytes[0] = static_cast<std::uint8_t>(encoding.scale_code);
    for (int i = 0; i < layout.elements; ++i) {
        const int bit = i * layout.element_bits;
        const std::uint32_t code = encoding.elements[static_cast<std::size_t>(i)].code;
        encoding.bytes[1 + static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(code << (bit % 8));
        if (bit % 8 + layout.element_bits > 8)
            encoding.bytes[2 + static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(code >> (8 - bit % 8));
    }
}

// The element format's largest value, and its exponent (emax_elem).
ExactBinary LargestElement(const BlockLayout& layout) {
    if (layout.element_format == nullptr) return blocks::Lowest(false, kMxint8Max, kMxint8Exponent);
    return ValueOfBits(*layout.element_format, MaxFiniteBits(*layout.element_format, false));
}

// An element of a block whose scale is `scale` (for MX, 2^scale_exponent),
// from its input; `divisor` is what the input is divided by.
EncodedElement EncodeElement(const BlockLayout& layout, const BlockNumber& given, const ExactBinary& divisor,
                             const BlockNumber& scale, ConversionPolicy policy) {
    EncodedElement element;
    const FloatFormat* format = layout.element_format;
    RoundingFlags flags;
    if (format == nullptr) {  // MXINT8
        std::int64_t q = 0;
        bool beyond = false;
        if (given.kind == BlockNumberKind::infinity) {
            beyond = true;
            q = given.value.negative ? kMxint8Min : kMxint8Max;
        } else {
            TAVOLIX_ASSERT(divisor.significand == UInt128{1});
            // given / 2^k in units of 2^-6.
            q = RoundToInteger(given.value,
                               static_cast<std::int64_t>(given.value.exponent) - divisor.exponent - kMxint8Exponent,
                               policy.rounding, &beyond);
        }
        if (q > kMxint8Max || q < kMxint8Min) beyond = true;
        q = std::clamp<std::int64_t>(q, kMxint8Min, kMxint8Max);
        element.code = static_cast<std::uint8_t>(static_cast<std::int8_t>(q));
        element.clipped = beyond;
        element.stored = blocks::Multiply(scale, blocks::Integer(q, kMxint8Exponent));
    } else {
        UInt128 bits;
        if (given.kind == BlockNumberKind::infinity) {
            bits = *ConvertFormat(kBinary32, given.value.negative ? 0xFF800000u : 0x7F800000u, *format, policy);
            flags.overflow = true;
        } else {
            bits = RoundQuotient(*format, given.value, divisor, policy, &flags);
        }
        element.code = static_cast<std::uint32_t>(bits.lo);
        element.clipped = flags.overflow;
        element.stored = blocks::Multiply(scale, blocks::CodeValues(*format)[element.code]);
    }
    SetError(element, given);
    return element;
}

BlockEncoding NaNBlock(const BlockLayout& layout, std::uint8_t scale_code, ScaleRule rule) {
    BlockEncoding encoding;
    encoding.rule = rule;
    encoding.scale_code = scale_code;
    encoding.scale = blocks::NotANumber();
    encoding.elements.assign(static_cast<std::size_t>(layout.elements), EncodedElement{});
    for (EncodedElement& e : encoding.elements) e.stored = blocks::NotANumber();
    PackElements(encoding, layout);
    return encoding;
}

// MX's scale exponent by the rule, within E8M0's range.
int MxScaleExponent(const BlockLayout& layout, const std::optional<ExactBinary>& amax, ScaleRule rule) {
    if (!amax) return 0;
    const ExactBinary largest = LargestElement(layout);
    const std::int64_t emax = TopExponent(largest);
    std::int64_t e = TopExponent(*amax) - emax;
    // ceil: the least k with amax <= largest * 2^k, which is floor(log2
    // amax) - emax or one more.
    if (rule == ScaleRule::ceil && CompareMagnitudes(*amax, largest, e) > 0) ++e;
    return static_cast<int>(std::clamp<std::int64_t>(e, kE8M0MinExponent, kE8M0MaxExponent));
}

BlockEncoding EncodeMx(const BlockLayout& layout, std::span<const BlockNumber> inputs, ScaleRule rule,
                       ConversionPolicy policy) {
    if (HasNaN(inputs)) return NaNBlock(layout, kE8M0NaN, rule);
    const int k = MxScaleExponent(layout, LargestMagnitude(inputs), rule);
    BlockEncoding encoding;
    encoding.rule = rule;
    encoding.scale_code = static_cast<std::uint32_t>(k + kE8M0Bias);
    encoding.scale = blocks::Number(false, 1, k);
    const ExactBinary divisor{false, UInt128{1}, k};
    for (const BlockNumber& given : inputs)
        encoding.elements.push_back(EncodeElement(layout, given, divisor, encoding.scale, policy));
    PackElements(encoding, layout);
    return encoding;
}

BlockEncoding EncodeNvfp4(const BlockLayout& layout, std::span<const BlockNumber> inputs, ScaleRule rule,
                          ConversionPolicy policy, std::uint32_t tensor_scale) {
    const BlockNumber tensor = blocks::Binary32Value(tensor_scale);
    const bool tensor_usable =
        tensor.kind == BlockNumberKind::number && !tensor.value.negative && !tensor.value.significand.is_zero();
    if (HasNaN(inputs) || !tensor_usable) return NaNBlock(layout, kE4M3NaN, rule);
    const std::optional<ExactBinary> amax = LargestMagnitude(inputs);
    std::uint8_t scale_code = kE4M3One;
    if (amax) {
        // amax / (6 * tensor scale): the recipe rounds to nearest; the rule
        // that clips nothing rounds up. Both saturate at 448 and keep at
        // least 2^-9, the smallest E4M3 above zero.
        const ExactBinary six_tensor =
            blocks::Multiply({BlockNumberKind::number, tensor.value}, blocks::Integer(kE2M1Max)).value;
        const ConversionPolicy scale_policy{rule == ScaleRule::ocp ? Rounding::nearest_even : Rounding::up,
                                            Overflow::saturate};
        scale_code = static_cast<std::uint8_t>(RoundQuotient(kE4M3FN, *amax, six_tensor, scale_policy, nullptr).lo);
        if (scale_code == 0) scale_code = static_cast<std::uint8_t>(MinPositiveBits(kE4M3FN, false).lo);
    }
    BlockEncoding encoding;
    encoding.rule = rule;
    encoding.scale_code = scale_code;
    encoding.scale = blocks::Multiply(blocks::CodeValues(kE4M3FN)[scale_code], tensor);
    for (const BlockNumber& given : inputs)
        encoding.elements.push_back(EncodeElement(layout, given, encoding.scale.value, encoding.scale, policy));
    PackElements(encoding, layout);
    return encoding;
}

}  // namespace

const char* ScaleRuleName(ScaleRule rule) { return rule == ScaleRule::ocp ? "ocp" : "ceil"; }

std::optional<ScaleRule> ScaleRuleNamed(std::string_view name) {
    if (name == "ocp") return ScaleRule::ocp;
    if (name == "ceil") return ScaleRule::ceil;
    return std::nullopt;
}

BlockEncoding EncodeBlock(const BlockLayout& layout, std::span<const BlockNumber> inputs, ScaleRule rule,
                          ConversionPolicy policy, std::uint32_t tensor_scale) {
    if (layout.family == BlockFamily::gguf) return BlockEncoding{rule, 0, {}, 0, {}, {}};
    std::vector<BlockNumber> block(
        inputs.begin(),
        inputs.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(inputs.size()), layout.elements));
    block.resize(static_cast<std::size_t>(layout.elements), blocks::PositiveZero());
    BlockEncoding encoding = layout.family == BlockFamily::nvfp4
                                 ? EncodeNvfp4(layout, block, rule, policy, tensor_scale)
                                 : EncodeMx(layout, block, rule, policy);
    encoding.clipped = static_cast<int>(std::count_if(encoding.elements.begin(), encoding.elements.end(),
                                                      [](const EncodedElement& e) { return e.clipped; }));
    return encoding;
}

std::vector<BlockEncoding> EncodeBlocks(const BlockLayout& layout, std::span<const BlockNumber> inputs, ScaleRule rule,
                                        ConversionPolicy policy, std::uint32_t tensor_scale) {
    std::vector<BlockEncoding> encodings;
    if (layout.family == BlockFamily::gguf) return encodings;
    const auto per_block = static_cast<std::size_t>(layout.elements);
    for (std::size_t at = 0; at < inputs.size(); at += per_block)
        encodings.push_back(EncodeBlock(layout, inputs.subspan(at, std::min(per_block, inputs.size() - at)), rule,
                                        policy, tensor_scale));
    return encodings;
}

ScaleRuleComparison CompareScaleRules(const BlockLayout& layout, std::span<const BlockNumber> inputs,
                                      ConversionPolicy policy, std::uint32_t tensor_scale) {
    return {EncodeBlock(layout, inputs, ScaleRule::ocp, policy, tensor_scale),
            EncodeBlock(layout, inputs, ScaleRule::ceil, policy, tensor_scale)};
}

}  // namespace tavolix
