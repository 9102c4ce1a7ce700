/*
 * Checks the bounds rule for a piece of a file and the reading of one piece from a file held in
 * memory.
 */
#include "tavolix/buffer/byte_file.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace tavolix {
namespace {

TEST(WithinFile, TakesNoClaimedLengthAtItsWord) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        std::uint64_t offset, length, size;
        bool within;
    };
    // An offset equal to the size is within as long as the length is 0: {10, 0, 10} passes, {11,
    // 0, 10} does not. For {1, kMax, 10} the sum would wrap to 0 and seem to fit.
    const Case cases[] = {
        {0, 0, 0, true},      {0, 10, 10, true},    {10, 0, 10, true},         {11, 0, 10, false},    {5, 6, 10, false},
        {1, kMax, 10, false}, {kMax, 1, 10, false}, {kMax, kMax, kMax, false}, {kMax, 0, kMax, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithinFile(c.offset, c.length, c.size), c.within)
            << c.offset << " + " << c.length << " in " << c.size;
}

TEST(MemoryFile, ReadsThePieceAsked) {
    const std::array<std::uint8_t, 5> bytes{1, 2, 3, 4, 5};
    MemoryFile file(bytes);
    EXPECT_EQ(file.size(), 5U);
    std::array<std::uint8_t, 2> piece{};
    ASSERT_TRUE(file.read(3, piece));
    EXPECT_EQ(piece[0], 4);
    EXPECT_EQ(piece[1], 5);
    EXPECT_EQ(file.error(), "");
}

}  // namespace
}  // namespace tavolix
