// The insides of the dump reader, shared by the readers of each family of
// shapes: the bytes made, the faults, and what each shape remembers from one
// line to the next.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tavolix/buffer/dump_text.hpp"

namespace tavolix {

// Bases an offset may be written in, as bits of a set.
enum : unsigned { kHexBase = 1, kDecimalBase = 2, kOctalBase = 4 };
inline constexpr std::array<unsigned, 3> kOffsetBases{16, 10, 8};

// Offsets still to be checked: the bases they may be in and, per base, the
// offset the next line must have.
struct OffsetTrack {
    unsigned bases = 0;
    bool has_next = false;
    std::array<std::uint64_t, 3> next{};
    unsigned first_digits = 0;  // digits of the first offset seen
};

// A `*` line waiting for the offset line that says how far it reaches.
struct PendingRepeat {
    bool active = false;
    std::uint64_t line = 0;
    std::string text;
};

enum class GroupOrder { unknown, text, reversed };

// An array's elements while their width is not known yet (no type, or a
// dtype that comes after them): each kept in the width of the widest literal
// so far, little-endian, with a bit for the negative ones so that widening
// extends their sign.
struct PendingValues {
    unsigned width = 1;
    std::vector<std::uint8_t> bytes;
    std::vector<bool> negative;
};

// One integer literal of an array, as read.
struct LiteralValue {
    std::uint64_t bits = 0;  // two's complement when negative
    bool negative = false;
    unsigned width = 1;  // the literal's own width (see dump_text.hpp)
};

// An element type, from a C type's words or a numpy dtype.
struct ElementType {
    unsigned width = 0;  // 0: not known
    bool is_signed = true;
    bool floating = false;
    bool order_given = false;
    BufferByteOrder order = BufferByteOrder::little;
};

enum class ArrayPhase { declaration, values, after };

// What a C array or a Python literal keeps from line to line.
struct ArrayState {
    ArrayPhase phase = ArrayPhase::declaration;
    int depth = 0;              // brackets open among the values
    int parens = 0;             // parentheses open around them
    int dimensions = 0;         // C: inside the [] of a declaration
    bool in_comment = false;    // C: inside /* */
    bool after_equals = false;  // C: the declaration's = read
    bool list_seen = false;     // Python: the statement's list begun
    bool after_dtype = false;   // Python: dtype= read, its value next
    bool dtype_read = false;
    bool fromhex = false;        // Python: bytes.fromhex's string next
    bool negative_next = false;  // a '-' before the next number
    bool line_faulted = false;   // the line being read has a fault
    std::string close_fault;     // why the array the line closed was not given
    bool refused = false;        // a float array: its values not read
    ElementType type;
    bool type_sized = false;  // C: a word gave the width
    bool direct = false;      // the width known at the start: no pending
    std::string last_name;    // C: the declaration's last name
    std::string last_ident;   // Python: the name before a '('
    bool has_claim = false;   // C: `name_len = N;`
    std::uint64_t claim = 0;
    bool array_seen = false;
    std::uint64_t array_bytes = 0;          // bytes of the last array, for its _len
    std::vector<LiteralValue> line_values;  // this line's, kept at its end
    PendingValues pending;
};

struct DumpReadState {
    DumpTextOptions options;
    DumpShape shape = DumpShape::none;
    unsigned word_bytes = 1;
    BufferByteOrder word_order = BufferByteOrder::little;
    bool finished = false;

    std::vector<std::uint8_t> out;
    std::uint64_t made = 0;
    std::vector<DumpLineFault> faults;
    std::uint64_t fault_count = 0;
    std::uint64_t lines = 0;

    // The line being read: its number and the bytes it makes, kept only if
    // it has no fault.
    std::uint64_t line_number = 0;
    std::vector<std::uint8_t> line_bytes;

    // Offset dumps (xxd, hexdump, od, GDB).
    OffsetTrack offsets;
    PendingRepeat repeat;
    std::vector<std::uint8_t> previous_line;  // the last data line's bytes
    bool has_previous = false;
    std::vector<std::uint8_t> held;  // bytes made but not yet given
    unsigned group_bytes = 0;        // xxd: bytes a group; od, GDB: a word
    GroupOrder group_order = GroupOrder::unknown;

    ArrayState array;
};

// Gives bytes to the caller.
inline void GiveBytes(DumpReadState& s, std::span<const std::uint8_t> bytes) {
    s.out.insert(s.out.end(), bytes.begin(), bytes.end());
    s.made += bytes.size();
}

// Appends `width` bytes of `value` in `order`.
void AppendWord(std::vector<std::uint8_t>& to, std::uint64_t value, unsigned width, BufferByteOrder order);

// Each family's line reader: "" when the line is read (its bytes in
// s.line_bytes, or given already), else why it is not. The first line of a
// shape arrives with s.shape set and the family's state fresh.
std::string ReadOffsetDumpLine(DumpReadState& s, std::string_view line);
std::string ReadGdbLine(DumpReadState& s, std::string_view line);
std::string ReadArrayLine(DumpReadState& s, std::string_view line);
std::string ReadPlainHexLine(DumpReadState& s, std::string_view line);

// The shape the first line of a text shows, or none.
DumpShape OffsetDumpShapeOf(std::string_view line);
bool LooksLikeGdb(std::string_view line);
DumpShape ArrayShapeOf(std::string_view line);

// The end of the text: held bytes given, what is unfinished a fault.
void FinishOffsetDump(DumpReadState& s);
void FinishArray(DumpReadState& s);

// Adds a fault of the line being read.
void AddFault(DumpReadState& s, std::uint64_t line, std::string_view text, std::string reason);

}  // namespace tavolix
