// The dump reader: lines in, the shape settled by the first line that fits
// one, each later line read by its shape's reader, faults kept.
#include "tavolix/buffer/dump_text.hpp"

#include <utility>

#include "buffer/dump_scan.hpp"
#include "buffer/dump_state.hpp"
#include "support/assert.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix {
namespace {

// The line as a fault quotes it: bounded, and nothing in it that a terminal
// or a JSON writer could take for anything but text.
std::string QuotedLine(std::string_view line) {
    std::string text;
    // The bound counts bytes of the line, not of the quote: an escaped byte takes four characters,
    // so the text can come out longer than kDumpFaultTextBytes.
    const std::size_t shown = line.size() < kDumpFaultTextBytes ? line.size() : kDumpFaultTextBytes;
    for (std::size_t i = 0; i < shown; ++i) {
        // Unsigned, because a char may be signed: a byte of 0x80 or more would otherwise compare
        // as negative, and its shift below would give a negative table index.
        const auto c = static_cast<unsigned char>(line[i]);
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else if (c == '\t') {
            text += "\\t";
        } else {
            // Two digits every time, high half first: byte 0x1B becomes \x1B.
            text += "\\x";
            text += kUpperHexDigits[c >> 4];
            text += kUpperHexDigits[c & 15];
        }
    }
    if (shown < line.size()) text += "...";
    return text;
}

// Characters only plain hex is made of: a line of them that fails is
// explained as plain hex, any other line as fitting no shape.
bool OnlyPlainHexCharacters(std::string_view line) {
    for (const char c : line)
        if (!(IsHexDigit(c) || IsBlank(c) || c == ',' || c == 'x' || c == 'X')) return false;
    return true;
}

// The first test that matches wins, so the order decides a line that several would accept. Plain
// hex has no test of its own: it is the answer when the others decline, and its reader then finds
// out whether the line really is hex.
DumpShape FirstLineShape(std::string_view line) {
    if (LooksLikeGdb(line)) return DumpShape::gdb;
    if (const DumpShape shape = OffsetDumpShapeOf(line); shape != DumpShape::none) return shape;
    if (const DumpShape shape = ArrayShapeOf(line); shape != DumpShape::none) return shape;
    return DumpShape::plain_hex;
}

std::string ReadLineOfShape(DumpReadState& s, std::string_view line) {
    switch (s.shape) {
        case DumpShape::xxd:
        case DumpShape::hexdump:
        case DumpShape::od: return ReadOffsetDumpLine(s, line);
        case DumpShape::gdb: return ReadGdbLine(s, line);
        case DumpShape::c_array:
        case DumpShape::python: return ReadArrayLine(s, line);
        case DumpShape::plain_hex: return ReadPlainHexLine(s, line);
        case DumpShape::none: break;
    }
    // Not reached from feed_line, which settles a shape before it calls here; FirstLineShape never
    // returns none.
    TAVOLIX_ASSERT(false);
    return "no shape";
}

// Forgets what a first line that turned out not to fit its shape left.
void ForgetShape(DumpReadState& s) {
    // Starting from a fresh state puts the shape back to none, so the next line that isn't blank
    // is tried as a first line again. What is copied below is all that survives: the options, the
    // bytes, the faults and the line counts.
    DumpReadState fresh;
    fresh.options = s.options;
    fresh.word_order = s.options.word_order;
    fresh.out = std::move(s.out);
    fresh.made = s.made;
    fresh.faults = std::move(s.faults);
    fresh.fault_count = s.fault_count;
    fresh.lines = s.lines;
    // feed_line still reports the fault of this line after the state is replaced, and takes its
    // number from here.
    fresh.line_number = s.line_number;
    s = std::move(fresh);
}

const char* CountedBytes(std::uint64_t n) { return n == 1 ? " byte" : " bytes"; }

}  // namespace

void AddFault(DumpReadState& s, std::uint64_t line, std::string_view text, std::string reason) {
    // Counted even when the list is full, so fault_count can be greater than the number of faults
    // kept.
    ++s.fault_count;
    if (s.faults.size() < kDumpKeptFaults) s.faults.push_back({line, QuotedLine(text), std::move(reason)});
}

void AppendWord(std::vector<std::uint8_t>& to, std::uint64_t value, unsigned width, BufferByteOrder order) {
    TAVOLIX_ASSERT(width >= 1 && width <= 8);
    for (unsigned k = 0; k < width; ++k) {
        // The shift picks which byte of the value goes out next. For 0x1234 in two bytes,
        // little-endian shifts by 0 then 8 and gives 34 12; big-endian shifts by 8 then 0 and
        // gives 12 34.
        const unsigned shift = 8 * (order == BufferByteOrder::little ? k : width - 1 - k);
        to.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

DumpTextReader::DumpTextReader(DumpTextOptions options) : state_(std::make_unique<DumpReadState>()) {
    state_->options = options;
    state_->word_order = options.word_order;
}

// Defaulted here, where DumpReadState is a complete type, as deleting the state requires.
DumpTextReader::~DumpTextReader() = default;
// The reader moved from is left without a state, and the other methods use it unchecked: it may
// only be destroyed.
DumpTextReader::DumpTextReader(DumpTextReader&&) noexcept = default;

void DumpTextReader::feed_line(std::string_view line) {
    DumpReadState& s = *state_;
    // Counted before any early return, so blank lines and lines after the end have numbers too and
    // a fault's number matches the line's place in the text.
    s.line_number = ++s.lines;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (s.finished) {
        AddFault(s, s.line_number, line, "the text had ended before this line");
        return;
    }
    // Blank lines are skipped before the shape is chosen, so leading ones do not settle it as
    // plain hex.
    if (TrimBlanks(line).empty()) return;
    s.line_bytes.clear();
    const bool first = s.shape == DumpShape::none;
    if (first) s.shape = FirstLineShape(line);
    std::string reason = ReadLineOfShape(s, line);
    if (reason.empty()) return;
    // Plain hex is what a first line is taken for when no other shape
    // recognises it: if it is not plain hex either, no shape is settled.
    if (first && s.shape == DumpShape::plain_hex) {
        // A first line of 0x123 keeps the plain hex reader's own reason, an odd count of 3 digits,
        // since its characters could all be hex. A line with other letters or signs gets the
        // general reason instead.
        if (!OnlyPlainHexCharacters(line))
            reason = "fits no dump shape (plain hex, xxd, hexdump, od, GDB, a C array, Python)";
        // Only for a first line taken as plain hex. A line that fails under any other shape, or
        // later in the text, leaves the shape settled.
        ForgetShape(s);
    }
    AddFault(s, s.line_number, line, std::move(reason));
}

void DumpTextReader::finish() {
    DumpReadState& s = *state_;
    if (s.finished) return;
    // Set before the held bytes are given, and never cleared: a second call does nothing, and
    // lines fed later become faults.
    s.finished = true;
    switch (s.shape) {
        case DumpShape::xxd:
        case DumpShape::hexdump:
        case DumpShape::od:
        case DumpShape::gdb: FinishOffsetDump(s); break;
        case DumpShape::c_array:
        case DumpShape::python: FinishArray(s); break;
        // Plain hex lines go straight to the output as they are read, so nothing is left to give.
        case DumpShape::plain_hex:
        case DumpShape::none: break;
    }
}

// A caller may empty this vector between lines. The count in bytes_made is kept apart, so it still
// tells the total.
std::vector<std::uint8_t>& DumpTextReader::bytes() { return state_->out; }
std::uint64_t DumpTextReader::bytes_made() const { return state_->made; }

DumpShape DumpTextReader::shape() const {
    const DumpReadState& s = *state_;
    // od's words and plain hexdump's look alike; hexdump writes seven
    // hexadecimal digits of offset, od six (-A x) or octal and decimal ones.
    if (s.shape == DumpShape::od && s.offsets.bases == kHexBase && s.offsets.first_digits == 7)
        return DumpShape::hexdump;
    return s.shape;
}

unsigned DumpTextReader::word_bytes() const { return state_->word_bytes; }
BufferByteOrder DumpTextReader::word_order() const { return state_->word_order; }
const std::vector<DumpLineFault>& DumpTextReader::faults() const { return state_->faults; }
std::uint64_t DumpTextReader::fault_count() const { return state_->fault_count; }
std::uint64_t DumpTextReader::lines_read() const { return state_->lines; }

DumpReading ReadDumpText(std::string_view text, DumpTextOptions options) {
    DumpTextReader reader(options);
    while (!text.empty()) {
        // A last line without a newline is read up to the end of the text, and a newline at the
        // very end adds no empty line after it.
        const std::size_t end = text.find('\n');
        reader.feed_line(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    // Must come before the results are taken, since it can still add bytes and faults.
    reader.finish();
    DumpReading reading;
    reading.shape = reader.shape();
    reading.word_bytes = reader.word_bytes();
    reading.word_order = reader.word_order();
    reading.bytes = std::move(reader.bytes());
    reading.faults = reader.faults();
    reading.fault_count = reader.fault_count();
    reading.lines = reader.lines_read();
    return reading;
}

const char* DumpShapeName(DumpShape shape) {
    switch (shape) {
        case DumpShape::plain_hex: return "plain hex";
        case DumpShape::xxd: return "xxd output";
        case DumpShape::hexdump: return "hexdump output";
        case DumpShape::od: return "od output";
        case DumpShape::gdb: return "GDB output";
        case DumpShape::c_array: return "a C array";
        case DumpShape::python: return "a Python literal";
        case DumpShape::none: break;
    }
    return "nothing";
}

// Two-byte little-endian xxd groups making 16 bytes give "read as xxd output of 2-byte groups,
// little-endian, 16 bytes". Width and order are left out for single bytes, where order means
// nothing.
std::string DumpShapeSaid(DumpShape shape, unsigned word_bytes, BufferByteOrder word_order, std::uint64_t bytes) {
    const std::string count = DecimalText(static_cast<std::int64_t>(bytes)) + CountedBytes(bytes);
    if (shape == DumpShape::none) return "no dump found, " + count;
    std::string said = std::string("read as ") + DumpShapeName(shape);
    if (word_bytes > 1) {
        const bool array = shape == DumpShape::c_array || shape == DumpShape::python;
        said += " of " + DecimalText(word_bytes) +
                (array                     ? "-byte elements"
                 : shape == DumpShape::xxd ? "-byte groups"
                                           : "-byte words");
        said += word_order == BufferByteOrder::little ? ", little-endian" : ", big-endian";
    }
    return said + ", " + count;
}

std::string DumpShapeSaid(const DumpReading& reading) {
    return DumpShapeSaid(reading.shape, reading.word_bytes, reading.word_order, reading.bytes.size());
}

std::string DumpShapeSaid(const DumpTextReader& reader) {
    // Uses the running total, not the size of the vector, which the caller may have emptied.
    return DumpShapeSaid(reader.shape(), reader.word_bytes(), reader.word_order(), reader.bytes_made());
}

}  // namespace tavolix
