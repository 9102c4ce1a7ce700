// Digests of the engine's output over fixed pseudo-random inputs. The inputs
// come from std::mt19937_64 and plain modulo, both fully specified by the
// standard, so every compiler and processor sees the same ones; the digests
// were taken on x86-64 (where the differential tests check each output
// against the x87 unit). A build whose digest differs gives other bits.
#include <bit>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "support/random_cases.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/legacy/format_dec.hpp"
#include "tavolix/legacy/parse_dec.hpp"

namespace {

// 64-bit FNV-1a.
class Digest {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001B3u;
        }
        hash_ ^= 0xFF;  // separates the texts
        hash_ *= 0x100000001B3u;
    }
    void add(std::uint64_t n) {
        for (int i = 0; i < 8; ++i, n >>= 8) add_byte(static_cast<unsigned char>(n));
    }
    std::string hex() const { return tavolix::testing::hex64(hash_); }

private:
    void add_byte(unsigned char b) {
        hash_ ^= b;
        hash_ *= 0x100000001B3u;
    }
    std::uint64_t hash_ = 0xCBF29CE484222325u;
};

constexpr std::uint64_t kCases = 1'000'000;  // fixed: the digests belong to this count

TEST(GoldenDigest, Rendering) {
    std::mt19937_64 rng{0x60D};
    Digest digest;
    for (std::uint64_t i = 0; i < kCases; ++i) {
        std::uint64_t bits = rng();
        if (i % 4 == 1) bits = (bits & 0x800FFFFFFFFFFFFFu) | ((0x3C0u + bits % 0x80u) << 52);
        if (i % 16 == 3) bits &= 0x800FFFFFFFFFFFFFu;
        digest.add(tavolix::FormatDEC(std::bit_cast<double>(bits), i % 2 ? ',' : '.'));
    }
    EXPECT_EQ(digest.hex(), "7F2AB780245D05ED");
}

TEST(GoldenDigest, Reader) {
    std::mt19937_64 rng{0x60E};
    const std::string alphabet = "0123456789012345678901234567890123456789.,E+-";
    Digest digest;
    for (std::uint64_t i = 0; i < kCases; ++i) {
        std::string text;
        for (std::uint64_t k = 0, n = 1 + rng() % 24; k < n; ++k) text += alphabet[rng() % alphabet.size()];
        if (i % 3 == 0) text += "E-" + std::to_string(rng() % 330);
        const auto r = tavolix::ParseDEC(text);
        digest.add(std::bit_cast<std::uint64_t>(r.value));
        digest.add(std::uint64_t{r.invalid} | std::uint64_t{r.overflow} << 1 | std::uint64_t{r.negative} << 2);
    }
    EXPECT_EQ(digest.hex(), "DBC3618F8CA2E523");
}

TEST(GoldenDigest, Descriptions) {
    std::mt19937_64 rng{0x60F};
    Digest digest;
    for (std::uint64_t i = 0; i < kCases / 10; ++i) {
        const auto d = tavolix::DescribeIEEE(tavolix::ImageFromBits(rng()), ',');
        digest.add(d.hex_description);
        digest.add(d.decimal_description);
        digest.add(d.value_text);
    }
    EXPECT_EQ(digest.hex(), "039ABB415AFA434D");
}

}  // namespace
