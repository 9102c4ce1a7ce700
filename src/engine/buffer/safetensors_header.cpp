// The safetensors header as the package's serializer writes it (prepare()
// in safetensors/src/tensor.rs): the tensors sorted by element type, widest
// first, then by name; their bytes laid out one after another from 0 in
// that order; the JSON written by serde_json without blanks,
// "__metadata__" first; spaces up to a multiple of 8 bytes so that the
// data begin aligned.
#include <algorithm>
#include <numeric>
#include <string>

#include "buffer/tensor_file_parts.hpp"

namespace tavolix {
namespace {

// Plans a safetensors file without touching tensor data: from names, dtypes and shapes it makes
// the complete header bytes and the place in the file of each tensor. SafetensorsHeader first
// checks and sizes all the tensors, then sorts indices, writes the JSON while assigning offsets,
// and last turns those offsets into file positions, which need the header's final length. Any
// refusal comes back through the layout's error. The header lists tensors in sorted order, but the
// places follow the caller's order.
constexpr std::size_t kHeaderAlign = 8;

// A string as serde_json writes it: '"' and '\' escaped, the control
// characters as \b \f \n \r \t or \u00XX, everything else as it is.
void AppendJsonString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : s) {
        // Where char is signed, a UTF-8 byte from 0x80 up would be negative, fall below 0x20 and
        // be escaped as a control character.
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

// The row's position in the dtype table. `d` must point into that table, as the pointers from
// SafetensorsDtypeNamed do.
std::size_t DtypeRank(const SafetensorsDtype* d) { return static_cast<std::size_t>(d - SafetensorsDtypes().data()); }

SafetensorsLayout Refused(std::string why) {
    SafetensorsLayout layout;
    layout.error = std::move(why);
    return layout;
}

}  // namespace

// The caller must write each tensor's bytes at the place given for its index in `tensors`;
// places[i] holds the file position and the byte count.
SafetensorsLayout SafetensorsHeader(std::span<const SafetensorsEntry> tensors,
                                    std::span<const std::pair<std::string, std::string>> metadata) {
    std::vector<const SafetensorsDtype*> dtypes;
    std::vector<std::uint64_t> bytes;
    for (const SafetensorsEntry& t : tensors) {
        const SafetensorsDtype* d = SafetensorsDtypeNamed(t.dtype);
        if (!d) return Refused("unknown dtype " + QuotedName(t.dtype) + " for tensor " + QuotedName(t.name));
        if (!IsUtf8(t.name)) return Refused("a tensor name is not UTF-8");
        // A reader would take this key for the metadata object.
        if (t.name == "__metadata__") return Refused("no tensor may be named __metadata__");
        const auto count = ElementCount(t.shape);
        const auto bits = count ? CheckedProduct(*count, static_cast<std::uint64_t>(d->bits)) : std::nullopt;
        if (!bits) return Refused("the size of tensor " + QuotedName(t.name) + " overflows 64 bits");
        if (*bits % 8 != 0) return Refused("tensor " + QuotedName(t.name) + " of " + t.dtype + " ends inside a byte");
        dtypes.push_back(d);
        bytes.push_back(*bits / 8);
    }
    std::vector<std::size_t> order(tensors.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // The later row of the table goes first, so I64 precedes F32 and F32 precedes U8. Names
        // decide only within one dtype.
        if (dtypes[a] != dtypes[b]) return DtypeRank(dtypes[a]) > DtypeRank(dtypes[b]);
        return tensors[a].name < tensors[b].name;
    });
    for (std::size_t i = 1; i < order.size(); ++i)
        if (tensors[order[i]].name == tensors[order[i - 1]].name)
            return Refused("two tensors are named " + QuotedName(tensors[order[i]].name));

    std::vector<std::size_t> keys(metadata.size());
    std::iota(keys.begin(), keys.end(), std::size_t{0});
    // Sorting makes the output independent of the order in which the caller gives the pairs, and
    // brings equal keys together for the check below.
    std::sort(keys.begin(), keys.end(),
              [&](std::size_t a, std::size_t b) { return metadata[a].first < metadata[b].first; });
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!IsUtf8(metadata[keys[i]].first) || !IsUtf8(metadata[keys[i]].second))
            return Refused("a metadata key or value is not UTF-8");
        if (i > 0 && metadata[keys[i]].first == metadata[keys[i - 1]].first)
            return Refused("two metadata entries have the key " + QuotedName(metadata[keys[i]].first));
    }

    std::string json = "{";
    if (!metadata.empty()) {
        json += "\"__metadata__\":{";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i > 0) json += ',';
            AppendJsonString(json, metadata[keys[i]].first);
            json += ':';
            AppendJsonString(json, metadata[keys[i]].second);
        }
        json += '}';
    }
    std::vector<std::uint64_t> begin(tensors.size());
    std::uint64_t offset = 0;
    for (const std::size_t i : order) {
        // Each tensor starts where the last one ended: 8 bytes of F32 and then 3 of U8 get [0, 8]
        // and [8, 11].
        const auto end = CheckedSum(offset, bytes[i]);
        if (!end) return Refused("the tensors' bytes overflow 64 bits");
        // Longer than the opening brace means that metadata or a tensor has been written already,
        // so a comma is due.
        if (json.size() > 1) json += ',';
        AppendJsonString(json, tensors[i].name);
        json += ":{\"dtype\":\"";
        json += dtypes[i]->name;
        json += "\",\"shape\":[";
        for (std::size_t k = 0; k < tensors[i].shape.size(); ++k) {
            if (k > 0) json += ',';
            json += DecimalText(tensors[i].shape[k]);
        }
        json += "],\"data_offsets\":[" + DecimalText(offset) + "," + DecimalText(*end) + "]}";
        begin[i] = offset;
        offset = *end;
    }
    json += '}';
    // The length field takes 8 bytes itself, so padding the JSON alone aligns the data. At 61
    // bytes the remainder is 5 and 3 spaces are added; at 64 the outer remainder turns 8 into 0.
    json.append((kHeaderAlign - json.size() % kHeaderAlign) % kHeaderAlign, ' ');

    SafetensorsLayout layout;
    // Taken after the padding, since the stored length counts the spaces too.
    const std::uint64_t n = json.size();
    // Lowest byte first: a length of 64 gives the byte 0x40 and then seven zero bytes.
    for (std::size_t k = 0; k < 8; ++k) layout.header += static_cast<char>(n >> (8 * k));
    layout.header += json;
    const std::uint64_t data_start = layout.header.size();
    for (std::size_t i = 0; i < tensors.size(); ++i) {
        // The offsets fitted in 64 bits by themselves, but adding the header's size can still
        // overflow.
        const auto place = CheckedSum(data_start, begin[i]);
        if (!place) return Refused("the tensors' bytes overflow 64 bits");
        layout.places.emplace_back(*place, bytes[i]);
    }
    return layout;
}

}  // namespace tavolix
