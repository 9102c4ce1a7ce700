#include "tavolix/buffer/tensor_file.hpp"
#include "tavolix/support/utf8.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "buffer/tensor_file_parts.hpp"
#include "support/assert.hpp"

namespace tavolix {

bool FileCursor::fill(std::uint64_t position, std::size_t wanted) {
    // The piece from `position` on, of at least `wanted` bytes, in the buffer.
    if (position >= buffer_start_ && position - buffer_start_ <= buffer_.size() &&
        buffer_.size() - (position - buffer_start_) >= wanted)
        return true;
    if (!WithinFile(position, wanted, file_.size())) return false;
    const std::uint64_t piece = std::min<std::uint64_t>(std::max(wanted, kBufferBytes), file_.size() - position);
    buffer_.resize(static_cast<std::size_t>(piece));
    buffer_start_ = position;
    if (!file_.read(position, buffer_)) {
        buffer_.clear();
        read_error_ = file_.error().empty() ? std::string("the file could not be read") : file_.error();
        return false;
    }
    return true;
}

bool FileCursor::read(std::span<std::uint8_t> out) {
    if (!WithinFile(position_, out.size(), file_.size())) return false;
    if (out.size() > kBufferBytes) {
        // A long piece (a safetensors header) goes straight to its place.
        if (!file_.read(position_, out)) {
            read_error_ = file_.error().empty() ? std::string("the file could not be read") : file_.error();
            return false;
        }
    } else {
        if (!fill(position_, out.size())) return false;
        if (!out.empty()) std::memcpy(out.data(), buffer_.data() + (position_ - buffer_start_), out.size());
    }
    position_ += out.size();
    return true;
}

bool FileCursor::skip(std::uint64_t count) {
    if (!WithinFile(position_, count, file_.size())) return false;
    position_ += count;
    return true;
}

std::optional<std::uint8_t> FileCursor::u8() {
    std::array<std::uint8_t, 1> b{};
    if (!read(b)) return std::nullopt;
    return b[0];
}

std::optional<std::uint32_t> FileCursor::u32() {
    std::array<std::uint8_t, 4> b{};
    if (!read(b)) return std::nullopt;
    return LittleU32(b.data());
}

std::optional<std::uint64_t> FileCursor::u64() {
    std::array<std::uint8_t, 8> b{};
    if (!read(b)) return std::nullopt;
    return LittleU64(b.data());
}

std::optional<std::string> FileCursor::text(std::uint64_t length) {
    if (length > remaining()) return std::nullopt;
    std::string s(static_cast<std::size_t>(length), '\0');
    if (!read(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(s.data()), s.size()))) return std::nullopt;
    return s;
}

std::optional<std::uint64_t> CheckedProduct(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > UINT64_MAX / a) return std::nullopt;
    return a * b;
}

std::optional<std::uint64_t> CheckedSum(std::uint64_t a, std::uint64_t b) {
    if (b > UINT64_MAX - a) return std::nullopt;
    return a + b;
}

std::optional<std::uint64_t> ElementCount(const std::vector<std::uint64_t>& shape) {
    // Folded left to right with a check at each step, as the packages do:
    // a shape that overflows before a zero dimension is refused.
    std::uint64_t count = 1;
    for (const std::uint64_t d : shape) {
        const auto next = CheckedProduct(count, d);
        if (!next) return std::nullopt;
        count = *next;
    }
    return count;
}

std::string DecimalText(std::uint64_t value) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return std::string(digits.data(), end);
}

std::string SignedDecimalText(std::int64_t value) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return std::string(digits.data(), end);
}

namespace {}  // namespace

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8CharLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

bool AppendQuoted(std::string& out, std::string_view text, std::size_t limit) {
    static constexpr std::string_view kCut = "...";
    static constexpr char kHex[] = "0123456789abcdef";
    // Room for the closing quote and the mark of a cut.
    const auto fits = [&](std::size_t more) { return out.size() + more + 1 + kCut.size() <= limit; };
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::string piece;
        std::size_t used = 1;
        if (c == '"' || c == '\\') {
            piece = {'\\', static_cast<char>(c)};
        } else if (c == '\n') {
            piece = "\\n";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c == '\r') {
            piece = "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            piece = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        } else {
            used = Utf8CharLength(text, i);
            if (used == 0) {
                // Not UTF-8: the byte, as \xNN (the readers refuse such
                // names; this keeps any text showable).
                used = 1;
                piece = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
            } else {
                piece = std::string(text.substr(i, used));
            }
        }
        const bool last = i + used == text.size();
        if (!(last ? out.size() + piece.size() + 1 <= limit : fits(piece.size()))) {
            out += kCut;
            out += '"';
            return false;
        }
        out += piece;
        i += used;
    }
    out += '"';
    return true;
}

std::string QuotedName(std::string_view name) {
    // Long enough for any real tensor name; a hostile one is cut.
    static constexpr std::size_t kNameChars = 120;
    std::string out;
    AppendQuoted(out, name, kNameChars);
    return out;
}

TensorFileReading TensorFileError(std::string error) {
    TensorFileReading reading;
    reading.error = std::move(error);
    return reading;
}

namespace {

constexpr std::array<std::uint8_t, 6> kNpyMagic{0x93, 'N', 'U', 'M', 'P', 'Y'};
constexpr std::array<std::uint8_t, 4> kGgufMagic{'G', 'G', 'U', 'F'};
// The safetensors header's first 8 bytes hold its length.
constexpr std::size_t kSafetensorsLengthBytes = 8;

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace

std::optional<TensorFileKind> TensorFileKindOf(std::span<const std::uint8_t> first_bytes) {
    if (StartsWith(first_bytes, kNpyMagic)) return TensorFileKind::npy;
    if (StartsWith(first_bytes, kGgufMagic)) return TensorFileKind::gguf;
    // safetensors has no magic: its JSON object, after JSON's blanks.
    for (std::size_t i = kSafetensorsLengthBytes; i < first_bytes.size(); ++i) {
        const std::uint8_t c = first_bytes[i];
        if (c == '{') return TensorFileKind::safetensors;
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
    }
    return std::nullopt;
}

const char* TensorFileKindName(TensorFileKind kind) {
    switch (kind) {
        case TensorFileKind::npy: return "npy";
        case TensorFileKind::safetensors: return "safetensors";
        case TensorFileKind::gguf: return "gguf";
    }
    return "npy";
}

TensorFileReading ReadTensorFile(ByteFile& file) {
    std::array<std::uint8_t, kTensorFileProbeBytes> probe{};
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(probe.size(), file.size()));
    if (!file.read(0, std::span(probe).first(n)))
        return TensorFileError(file.error().empty() ? "the file could not be read" : file.error());
    const auto kind = TensorFileKindOf(std::span<const std::uint8_t>(probe).first(n));
    if (!kind)
        return TensorFileError(
            "not a tensor file: expected an npy file (\\x93NUMPY), a GGUF file (GGUF) or a safetensors file (an 8-byte "
            "header length, then '{')");
    switch (*kind) {
        case TensorFileKind::npy: return ReadNpyFile(file);
        case TensorFileKind::safetensors: return ReadSafetensorsFile(file);
        case TensorFileKind::gguf: return ReadGgufFile(file);
    }
    return TensorFileError("unknown kind");
}

std::vector<const FloatFormat*> PresetsStoredInBytes(std::uint64_t bytes) {
    std::vector<const FloatFormat*> formats;
    for (const FloatFormat* f : Presets())
        if (static_cast<std::uint64_t>((f->width + 7) / 8) == bytes) formats.push_back(f);
    return formats;
}

}  // namespace tavolix
