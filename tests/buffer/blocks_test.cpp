// The block layouts and their decoding: GGUF's against the gguf package
// (fixtures made by make_block_fixtures.py), MX and NVFP4 against a model
// written here from OCP's and NVIDIA's formulas; encoding against the same
// model and by round trips.
#include "tavolix/buffer/blocks.hpp"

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

}  // namespace
}  // namespace tavolix
