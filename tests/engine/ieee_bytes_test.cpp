#include "tavolix/legacy/ieee_bytes.hpp"

#include <gtest/gtest.h>
#include "tavolix/support/text.hpp"

namespace {

using tavolix::ImageHex;
using tavolix::kFailureFill;
using tavolix::ParseIEEE;
using tavolix::TIEEEBytes;

TEST(ParseIEEE, ReadsSixteenDigitsOfEitherCase) {
    const TIEEEBytes want{0x3F, 0xF0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    for (const char* text : {"3FF0123456789ABC", "3ff0123456789abc", "3fF0123456789aBc"}) {
        TIEEEBytes image{};
        EXPECT_TRUE(ParseIEEE(text, image)) << text;
        EXPECT_EQ(image, want) << text;
    }
    TIEEEBytes image{};
    EXPECT_TRUE(ParseIEEE("0000000000000000", image));
    EXPECT_EQ(image, TIEEEBytes{});
    EXPECT_TRUE(ParseIEEE("FFFFFFFFFFFFFFFF", image));
    EXPECT_EQ(ImageHex(image), "FFFFFFFFFFFFFFFF");
}

TEST(ParseIEEE, RejectsAnythingElseWithTheFailureFill) {
    const std::string nul_inside(
        "3FF0000000\0"
        "00000",
        16);
    for (const std::string& text : std::initializer_list<std::string>{
             "", "3FF000000000000", "3FF00000000000000", "3FF000000000000 ", "-3FF000000000000", "0x3FF00000000000",
             "3FF000000000000G", "3FF00000000000,0", "3FF00000000000\xC3\xA9", nul_inside}) {
        TIEEEBytes image{1, 2, 3, 4, 5, 6, 7, 8};
        EXPECT_FALSE(ParseIEEE(text, image)) << text;
        EXPECT_EQ(image, kFailureFill) << text;
    }
}

TEST(HexText, PadsButNeverCuts) {
    EXPECT_EQ(tavolix::HexText(10, 2), "0A");
    EXPECT_EQ(tavolix::HexText(255, 2), "FF");
    EXPECT_EQ(tavolix::HexText(0, 2), "00");
    EXPECT_EQ(tavolix::HexText(1, 3), "001");
    EXPECT_EQ(tavolix::HexText(1023, 3), "3FF");
    EXPECT_EQ(tavolix::HexText(2047, 3), "7FF");
    EXPECT_EQ(tavolix::HexText(0x12345, 2), "12345");
}

TEST(ImageBits, RoundTripsMostSignificantByteFirst) {
    const auto image = tavolix::ImageFromBits(0x0102030405060708u);
    EXPECT_EQ(image, (TIEEEBytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(tavolix::ImageBits(image), 0x0102030405060708u);
}

}  // namespace
