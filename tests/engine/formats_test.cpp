// Format names, the presets' groups and the table of every code.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tavolix/format/formats.hpp"
#include "tavolix/inspection/code_table.hpp"

using namespace tavolix;

namespace {

TEST(ParseFormat, NamesDescriptionsAndTheirCanonicalNames) {
    struct Case {
        const char* text;
        const char* name;  // canonical, or the start of the error
        bool accepted;
    } cases[] = {
        {"float8_e4m3fn", "e4m3fn", true},
        {"e5m10", "binary16", true},  // a description of a preset is the preset
        {"e8m23", "binary32", true},
        {"e4m3,bias=8,nan=negzero", "e4m3fnuz", true},
        {"e4m3b11fnuz", "e4m3b11fnuz", true},
        {"e5m2fn", "e5m2fn", true},
        {"e3m3fnu", "e3m3fnu", true},
        {"e4m3,bias=9", "e4m3,bias=9", true},
        {"e5m2,sign=no,nan=none", "e5m2,nan=none,sign=no", true},  // one order of settings
        {"binary32,container=64", "binary32,container=64", true},
        {"e4m0", "e4m0", true},      // no fraction: no subnormals, as E8M0
        {"E4M3FN", "e4m3fn", true},  // names in either case
        {"Float8_E5M2", "e5m2", true},
        {"E4M3,BIAS=9", "e4m3,bias=9", true},
        {"x87,bias=16383", "x87", true},  // the stored integer bit counts among the code's bits
        {"x87,container=80", "x87", true},
        {"x87,container=96", "x87,container=96", true},
        {"e4m3,colour=red", "unknown setting", false},
        {"e16m3", "the exponent must have 1 to 15 bits", false},
        {"e8m113", "a format has at most 112 fraction bits", false},
        {"e4m3,bias=-40000", "the bias puts values beyond binary128's range", false},
        {"e3m2,nan=negzero,sign=no", "nan=negzero needs a sign bit", false},
        {"e4m3,container=4", "the container must hold", false},
        {"f4m3", "unknown format", false},
        {"e4m3xyz", "unknown suffix", false},
        {"", "unknown format", false},
    };
    for (const Case& c : cases) {
        const ParsedFormat parse = ParseFormat(c.text);
        ASSERT_EQ(parse.format.has_value(), c.accepted) << c.text << ": " << parse.error;
        if (c.accepted) {
            EXPECT_EQ(std::string(parse.format->name), c.name) << c.text;
            // The canonical name reads back to the very same format.
            const ParsedFormat again = ParseFormat(parse.format->name);
            ASSERT_TRUE(again.format) << parse.format->name;
            EXPECT_TRUE(SameEncoding(*again.format, *parse.format)) << c.text;
        } else {
            EXPECT_EQ(parse.error.rfind(c.name, 0), 0U) << c.text << ": " << parse.error;
        }
    }
}

TEST(FormatGroups, EveryPresetOnceAndItsGroupFound) {
    std::set<std::string> seen;
    for (const FormatGroup& group : FormatGroups()) {
        for (const FloatFormat* format : group.formats) {
            EXPECT_TRUE(seen.insert(format->name).second) << format->name;
            EXPECT_EQ(GroupOf(*format), &group) << format->name;
        }
    }
    EXPECT_EQ(seen.size(), ProcessorFormats().size() + MachineLearningFormats().size());
    EXPECT_STREQ(GroupOf(*ParseFormat("e5m10").format)->name, "ieee");
    EXPECT_EQ(GroupOf(*ParseFormat("e4m3,bias=9").format), nullptr);
}

TEST(CodeTable, EveryCodeWithItsFieldsValueAndClass) {
    const std::vector<CodeRow> e4m3fn = CodeTableRows(kE4M3FN);
    ASSERT_EQ(e4m3fn.size(), 256U);
    const auto cells = [](const CodeRow& row) { return std::vector<std::string>(row.cells.begin(), row.cells.end()); };
    EXPECT_EQ(cells(e4m3fn[0x00]), (std::vector<std::string>{"00", "0 0000 000", "0", "zero"}));
    EXPECT_EQ(cells(e4m3fn[0x01]), (std::vector<std::string>{"01", "0 0000 001", "0.001953125", "subnormal"}));
    EXPECT_EQ(cells(e4m3fn[0x7E]), (std::vector<std::string>{"7E", "0 1111 110", "448", "normal"}));
    EXPECT_EQ(cells(e4m3fn[0xFF]).back(), "NaN");
    EXPECT_EQ(cells(e4m3fn[0x80])[2], "-0");

    const std::vector<CodeRow> e2m1 = CodeTableRows(kE2M1);
    ASSERT_EQ(e2m1.size(), 16U);
    EXPECT_EQ(cells(e2m1[7]), (std::vector<std::string>{"7", "0 11 1", "6", "normal"}));
    EXPECT_EQ(cells(e2m1[0xF])[2], "-6");

    // No sign, no fraction: the bits are the exponent alone; the smallest
    // value's long exact text is shortened, and kept whole beside it.
    const std::vector<CodeRow> e8m0 = CodeTableRows(kE8M0FNU);
    ASSERT_EQ(e8m0.size(), 256U);
    EXPECT_EQ(e8m0[0x7F].cells[1], "01111111");
    EXPECT_EQ(e8m0[0x7F].cells[2], "1");
    EXPECT_EQ(e8m0[0xFF].cells[3], "NaN");
    EXPECT_NE(e8m0[0].cells[2].find("e-39"), std::string::npos);
    EXPECT_EQ(e8m0[0].exact_value.rfind("0.0000000000000000000000000000000000000058774717541114375", 0), 0U);

    EXPECT_EQ(CodeTableRows(*ParseFormat("e2m3").format).size(), 64U);
    EXPECT_TRUE(CodeTableRows(kBinary16).empty());
    EXPECT_EQ(NoCodeTableText(kTF32), "tf32 has 19-bit codes: codes are listed for formats of at most 8 bits");
    EXPECT_EQ(CodeInputText(kE2M1, 5), "0x5");
}

}  // namespace
