// The IEEE formats' own shortest writers (WriteShortestText) held byte for
// byte to the general route (ShortestTextByDigits, which ShortestText took
// for every format before them but binary32 and binary64) and, for binary32
// and binary64, to std::to_chars (which ShortestText took for those): every
// pattern of binary16 and bfloat16, a million random patterns of binary64 and
// of binary32, and the patterns where the method has its own steps or its
// bounds are tight. Every binary32 pattern with TAVOLIX_EXHAUSTIVE_BINARY32
// set (scripts/exhaustive-binary32.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "exact/float_text_decimal.hpp"
#include "support/random_cases.hpp"
#include "support/to_chars_texts.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/format/float_pattern.hpp"

namespace {

using namespace tavolix;
using tavolix::testing::random_case_count;
using tavolix::testing::seeded_engine;
using tavolix::testing::ToCharsShortest;

std::string written(const FloatFormat& format, UInt128 bits) {
    // Marked past the capacity, so that a text running over it shows.
    char text[kShortestTextCapacity + 1];
    text[kShortestTextCapacity] = '#';
    char* const end = WriteShortestText(format, bits, text);
    EXPECT_EQ(text[kShortestTextCapacity], '#') << format.name << ' ' << PatternHex(format, bits);
    return std::string(text, end);
}

// The pattern's text by every way in: WriteShortestText, the writer chosen
// once, ShortestText; against the general route, and std::to_chars of the
// value where the format is binary32 or binary64.
::testing::AssertionResult WrittenAsBefore(const FloatFormat& format, UInt128 bits) {
    const std::string text = written(format, bits);
    char chosen[kShortestTextCapacity];
    const std::string by_writer(chosen, ShortestWriterFor(format)(format, bits, chosen));
    const std::string general = ShortestTextByDigits(format, bits);
    std::string standard = general;
    if (ValueOf(format, bits) && SameEncoding(format, kBinary64))
        standard = ToCharsShortest(std::bit_cast<double>(bits.lo));
    if (ValueOf(format, bits) && SameEncoding(format, kBinary32)) {
        standard = ToCharsShortest(std::bit_cast<float>(static_cast<std::uint32_t>(bits.lo)));
    }
    if (text == general && text == standard && by_writer == text && ShortestText(format, bits) == text) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << format.name << ' ' << PatternHex(format, bits) << ": \"" << text
                                         << "\", the general route's \"" << general << "\", the standard library's \""
                                         << standard << "\"";
}

// The four formats by other names: the writer goes by the encoding.
FloatFormat renamed(const FloatFormat& format) {
    FloatFormat f = format;
    f.name[0] = 'x';
    return f;
}

TEST(WriteShortestText, EveryPatternOfBinary16AndBfloat16) {
    for (const FloatFormat& format : {kBinary16, kBfloat16, renamed(kBinary16)}) {
        for (std::uint64_t code = 0; code < 0x10000; ++code) ASSERT_TRUE(WrittenAsBefore(format, UInt128{code}));
    }
}

TEST(WriteShortestText, RandomPatternsOfBinary64AndBinary32) {
    auto engine = seeded_engine();
    const std::uint64_t count = random_case_count(1'000'000);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t bits = engine();
        ASSERT_TRUE(WrittenAsBefore(kBinary64, UInt128{bits}));
        ASSERT_TRUE(WrittenAsBefore(kBinary32, UInt128{bits >> 32}));
    }
}

// Around each power of two (the shorter interval, and its neighbours on
// the regular one), the extremes of the subnormals and normals, the least
// subnormals on either side of where the general route takes over, the
// integers near 2^precision (exact, then every other one, then every
// fourth), and the integers in fixed notation up to where scientific is
// shorter (10^22 for binary64: beyond a word).
std::vector<std::uint64_t> hard_patterns(const FloatFormat& format) {
    const int p = format.fraction_bits;
    const std::uint64_t sign = std::uint64_t{1} << (format.width - 1);
    const std::uint64_t fraction_mask = (std::uint64_t{1} << p) - 1;
    const std::uint64_t top = static_cast<std::uint64_t>(format.max_biased());
    std::vector<std::uint64_t> patterns;
    for (std::uint64_t biased = 0; biased <= top; ++biased) {
        const std::uint64_t power = biased << p;
        for (const std::uint64_t fraction : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, fraction_mask,
                                             fraction_mask - 1, fraction_mask >> 1, (fraction_mask >> 1) + 1}) {
            patterns.push_back(power | fraction);
        }
    }
    for (std::uint64_t fraction = 0; fraction < 256; ++fraction) patterns.push_back(fraction);
    for (const double near : {0x1p53, 0x1p24, 0x1p64, 1e15, 1e16, 1e17, 1e21, 1e22, 1e23}) {
        for (int step = -64; step <= 64; ++step) {
            if (format.width == 64) {
                patterns.push_back(static_cast<std::uint64_t>(std::bit_cast<std::int64_t>(near) + step));
            } else {
                const auto f = static_cast<float>(near);
                patterns.push_back(static_cast<std::uint64_t>(std::bit_cast<std::int32_t>(f) + step));
            }
        }
    }
    const std::size_t unsigned_count = patterns.size();
    for (std::size_t i = 0; i < unsigned_count; ++i) patterns.push_back(patterns[i] | sign);
    return patterns;
}

TEST(WriteShortestText, HardPatternsOfBinary64AndBinary32) {
    for (const FloatFormat* format : {&kBinary64, &kBinary32}) {
        for (const std::uint64_t bits : hard_patterns(*format)) ASSERT_TRUE(WrittenAsBefore(*format, UInt128{bits}));
    }
}

// Values whose shortest text has the most digits binary64 allows, 17, found
// among random patterns near 1 and across the range, and the integers of
// fixed notation between 2^64 and 10^22, whose exact digits the writer
// works out on two words.
TEST(WriteShortestText, SeventeenDigitsAndIntegersBeyondAWord) {
    auto engine = seeded_engine();
    int seventeen = 0;
    for (std::uint64_t i = 0; i < 200'000; ++i) {
        const std::uint64_t bits = (engine() & 0x000F'FFFF'FFFF'FFFF) | ((1023 + i % 5) << 52);
        const std::string text = written(kBinary64, UInt128{bits});
        if (std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) >= 17) {
            ++seventeen;
            ASSERT_TRUE(WrittenAsBefore(kBinary64, UInt128{bits}));
        }
    }
    EXPECT_GT(seventeen, 1000);
    for (std::uint64_t i = 0; i < 100'000; ++i) {
        // 2^64 to 2^73: integers below 10^22.
        const std::uint64_t bits = (engine() & 0x000F'FFFF'FFFF'FFFF) | ((1023 + 64 + i % 10) << 52);
        ASSERT_TRUE(WrittenAsBefore(kBinary64, UInt128{bits}));
    }
}

// Every binary32 pattern, on several threads: about 4.3 * 10^9 texts
// each way. Against std::to_chars (what ShortestText gave before) alone: the
// general route is held to it in the random tests above and would take an
// hour here.
TEST(WriteShortestText, EveryPatternOfBinary32WhenAsked) {
    if (std::getenv("TAVOLIX_EXHAUSTIVE_BINARY32") == nullptr) GTEST_SKIP() << "set TAVOLIX_EXHAUSTIVE_BINARY32";
    // TAVOLIX_TEST_THREADS threads, else one per processor.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    if (const char* asked = std::getenv("TAVOLIX_TEST_THREADS")) threads = std::max(1, std::atoi(asked));
    std::atomic<std::uint64_t> mismatches{0};
    std::atomic<std::uint64_t> first_mismatch{~std::uint64_t{0}};
    std::vector<std::thread> workers;
    constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            const ShortestTextWriter writer = ShortestWriterFor(kBinary32);
            for (std::uint64_t code = t; code < kPatterns; code += threads) {
                const auto bits = static_cast<std::uint32_t>(code);
                char ours[kShortestTextCapacity], theirs[64];
                char* const ours_end = writer(kBinary32, UInt128{code}, ours);
                const float value = std::bit_cast<float>(bits);
                const bool has_value = (bits & 0x7F80'0000u) != 0x7F80'0000u;
                if (!has_value) continue;  // "INF", "NAN": ShortestText's own words, tested above
                char* const theirs_end = std::to_chars(theirs, theirs + sizeof theirs, value).ptr;
                if (std::string_view(ours, static_cast<std::size_t>(ours_end - ours)) !=
                    std::string_view(theirs, static_cast<std::size_t>(theirs_end - theirs))) {
                    ++mismatches;
                    std::uint64_t seen = first_mismatch.load();
                    while (code < seen && !first_mismatch.compare_exchange_weak(seen, code)) {
                    }
                }
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(mismatches.load(), 0u) << "first at " << PatternHex(kBinary32, UInt128{first_mismatch.load()});
    if (mismatches.load() != 0) {
        EXPECT_TRUE(WrittenAsBefore(kBinary32, UInt128{first_mismatch.load()}));
    }
}

}  // namespace
