// The decimal field: reader, encoder and assembler line with arbitrary pieces.
// Input: the text, then up to four pieces, separated by newlines.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "tavolix/legacy/encode.hpp"
#include "tavolix/legacy/format_dec.hpp"
#include "tavolix/legacy/parse_dec.hpp"
#include "tavolix/legacy/progs_line.hpp"
#include "tavolix/legacy/value_text.hpp"
#include "tavolix/support/text.hpp"

namespace {

std::vector<std::string> split_lines(std::string_view data) {
    std::vector<std::string> parts(1);
    for (const char c : data) {
        if (c == '\n' && parts.size() < 5) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    parts.resize(5);
    return parts;
}

void check_reading(const std::string& text) {
    const tavolix::TDECReading r = tavolix::ParseDEC(text);
    const auto value_bits = std::bit_cast<std::uint64_t>(r.value);
    if (r.invalid || r.overflow) {
        FUZZ_CHECK(value_bits == 0);  // nothing half-done
        if (r.invalid) return;
    }
    const auto image = tavolix::ImageBits(tavolix::EncodeIEEE(r));
    if (r.overflow) {
        FUZZ_CHECK(image == (r.negative ? 0xFFF0000000000000u : 0x7FF0000000000000u));
        return;
    }
    // The bytes decode back to the value read, negative zero included, and
    // the reader never produces an infinity or a NaN itself.
    FUZZ_CHECK(image == value_bits);
    FUZZ_CHECK((value_bits & 0x7FF0000000000000u) != 0x7FF0000000000000u);
    FUZZ_CHECK((value_bits >> 63) == (r.negative ? 1u : 0u));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> parts = split_lines({reinterpret_cast<const char*>(data), size});
    const std::string& text = parts[0];
    check_reading(text);
    // The reader folds case itself: 'e' and 'E' mark the exponent alike, and
    // no other letter is ever accepted.
    std::string upper = text;
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const tavolix::TDECReading r = tavolix::ParseDEC(text);
    const tavolix::TDECReading u = tavolix::ParseDEC(upper);
    FUZZ_CHECK(r.invalid == u.invalid && r.overflow == u.overflow && r.negative == u.negative &&
               std::bit_cast<std::uint64_t>(r.value) == std::bit_cast<std::uint64_t>(u.value));

    if (r.invalid) return 0;
    const tavolix::LinePieces pieces{parts[1], parts[2], parts[3], parts[4]};
    const auto image = tavolix::EncodeIEEE(r);
    const std::string line = tavolix::BuildPROGSLine(image, pieces, ',');
    const std::string head = "  " + pieces.directive + pieces.separator + pieces.prefix + tavolix::HexText(image[0], 2);
    const std::string tail =
        " " + pieces.comment + tavolix::FormatDEC(std::bit_cast<double>(tavolix::ImageBits(image)), ',');
    FUZZ_CHECK(line.size() == head.size() + 7 * (pieces.separator.size() + 1 + pieces.prefix.size() + 2) + tail.size());
    FUZZ_CHECK(line.compare(0, head.size(), head) == 0);
    FUZZ_CHECK(line.compare(line.size() - tail.size(), tail.size(), tail) == 0);
    return 0;
}
