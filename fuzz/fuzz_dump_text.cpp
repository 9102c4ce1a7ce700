// The dump reader over any text: a defined answer in bounded memory, the
// same bytes and faults whether the text is read whole or streamed line by
// line (with the bytes taken as they come) or has CR LF line ends, faults
// bounded and quoted in printable ASCII, and the bytes it made, written back
// as plain hex, read back to themselves.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.hpp"
#include "tavolix/buffer/dump_text.hpp"

namespace {

// Small, so that `*` lines cost little per run.
constexpr std::uint64_t kRepeat = 4096;

tavolix::DumpReading Streamed(std::string_view text, const tavolix::DumpTextOptions& options) {
    tavolix::DumpTextReader reader(options);
    tavolix::DumpReading r;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        reader.feed_line(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        r.bytes.insert(r.bytes.end(), reader.bytes().begin(), reader.bytes().end());
        reader.bytes().clear();
    }
    reader.finish();
    r.bytes.insert(r.bytes.end(), reader.bytes().begin(), reader.bytes().end());
    FUZZ_CHECK(reader.bytes_made() == r.bytes.size());
    r.fault_count = reader.fault_count();
    r.lines = reader.lines_read();
    r.shape = reader.shape();
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tavolix::DumpTextOptions options;
    options.longest_repeat = kRepeat;
    const tavolix::DumpReading whole = tavolix::ReadDumpText(text, options);

    FUZZ_CHECK(whole.faults.size() <= tavolix::kDumpKeptFaults);
    FUZZ_CHECK(whole.fault_count >= whole.faults.size());
    FUZZ_CHECK(whole.fault_count <= whole.lines + 2);
    for (const tavolix::DumpLineFault& f : whole.faults) {
        FUZZ_CHECK(f.line >= 1 && f.line <= whole.lines);
        FUZZ_CHECK(!f.reason.empty());
        FUZZ_CHECK(f.text.size() <= 4 * tavolix::kDumpFaultTextBytes + 3);
        for (const char c : f.text) FUZZ_CHECK(c >= 0x20 && c < 0x7F);
    }
    // Eight bytes a character at most (a one-digit element of 8-byte ones),
    // plus what the `*` lines stand for.
    FUZZ_CHECK(whole.bytes.size() <= 8 * size + kRepeat * whole.lines);
    FUZZ_CHECK(!tavolix::DumpShapeSaid(whole).empty());

    const tavolix::DumpReading streamed = Streamed(text, options);
    FUZZ_CHECK(streamed.bytes == whole.bytes);
    FUZZ_CHECK(streamed.fault_count == whole.fault_count);
    FUZZ_CHECK(streamed.shape == whole.shape);

    if (text.find('\r') == std::string_view::npos) {
        std::string crlf;
        for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        const tavolix::DumpReading r = tavolix::ReadDumpText(crlf, options);
        FUZZ_CHECK(r.bytes == whole.bytes);
        FUZZ_CHECK(r.fault_count == whole.fault_count);
    }

    std::string hex;
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < whole.bytes.size(); ++i) {
        hex += kDigits[whole.bytes[i] >> 4];
        hex += kDigits[whole.bytes[i] & 15];
        hex += i % 16 == 15 ? '\n' : ' ';
    }
    const tavolix::DumpReading again = tavolix::ReadDumpText(hex, options);
    FUZZ_CHECK(again.fault_count == 0);
    FUZZ_CHECK(again.bytes == whole.bytes);
    return 0;
}
