#include "tavolix/legacy/progs_line.hpp"

#include <gtest/gtest.h>

#include "support/random_cases.hpp"
#include "tavolix/legacy/encode.hpp"
#include "tavolix/legacy/parse_dec.hpp"
#include "tavolix/legacy/progs_line_batch.hpp"
#include "tavolix/support/text.hpp"

namespace {

using tavolix::BuildPROGSLine;
using tavolix::LinePieces;

// Runs a text through the reader and the encoder, as the program does.
std::string line_for(const std::string& text, const LinePieces& pieces = {}, char point = '.') {
    const auto r = tavolix::ParseDEC(text);
    return BuildPROGSLine(tavolix::EncodeIEEE(r), pieces, point);
}

TEST(BuildPROGSLine, Lines) {
    struct Case {
        std::string text;
        LinePieces pieces;
        char point;
        std::string line;
    } cases[] = {
        {"1", {}, '.', "  .db, 0x3F,  0xF0,  0x00,  0x00,  0x00,  0x00,  0x00,  0x00 ;1"},
        {"0.5", {}, ',', "  .db, 0x3F,  0xE0,  0x00,  0x00,  0x00,  0x00,  0x00,  0x00 ;0,5"},
        {"0.1", {}, '.', "  .db, 0x3F,  0xB9,  0x99,  0x99,  0x99,  0x99,  0x99,  0x9A ;0.1"},
        {"1", {"", "", "", ""}, '.', "  3F F0 00 00 00 00 00 00 1"},
        {"1", {"DQ", ",", "$", "//"}, '.', "  DQ,$3F, $F0, $00, $00, $00, $00, $00, $00 //1"},
        {"1", {"    ", ", ", "0x", ";"}, '.', "      , 0x3F,  0xF0,  0x00,  0x00,  0x00,  0x00,  0x00,  0x00 ;1"},
        // Beyond the range: the bytes of the infinity, and a comment that says so.
        {"-1E999", {}, '.', "  .db, 0xFF,  0xF0,  0x00,  0x00,  0x00,  0x00,  0x00,  0x00 ;-INF"},
        {"1E999", {}, '.', "  .db, 0x7F,  0xF0,  0x00,  0x00,  0x00,  0x00,  0x00,  0x00 ;INF"},
        // Negative zero keeps its sign bit; its rendering stays "0".
        {"-0", {}, '.', "  .db, 0x80,  0x00,  0x00,  0x00,  0x00,  0x00,  0x00,  0x00 ;0"},
    };
    for (const auto& c : cases) EXPECT_EQ(line_for(c.text, c.pieces, c.point), c.line) << c.text;
}

// The batch writes each line over the last: every one must still be the
// line laid out afresh, whatever the length of the comment before it.
TEST(PROGSLineBatch, EqualsTheLineLaidOutAfresh) {
    auto engine = tavolix::testing::seeded_engine();
    for (const LinePieces& pieces : {LinePieces{}, LinePieces{"", "", "", ""}, LinePieces{"DQ", ",", "$", "//"}}) {
        tavolix::PROGSLineBatch batch(pieces);
        for (int i = 0; i < 1000; ++i) {
            const std::uint64_t bits = engine();
            const std::string comment(static_cast<std::size_t>(bits % 30), 'c');
            EXPECT_EQ(batch.compose(bits, comment),
                      tavolix::LayoutPROGSLine(tavolix::ImageFromBits(bits), pieces, comment))
                << tavolix::testing::hex64(bits);
            char digits[16];
            tavolix::ImageHexDigits(bits, digits);
            EXPECT_EQ(std::string(digits, sizeof digits), tavolix::HexText(bits, 16));
        }
    }
}

}  // namespace
