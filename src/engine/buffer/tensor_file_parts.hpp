// What the three tensor-file readers share: a cursor that reads a file in
// pieces with every length checked against its size, arithmetic that says
// when a claimed count overflows, the quoted text of names and values, and
// the readers themselves, which ReadTensorFile picks among.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tavolix/buffer/byte_file.hpp"
#include "tavolix/buffer/tensor_file.hpp"

namespace tavolix {

// Reads a file front to back through a buffer, so that a header of many
// small fields (GGUF's vocabularies) takes few reads of the file. A read
// beyond the end fails and leaves the cursor failed; nothing is read
// outside the file.
class FileCursor {
public:
    explicit FileCursor(ByteFile& file, std::uint64_t position = 0) : file_(file), position_(position) {}

    std::uint64_t position() const { return position_; }
    std::uint64_t remaining() const { return position_ <= file_.size() ? file_.size() - position_ : 0; }
    // Why the last read failed: "" when it ran past the end, else the file's own words.
    const std::string& read_error() const { return read_error_; }

    bool read(std::span<std::uint8_t> out);
    bool skip(std::uint64_t count);
    std::optional<std::uint8_t> u8();
    std::optional<std::uint32_t> u32();
    std::optional<std::uint64_t> u64();
    // `length` bytes as a string, after checking they lie within the file.
    std::optional<std::string> text(std::uint64_t length);

private:
    bool fill(std::uint64_t position, std::size_t wanted);

    // Large enough that a vocabulary of short strings costs one read per
    // few thousand entries, small enough to keep on any machine.
    static constexpr std::size_t kBufferBytes = 1 << 16;
    ByteFile& file_;
    std::uint64_t position_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t buffer_start_ = 0;
    std::string read_error_;
};

inline std::uint32_t LittleU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::uint64_t LittleU64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(LittleU32(p)) | static_cast<std::uint64_t>(LittleU32(p + 4)) << 32;
}

// a * b and a + b, or nothing when the result does not fit in 64 bits.
std::optional<std::uint64_t> CheckedProduct(std::uint64_t a, std::uint64_t b);
std::optional<std::uint64_t> CheckedSum(std::uint64_t a, std::uint64_t b);
// The product of a shape's dimensions (1 for a scalar), or nothing on overflow.
std::optional<std::uint64_t> ElementCount(const std::vector<std::uint64_t>& shape);

// Decimal digits of an integer.
std::string DecimalText(std::uint64_t value);
std::string SignedDecimalText(std::int64_t value);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points beyond U+10FFFF).
bool IsUtf8(std::string_view text);
// Appends `text` in double quotes with JSON's escapes, cut (at a UTF-8
// character's boundary, then "...") so that `out` stays within `limit`
// bytes. False when it was cut.
bool AppendQuoted(std::string& out, std::string_view text, std::size_t limit);
// The name of a tensor or key as an error message quotes it.
std::string QuotedName(std::string_view name);

// The readers, given a file whose first bytes show their kind.
TensorFileReading ReadNpyFile(ByteFile& file);
TensorFileReading ReadSafetensorsFile(ByteFile& file);
TensorFileReading ReadGgufFile(ByteFile& file);
TensorFileReading TensorFileError(std::string error);

// A safetensors element type: its name in the header, its Tavolix name and
// its bits. In the package's order, which is also the order it lays tensors
// out in (widest last; the writer puts them first).
struct SafetensorsDtype {
    const char* name;
    const char* format;
    int bits;
};
std::span<const SafetensorsDtype> SafetensorsDtypes();
const SafetensorsDtype* SafetensorsDtypeNamed(std::string_view name);

// The safetensors package's cap on a header (MAX_HEADER_SIZE).
inline constexpr std::uint64_t kSafetensorsMaxHeaderBytes = 100'000'000;

}  // namespace tavolix
