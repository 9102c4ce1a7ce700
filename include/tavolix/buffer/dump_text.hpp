// Bytes pasted as text, in the shapes people paste: plain hex, xxd, hexdump,
// od, GDB's x command, C arrays and Python literals. The reader takes one line
// at a time, so a dump of any size streams: the caller takes the bytes made so
// far and clears them. Every line gets an answer: it adds bytes, it is part
// of the shape (a blank line, an offset-only last line, a `*`, an array's
// declaration), or it is a fault kept with its number and the reason.
//
// The shape is settled by the first line that fits one, in this order: GDB
// (`0x...:` or `0x... <symbol>:`, or a `(gdb)` prompt line), xxd (`offset: `),
// hexdump -C (`offset  bytes  |chars|`), od and plain hexdump (`offset` then
// groups of one width, other than the offset's), a C array, a Python literal,
// plain hex. Later lines must fit the same shape.
//
// What each shape gives:
// - plain hex: every token of hex digits (optional 0x; spaces, tabs and
//   commas between) is bytes in the order written: "3f800000" is 3F 80 00 00.
//   A token has an even count of digits, except a lone digit after 0x.
// - xxd (any -c, -g): the groups' bytes in the order written. A dump of
//   xxd -e (little-endian groups) is recognised by its character column: the
//   first line whose printable characters show the bytes in one order only
//   settles it, and lines whose groups could be read both ways are held back
//   (at most kDumpHeldBytes) until one does; with no sign, text order.
// - hexdump -C, od -t x1: the bytes. Plain hexdump and od -x, -t x2/x4/x8:
//   words, each in the chosen word order (the order of the machine that
//   dumped them), and the last word's padding dropped by the final offset.
// - GDB x/Nxb, x/Nxh, x/Nxw, x/Nxg: values of the width their digits show
//   (GDB pads them), each in the chosen word order.
// - C arrays: the element type gives the width (char 1, short 2, int 4,
//   long 8 as on 64-bit Linux and macOS, long long 8, the <stdint.h> names).
//   Python: bytes(...) and bytearray(...) of lists hold bytes; b'...' (with
//   its escapes) is bytes; numpy's dtype (np.uint16, 'u2', '>i4', ...) gives
//   the width and, when it says one, the order; bytes.fromhex('..') is hex.
//   Where no type gives the width, every element takes the width of the
//   widest literal: a hex literal is as wide as its digits (two a byte,
//   leading zeros counted: 0x0001 is two bytes), a decimal one as its value
//   needs, in 1, 2, 4 or 8 bytes. So [0x3f, 128] is two bytes and
//   [0x3ff0, 1] two 2-byte words. A signed type takes -2^(n-1) up to
//   2^n - 1 (the bit patterns people write in char arrays), an unsigned one
//   0 up to 2^n - 1; a negative value without a type is two's complement.
//
// Offsets and character columns are ignored, except that each offset must
// follow the bytes before it (else the line is a fault), a `*` line stands
// for copies of the line before it up to the next offset, and xxd's character
// column shows the order of -e groups. od's offsets may be hexadecimal,
// decimal or octal: the lines themselves tell which. A faulted line adds no
// bytes, and the next offset is then taken as it comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tavolix/buffer/byte_order.hpp"
#include "tavolix/support/export.hpp"

namespace tavolix {

enum class DumpShape { none, plain_hex, xxd, hexdump, od, gdb, c_array, python };

// Faults kept word for word; the rest are only counted, so that a stream of
// junk costs no memory.
inline constexpr std::size_t kDumpKeptFaults = 100;
// The bytes of a faulted line that its fault quotes: enough to see it.
inline constexpr std::size_t kDumpFaultTextBytes = 80;
// The most bytes one `*` line may stand for by default: enough for long runs
// of zeros in tensor dumps, little enough that three lines of text cannot ask
// for gigabytes.
inline constexpr std::uint64_t kDumpLongestRepeat = std::uint64_t{1} << 26;
// The most bytes of xxd lines held back while their group order is unknown:
// a few thousand lines, after which the text order is taken.
inline constexpr std::size_t kDumpHeldBytes = std::size_t{1} << 16;

struct DumpLineFault {
    std::uint64_t line = 0;  // 1-based
    // The line's first kDumpFaultTextBytes bytes, printable ASCII as it is,
    // a tab as \t, every other byte as \xHH, and "..." when cut.
    std::string text;
    std::string reason;
};

struct DumpTextOptions {
    // The order of the bytes of the words and elements the text shows as
    // values (GDB's words, od's and hexdump's words, array elements without
    // an order of their own).
    BufferByteOrder word_order = BufferByteOrder::little;
    // The most bytes one `*` line may stand for; a longer gap is a fault.
    std::uint64_t longest_repeat = kDumpLongestRepeat;
};

struct DumpReadState;  // the reader's insides, private to the engine

class TAVOLIX_API DumpTextReader {
public:
    explicit DumpTextReader(DumpTextOptions options = {});
    ~DumpTextReader();
    // Movable (to hand a reading on), not assignable.
    DumpTextReader(DumpTextReader&&) noexcept;

    // One line without its '\n'; a final '\r' is dropped. Any bytes.
    void feed_line(std::string_view line);
    // The text has ended: held bytes are given, an unfinished array or a
    // `*` without its offset line is a fault. Lines fed after are faults.
    void finish();

    // The bytes made so far and not yet taken: the caller may move them out
    // or clear them between lines.
    std::vector<std::uint8_t>& bytes();
    // All bytes made since the start, taken or not.
    std::uint64_t bytes_made() const;

    DumpShape shape() const;
    // The width of the values the bytes were read from: 1 where the text
    // shows bytes in order, else the word or element width.
    unsigned word_bytes() const;
    // The order those values were written in (meaningful when word_bytes > 1).
    BufferByteOrder word_order() const;

    const std::vector<DumpLineFault>& faults() const;  // the first kDumpKeptFaults
    std::uint64_t fault_count() const;                 // all of them
    std::uint64_t lines_read() const;

private:
    std::unique_ptr<DumpReadState> state_;
};

// A whole text read at once.
struct DumpReading {
    DumpShape shape = DumpShape::none;
    unsigned word_bytes = 1;
    BufferByteOrder word_order = BufferByteOrder::little;
    std::vector<std::uint8_t> bytes;
    std::vector<DumpLineFault> faults;
    std::uint64_t fault_count = 0;
    std::uint64_t lines = 0;
};

// Splits the text at '\n' (a '\r' before it dropped) and reads every line.
TAVOLIX_API DumpReading ReadDumpText(std::string_view text, DumpTextOptions options = {});

// What the shape is called: "xxd output", "a C array", ...
TAVOLIX_API const char* DumpShapeName(DumpShape shape);

// The sentence that says how the text was read: "read as xxd output, 4096
// bytes", "read as GDB output of 8-byte words, little-endian, 64 bytes",
// "no dump found, 0 bytes".
TAVOLIX_API std::string DumpShapeSaid(DumpShape shape, unsigned word_bytes, BufferByteOrder word_order,
                                      std::uint64_t bytes);
TAVOLIX_API std::string DumpShapeSaid(const DumpReading& reading);
TAVOLIX_API std::string DumpShapeSaid(const DumpTextReader& reader);

}  // namespace tavolix
