// The block layouts and their decoding: GGUF's against the gguf package
// (fixtures made by make_block_fixtures.py), MX and NVFP4 against a model
// written here from OCP's and NVIDIA's formulas; encoding against the same
// model and by round trips.
#include "tavolix/buffer/blocks.hpp"

#include "tavolix/buffer/block_encode.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tavolix/format/float_round.hpp"

namespace tavolix {
namespace {

// ---- an exact model of the tests' own: dyadic rationals from doubles ----

struct Dyadic {
    bool negative = false;
    UInt128 significand;  // odd, or zero
    int exponent = 0;
    friend bool operator==(const Dyadic&, const Dyadic&) = default;
};

Dyadic Reduced(bool negative, UInt128 s, int e) {
    if (s.is_zero()) return {};
    while (!s.bit(0)) {
        s = s >> 1;
        ++e;
    }
    return {negative, s, e};
}

// Every finite double is m * 2^e with an integer m of 53 bits.
Dyadic OfDouble(double x) {
    if (x == 0) return {};
    int e = 0;
    const double m = std::frexp(std::fabs(x), &e);
    const auto integer = static_cast<std::uint64_t>(std::ldexp(m, 53));
    return Reduced(x < 0, UInt128{integer}, e - 53);
}

Dyadic Sum(const Dyadic& a, const Dyadic& b) {
    if (a.significand.is_zero()) return b;
    if (b.significand.is_zero()) return a;
    const int low = std::min(a.exponent, b.exponent);
    const UInt128 x = a.significand << (a.exponent - low), y = b.significand << (b.exponent - low);
    EXPECT_LT(std::max(x.bit_length(), y.bit_length()), 127);
    if (a.negative == b.negative) return Reduced(a.negative, x + y, low);
    return x >= y ? Reduced(a.negative, x - y, low) : Reduced(b.negative, y - x, low);
}

Dyadic OfValue(const ExactBinary& v) { return Reduced(v.negative, v.significand, v.exponent); }

double HalfToDouble(std::uint16_t h) {
    const int e = (h >> 10) & 31, f = h & 1023;
    const double magnitude = e == 31  ? (f != 0 ? NAN : INFINITY)
                             : e == 0 ? std::ldexp(f, -24)
                                      : std::ldexp(1024 + f, e - 25);
    return (h & 0x8000) != 0 ? -magnitude : magnitude;
}

float BitsToFloat(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// The binary32 pattern of a decoded number, rounded to nearest even.
std::uint32_t Binary32Of(const BlockNumber& n) {
    if (n.kind == BlockNumberKind::nan) return 0x7FC00000u;
    if (n.kind == BlockNumberKind::infinity) return n.value.negative ? 0xFF800000u : 0x7F800000u;
    return static_cast<std::uint32_t>(
        RoundToFormat(kBinary32, n.value.negative, n.value.significand, n.value.exponent, false, Rounding::nearest_even)
            .lo);
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint32_t> ReadWords(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadAll(path);
    std::vector<std::uint32_t> words(bytes.size() / 4);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16) |
                   (static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24);
    return words;
}

TEST(BlockLayouts, NamesSizesAndLookUp) {
    struct Case {
        const char* name;
        int elements, bytes;
    };
    // GGML_QUANT_SIZES of the gguf package; the OCP sizes a scale byte and
    // 32 (nvfp4: 16) elements of 8, 6 or 4 bits.
    const Case cases[] = {
        {"q4_0", 32, 18},       {"q4_1", 32, 20},       {"q5_0", 32, 22},       {"q5_1", 32, 24},
        {"q8_0", 32, 34},       {"q2_k", 256, 84},      {"q3_k", 256, 110},     {"q4_k", 256, 144},
        {"q5_k", 256, 176},     {"q6_k", 256, 210},     {"gguf_mxfp4", 32, 17}, {"gguf_nvfp4", 64, 36},
        {"mxfp8_e4m3", 32, 33}, {"mxfp8_e5m2", 32, 33}, {"mxfp6_e2m3", 32, 25}, {"mxfp6_e3m2", 32, 25},
        {"mxfp4", 32, 17},      {"mxint8", 32, 33},     {"nvfp4", 16, 9}};
    ASSERT_EQ(BlockLayouts().size(), std::size(cases));
    for (const Case& c : cases) {
        const BlockLayout* layout = BlockLayoutNamed(c.name);
        ASSERT_NE(layout, nullptr) << c.name;
        EXPECT_EQ(layout->elements, c.elements) << c.name;
        EXPECT_EQ(layout->bytes, c.bytes) << c.name;
        EXPECT_EQ(&BlockLayoutOf(layout->kind), layout);
        std::string upper = c.name;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(BlockLayoutNamed(upper), layout);
    }
    EXPECT_EQ(BlockLayoutNamed("q4"), nullptr);
    EXPECT_EQ(BlockLayoutNamed("q4_0 "), nullptr);
    EXPECT_EQ(BlockLayoutNamed(""), nullptr);
}

// ---- GGUF against the gguf package ----

const char* FixtureDirectory() { return std::getenv("TAVOLIX_BLOCK_FIXTURES"); }

// The first binary16 scale and the second (m, dmin) of each layout, as byte
// offsets in its block (ggml-common.h); MXFP4 and NVFP4 have byte scales.
struct HalfOffsets {
    int first = -1, second = -1;
};
HalfOffsets HalfScalesOf(BlockKind kind) {
    switch (kind) {
        case BlockKind::q4_0:
        case BlockKind::q5_0:
        case BlockKind::q8_0: return {0, -1};
        case BlockKind::q4_1:
        case BlockKind::q5_1:
        case BlockKind::q4_k:
        case BlockKind::q5_k: return {0, 2};
        case BlockKind::q2_k: return {80, 82};
        case BlockKind::q3_k: return {108, -1};
        case BlockKind::q6_k: return {208, -1};
        default: return {};
    }
}

// ggml_ue4m3_to_fp32 without its halving (which pairs with the doubled
// E2M1 table): bit 7 unread, 0x7F zero.
double GgmlUnsignedE4M3(std::uint8_t x) {
    if (x == 0x7F) return 0;
    const int e = (x >> 3) & 15, m = x & 7;
    return e == 0 ? std::ldexp(m, -9) : std::ldexp(1 + m / 8.0, e - 7);
}

// The exact value the gguf package's own unpacking says: d * unit + m * other
// with the units made by dequantising with the scales set to 1 and 0.
std::optional<Dyadic> GgufModel(const BlockLayout& layout, const std::uint8_t* block, int element, float unit,
                                float other) {
    const int group = element / layout.group_elements();
    if (layout.kind == BlockKind::gguf_mxfp4) {  // ggml's E8M0: 2^(e - 127) for every e
        Dyadic v = OfDouble(unit);
        if (!v.significand.is_zero()) v.exponent += block[0] - 127;
        return v;
    }
    if (layout.kind == BlockKind::gguf_nvfp4) return OfDouble(GgmlUnsignedE4M3(block[group]) * unit);
    const HalfOffsets offsets = HalfScalesOf(layout.kind);
    const double d = HalfToDouble(static_cast<std::uint16_t>(block[offsets.first] | (block[offsets.first + 1] << 8)));
    double m = 0;
    if (offsets.second >= 0)
        m = HalfToDouble(static_cast<std::uint16_t>(block[offsets.second] | (block[offsets.second + 1] << 8)));
    if (!std::isfinite(d) || !std::isfinite(m)) return std::nullopt;
    // Each product is exact in a double: 11 bits of d times an integer of
    // at most 13 bits (Q6_K's 127 * 32).
    return Sum(OfDouble(d * unit), OfDouble(m * other));
}

class GgufBlocks : public ::testing::TestWithParam<const char*> {};

TEST_P(GgufBlocks, MatchTheGgufPackage) {
    const char* directory = FixtureDirectory();
    if (directory == nullptr) GTEST_SKIP() << "TAVOLIX_BLOCK_FIXTURES not set (run through ctest)";
    const BlockLayout& layout = *BlockLayoutNamed(GetParam());
    const std::string base = std::string(directory) + "/" + layout.name;
    const std::vector<std::uint8_t> blocks = ReadAll(base + ".blocks");
    const std::vector<std::uint32_t> expected = ReadWords(base + ".f32");
    const std::vector<std::uint32_t> units = ReadWords(base + ".unit.f32");
    std::vector<std::uint32_t> others = ReadWords(base + ".other.f32");
    others.resize(units.size(), 0);
    const std::size_t count = blocks.size() / static_cast<std::size_t>(layout.bytes);
    ASSERT_GT(count, 0U);
    ASSERT_EQ(expected.size(), count * static_cast<std::size_t>(layout.elements));
    ASSERT_EQ(units.size(), expected.size());

    std::vector<BlockElement> elements(static_cast<std::size_t>(layout.elements));
    std::vector<BlockScale> scales(static_cast<std::size_t>(layout.groups));
    int mismatches = 0, exact_checked = 0;
    for (std::size_t b = 0; b < count; ++b) {
        const std::uint8_t* block = blocks.data() + b * static_cast<std::size_t>(layout.bytes);
        DecodeBlock(layout, {block, static_cast<std::size_t>(layout.bytes)}, elements, scales);
        for (int i = 0; i < layout.elements && mismatches < 10; ++i) {
            const std::size_t at = b * static_cast<std::size_t>(layout.elements) + static_cast<std::size_t>(i);
            const BlockNumber& value = elements[static_cast<std::size_t>(i)].value;
            const float gguf = BitsToFloat(expected[at]);
            // ggml's binary32 steps are exact but for the last (the products
            // of d, a sub-scale and a code have at most 25 bits, 24 but for
            // Q6_K's); the sum or the last product rounds once, as the exact
            // value rounded once does: the patterns agree exactly.
            const bool same = std::isnan(gguf) ? value.kind == BlockNumberKind::nan : Binary32Of(value) == expected[at];
            if (!same) {
                ++mismatches;
                ADD_FAILURE() << layout.name << " block " << b << " element " << i << ": gguf " << gguf << " ours "
                              << BitsToFloat(Binary32Of(value));
            }
            const std::optional<Dyadic> model =
                GgufModel(layout, block, i, BitsToFloat(units[at]), BitsToFloat(others[at]));
            if (!model || value.kind != BlockNumberKind::number) continue;
            ++exact_checked;
            Dyadic ours = OfValue(value.value);
            if (ours.significand.is_zero()) ours = {};
            if (!(ours == *model)) {
                ++mismatches;
                ADD_FAILURE() << layout.name << " block " << b << " element " << i << ": not the exact model's value";
            }
        }
    }
    EXPECT_GT(exact_checked, layout.elements * 100);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GgufBlocks,
                         ::testing::Values("q4_0", "q4_1", "q5_0", "q5_1", "q8_0", "q2_k", "q3_k", "q4_k", "q5_k",
                                           "q6_k", "gguf_mxfp4", "gguf_nvfp4"));

// ---- MX and NVFP4 against a model of the documents' formulas ----

// An element format as OCP describes it: exponent and mantissa widths, bias,
// and where its specials are.
struct ModelFormat {
    int exponent_bits, mantissa_bits, bias;
    enum { finite, fn, ieee } specials;
};

ModelFormat ModelOf(BlockKind kind) {
    switch (kind) {
        case BlockKind::mxfp8_e4m3: return {4, 3, 7, ModelFormat::fn};
        case BlockKind::mxfp8_e5m2: return {5, 2, 15, ModelFormat::ieee};
        case BlockKind::mxfp6_e2m3: return {2, 3, 1, ModelFormat::finite};
        case BlockKind::mxfp6_e3m2: return {3, 2, 3, ModelFormat::finite};
        default: return {2, 1, 1, ModelFormat::finite};  // E2M1: mxfp4, nvfp4
    }
}

// The value of an element code: (-1)^s 2^(e - bias) (1 + m / 2^M), or
// 2^(1 - bias) m / 2^M for e = 0; NaN and infinities where the format has them.
double ModelElement(const ModelFormat& f, std::uint32_t code) {
    const int width = 1 + f.exponent_bits + f.mantissa_bits;
    const bool negative = ((code >> (width - 1)) & 1) != 0;
    const int e = static_cast<int>((code >> f.mantissa_bits) & ((1u << f.exponent_bits) - 1));
    const int m = static_cast<int>(code & ((1u << f.mantissa_bits) - 1));
    const int top = (1 << f.exponent_bits) - 1;
    double v = 0;
    if (f.specials == ModelFormat::fn && e == top && m == (1 << f.mantissa_bits) - 1) return NAN;
    if (f.specials == ModelFormat::ieee && e == top) {
        if (m != 0) return NAN;
        v = INFINITY;
    } else if (e == 0) {
        v = std::ldexp(m, 1 - f.bias - f.mantissa_bits);
    } else {
        v = std::ldexp((1 << f.mantissa_bits) + m, e - f.bias - f.mantissa_bits);
    }
    return negative ? -v : v;
}

double ModelE8M0(std::uint8_t code) { return code == 0xFF ? NAN : std::ldexp(1.0, code - 127); }

// A code of `width` bits at element i, packed from the lowest bit up.
std::uint32_t ModelCode(const std::vector<std::uint8_t>& bytes, std::size_t first, int i, int width) {
    std::uint32_t code = 0;
    for (int b = 0; b < width; ++b) {
        const int bit = i * width + b;
        code |= static_cast<std::uint32_t>((bytes[first + static_cast<std::size_t>(bit / 8)] >> (bit % 8)) & 1) << b;
    }
    return code;
}

double ModelValue(const BlockLayout& layout, const std::vector<std::uint8_t>& block, int i, float tensor_scale) {
    const std::uint32_t code = ModelCode(block, 1, i, layout.element_bits);
    if (layout.kind == BlockKind::nvfp4)
        return ModelElement(ModelOf(layout.kind), code) * ModelElement({4, 3, 7, ModelFormat::fn}, block[0]) *
               tensor_scale;
    const double element = layout.kind == BlockKind::mxint8 ? std::ldexp(static_cast<std::int8_t>(code), -6)
                                                            : ModelElement(ModelOf(layout.kind), code);
    return ModelE8M0(block[0]) * element;
}

double ToDouble(const BlockNumber& n) {
    if (n.kind == BlockNumberKind::nan) return NAN;
    if (n.kind == BlockNumberKind::infinity) return n.value.negative ? -INFINITY : INFINITY;
    EXPECT_LE(n.value.significand.bit_length(), 53);
    const double m = std::ldexp(static_cast<double>(n.value.significand.lo), n.value.exponent);
    return n.value.negative ? -m : m;
}

bool SameDouble(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

const char* const kOcpLayouts[] = {"mxfp8_e4m3", "mxfp8_e5m2", "mxfp6_e2m3", "mxfp6_e3m2", "mxfp4", "mxint8", "nvfp4"};

// Every scale code with every element code, and random bytes; the split-block
// decoder reads the same as the block decoder.
TEST(OcpBlocks, DecodeEveryCodeAsTheFormulasSay) {
    std::mt19937_64 random(7);
    for (const char* name : kOcpLayouts) {
        const BlockLayout& layout = *BlockLayoutNamed(name);
        std::vector<BlockElement> elements(static_cast<std::size_t>(layout.elements)), split(elements.size());
        std::vector<BlockScale> scales(1), split_scales(1);
        const int codes = 1 << layout.element_bits;
        const float tensor_scales[] = {1.0f, 0.375f, 3.0e-5f};
        int checked = 0;
        for (int trial = 0; trial < 256 * (codes / layout.elements + 1) + 500; ++trial) {
            std::vector<std::uint8_t> block(static_cast<std::size_t>(layout.bytes));
            for (std::uint8_t& b : block) b = static_cast<std::uint8_t>(random());
            const bool exhaustive = trial < 256 * (codes / layout.elements + 1);
            if (exhaustive) {  // scale code trial % 256, element codes in turn
                block[0] = static_cast<std::uint8_t>(trial % 256);
                std::fill(block.begin() + 1, block.end(), 0);
                for (int i = 0; i < layout.elements; ++i) {
                    const int code = ((trial / 256) * layout.elements + i) % codes;
                    for (int b = 0; b < layout.element_bits; ++b) {
                        const int bit = i * layout.element_bits + b;
                        if ((code >> b) & 1)
                            block[static_cast<std::size_t>(1 + bit / 8)] |= static_cast<std::uint8_t>(1 << (bit % 8));
                    }
                }
            }
            const float t = tensor_scales[trial % 3];
            const std::uint32_t t_bits = std::bit_cast<std::uint32_t>(t);
            DecodeBlock(layout, block, elements, scales, t_bits);
            ASSERT_TRUE(DecodeSplitBlock(layout, block[0], std::span(block).subspan(1), split, split_scales, t_bits));
            for (int i = 0; i < layout.elements; ++i) {
                const auto at = static_cast<std::size_t>(i);
                const double model = ModelValue(layout, block, i, layout.kind == BlockKind::nvfp4 ? t : 1.0f);
                ASSERT_TRUE(SameDouble(ToDouble(elements[at].value), model))
                    << name << " scale " << int(block[0]) << " element " << i << ": " << ToDouble(elements[at].value)
                    << " vs " << model;
                EXPECT_EQ(elements[at].code, ModelCode(block, 1, i, layout.element_bits));
                EXPECT_TRUE(SameDouble(ToDouble(split[at].value), model));
                ++checked;
            }
        }
        EXPECT_GT(checked, 256 * codes) << name;
    }
}

TEST(OcpBlocks, GgufLayoutsAreNotSplit) {
    std::vector<BlockElement> elements(32);
    std::vector<BlockScale> scales(1);
    const std::uint8_t bytes[16] = {};
    EXPECT_FALSE(DecodeSplitBlock(*BlockLayoutNamed("gguf_mxfp4"), 127, bytes, elements, scales));
}

// OCP's conversion written from its Algorithm: shared_exp = floor(log2
// amax) - emax_elem (clamped to E8M0's range), each V_i / X rounded to the
// nearest element (ties to the even code), clamped to the largest.
struct ModelEncoding {
    std::uint8_t scale_code = 0;
    std::vector<std::uint32_t> codes;
    std::vector<double> stored;
    int clipped = 0;
};

// The nearest of a format's finite values to x, ties to the even code, and
// whether the nearest with the exponent unbounded lies beyond the largest.
std::pair<std::uint32_t, bool> ModelRound(const BlockLayout& layout, double x) {
    const bool integer = layout.kind == BlockKind::mxint8;
    if (integer) {
        double r = std::nearbyint(x * 64);  // the default mode: nearest, ties to even
        const bool beyond = r > 127 || r < -128;
        r = std::clamp(r, -128.0, 127.0);
        return {static_cast<std::uint8_t>(static_cast<std::int8_t>(r)), beyond};
    }
    const ModelFormat f = ModelOf(layout.kind);
    const int width = 1 + f.exponent_bits + f.mantissa_bits;
    const std::uint32_t sign = std::signbit(x) ? 1u << (width - 1) : 0;
    std::uint32_t best = 0, max_code = 0;
    double best_distance = INFINITY, max_value = 0;
    for (std::uint32_t code = 0; code < (1u << (width - 1)); ++code) {
        const double v = ModelElement(f, code);
        if (!std::isfinite(v)) continue;
        if (v > max_value) max_value = v, max_code = code;
        const double distance = std::fabs(std::fabs(x) - v);
        if (distance < best_distance || (distance == best_distance && (code & 1) == 0))
            best = code, best_distance = distance;
    }
    // The value past the largest, were the exponent unbounded: one unit
    // of the largest's last place on; its code parity follows the largest's.
    const double next = max_value + (max_value - ModelElement(f, max_code - 1));
    const double distance = next - std::fabs(x);
    const bool beyond = std::fabs(x) > max_value &&
                        (distance < best_distance || (distance == best_distance && ((max_code + 1) & 1) == 0));
    return {best | sign, beyond};
}

ModelEncoding ModelEncodeMx(const BlockLayout& layout, const std::vector<double>& v) {
    double amax = 0;
    for (double x : v) amax = std::max(amax, std::fabs(x));
    // emax_elem: the exponent of the largest normal (MXINT8: 1 63/64, 0).
    const int emax = layout.kind == BlockKind::mxint8 ? 0 : [&] {
        const ModelFormat f = ModelOf(layout.kind);
        double m = 0;
        for (std::uint32_t c = 0; c < (1u << (f.exponent_bits + f.mantissa_bits)); ++c)
            if (std::isfinite(ModelElement(f, c))) m = std::max(m, ModelElement(f, c));
        return std::ilogb(m);
    }();
    const int shared = amax == 0 ? 0 : std::clamp(std::ilogb(amax) - emax, -127, 127);
    ModelEncoding out;
    out.scale_code = static_cast<std::uint8_t>(shared + 127);
    for (double x : v) {
        const auto [code, beyond] = ModelRound(layout, std::ldexp(x, -shared));
        out.codes.push_back(code);
        out.clipped += beyond ? 1 : 0;
        const double element = layout.kind == BlockKind::mxint8 ? std::ldexp(static_cast<std::int8_t>(code), -6)
                                                                : ModelElement(ModelOf(layout.kind), code);
        out.stored.push_back(std::ldexp(element, shared));
    }
    return out;
}

std::vector<BlockNumber> Inputs(const std::vector<double>& v) {
    std::vector<BlockNumber> inputs;
    for (double x : v) {
        BlockNumber n;
        if (std::isnan(x))
            n.kind = BlockNumberKind::nan;
        else if (std::isinf(x))
            n = {BlockNumberKind::infinity, {x < 0, {}, 0}};
        else {
            const Dyadic d = OfDouble(x);
            n.value = {std::signbit(x), d.significand, d.exponent};
        }
        inputs.push_back(n);
    }
    return inputs;
}

// Random blocks of many magnitudes, with zeros, amax a power of two, values
// that land among the subnormal elements, and every kind of sign.
std::vector<double> RandomBlock(std::mt19937_64& random, int n, int trial) {
    std::normal_distribution<double> normal;
    const int magnitude = static_cast<int>(random() % 80) - 40;
    std::vector<double> v(static_cast<std::size_t>(n));
    for (double& x : v) x = static_cast<float>(std::ldexp(normal(random), magnitude));
    if (trial % 4 == 1) v[random() % v.size()] = std::ldexp(trial % 8 == 1 ? 1.0 : -1.0, magnitude);  // amax 2^k
    if (trial % 4 == 1)
        for (double& x : v) x = std::clamp(x, -std::ldexp(1.0, magnitude), std::ldexp(1.0, magnitude));
    if (trial % 5 == 2)
        for (std::size_t i = 0; i < v.size(); i += 3) v[i] = 0;
    if (trial % 7 == 3)
        for (std::size_t i = 1; i < v.size(); i += 2) v[i] *= 0x1p-9;  // subnormal elements
    if (trial == 0) std::fill(v.begin(), v.end(), 0.0);
    return v;
}

TEST(OcpBlocks, EncodeAsTheAlgorithmSaysAndDecodeBack) {
    std::mt19937_64 random(11);
    for (const char* name : kOcpLayouts) {
        const BlockLayout& layout = *BlockLayoutNamed(name);
        if (layout.family != BlockFamily::mx) continue;
        std::vector<BlockElement> elements(static_cast<std::size_t>(layout.elements));
        std::vector<BlockScale> scales(1);
        int clipped = 0;
        for (int trial = 0; trial < 3000; ++trial) {
            const std::vector<double> v = RandomBlock(random, layout.elements, trial);
            const ModelEncoding model = ModelEncodeMx(layout, v);
            const std::vector<BlockNumber> inputs = Inputs(v);
            const BlockEncoding ours = EncodeBlock(layout, inputs, ScaleRule::ocp);
            ASSERT_EQ(ours.scale_code, model.scale_code) << name << " trial " << trial;
            EXPECT_EQ(ours.clipped, model.clipped) << name << " trial " << trial;
            clipped += ours.clipped;
            DecodeBlock(layout, ours.bytes, elements, scales);
            for (std::size_t i = 0; i < v.size(); ++i) {
                ASSERT_EQ(ours.elements[i].code, model.codes[i]) << name << " trial " << trial << " element " << i;
                EXPECT_TRUE(SameDouble(ToDouble(ours.elements[i].stored), model.stored[i]));
                EXPECT_TRUE(SameDouble(ToDouble(elements[i].value), model.stored[i]));  // the bytes read back
                ASSERT_TRUE(ours.elements[i].error_fits);
                const Dyadic error = Sum(OfDouble(model.stored[i]), OfDouble(-v[i]));
                Dyadic got = OfValue(ours.elements[i].error);
                if (got.significand.is_zero()) got = {};
                EXPECT_EQ(got, error) << name << " trial " << trial << " element " << i;
            }
            // What was stored encodes to itself, exactly.
            std::vector<BlockNumber> stored;
            for (const EncodedElement& e : ours.elements) stored.push_back(e.stored);
            const BlockEncoding again = EncodeBlock(layout, stored, ScaleRule::ocp);
            // But for MXINT8's -2 (-128 * 2^-6), whose magnitude 2 raises
            // floor(log2 amax) and so the scale of the block that holds it.
            if (layout.kind == BlockKind::mxint8 && again.scale_code == ours.scale_code + 1) continue;
            ASSERT_EQ(again.scale_code, ours.scale_code);
            for (std::size_t i = 0; i < v.size(); ++i)
                ASSERT_TRUE(again.elements[i].error_fits && again.elements[i].error.significand.is_zero())
                    << name << " trial " << trial << " element " << i << " scale " << ours.scale_code << " again "
                    << again.scale_code << " " << again.elements[i].error_text;
        }
        EXPECT_GT(clipped, 0) << name;  // the rule's clamping was met
    }
}

TEST(OcpBlocks, TheTwoScaleRulesSideBySide) {
    // amax 7.5: OCP's X = 2^(2 - 2) = 1 leaves 7.5 beyond E2M1's 6, which
    // clamps; the power of two 2^ceil(log2(7.5 / 6)) = 2 holds it as 4.
    std::vector<double> v(32, 0.5);
    v[3] = 7.5;
    v[4] = -1.25;
    const ScaleRuleComparison both = CompareScaleRules(*BlockLayoutNamed("mxfp4"), Inputs(v));
    EXPECT_EQ(both.ocp.scale_code, 127U);
    EXPECT_EQ(both.ceil.scale_code, 128U);
    EXPECT_EQ(both.ocp.clipped, 1);
    EXPECT_EQ(both.ceil.clipped, 0);
    EXPECT_TRUE(both.ocp.elements[3].clipped);
    EXPECT_EQ(both.ocp.elements[3].error_text, "-1.5");
    EXPECT_EQ(both.ceil.elements[3].error_text, "0.5");
    EXPECT_EQ(both.ceil.elements[4].error_text, "0.25");  // -1.25 / 2 = -0.625 rounds to -0.5: -1
    EXPECT_EQ(ScaleRuleName(ScaleRule::ceil), std::string("ceil"));
    EXPECT_EQ(ScaleRuleNamed("ocp"), ScaleRule::ocp);
    // Where amax / max_elem is a power of two the rules meet: 6 * 2^3.
    std::vector<double> w(32, 1.0);
    w[0] = 48;
    const ScaleRuleComparison meet = CompareScaleRules(*BlockLayoutNamed("mxfp4"), Inputs(w));
    EXPECT_EQ(meet.ocp.scale_code, meet.ceil.scale_code);
}

TEST(OcpBlocks, NaNAndInfinitiesInABlock) {
    const BlockLayout& layout = *BlockLayoutNamed("mxfp8_e5m2");
    std::vector<double> v(32, 1.0);
    v[5] = NAN;
    const BlockEncoding nan = EncodeBlock(layout, Inputs(v), ScaleRule::ocp);
    EXPECT_EQ(nan.scale_code, 0xFFU);
    EXPECT_EQ(nan.bytes[0], 0xFF);
    for (const EncodedElement& e : nan.elements) EXPECT_EQ(e.stored.kind, BlockNumberKind::nan);
    v[5] = -INFINITY;
    const BlockEncoding saturated = EncodeBlock(layout, Inputs(v), ScaleRule::ocp);
    EXPECT_EQ(saturated.scale_code, 127U - 15U);   // amax 1 among the finite ones
    EXPECT_EQ(saturated.elements[5].code, 0xFBU);  // -57344, E5M2's lowest
    EXPECT_EQ(saturated.clipped, 1);
    const BlockEncoding infinite =
        EncodeBlock(layout, Inputs(v), ScaleRule::ocp, ConversionPolicy{Rounding::nearest_even, Overflow::format});
    EXPECT_EQ(infinite.elements[5].stored.kind, BlockNumberKind::infinity);
}

// NVIDIA's recipe: scale = E4M3(amax / 6 / t) to nearest, in [2^-9, 448]
// (1 for zeros); elements E2M1(v / (scale * t)) to nearest, saturated.
TEST(Nvfp4Blocks, EncodeAsTheRecipeSays) {
    const BlockLayout& layout = *BlockLayoutNamed("nvfp4");
    const ModelFormat e4m3{4, 3, 7, ModelFormat::fn}, e2m1 = ModelOf(BlockKind::nvfp4);
    auto nearest_e4m3 = [&](double x, bool up) {
        std::uint32_t best = 1;
        double best_distance = INFINITY;
        for (std::uint32_t c = 1; c < 0x7F; ++c) {
            const double value = ModelElement(e4m3, c), distance = std::fabs(x - value);
            if (up ? (value >= x && value - x < best_distance)
                   : (distance < best_distance || (distance == best_distance && (c & 1) == 0)))
                best = c, best_distance = up ? value - x : distance;
        }
        return up && best_distance == INFINITY ? 0x7Eu : best;
    };
    std::mt19937_64 random(5);
    const float tensors[] = {1.0f, 0.0013f, 7.5f};
    int clipped = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const float t = tensors[trial % 3];
        const std::vector<double> v = RandomBlock(random, 16, trial);
        double amax = 0;
        for (double x : v) amax = std::max(amax, std::fabs(x));
        for (const ScaleRule rule : {ScaleRule::ocp, ScaleRule::ceil}) {
            const BlockEncoding ours =
                EncodeBlock(layout, Inputs(v), rule, kBlockElementPolicy, std::bit_cast<std::uint32_t>(t));
            const std::uint32_t scale = amax == 0 ? 0x38u : nearest_e4m3(amax / 6 / t, rule == ScaleRule::ceil);
            ASSERT_EQ(ours.scale_code, scale) << "trial " << trial;
            const double divisor = ModelElement(e4m3, scale) * t;
            int model_clipped = 0;
            for (std::size_t i = 0; i < v.size(); ++i) {
                const auto [code, beyond] = ModelRound(layout, v[i] / divisor);
                model_clipped += beyond ? 1 : 0;
                ASSERT_EQ(ours.elements[i].code, code) << "trial " << trial << " element " << i;
                EXPECT_TRUE(SameDouble(ToDouble(ours.elements[i].stored), ModelElement(e2m1, code) * divisor));
            }
            EXPECT_EQ(ours.clipped, model_clipped);
            if (rule == ScaleRule::ceil && amax / 6 / t <= 448) {
                EXPECT_EQ(ours.clipped, 0) << "trial " << trial;
            }
            clipped += ours.clipped;
            std::vector<BlockElement> elements(16);
            std::vector<BlockScale> scales(1);
            DecodeBlock(layout, ours.bytes, elements, scales, std::bit_cast<std::uint32_t>(t));
            for (std::size_t i = 0; i < v.size(); ++i)
                EXPECT_TRUE(SameDouble(ToDouble(elements[i].value), ToDouble(ours.elements[i].stored)));
        }
    }
    EXPECT_GT(clipped, 0);
    const std::vector<double> zeros(16, 0.0);
    EXPECT_EQ(EncodeBlock(layout, Inputs(zeros), ScaleRule::ocp, kBlockElementPolicy, 0).scale_code, 0x7FU);  // t = 0
}

TEST(OcpBlocks, ErrorsTooWideForAWordAreStillWritten) {
    // 2^1000 clips to 448 * 2^127 (the scale held at E8M0's 2^127): the error
    // spans 873 bits and has only its text. (2^127 + 1) * 2^-67 stores as
    // 2^60; its error -2^-67 fits, though the two operands, 127 bits apart,
    // do not.
    std::vector<BlockNumber> inputs(32);
    inputs[0].value = {false, UInt128{1}, 1000};
    const BlockEncoding e = EncodeBlock(*BlockLayoutNamed("mxfp8_e4m3"), inputs, ScaleRule::ocp);
    EXPECT_EQ(e.scale_code, 254U);
    EXPECT_TRUE(e.elements[0].clipped);
    EXPECT_FALSE(e.elements[0].error_fits);
    EXPECT_EQ(e.elements[0].error_text.substr(0, 12), "-10715086071");  // -(2^1000 - 448 * 2^127)
    EXPECT_EQ(e.elements[0].error_text.size(), 1U + 302U);
    inputs[0].value = {false, (UInt128{1} << 127) + UInt128{1}, -67};
    const BlockEncoding f = EncodeBlock(*BlockLayoutNamed("mxfp8_e4m3"), inputs, ScaleRule::ocp);
    EXPECT_TRUE(f.elements[0].error_fits);
    EXPECT_EQ(OfValue(f.elements[0].error), (Dyadic{true, UInt128{1}, -67}));
}

}  // namespace
}  // namespace tavolix
