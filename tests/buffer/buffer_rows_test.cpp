/*
 * Checks that elements cut from raw bytes, and what is derived from them, come out as expected.
 * Byte buffers go through the stream in pieces of several sizes, and the results are held against
 * a single feed and against random access by index. Further tests start from bit patterns written
 * by hand and follow them into a printed row, a value filter, a running summary and a comparison
 * by value. The expected results are literals worked out from the encodings, except in the random
 * comparison test, where doubles act as the reference.
 */
#include "tavolix/buffer/buffer_rows.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tavolix/buffer/element_stream.hpp"
#include "tavolix/format/formats.hpp"

namespace tavolix {
namespace {

// Every element the stream gives for `bytes` fed in pieces of `piece` bytes.
std::vector<Element> elements_of(const std::vector<std::uint8_t>& bytes, const ElementStreamOptions& options,
                                 std::size_t piece, int* trailing = nullptr) {
    ElementStream stream(options);
    std::vector<Element> out;
    // The piece size must be above zero, or the loop never advances. The last piece is cut to the
    // bytes left: 103 bytes in pieces of 7 make 14 full feeds and one of 5.
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::size_t n = std::min(piece, bytes.size() - at);
        stream.feed(std::span(bytes).subspan(at, n), [&](const Element& e) { out.push_back(e); });
    }
    // Read only after the last feed, since a partial element in mid-stream may still be completed
    // by the next piece.
    if (trailing != nullptr) *trailing = stream.trailing_bytes();
    return out;
}

TEST(ElementStream, GivesTheSameElementsHoweverTheBytesArrive) {
    std::vector<std::uint8_t> bytes(103);
    // The factor 37 is odd, so the 103 bytes are all different modulo 256, and an element read
    // from the wrong place gets different bits.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 1);
    struct Case {
        ElementStreamOptions options;
        std::size_t elements;
        int trailing;
    };
    // Options run: bits, big-endian, low nibble first, start offset, stride (0 means packed),
    // count. Trailing bytes are those of an element that was begun but not finished. With stride 6
    // the next slot would begin at 103, so the gap after the last element counts as 0. A count
    // ends the stream: two 128-bit elements take 32 bytes, and the 71 after them are not trailing.
    const Case cases[] = {
        {{32, false, true, 0, 0, {}}, 25, 3},  // 103 = 25 * 4 + 3
        {{32, true, true, 3, 0, {}}, 25, 0},   // after 3 bytes, 100 left
        {{16, false, true, 1, 6, {}}, 17, 0},  // every 6 bytes from 1: 1, 7, ..., 97 (99..100 is the last)
        {{80, false, true, 0, 16, {}}, 6, 7},  // x87 in 16-byte slots; the 7th begins at 96 with 7 bytes
        {{128, false, true, 0, 0, 2}, 2, 0},   // count
        {{4, false, false, 0, 0, 5}, 5, 0},    // nibbles, high first
    };
    for (const Case& c : cases) {
        int trailing_whole = 0;
        const std::vector<Element> whole = elements_of(bytes, c.options, bytes.size(), &trailing_whole);
        // Stops the test on a wrong count, because the loops below index both results by the same
        // i.
        ASSERT_EQ(whole.size(), c.elements) << c.options.element_bits;
        EXPECT_EQ(trailing_whole, c.trailing) << c.options.element_bits;
        // Random access gives the same elements.
        ASSERT_EQ(ElementCount(bytes.size(), c.options), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            const Element at = ElementAt(bytes, c.options, i);
            EXPECT_EQ(at.bits, whole[i].bits);
            EXPECT_EQ(at.offset, whole[i].offset);
            EXPECT_EQ(at.nibble, whole[i].nibble);
        }
        // None of these sizes is a multiple of 4, so 32-bit elements straddle feeds and the stream
        // has to carry bytes over.
        for (const std::size_t piece : {1U, 3U, 7U}) {
            int trailing = 0;
            const std::vector<Element> pieces = elements_of(bytes, c.options, piece, &trailing);
            ASSERT_EQ(pieces.size(), whole.size());
            EXPECT_EQ(trailing, trailing_whole);
            for (std::size_t i = 0; i < whole.size(); ++i) {
                // Offsets must count from the start of the whole input, not from the piece that
                // completed the element.
                EXPECT_EQ(pieces[i].bits, whole[i].bits);
                EXPECT_EQ(pieces[i].offset, whole[i].offset);
                EXPECT_EQ(pieces[i].index, i);
            }
        }
    }
    // The bytes themselves, in either order and either nibble order.
    const std::vector<std::uint8_t> four{0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(elements_of(four, {32, false, true, 0, 0, {}}, 4)[0].bits, UInt128{0x78563412});
    EXPECT_EQ(elements_of(four, {32, true, true, 0, 0, {}}, 4)[0].bits, UInt128{0x12345678});
    // Fed byte by byte, the 24-bit element is complete at the third byte; the fourth alone yields
    // nothing.
    EXPECT_EQ(elements_of(four, {24, true, true, 0, 0, {}}, 1)[0].bits, UInt128{0x123456});
    const auto low_first = elements_of(four, {4, false, true, 0, 0, {}}, 4);
    ASSERT_EQ(low_first.size(), 8U);
    EXPECT_EQ(low_first[0].bits, UInt128{2});
    EXPECT_EQ(low_first[1].bits, UInt128{1});
    EXPECT_EQ(low_first[1].nibble, 1);
    EXPECT_EQ(low_first[1].offset, 0U);
    EXPECT_EQ(elements_of(four, {4, false, false, 0, 0, {}}, 4)[0].bits, UInt128{1});
    // 6-bit codes from the lowest bit of 0x563412 up: 0x12, 0x10 | 0x34 << 2 & 0x3F, ...
    const auto sixes = elements_of(four, {6, false, true, 0, 0, {}}, 1);
    ASSERT_EQ(sixes.size(), 4U);
    const unsigned group = 0x563412;
    // The four codes are 0x12, 0x10, 0x23 and 0x15. Three bytes hold exactly four codes, so the
    // lone fourth byte gives none.
    for (unsigned n = 0; n < 4; ++n) EXPECT_EQ(sixes[n].bits, UInt128{(group >> (6 * n)) & 0x3F}) << n;
}

TEST(ElementStream, RefusesWhatItCannotStream) {
    // A null result means the options are accepted; otherwise the result is non-null.
    EXPECT_EQ(ElementStreamRefusal({32, false, true, 0, 0, {}}), nullptr);
    EXPECT_EQ(ElementStreamRefusal({6, false, true, 0, 0, {}}), nullptr);
    EXPECT_NE(ElementStreamRefusal({5, false, true, 0, 0, {}}), nullptr);
    EXPECT_NE(ElementStreamRefusal({136, false, true, 0, 0, {}}), nullptr);
    // An 8-byte element does not fit a stride of 4 bytes.
    EXPECT_NE(ElementStreamRefusal({64, false, true, 0, 4, {}}), nullptr);
}

TEST(FillRow, WritesEachKindOfElement) {
    struct Case {
        const char* type;
        UInt128 bits;
        const char* hex;
        const char* class_name;
        const char* shortest;
        const char* exact;
    };
    const Case cases[] = {
        {"binary32", 0x3DCCCCCD, "3DCCCCCD", "normal", "0.1", "0.100000001490116119384765625"},
        {"e4m3fn", 0x7F, "7F", "NaN", "NAN", "NAN"},
        {"binary16", 0x0001, "0001", "subnormal", "6e-08", "0.000000059604644775390625"},
        {"e2m1", 0xF, "F", "normal", "-6", "-6"},
        {"tf32", 0x3F800001, "3F800001", "not a code", "", ""},
        {"int16", 0xFFFE, "FFFE", "integer", "-2", "-2"},
        {"int64", UInt128{0x8000000000000000}, "8000000000000000", "integer", "-9223372036854775808",
         "-9223372036854775808"},
        {"uint8", 0xFF, "FF", "integer", "255", "255"},
        {"bool", 0x02, "02", "bool", "true", "true"},
    };
    // One row serves all cases, so FillRow must overwrite what the previous case left: the tf32
    // case expects empty texts right after "-6" was written.
    BufferRow row;
    for (const Case& c : cases) {
        const ElementType type = *ParseElementType(c.type).type;
        Element element;
        element.bits = c.bits;
        FillRow(type, element, true, row);
        EXPECT_EQ(row.hex, c.hex) << c.type;
        // Compares the characters; EXPECT_EQ on two C strings would compare pointers.
        EXPECT_STREQ(row.class_name, c.class_name) << c.type;
        EXPECT_EQ(row.shortest, c.shortest) << c.type;
        EXPECT_EQ(row.exact, c.exact) << c.type;
    }
    EXPECT_FALSE(ParseElementType("int7").type);
    EXPECT_NE(ParseElementType("int7").error.find("uint8"), std::string::npos);
}

TEST(ValueFilter, KeepsTheNumbersOfARangeAndTheKindsAsked) {
    const FloatFormat& f = kE4M3FN;  // max 448, NaN 0x7F, no infinity
    const auto keeps = [&](const char* filter, UInt128 bits) {
        // A filter that fails to parse is reported here and then yields false, so an EXPECT_FALSE
        // below cannot pass unnoticed on a bad filter.
        const ParsedFilter parsed = ParseValueFilter(filter, f);
        EXPECT_TRUE(parsed.filter) << filter << ": " << parsed.error;
        return parsed.filter && FilterKeeps(*parsed.filter, f, bits);
    };
    // 0x38 is 1, 0x39 is 1.125, 0x7E is 448, 0x01 the smallest subnormal, 0x80 -0.
    EXPECT_TRUE(keeps("1..1.125", 0x38));
    EXPECT_TRUE(keeps("1..1.125", 0x39));
    EXPECT_FALSE(keeps("1.01..1.12", 0x38));
    EXPECT_FALSE(keeps("1.01..1.12", 0x39));  // nothing of the format lies within
    EXPECT_TRUE(keeps("400..", 0x7E));
    EXPECT_FALSE(keeps("449..", 0x7E));  // beyond every number
    EXPECT_TRUE(keeps("..-1e9", 0x00) == false);
    // Bounds compare by value, so -0 lies within even though its pattern is 0x80.
    EXPECT_TRUE(keeps("-0..0", 0x80));
    EXPECT_FALSE(keeps("..", 0x7F));  // NaN lies in no range
    EXPECT_TRUE(keeps("nan", 0x7F));
    EXPECT_TRUE(keeps("subnormal", 0x01));
    EXPECT_TRUE(keeps("zero", 0x80));
    EXPECT_FALSE(keeps("normal", 0x01));
    // Infinities lie only on an open side.
    EXPECT_TRUE(ParseValueFilter("1..", kBinary16).filter &&
                FilterKeeps(*ParseValueFilter("1..", kBinary16).filter, kBinary16, 0x7C00));
    // 1e9 is beyond the largest binary16 number, yet a written bound still keeps infinity out.
    EXPECT_FALSE(FilterKeeps(*ParseValueFilter("1..1e9", kBinary16).filter, kBinary16, 0x7C00));
    EXPECT_FALSE(ParseValueFilter("big", f).filter);
    EXPECT_FALSE(ParseValueFilter("1..x", f).filter);
    // A negative bound of an unsigned format: every value lies above it.
    EXPECT_TRUE(FilterKeeps(*ParseValueFilter("-5..", kE8M0FNU).filter, kE8M0FNU, 0x00));
}

TEST(SummaryBuilder, CountsClassesAndFindsTheEnds) {
    // binary16: -2, +inf, NaN, 1, -0, 0.5, subnormal, NaN.
    const std::uint16_t patterns[] = {0xC000, 0x7C00, 0x7E00, 0x3C00, 0x8000, 0x3800, 0x0001, 0xFE00};
    SummaryBuilder builder(kBinary16);
    // Two bytes per element, hence the offset 2 * i.
    for (std::uint64_t i = 0; i < std::size(patterns); ++i) builder.add(Element{i, 2 * i, 0, patterns[i]});
    const BufferSummary& s = builder.summary();
    EXPECT_EQ(s.count, 8U);
    EXPECT_EQ(s.per_class[static_cast<int>(FloatClass::normal)], 3U);
    EXPECT_EQ(s.per_class[static_cast<int>(FloatClass::quiet_nan)], 2U);
    EXPECT_EQ(s.nans, 2U);
    EXPECT_EQ(s.nan_indices, (std::vector<std::uint64_t>{2, 7}));
    EXPECT_EQ(s.infinity_indices, (std::vector<std::uint64_t>{1}));
    ASSERT_TRUE(s.smallest && s.largest);
    EXPECT_EQ(s.smallest->index, 0U);
    // The largest is 1 at index 3, not the infinity at index 1: the ends are taken over finite
    // numbers.
    EXPECT_EQ(s.largest->index, 3U);
}

// Against the values as doubles, which hold every value of these formats.
TEST(CompareValues, AgreesWithTheValuesThemselves) {
    // The fixed seed repeats the same patterns on each run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    for (const FloatFormat* f : {&kBinary16, &kBfloat16, &kE4M3FN, &kE5M2FNUZ, &kE2M1, &kE8M0FNU, &kTF32}) {
        const auto value = [&](UInt128 bits) {
            const auto v = ValueOf(*f, bits);
            // The value is significand * 2^exponent, with the sign applied last. Only the low 64
            // bits of the significand are read, which is enough for these narrow formats.
            return std::ldexp(static_cast<double>(v->significand.lo), v->exponent) * (v->negative ? -1.0 : 1.0);
        };
        for (int i = 0; i < 20000; ++i) {
            // The first mask keeps the format's width, the second clears its low padding bits,
            // since a pattern with padding set may be no code at all. The shift needs a width
            // below 64.
            UInt128 a{random() & ((std::uint64_t{1} << f->width) - 1) & ~((std::uint64_t{1} << f->padding_bits) - 1)};
            UInt128 b{random() & ((std::uint64_t{1} << f->width) - 1) & ~((std::uint64_t{1} << f->padding_bits) - 1)};
            // Patterns without a numeric value have no place in the order and are skipped.
            if (!ValueOf(*f, a) || !ValueOf(*f, b)) continue;
            const double x = value(a), y = value(b);
            const int order = CompareValues(*f, a, b);
            // Only the sign of the result is relied on, so it is reduced to -1, 0 or 1 first.
            EXPECT_EQ((order > 0) - (order < 0), x < y ? -1 : (x == y ? 0 : 1)) << f->name << " " << x << " " << y;
        }
    }
}

TEST(CompareValues, OrdersByValue) {
    EXPECT_EQ(CompareValues(kBinary16, 0x8000, 0x0000), 0);
    // -1 against the smallest subnormal: the larger raw pattern is the smaller value.
    EXPECT_LT(CompareValues(kBinary16, 0xBC00, 0x0001), 0);
    // The largest subnormal sits directly below the smallest normal.
    EXPECT_LT(CompareValues(kBinary16, 0x03FF, 0x0400), 0);
    // -1 is above -2, though its pattern is smaller: among negatives the pattern order reverses.
    EXPECT_GT(CompareValues(kBinary16, 0xBC00, 0xC000), 0);
    // 1 against 2 in x87: the low 64 bits are equal, so the high word has to decide.
    EXPECT_LT(CompareValues(kX87, UInt128{0x3FFF, 0x8000000000000000}, UInt128{0x4000, 0x8000000000000000}), 0);
}

}  // namespace
}  // namespace tavolix
