// The safetensors header (the package's README and safetensors/src/tensor.rs):
// an 8-byte little-endian length N, N bytes of UTF-8 JSON, then the byte
// buffer. The JSON is an object of tensors {"dtype", "shape",
// "data_offsets": [begin, end]} with offsets into the buffer, and an
// optional "__metadata__" object of strings. It is read with the package's
// rules: N at most 100 MB, the tensors sorted by their offsets must cover
// the buffer from 0 to its end without a gap or an overlap, and each must
// take exactly its elements' bits, a whole number of bytes. Duplicate keys,
// which the README disallows (the package keeps the last), are refused.
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "buffer/bounded_json.hpp"
#include "buffer/tensor_file_parts.hpp"

namespace tavolix {
namespace {

// Turns an open safetensors file into a list of typed tensors with absolute byte positions, or
// into an error. ReadSafetensorsFile takes the length and the header text from a cursor, then one
// JsonReader is passed through ReadMetadata and ReadTensor, which fill plain records and judge
// only the form of each field. The checks across tensors (names, order, sizes, cover of the
// buffer) run afterwards on the collected entries. The table below ties each dtype name to a
// format and a bit width for lookups in both directions, and its row order also serves as the sort
// rank when a header is written, so moving a row changes written files.
constexpr SafetensorsDtype kDtypes[] = {
    {"BOOL", "bool", 8},
    {"F4", "e2m1", 4},
    {"F6_E2M3", "e2m3", 6},
    {"F6_E3M2", "e3m2", 6},
    {"U8", "uint8", 8},
    {"I8", "int8", 8},
    {"F8_E5M2", "e5m2", 8},
    {"F8_E4M3", "e4m3fn", 8},
    {"F8_E8M0", "e8m0fnu", 8},
    {"F8_E4M3FNUZ", "e4m3fnuz", 8},
    {"F8_E5M2FNUZ", "e5m2fnuz", 8},
    {"I16", "int16", 16},
    {"U16", "uint16", 16},
    {"F16", "binary16", 16},
    {"BF16", "bfloat16", 16},
    {"I32", "int32", 32},
    {"U32", "uint32", 32},
    {"F32", "binary32", 32},
    {"C64", "", 64},  // two binary32: not decoded
    {"F64", "binary64", 64},
    {"I64", "int64", 64},
    {"U64", "uint64", 64},
};

constexpr std::string_view kMetadataKey = "__metadata__";

// A tensor while the header is being checked. begin and end are relative to the byte buffer; the
// file position in info is filled in only once the pair has passed the checks.
struct Entry {
    TensorInfo info;
    std::uint64_t begin = 0, end = 0;
};

// Appends one record per key, in the order of the JSON. A null value is accepted and adds nothing.
// Repeated keys are let through here, as the caller looks for them once the whole header is read.
bool ReadMetadata(JsonReader& json, std::vector<MetadataEntry>& metadata) {
    if (json.peek_kind() == 'n') return json.read_null();
    if (json.peek_kind() != '{') return json.fail("__metadata__ is not an object of strings");
    return json.read_object([&](const std::string& key) {
        if (json.peek_kind() != '"')
            return json.fail("the __metadata__ value of " + QuotedName(key) + " is not a string");
        std::string value;
        if (!json.read_string(value)) return false;
        MetadataEntry m;
        m.key = key;
        m.type = "string";
        AppendQuoted(m.value, value, kMetadataValueChars);
        metadata.push_back(std::move(m));
        return true;
    });
}

// Reads one tensor's object into `entry`, its fields in whatever order they come. Only the form is
// checked here: whether the offsets fit the shape, the dtype and the other tensors is left to the
// caller, which has every entry at hand.
bool ReadTensor(JsonReader& json, const std::string& name, Entry& entry) {
    if (json.peek_kind() != '{') return json.fail("tensor " + QuotedName(name) + " is not an object");
    bool has_dtype = false, has_shape = false, has_offsets = false;
    const bool read = json.read_object([&](const std::string& field) {
        // Marks a field as seen, or fails at its second appearance. It must run before the value
        // is read: a second shape, for instance, would otherwise append its dimensions to the
        // first.
        const auto once = [&](bool& seen) {
            if (seen) return json.fail("tensor " + QuotedName(name) + " has two fields " + QuotedName(field));
            seen = true;
            return true;
        };
        if (field == "dtype") {
            if (!once(has_dtype)) return false;
            std::string dtype;
            if (json.peek_kind() != '"' || !json.read_string(dtype))
                return json.fail("the dtype of tensor " + QuotedName(name) + " is not a string");
            // The name, format and width all come from the table row, so the later size check uses
            // the same width that a writer of this dtype uses.
            const SafetensorsDtype* d = SafetensorsDtypeNamed(dtype);
            if (!d) return json.fail("tensor " + QuotedName(name) + " has unknown dtype " + QuotedName(dtype));
            entry.info.dtype = d->name;
            entry.info.format = d->format;
            entry.info.element_bits = d->bits;
            return true;
        }
        if (field == "shape") {
            if (!once(has_shape)) return false;
            if (json.peek_kind() != '[')
                return json.fail("the shape of tensor " + QuotedName(name) + " is not an array");
            return json.read_array([&](std::size_t) {
                std::uint64_t d = 0;
                if (!json.read_whole_number(d)) return false;
                entry.info.shape.push_back(d);
                return true;
            });
        }
        if (field == "data_offsets") {
            if (!once(has_offsets)) return false;
            if (json.peek_kind() != '[')
                return json.fail("the data_offsets of tensor " + QuotedName(name) + " are not an array");
            std::uint64_t pair[2] = {0, 0};
            std::size_t count = 0;
            if (!json.read_array([&](std::size_t index) {
                    // Refused before the read below, which would otherwise write past the two
                    // places of `pair`.
                    if (index >= 2) return json.fail("tensor " + QuotedName(name) + " has more than two data_offsets");
                    ++count;
                    return json.read_whole_number(pair[index]);
                }))
                return false;
            // A longer array has already failed, so this catches an array of none or one, whose
            // missing offset would pass for 0.
            if (count != 2) return json.fail("tensor " + QuotedName(name) + " needs two data_offsets");
            entry.begin = pair[0];
            entry.end = pair[1];
            return true;
        }
        // The package ignores fields it does not know.
        return json.skip_value();
    });
    if (!read) return false;
    // An absent field must not pass as its default: without data_offsets, say, the entry would
    // look like an empty tensor at 0.
    if (!has_dtype || !has_shape || !has_offsets)
        return json.fail("tensor " + QuotedName(name) + " lacks one of dtype, shape and data_offsets");
    return true;
}

}  // namespace

std::span<const SafetensorsDtype> SafetensorsDtypes() { return kDtypes; }

// The dtype that stores the named format, or an empty string when there is none. An empty format
// matches no row, so a dtype without a format is not returned for it.
std::string SafetensorsDtypeFor(std::string_view format) {
    for (const SafetensorsDtype& d : kDtypes)
        if (!format.empty() && format == d.format) return d.name;
    return {};
}

// The row with exactly this name, or null. The pointer is into the static table, so it stays valid
// and its distance from the first row gives the row's position.
const SafetensorsDtype* SafetensorsDtypeNamed(std::string_view name) {
    for (const SafetensorsDtype& d : kDtypes)
        if (name == d.name) return &d;
    return nullptr;
}

TensorFileReading ReadSafetensorsFile(ByteFile& file) {
    constexpr std::uint64_t kLengthBytes = 8;
    FileCursor cursor(file);
    const auto n = cursor.u64();
    if (!n) return TensorFileError("safetensors: the file is shorter than its 8-byte header length");
    // Checked before the text is read, so that a false length cannot ask for a huge read.
    if (*n > kSafetensorsMaxHeaderBytes)
        return TensorFileError("safetensors: the header claims " + DecimalText(*n) +
                               " bytes, beyond the package's cap of 100000000");
    // This also keeps data_start within the file, on which the subtraction that gives the buffer's
    // size depends.
    if (*n > cursor.remaining())
        return TensorFileError("safetensors: the header claims " + DecimalText(*n) + " bytes; the file has " +
                               DecimalText(cursor.remaining()) + " after its length");
    const auto header = cursor.text(*n);
    if (!header) return TensorFileError("safetensors: the header could not be read: " + cursor.read_error());
    if (!IsUtf8(*header)) return TensorFileError("safetensors: the header is not UTF-8");

    TensorFile result;
    result.kind = TensorFileKind::safetensors;
    // Offsets in the JSON count from here: with N = 120 the buffer starts at byte 128 of the file.
    result.data_start = kLengthBytes + *n;
    std::vector<Entry> entries;
    bool has_metadata = false;
    JsonReader json(*header);
    if (json.peek_kind() != '{') return TensorFileError("safetensors: the header is not a JSON object");
    const bool read = json.read_object([&](const std::string& key) {
        if (key == kMetadataKey) {
            // The flag is set even when the value is null or an empty object, so a second entry is
            // refused whatever the first one held.
            if (has_metadata) return json.fail("two __metadata__ entries");
            has_metadata = true;
            return ReadMetadata(json, result.metadata);
        }
        Entry entry;
        entry.info.name = key;
        if (!ReadTensor(json, key, entry)) return false;
        entries.push_back(std::move(entry));
        return true;
    });
    if (!read) return TensorFileError("safetensors: " + json.error());
    if (!json.at_end()) return TensorFileError("safetensors: text after the header's JSON object");

    // Duplicate names, found in sorted order.
    std::vector<std::size_t> by_name(entries.size());
    std::iota(by_name.begin(), by_name.end(), std::size_t{0});
    // Indices are sorted rather than entries, which keeps the entries in the JSON's order for the
    // stable sort by offsets below.
    std::sort(by_name.begin(), by_name.end(),
              [&](std::size_t a, std::size_t b) { return entries[a].info.name < entries[b].info.name; });
    for (std::size_t i = 1; i < by_name.size(); ++i)
        if (entries[by_name[i]].info.name == entries[by_name[i - 1]].info.name)
            return TensorFileError("safetensors: two tensors are named " + QuotedName(entries[by_name[i]].info.name));
    {
        // The views point into result.metadata, which must not change while they are in use.
        std::vector<std::string_view> keys;
        for (const MetadataEntry& m : result.metadata) keys.push_back(m.key);
        std::sort(keys.begin(), keys.end());
        if (std::adjacent_find(keys.begin(), keys.end()) != keys.end())
            return TensorFileError("safetensors: two __metadata__ keys are the same");
    }

    // The package's validation, in the order of the offsets.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // At the same begin the smaller end goes first, so an empty tensor precedes the one that
        // holds bytes there. [0, 0] then [0, 16] passes the walk below; the other way round, [0,
        // 0] would come where 16 is expected.
        return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
    });
    const std::uint64_t buffer_bytes = file.size() - result.data_start;
    std::uint64_t expected_begin = 0;
    for (Entry& e : entries) {
        const std::string name = QuotedName(e.info.name);
        // One comparison finds both gaps and overlaps: after [0, 16] the next must begin at 16, so
        // 20 leaves a gap and 8 overlaps. The test of end against begin keeps the unsigned
        // difference below from wrapping.
        if (e.begin != expected_begin || e.end < e.begin)
            return TensorFileError("safetensors: tensor " + name + " has data_offsets [" + DecimalText(e.begin) + ", " +
                                   DecimalText(e.end) + "]; it must begin at " + DecimalText(expected_begin) +
                                   ", where the tensor before it ends");
        expected_begin = e.end;
        const auto count = ElementCount(e.info.shape);
        const auto bits =
            count ? CheckedProduct(*count, static_cast<std::uint64_t>(e.info.element_bits)) : std::nullopt;
        if (!bits) return TensorFileError("safetensors: the size of tensor " + name + " overflows 64 bits");
        // Matters for elements narrower than a byte: four F6_E2M3 elements take 24 bits, or 3
        // bytes, but three take 18 bits and are refused.
        if (*bits % 8 != 0)
            return TensorFileError("safetensors: tensor " + name + " of " + e.info.dtype + " ends inside a byte");
        // An F32 tensor of shape [2, 3] has 6 * 32 = 192 bits, so its offsets must lie exactly 24
        // apart.
        if (e.end - e.begin != *bits / 8)
            return TensorFileError("safetensors: tensor " + name + " takes " + DecimalText(e.end - e.begin) +
                                   " bytes; its dtype and shape take " + DecimalText(*bits / 8));
        e.info.elements = *count;
        e.info.bytes = *bits / 8;
        e.info.offset = result.data_start + e.begin;
    }
    // The walk does not compare single offsets with the file's size, so this is where tensors
    // reaching past the end are refused, as well as bytes left over after the last one. As each
    // tensor begins where the one before ends, equality here puts all of them inside the buffer. A
    // header without tensors passes only with an empty buffer.
    if (expected_begin != buffer_bytes)
        return TensorFileError("safetensors: the tensors cover " + DecimalText(expected_begin) +
                               " bytes of the buffer; the file has " + DecimalText(buffer_bytes));
    result.tensors.reserve(entries.size());
    // The tensors are handed over in the order of their offsets, not in that of the JSON.
    for (Entry& e : entries) result.tensors.push_back(std::move(e.info));
    TensorFileReading reading;
    reading.file = std::move(result);
    return reading;
}

}  // namespace tavolix
