#include "tavolix/inspection/dialects.hpp"

#include <gtest/gtest.h>

namespace {

using tavolix::ByteOrder;
using tavolix::Dialect;
using tavolix::DialectLines;
using tavolix::ImageFromBits;

TEST(DialectLines, EveryDialectInBothByteOrders) {
    struct Case {
        Dialect dialect;
        ByteOrder order;
        std::uint64_t bits;
        std::vector<std::string> lines;
    } cases[] = {
        {Dialect::window,
         ByteOrder::big,
         0x3FB999999999999Au,
         {"  .db, 0x3F,  0xB9,  0x99,  0x99,  0x99,  0x99,  0x99,  0x9A ;0.1"}},
        {Dialect::window,
         ByteOrder::little,
         0x3FB999999999999Au,
         {"  .db, 0x9A,  0x99,  0x99,  0x99,  0x99,  0x99,  0xB9,  0x3F ;0.1"}},
        {Dialect::nasm,
         ByteOrder::little,
         0x3FB999999999999Au,
         {"dq 0x3FB999999999999A ; 0.1", "db 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F ; 0.1"}},
        {Dialect::nasm,
         ByteOrder::big,
         0x3FB999999999999Au,
         {"dq 0x3FB999999999999A ; 0.1", "db 0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A ; 0.1"}},
        {Dialect::gas,
         ByteOrder::little,
         0x3FB999999999999Au,
         {".quad 0x3FB999999999999A /* 0.1 */", ".byte 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F /* 0.1 */"}},
        {Dialect::masm, ByteOrder::big, 0x3FB999999999999Au, {"REAL8 3FB999999999999Ar ; 0.1"}},
        {Dialect::masm, ByteOrder::big, 0xC004000000000000u, {"REAL8 0C004000000000000r ; 0.1"}},
        {Dialect::avr,
         ByteOrder::little,
         0x3FF0000000000000u,
         {".db 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F ; 0.1"}},
        {Dialect::c,
         ByteOrder::big,
         0x3FB999999999999Au,
         {"static const uint64_t bits = UINT64_C(0x3FB999999999999A); /* 0.1 */",
          "static const double value = 0x1.999999999999ap-4; /* 0.1 */"}},
        {Dialect::c,
         ByteOrder::big,
         0xFFF0000000000000u,
         {"static const uint64_t bits = UINT64_C(0xFFF0000000000000); /* 0.1 */",
          "static const double value = -INFINITY; /* 0.1 */"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DialectLines(ImageFromBits(c.bits), c.dialect, c.order, {}, "0.1"), c.lines)
            << static_cast<int>(c.dialect);
    }
}

TEST(DialectNamed, NamesAndOrders) {
    EXPECT_EQ(tavolix::DialectNamed("gas"), Dialect::gas);
    EXPECT_EQ(tavolix::DialectNamed("GAS"), std::nullopt);
    EXPECT_EQ(tavolix::ByteOrderNamed("little"), ByteOrder::little);
    EXPECT_EQ(tavolix::ByteOrderNamed("middle"), std::nullopt);
}

}  // namespace
