/*
 * Checks the texts that describe buffers: a tensor's shape, an element's place and the list of
 * type names. The first two tests compare fixed inputs with exact strings, up to the largest
 * 64-bit value. The last sends each listed name through the parser and back, and collects the
 * names in sets to find duplicates and to compare their number with the block layouts.
 */
#include "tavolix/buffer/buffer_texts.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tavolix/buffer/blocks.hpp"
#include "tavolix/buffer/element_type.hpp"

namespace tavolix {
namespace {

TEST(BufferTexts, ShapeAsTheCommandLineListsIt) {
    const std::vector<std::uint64_t> matrix = {384, 1536}, big = {18446744073709551615ULL, 1, 0};
    EXPECT_EQ(TensorShapeText({}), "scalar");
    EXPECT_EQ(TensorShapeText(std::vector<std::uint64_t>{7}), "7");
    EXPECT_EQ(TensorShapeText(matrix), "384 x 1536");
    EXPECT_EQ(TensorShapeText(big), "18446744073709551615 x 1 x 0");
}

TEST(BufferTexts, PlaceTellsTheHalfOfAByteOnlyForFourBitCodes) {
    Element e;
    e.offset = 12;
    e.nibble = 1;
    EXPECT_EQ(ElementPlaceText(e, false), "12");
    EXPECT_EQ(ElementPlaceText(e, true), "12.1");
    e.nibble = 0;
    e.offset = 18446744073709551615ULL;
    EXPECT_EQ(ElementPlaceText(e, true), "18446744073709551615.0");
}

// Every name is read back as the kind it stands for and named again the
// same, none twice, and every block layout is among them.
TEST(BufferTexts, OtherTypeNamesAreTheReadersOwn) {
    std::set<std::string> seen, blocks;
    for (const std::string_view name : OtherElementTypeNames()) {
        const ParsedElementType parsed = ParseElementType(name);
        ASSERT_TRUE(parsed.type) << name;
        EXPECT_NE(parsed.type->kind, ElementKind::floating) << name;
        EXPECT_EQ(ElementTypeName(*parsed.type), name);
        EXPECT_TRUE(seen.insert(std::string(name)).second) << name;
        // The set holds distinct names only, so a layout left out of the list shows as a count
        // below BlockLayouts().size().
        if (parsed.type->kind == ElementKind::block) blocks.insert(std::string(name));
    }
    EXPECT_EQ(blocks.size(), BlockLayouts().size());
    for (const char* name : {"int8", "uint64", "bool"}) EXPECT_EQ(seen.count(name), 1U) << name;
}

}  // namespace
}  // namespace tavolix
