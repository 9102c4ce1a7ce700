// The GGUF header (ggml's docs/gguf.md; the gguf package's GGUFReader):
// "GGUF", a version, the tensor and key-value counts, the key-value pairs
// (a string key, a type, a value of one of 13 types, arrays nesting), the
// tensor infos (name, dimensions, ggml type, offset), padding to the
// alignment, and the data. Versions 2 and 3 share this layout (3 only
// allowed big-endian files, which this reader refuses, as they cannot be
// told apart but by a swapped version); version 1 had 32-bit counts.
// Every count is checked against the bytes left before it is looped over.
#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "buffer/tensor_file_parts.hpp"
#include "tavolix/exact/float_text.hpp"

namespace tavolix {
namespace {

// ggml's GGML_MAX_DIMS: ggml refuses more dimensions.
constexpr std::uint32_t kMaxDimensions = 4;
// docs/gguf.md: "If the alignment is not specified, assume it is 32."
constexpr std::uint64_t kDefaultAlignment = 32;
// Arrays of arrays are allowed; deeper than this no writer goes.
constexpr int kMaxArrayDepth = 8;
// Room an array's text keeps for ", ...]".
constexpr std::size_t kArrayCutRoom = 6;
// The fewest bytes a key-value pair (key length, type, one byte) and a
// tensor info (name length, dimension count, type, offset) take.
constexpr std::uint64_t kMinPairBytes = 8 + 4 + 1;
constexpr std::uint64_t kMinTensorInfoBytes = 8 + 4 + 4 + 8;

// A ggml type: its GGUF name, its Tavolix name ("" when not decoded), and
// GGML_QUANT_SIZES (elements a block, bytes a block) from the gguf package.
struct GgmlType {
    std::uint32_t id;
    const char* name;
    const char* format;
    std::uint32_t block_elements;
    std::uint32_t block_bytes;
};
constexpr GgmlType kGgmlTypes[] = {
    {0, "F32", "binary32", 1, 4},
    {1, "F16", "binary16", 1, 2},
    {2, "Q4_0", "q4_0", 32, 18},
    {3, "Q4_1", "q4_1", 32, 20},
    {6, "Q5_0", "q5_0", 32, 22},
    {7, "Q5_1", "q5_1", 32, 24},
    {8, "Q8_0", "q8_0", 32, 34},
    {9, "Q8_1", "", 32, 40},
    {10, "Q2_K", "q2_k", 256, 84},
    {11, "Q3_K", "q3_k", 256, 110},
    {12, "Q4_K", "q4_k", 256, 144},
    {13, "Q5_K", "q5_k", 256, 176},
    {14, "Q6_K", "q6_k", 256, 210},
    {15, "Q8_K", "", 256, 292},
    {16, "IQ2_XXS", "", 256, 66},
    {17, "IQ2_XS", "", 256, 74},
    {18, "IQ3_XXS", "", 256, 98},
    {19, "IQ1_S", "", 256, 50},
    {20, "IQ4_NL", "", 32, 18},
    {21, "IQ3_S", "", 256, 110},
    {22, "IQ2_S", "", 256, 82},
    {23, "IQ4_XS", "", 256, 136},
    {24, "I8", "int8", 1, 1},
    {25, "I16", "int16", 1, 2},
    {26, "I32", "int32", 1, 4},
    {27, "I64", "int64", 1, 8},
    {28, "F64", "binary64", 1, 8},
    {29, "IQ1_M", "", 256, 56},
    {30, "BF16", "bfloat16", 1, 2},
    {34, "TQ1_0", "", 256, 54},
    {35, "TQ2_0", "", 256, 66},
    {39, "MXFP4", "gguf_mxfp4", 32, 17},
    {40, "NVFP4", "gguf_nvfp4", 64, 36},
    {41, "Q1_0", "", 128, 18},
};

const GgmlType* GgmlTypeOf(std::uint32_t id) {
    for (const GgmlType& t : kGgmlTypes)
        if (t.id == id) return &t;
    return nullptr;
}

enum ValueType : std::uint32_t {
    kUint8 = 0,
    kInt8,
    kUint16,
    kInt16,
    kUint32,
    kInt32,
    kFloat32,
    kBool,
    kString,
    kArray,
    kUint64,
    kInt64,
    kFloat64,
    kValueTypes
};
constexpr const char* kValueTypeNames[kValueTypes] = {"uint8",  "int8",    "uint16", "int16",  "uint32",
                                                      "int32",  "float32", "bool",   "string", "array",
                                                      "uint64", "int64",   "float64"};
// Bytes of a value of a fixed-size type; 0 for strings and arrays.
constexpr std::uint64_t kValueBytes[kValueTypes] = {1, 1, 2, 2, 4, 4, 4, 1, 0, 0, 8, 8, 8};

class GgufParser {
public:
    explicit GgufParser(ByteFile& file) : file_(file), cursor_(file) {}

    TensorFileReading read();

private:
    TensorFileReading fail(const std::string& why) const {
        const std::string& read_error = cursor_.read_error();
        return TensorFileError("gguf: " + why + (read_error.empty() ? "" : " (" + read_error + ")"));
    }
    bool string(std::string& out, const char* what);
    bool value(std::uint32_t type, int depth, std::string& text, std::uint64_t& as_number);
    bool scalar(std::uint32_t type, std::string& text, std::uint64_t& as_number);

    ByteFile& file_;
    FileCursor cursor_;
    std::string error_;
};

bool GgufParser::string(std::string& out, const char* what) {
    const auto length = cursor_.u64();
    if (!length) return (error_ = std::string("the file ends inside the length of ") + what), false;
    if (*length > cursor_.remaining()) {
        error_ = std::string("the length of ") + what + " (" + DecimalText(*length) + ") goes beyond the file";
        return false;
    }
    auto text = cursor_.text(*length);
    if (!text) return (error_ = std::string("could not read ") + what), false;
    if (!IsUtf8(*text)) return (error_ = std::string(what) + " is not UTF-8"), false;
    out = std::move(*text);
    return true;
}

bool GgufParser::scalar(std::uint32_t type, std::string& text, std::uint64_t& as_number) {
    std::uint8_t b[8] = {};
    const std::uint64_t size = kValueBytes[type];
    if (!cursor_.read(std::span<std::uint8_t>(b, static_cast<std::size_t>(size))))
        return (error_ = "the file ends inside a value"), false;
    const std::uint64_t u = LittleU64(b);
    as_number = u;
    switch (type) {
        case kUint8:
        case kUint16:
        case kUint32:
        case kUint64: text += DecimalText(u); break;
        case kInt8: text += SignedDecimalText(static_cast<std::int8_t>(b[0])); break;
        case kInt16: text += SignedDecimalText(static_cast<std::int16_t>(static_cast<std::uint16_t>(u))); break;
        case kInt32: text += SignedDecimalText(static_cast<std::int32_t>(static_cast<std::uint32_t>(u))); break;
        case kInt64: text += SignedDecimalText(static_cast<std::int64_t>(u)); break;
        case kFloat32: text += ShortestText(kBinary32, UInt128(u)); break;
        case kFloat64: text += ShortestText(kBinary64, UInt128(u)); break;
        case kBool:
            // docs/gguf.md: anything but 0 and 1 is invalid.
            if (b[0] > 1) return (error_ = "a bool of value " + DecimalText(b[0])), false;
            text += b[0] ? "true" : "false";
            break;
        default: break;
    }
    return true;
}

bool GgufParser::value(std::uint32_t type, int depth, std::string& text, std::uint64_t& as_number) {
    if (type >= kValueTypes) return (error_ = "unknown value type " + DecimalText(type)), false;
    if (type == kString) {
        std::string s;
        if (!string(s, "a string value")) return false;
        // An array's item is shown whole or not at all: a long one is cut
        // to the room an array leaves.
        AppendQuoted(text, s, depth > 0 ? kMetadataValueChars - kArrayCutRoom - 1 : kMetadataValueChars);
        return true;
    }
    if (type != kArray) return scalar(type, text, as_number);
    if (depth >= kMaxArrayDepth) return (error_ = "arrays nested deeper than 8"), false;
    const auto item_type = cursor_.u32();
    const auto count = cursor_.u64();
    if (!item_type || !count) return (error_ = "the file ends inside an array's type and length"), false;
    if (*item_type >= kValueTypes) return (error_ = "unknown array item type " + DecimalText(*item_type)), false;
    // Strings take their 8-byte length at least, arrays their 12-byte head.
    const std::uint64_t least = *item_type == kString ? 8 : *item_type == kArray ? 12 : kValueBytes[*item_type];
    if (*count > cursor_.remaining() / least) {
        error_ = "an array of " + DecimalText(*count) + " " + kValueTypeNames[*item_type] + " goes beyond the file";
        return false;
    }
    text += '[';
    std::uint64_t unused = 0;
    bool showing = true;
    for (std::uint64_t i = 0; i < *count; ++i) {
        if (!showing && kValueBytes[*item_type] != 0) {
            // The rest is walked past, not shown: fixed-size items at once.
            if (!cursor_.skip((*count - i) * kValueBytes[*item_type]))
                return (error_ = "the file ends inside an array"), false;
            break;
        }
        if (!showing && *item_type == kString) {
            // A string not shown is passed by its length (a vocabulary's
            // many tokens cost a read of 8 bytes each).
            const auto length = cursor_.u64();
            if (!length || !cursor_.skip(*length)) return (error_ = "a string in an array goes beyond the file"), false;
            continue;
        }
        std::string item;
        if (!value(*item_type, depth + 1, item, unused)) return false;
        if (!showing) continue;
        const std::size_t separator = i > 0 ? 2 : 0;
        const std::size_t room = i + 1 < *count ? kArrayCutRoom : 1;
        if (text.size() + separator + item.size() + room <= kMetadataValueChars) {
            if (i > 0) text += ", ";
            text += item;
        } else {
            text += i > 0 ? ", ..." : "...";
            showing = false;
        }
    }
    text += ']';
    return true;
}

// Cuts a value's text to the bound, at a character's boundary.
std::string Bounded(std::string text) {
    if (text.size() <= kMetadataValueChars) return text;
    std::size_t cut = kMetadataValueChars - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text + "...";
}

TensorFileReading GgufParser::read() {
    std::uint8_t head[8] = {};
    if (!cursor_.read(head)) return fail("the file ends inside its magic and version");
    const std::uint32_t version = LittleU32(head + 4);
    if (version != 0 && (version & 0xFFFF) == 0)
        return fail("a big-endian file (version " + DecimalText(version >> 24) +
                    " byte-swapped); only little-endian GGUF is read");
    if (version == 1) return fail("version 1, whose counts are 32 bits, is not read (2 and 3 are)");
    if (version != 2 && version != 3) return fail("version " + DecimalText(version) + " (2 and 3 are read)");
    const auto tensor_count = cursor_.u64();
    const auto kv_count = cursor_.u64();
    if (!tensor_count || !kv_count) return fail("the file ends inside its counts");
    if (*kv_count > cursor_.remaining() / kMinPairBytes)
        return fail("the file claims " + DecimalText(*kv_count) + " key-value pairs, more than its " +
                    DecimalText(cursor_.remaining()) + " bytes can hold");
    if (*tensor_count > cursor_.remaining() / kMinTensorInfoBytes)
        return fail("the file claims " + DecimalText(*tensor_count) + " tensors, more than its " +
                    DecimalText(cursor_.remaining()) + " bytes can hold");

    TensorFile result;
    result.kind = TensorFileKind::gguf;
    result.version = static_cast<int>(version);
    result.alignment = kDefaultAlignment;
    for (std::uint64_t i = 0; i < *kv_count; ++i) {
        MetadataEntry entry;
        if (!string(entry.key, "a key")) return fail(error_);
        const auto type = cursor_.u32();
        if (!type) return fail("the file ends inside the type of " + QuotedName(entry.key));
        std::uint64_t number = 0;
        const std::uint64_t at = cursor_.position();
        if (!value(*type, 0, entry.value, number)) return fail(error_ + " in " + QuotedName(entry.key));
        entry.value = Bounded(std::move(entry.value));
        entry.type = *type < kValueTypes ? kValueTypeNames[*type] : "";
        if (*type == kArray) {
            // The item type and count, read again from the array's head.
            std::uint8_t array_head[12] = {};
            if (!file_.read(at, array_head)) return fail("could not read an array's head");
            const std::uint32_t item = LittleU32(array_head);
            entry.type = std::string(kValueTypeNames[item]) + "[" + DecimalText(LittleU64(array_head + 4)) + "]";
        }
        if (entry.key == "general.alignment") {
            // The gguf package and ggml take it as a uint32, a power of two.
            if (*type != kUint32) return fail("general.alignment is not a uint32");
            if (number == 0 || (number & (number - 1)) != 0)
                return fail("general.alignment " + DecimalText(number) + " is not a power of two");
            result.alignment = number;
        }
        result.metadata.push_back(std::move(entry));
    }
    {
        std::vector<std::string_view> keys;
        for (const MetadataEntry& m : result.metadata) keys.push_back(m.key);
        std::sort(keys.begin(), keys.end());
        const auto twice = std::adjacent_find(keys.begin(), keys.end());
        if (twice != keys.end()) return fail("two key-value pairs have the key " + QuotedName(*twice));
    }

    std::vector<std::uint64_t> relative(static_cast<std::size_t>(*tensor_count));
    for (std::uint64_t i = 0; i < *tensor_count; ++i) {
        TensorInfo t;
        if (!string(t.name, "a tensor's name")) return fail(error_);
        const auto dims = cursor_.u32();
        if (!dims) return fail("the file ends inside tensor " + QuotedName(t.name));
        if (*dims > kMaxDimensions)
            return fail("tensor " + QuotedName(t.name) + " has " + DecimalText(*dims) +
                        " dimensions (ggml has 4 at most)");
        for (std::uint32_t k = 0; k < *dims; ++k) {
            const auto d = cursor_.u64();
            if (!d) return fail("the file ends inside tensor " + QuotedName(t.name));
            t.shape.push_back(*d);
        }
        const auto type_id = cursor_.u32();
        const auto offset = cursor_.u64();
        if (!type_id || !offset) return fail("the file ends inside tensor " + QuotedName(t.name));
        const GgmlType* type = GgmlTypeOf(*type_id);
        if (!type) return fail("tensor " + QuotedName(t.name) + " has unknown ggml type " + DecimalText(*type_id));
        t.dtype = type->name;
        t.format = type->format;
        if (type->block_elements == 1) {
            t.element_bits = static_cast<int>(type->block_bytes * 8);
        } else {
            t.block_elements = type->block_elements;
            t.block_bytes = type->block_bytes;
        }
        const auto count = ElementCount(t.shape);
        if (!count) return fail("the element count of tensor " + QuotedName(t.name) + " overflows 64 bits");
        t.elements = *count;
        // A block never spans two rows: the row (the first dimension in the
        // file) holds whole blocks.
        const std::uint64_t row = t.shape.empty() ? 1 : t.shape.front();
        if (row % type->block_elements != 0)
            return fail("tensor " + QuotedName(t.name) + " has rows of " + DecimalText(row) +
                        " elements, not a multiple of " + type->name + "'s block of " +
                        DecimalText(type->block_elements));
        const auto bytes = CheckedProduct(*count / type->block_elements, type->block_bytes);
        if (!bytes) return fail("the byte length of tensor " + QuotedName(t.name) + " overflows 64 bits");
        t.bytes = *bytes;
        std::reverse(t.shape.begin(), t.shape.end());
        relative[static_cast<std::size_t>(i)] = *offset;
        result.tensors.push_back(std::move(t));
    }

    const std::uint64_t end_of_infos = cursor_.position();
    const std::uint64_t padding = (result.alignment - end_of_infos % result.alignment) % result.alignment;
    // The end of the infos lies within the file and the padding is below 2^32: no overflow.
    result.data_start = end_of_infos + padding;
    for (std::size_t i = 0; i < result.tensors.size(); ++i) {
        TensorInfo& t = result.tensors[i];
        if (relative[i] % result.alignment != 0)
            return fail("tensor " + QuotedName(t.name) + " has offset " + DecimalText(relative[i]) +
                        ", not a multiple of the alignment " + DecimalText(result.alignment));
        const auto absolute = CheckedSum(result.data_start, relative[i]);
        if (!absolute || !WithinFile(*absolute, t.bytes, file_.size()))
            return fail("tensor " + QuotedName(t.name) + " takes " + DecimalText(t.bytes) + " bytes from offset " +
                        DecimalText(relative[i]) + " of the data at " + DecimalText(result.data_start) +
                        "; the file has " + DecimalText(file_.size()));
        t.offset = *absolute;
    }
    // Names once each, and no two tensors' bytes overlapping (ggml asks
    // more: the tensors in the order of their offsets, each padded to the
    // alignment; other writers need not).
    std::vector<std::size_t> order(result.tensors.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return result.tensors[a].name < result.tensors[b].name; });
    for (std::size_t i = 1; i < order.size(); ++i)
        if (result.tensors[order[i]].name == result.tensors[order[i - 1]].name)
            return fail("two tensors are named " + QuotedName(result.tensors[order[i]].name));
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const TensorInfo& x = result.tensors[a];
        const TensorInfo& y = result.tensors[b];
        return x.offset != y.offset ? x.offset < y.offset : x.bytes < y.bytes;
    });
    for (std::size_t i = 1; i < order.size(); ++i) {
        const TensorInfo& before = result.tensors[order[i - 1]];
        const TensorInfo& t = result.tensors[order[i]];
        if (t.offset < before.offset + before.bytes)
            return fail("the bytes of tensors " + QuotedName(before.name) + " and " + QuotedName(t.name) + " overlap");
    }
    TensorFileReading reading;
    reading.file = std::move(result);
    return reading;
}

}  // namespace

TensorFileReading ReadGgufFile(ByteFile& file) { return GgufParser(file).read(); }

}  // namespace tavolix
