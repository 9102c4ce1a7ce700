// The rendering of arbitrary bit patterns with an arbitrary separator byte.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "check.hpp"
#include "tavolix/legacy/format_dec.hpp"
#include "tavolix/legacy/parse_dec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i) bits = (bits << 8) | data[i];
    const char separator = static_cast<char>(data[8]);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);

    const std::string text = tavolix::FormatDEC(value, separator);
    FUZZ_CHECK(!text.empty() && text.size() <= tavolix::kMaxFormatLength);
    const std::uint64_t magnitude = bits & 0x7FFFFFFFFFFFFFFFu;
    if (magnitude >= 0x7FF0000000000000u) {
        FUZZ_CHECK(text == "NAN" || text == "INF" || text == "-INF");
        FUZZ_CHECK(magnitude > 0x7FF0000000000000u ? text == "NAN" : text == ((bits >> 63) ? "-INF" : "INF"));
        return 0;
    }
    for (const char c : text) {
        FUZZ_CHECK((c >= '0' && c <= '9') || c == '-' || c == 'E' || c == separator);
    }
    FUZZ_CHECK((text[0] == '-') == ((bits >> 63) != 0 && magnitude != 0));

    // Read back by the program's own reader, the text lands within the
    // fifteen digits' precision of the value (away from the range limits).
    if ((separator == '.' || separator == ',') && magnitude >= 0x0170000000000000u &&
        magnitude <= 0x7E00000000000000u) {
        const tavolix::TDECReading r = tavolix::ParseDEC(text);
        FUZZ_CHECK(!r.invalid && !r.overflow);
        FUZZ_CHECK(std::fabs(r.value - value) <= 1e-14 * std::fabs(value));
    }
    return 0;
}
