#include "pattern_bits.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using tavolix::web::FlipBit;
using tavolix::web::PatternBitsJson;

TEST(PatternBits, BitsAndFieldsOfEachKindOfFormat) {
    std::string answer;
    ASSERT_TRUE(PatternBitsJson("binary16", "3C01", answer));
    EXPECT_EQ(answer, R"({"bits": "0011110000000001", "fields": [{"name": "sign", "bits": 1}, )"
                      R"({"name": "exponent", "bits": 5}, {"name": "fraction", "bits": 10}]})");
    // The x87 format stores its integer bit: a field of its own.
    ASSERT_TRUE(PatternBitsJson("x87", "3FFF8000000000000000", answer));
    EXPECT_NE(answer.find(R"({"name": "integer", "bits": 1}, {"name": "fraction", "bits": 63})"), std::string::npos);
    const std::string start = R"({"bits": ")";
    EXPECT_EQ(answer.find('"', start.size()), start.size() + 80);  // eighty digits
}

TEST(PatternBits, FlipsTheBitCountedFromTheSign) {
    struct Case {
        const char *format, *hex, *index, *flipped;
    } cases[] = {
        {"binary64", "3FF0000000000000", "0", "BFF0000000000000"},
        {"binary64", "3FF0000000000000", "63", "3FF0000000000001"},
        {"binary32", "3DCCCCCD", "31", "3DCCCCCC"},
        {"binary128", "00000000000000000000000000000000", "127", "00000000000000000000000000000001"},
        {"x87", "3FFF8000000000000000", "16", "3FFF0000000000000000"},  // the integer bit
        {"e8m0fnu", "7F", "0", "0xFF"},                                 // no sign: the exponent's top bit
        {"tf32", "3F800000", "18", "3F802000"},                         // the fraction's lowest, over the padding
        {"e3m3", "18", "0", "0x58"},                                    // a format described, seven bits
    };
    for (const Case& c : cases) {
        std::string answer;
        ASSERT_TRUE(FlipBit(c.format, c.hex, c.index, answer)) << c.hex << " bit " << c.index;
        EXPECT_EQ(answer, c.flipped);
    }
}

TEST(PatternBits, RefusesWhatIsNoPatternOrNoBit) {
    std::string answer;
    EXPECT_FALSE(PatternBitsJson("binary65", "3FF0000000000000", answer));
    EXPECT_FALSE(PatternBitsJson("binary64", "3FF00000", answer));
    EXPECT_FALSE(PatternBitsJson("binary64", "3FF000000000000G", answer));
    for (const char* index : {"-1", "64", "1x", "", " 1", "99999999999999999999"}) {
        EXPECT_FALSE(FlipBit("binary64", "3FF0000000000000", index, answer)) << '"' << index << '"';
    }
    EXPECT_FALSE(FlipBit("tf32", "3F800000", "19", answer));  // padding, no bit of the code
    EXPECT_FALSE(FlipBit("e9m9x", "00", "0", answer));
    EXPECT_TRUE(answer.empty());
}

}  // namespace
