#include "tavolix/inspection/dialects.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/random_cases.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/exact/read_number.hpp"
#include "tavolix/format/float_pattern.hpp"
#include "tavolix/format/float_round.hpp"

namespace {

using namespace tavolix;
using tavolix::testing::scaled_case_count;
using tavolix::testing::seeded_engine;

constexpr Dialect kDialects[] = {Dialect::window, Dialect::nasm, Dialect::gas, Dialect::masm, Dialect::avr, Dialect::c};
constexpr ByteOrder kOrders[] = {ByteOrder::big, ByteOrder::little};

UInt128 bits_of(const FloatFormat& format, const char* hex) { return *ParsePatternHex(format, hex); }

UInt128 random_pattern(std::mt19937_64& engine, const FloatFormat& format) {
    return UInt128{engine(), engine()} & UInt128::low_mask(format.width);
}

bool starts_with(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

// The text between the directive and the comment of a line.
std::string operand(const std::string& line, const std::string& directive) {
    const std::size_t end = line.find(line.find("/*") != std::string::npos ? " /*" : " ;");
    return line.substr(directive.size(), end - directive.size());
}

int hex_value(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// The bytes of a list ("0x3F, 0xB9" or MASM's "3Fh, 0B9h"), as one number in
// the given order.
UInt128 bytes_as_pattern(const std::string& list, ByteOrder order) {
    std::vector<int> bytes;
    for (std::size_t at = 0; at < list.size();) {
        std::size_t end = list.find(", ", at);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(at, end - at);
        if (starts_with(item, "0x")) item = item.substr(2);
        if (item.back() == 'h') item = item.substr(item.size() - 3, 2);
        EXPECT_EQ(item.size(), 2u) << list;
        bytes.push_back(hex_value(item[0]) * 16 + hex_value(item[1]));
        at = end + 2;
    }
    if (order == ByteOrder::little) std::reverse(bytes.begin(), bytes.end());
    UInt128 bits;
    for (const int b : bytes) bits = (bits << 8) | UInt128{static_cast<std::uint64_t>(b)};
    return bits;
}

UInt128 hex_float_pattern(const FloatFormat& format, std::string literal, const std::string& suffix) {
    EXPECT_TRUE(literal.size() > suffix.size() && literal.substr(literal.size() - suffix.size()) == suffix) << literal;
    literal.resize(literal.size() - suffix.size());
    const auto number = ParseHexFloat(literal);
    EXPECT_TRUE(number.has_value()) << literal;
    return number ? HexFloatToFormat(format, *number, Rounding::nearest_even) : UInt128{};
}

TEST(PatternDataLines, Binary64IsExactlyTheDoubleLines) {
    auto engine = seeded_engine();
    std::vector<std::uint64_t> patterns{0,
                                        std::uint64_t{1} << 63,
                                        1,
                                        0x3FB999999999999A,
                                        0xC004000000000000,
                                        0x7FF0000000000000,
                                        0xFFF0000000000000,
                                        0x7FF8000000000000,
                                        0x7FF0000000000001,
                                        0xFFEFFFFFFFFFFFFF};
    const std::uint64_t count = scaled_case_count(20'000);
    for (std::uint64_t i = 0; i < count; ++i) patterns.push_back(engine());
    for (const std::uint64_t bits : patterns) {
        for (const Dialect dialect : kDialects) {
            for (const ByteOrder order : kOrders) {
                ASSERT_EQ(PatternDataLines(kBinary64, bits, dialect, order, "c"),
                          DialectLines(ImageFromBits(bits), dialect, order, {}, "c"))
                    << bits << " " << static_cast<int>(dialect) << " " << static_cast<int>(order);
            }
        }
    }
}

TEST(PatternDataLines, WorkedLinesInEveryFormat) {
    struct Case {
        const FloatFormat* format;
        const char* bits;
        Dialect dialect;
        ByteOrder order;
        const char* comment;
        std::vector<std::string> lines;
    } cases[] = {
        {&kBinary16, "3C00", Dialect::nasm, ByteOrder::little, "1", {"dw 0x3C00 ; 1", "db 0x00, 0x3C ; 1"}},
        {&kBinary16, "3C00", Dialect::gas, ByteOrder::big, "1", {".short 0x3C00 /* 1 */", ".byte 0x3C, 0x00 /* 1 */"}},
        {&kBinary16, "BC00", Dialect::masm, ByteOrder::little, "-1", {"WORD 0BC00h ; -1"}},
        {&kBinary16, "3C00", Dialect::avr, ByteOrder::little, "1", {".db 0x00, 0x3C ; 1"}},
        {&kBinary16,
         "3C00",
         Dialect::c,
         ByteOrder::little,
         "1",
         {"static const uint16_t bits = UINT16_C(0x3C00); /* 1 */",
          "static const _Float16 value = 0x1p+0f16; /* 1 */"}},
        {&kBinary16, "3C00", Dialect::window, ByteOrder::big, "1", {}},
        {&kBfloat16,
         "3DCD",
         Dialect::c,
         ByteOrder::big,
         "0.1",
         {"static const uint16_t bits = UINT16_C(0x3DCD); /* bfloat16, no C type: 0.1 */"}},
        {&kBfloat16, "3DCD", Dialect::masm, ByteOrder::big, "0.1", {"WORD 3DCDh ; 0.1"}},
        {&kBinary32,
         "3DCCCCCD",
         Dialect::nasm,
         ByteOrder::little,
         "0.1",
         {"dd 0x3DCCCCCD ; 0.1", "db 0xCD, 0xCC, 0xCC, 0x3D ; 0.1"}},
        {&kBinary32, "3DCCCCCD", Dialect::masm, ByteOrder::little, "0.1", {"REAL4 3DCCCCCDr ; 0.1"}},
        {&kBinary32,
         "3DCCCCCD",
         Dialect::c,
         ByteOrder::big,
         "0.1",
         {"static const uint32_t bits = UINT32_C(0x3DCCCCCD); /* 0.1 */",
          "static const float value = 0x1.99999ap-4f; /* 0.1 */"}},
        {&kBinary32,
         "FF800000",
         Dialect::c,
         ByteOrder::big,
         "-INF",
         {"static const uint32_t bits = UINT32_C(0xFF800000); /* -INF */",
          "static const float value = -INFINITY; /* -INF */"}},
        {&kX87,
         "3FFBCCCCCCCCCCCCCCCD",
         Dialect::nasm,
         ByteOrder::little,
         "0.1",
         {"dt 0x1.999999999999999ap-4 ; 0.1", "db 0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F ; 0.1"}},
        // An unnormal: no literal gives it, only its bytes.
        {&kX87,
         "40004000000000000000",
         Dialect::nasm,
         ByteOrder::big,
         "1",
         {"db 0x40, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 ; 1"}},
        {&kX87,
         "3FFBCCCCCCCCCCCCCCCD",
         Dialect::gas,
         ByteOrder::little,
         "0.1",
         {".byte 0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F /* 0.1 */"}},
        {&kX87, "BFFF8000000000000000", Dialect::masm, ByteOrder::little, "-1", {"REAL10 0BFFF8000000000000000r ; -1"}},
        {&kX87,
         "3FFBCCCCCCCCCCCCCCCD",
         Dialect::c,
         ByteOrder::little,
         "0.1",
         {"static const uint8_t bytes[10] = {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}; /* 0.1 */",
          "static const long double value = 0x1.999999999999999ap-4L; /* 0.1 */"}},
        {&kX87,
         "7FFF0000000000000000",
         Dialect::c,
         ByteOrder::big,
         "NAN",
         {"static const uint8_t bytes[10] = {0x7F, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}; /* NAN */"}},
        {&kBinary128,
         "3FFF8000000000000000000000000000",
         Dialect::nasm,
         ByteOrder::big,
         "1.5",
         {"do 0x1.8p+0 ; 1.5",
          "db 0x3F, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 ; 1.5"}},
        {&kBinary128,
         "3FFF8000000000000000000000000000",
         Dialect::gas,
         ByteOrder::little,
         "1.5",
         {".octa 0x3FFF8000000000000000000000000000 /* 1.5 */",
          ".byte 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xFF, 0x3F "
          "/* 1.5 */"}},
        {&kBinary128,
         "3FFF8000000000000000000000000000",
         Dialect::masm,
         ByteOrder::little,
         "1.5",
         {"BYTE 00h, 00h, 00h, 00h, 00h, 00h, 00h, 00h, 00h, 00h, 00h, 00h, 00h, 80h, 0FFh, 3Fh ; 1.5"}},
        {&kBinary128,
         "7FFF8000000000000000000000000000",
         Dialect::c,
         ByteOrder::big,
         "NAN",
         {"static const uint8_t bytes[16] = {0x7F, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, "
          "0x00, 0x00, 0x00, 0x00}; /* NAN */",
          "static const __float128 value = NAN; /* NAN */"}},
        {&kBinary128,
         "3FFF8000000000000000000000000000",
         Dialect::c,
         ByteOrder::big,
         "1.5",
         {"static const uint8_t bytes[16] = {0x3F, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, "
          "0x00, 0x00, 0x00, 0x00}; /* 1.5 */",
          "static const __float128 value = 0x1.8p+0Q; /* 1.5 */"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PatternDataLines(*c.format, bits_of(*c.format, c.bits), c.dialect, c.order, c.comment), c.lines)
            << c.format->name << " " << c.bits << " " << static_cast<int>(c.dialect);
    }
}

// Every line of every dialect gives back the pattern: byte lists in their
// order, whole words as the pattern's digits, literals read back.
void expect_lines_give_pattern(const FloatFormat& format, UInt128 bits, ByteOrder order) {
    const std::string hex = PatternHex(format, bits);
    const std::string where = std::string(format.name) + " " + hex;
    for (const Dialect dialect : kDialects) {
        if (dialect == Dialect::window) continue;
        const auto lines = PatternDataLines(format, bits, dialect, order, "x");
        ASSERT_FALSE(lines.empty()) << where;
        for (const std::string& line : lines) {
            for (const char* list : {"db ", ".byte ", ".db ", "BYTE "}) {
                if (starts_with(line, list)) {
                    EXPECT_EQ(bytes_as_pattern(operand(line, list), order), bits) << line;
                }
            }
            for (const char* word : {"dw 0x", "dd 0x", "dq 0x", ".short 0x", ".long 0x", ".quad 0x", ".octa 0x"}) {
                if (starts_with(line, word)) {
                    EXPECT_EQ(operand(line, word), hex) << line;
                }
            }
            for (const char* real : {"WORD ", "REAL4 ", "REAL8 ", "REAL10 "}) {
                if (!starts_with(line, real)) continue;
                std::string digits = operand(line, real);
                digits.pop_back();  // 'h' or 'r'
                if (digits.size() > hex.size()) {
                    EXPECT_EQ(digits[0], '0') << line;
                    EXPECT_GE(digits[1], 'A') << line;
                    digits.erase(0, 1);
                }
                EXPECT_EQ(digits, hex) << line;
            }
            for (const char* literal : {"dt ", "do "}) {
                if (starts_with(line, literal)) {
                    EXPECT_EQ(hex_float_pattern(format, operand(line, literal), ""), bits);
                }
            }
            if (starts_with(line, "static const uint8_t bytes[")) {
                const std::size_t open = line.find('{');
                EXPECT_EQ(bytes_as_pattern(line.substr(open + 1, line.find('}') - open - 1), order), bits) << line;
            }
        }
    }
}

TEST(PatternDataLines, EveryLineGivesThePatternBack) {
    auto engine = seeded_engine();
    const std::uint64_t count = scaled_case_count(2'000);
    for (const FloatFormat* format : ProcessorFormats()) {
        for (std::uint64_t i = 0; i < count; ++i) {
            const UInt128 bits = random_pattern(engine, *format);
            for (const ByteOrder order : kOrders) expect_lines_give_pattern(*format, bits, order);
        }
    }
}

// The C value line's literal reads back to the pattern (the infinities and
// the payload-free quiet NaN by name), for the patterns a literal gives.
TEST(PatternDataLines, CLiteralsReadBack) {
    struct Suffix {
        const FloatFormat* format;
        const char* type;
        const char* suffix;
    } suffixes[] = {{&kBinary16, "_Float16", "f16"},
                    {&kBinary32, "float", "f"},
                    {&kBinary64, "double", ""},
                    {&kX87, "long double", "L"},
                    {&kBinary128, "__float128", "Q"}};
    auto engine = seeded_engine();
    const std::uint64_t count = scaled_case_count(2'000);
    for (const Suffix& s : suffixes) {
        const std::string start = "static const " + std::string(s.type) + " value = ";
        for (std::uint64_t i = 0; i < count; ++i) {
            const UInt128 bits = random_pattern(engine, *s.format);
            const auto lines = PatternDataLines(*s.format, bits, Dialect::c, ByteOrder::little, "x");
            const FloatClass c = ClassOf(*s.format, bits);
            const UInt128 nan = DefaultNaNBits(*s.format) & UInt128::low_mask(s.format->width - 1);
            const bool named = c == FloatClass::infinity || (c == FloatClass::quiet_nan && bits == nan);
            const bool literal = c == FloatClass::zero || c == FloatClass::subnormal || c == FloatClass::normal;
            ASSERT_EQ(lines.size(), named || literal ? 2u : 1u) << PatternHex(*s.format, bits);
            if (!literal) continue;
            ASSERT_TRUE(starts_with(lines[1], start)) << lines[1];
            const std::string value = lines[1].substr(start.size(), lines[1].find(';') - start.size());
            EXPECT_EQ(hex_float_pattern(*s.format, value, s.suffix), bits) << lines[1];
        }
    }
}

TEST(PatternBytes, MostSignificantFirstOrLast) {
    const UInt128 bits = bits_of(kX87, "3FFBCCCCCCCCCCCCCCCD");
    EXPECT_EQ(PatternBytes(kX87, bits, ByteOrder::big),
              (std::vector<std::uint8_t>{0x3F, 0xFB, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCD}));
    EXPECT_EQ(PatternBytes(kBinary16, UInt128{0x3C00}, ByteOrder::little), (std::vector<std::uint8_t>{0x00, 0x3C}));
    EXPECT_EQ(PatternBytes(kBinary128, UInt128{1}, ByteOrder::little).front(), 1);
    EXPECT_EQ(PatternBytes(kBinary128, UInt128{1}, ByteOrder::little).size(), 16u);
}

TEST(PatternBytes, FourBitCodesInTheNibbleTheOrderGivesTheFirstOfAPair) {
    EXPECT_EQ(PatternBytes(kE2M1, UInt128{0x5}, ByteOrder::little), (std::vector<std::uint8_t>{0x05}));
    EXPECT_EQ(PatternBytes(kE2M1, UInt128{0x5}, ByteOrder::big), (std::vector<std::uint8_t>{0x50}));
    EXPECT_EQ(PatternBytes(kE2M3, UInt128{0x3F}, ByteOrder::big), (std::vector<std::uint8_t>{0x3F}));
    const auto lines = PatternDataLines(kE2M1, UInt128{0x5}, Dialect::nasm, ByteOrder::big, "3");
    EXPECT_EQ(lines, (std::vector<std::string>{"db 0x50 ; 3"}));
}

}  // namespace
