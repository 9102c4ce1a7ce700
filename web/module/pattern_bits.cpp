/*
 * Parses a format name and hex digits into a bit pattern, then either describes its bits and
 * fields as JSON or flips one bit and writes the pattern back as text. Both entry points that take
 * a name go through read_pattern, so a rejected name or pattern returns false before answer is
 * touched. No state is kept between calls.
 */
#include "pattern_bits.hpp"

#include <charconv>
#include <optional>

#include "tavolix/format/float_pattern.hpp"
#include "tavolix/format/formats.hpp"
#include "tavolix/inspection/inspection.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix::web {
namespace {

struct Pattern {
    FloatFormat format;
    UInt128 bits;
};

std::optional<Pattern> read_pattern(std::string_view format_name, std::string_view hex) {
    const ParsedFormat parsed = ParseFormat(format_name);
    if (!parsed.format) return std::nullopt;
    const std::optional<UInt128> bits = ParsePatternHex(*parsed.format, hex);
    if (!bits) return std::nullopt;
    return Pattern{*parsed.format, *bits};
}

// A field the format has (an E8M0 has no sign and no fraction).
void add_field(std::string& json, const char* name, int bits) {
    if (bits == 0) return;
    // Only the first field written finds '[' at the end, so skipped fields leave no stray comma;
    // json must not be empty here.
    if (json.back() != '[') json += ", ";
    json += "{\"name\": \"";
    json += name;
    json += "\", \"bits\": ";
    json += std::to_string(bits);
    json += '}';
}

}  // namespace

bool PatternBitsJson(std::string_view format_name, std::string_view hex, std::string& answer) {
    const std::optional<Pattern> pattern = read_pattern(format_name, hex);
    return pattern && PatternBitsJson(pattern->format, hex, answer);
}

bool PatternBitsJson(const FloatFormat& format, std::string_view hex, std::string& answer) {
    const std::optional<UInt128> bits = ParsePatternHex(format, hex);
    if (!bits) return false;
    answer = "{\"bits\": \"";
    for (int i = format.width - 1; i >= 0; --i) answer += bits->bit(i) ? '1' : '0';
    answer += "\", \"fields\": [";
    add_field(answer, "sign", format.has_sign ? 1 : 0);
    add_field(answer, "exponent", format.exponent_bits);
    add_field(answer, "integer", format.explicit_integer_bit ? 1 : 0);
    add_field(answer, "fraction", format.fraction_bits);
    add_field(answer, "padding", format.padding_bits);
    answer += "]}";
    return true;
}

bool FlipBit(std::string_view format_name, std::string_view hex, std::string_view index, std::string& answer) {
    const std::optional<Pattern> pattern = read_pattern(format_name, hex);
    if (!pattern) return false;
    int bit = 0;
    const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), bit);
    const FloatFormat& format = pattern->format;
    // from_chars stops at the first non-digit, so "3x" parses as 3 and only the end check refuses
    // it; "-1" parses too, hence the lower bound.
    if (error != std::errc{} || end != index.data() + index.size() || bit < 0 || bit >= format.code_bits())
        return false;
    // Index 1 of a 16-bit format shifts by 14, so 0x3C00 ^ 0x4000 gives 0x7C00.
    answer = PatternInputText(format, pattern->bits ^ (UInt128{1} << (format.width - 1 - bit)));
    return true;
}

}  // namespace tavolix::web
