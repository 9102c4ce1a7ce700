/*
 * Answers the page's requests about one buffer of bytes: listing a tensor file, reading a pasted
 * dump, viewing elements as rows, and scanning or quantising them in steps. Bytes arrive through
 * BufferRoom or buffer_paste and stay in one held buffer. buffer_view picks a range and an element
 * type from it, and rows, scan and quantise requests then work on that view. Held bytes, view and
 * quantise job are shared by all requests, so replacing the bytes or the view drops what was built
 * on them. Answers are JSON text with a status, 0 when all went well.
 */
#include "buffer_request.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "json.hpp"
#include "kept_elements.hpp"
#include "tavolix/buffer/block_rows.hpp"
#include "tavolix/buffer/blocks.hpp"
#include "tavolix/buffer/buffer_rows.hpp"
#include "tavolix/buffer/byte_file.hpp"
#include "tavolix/buffer/dump_text.hpp"
#include "tavolix/buffer/element_stream.hpp"
#include "tavolix/buffer/element_type.hpp"
#include "tavolix/buffer/quantize_report.hpp"
#include "tavolix/buffer/tensor_file.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/format/binary64.hpp"
#include "tavolix/format/conversion_policy.hpp"

namespace tavolix::web {
namespace {

using cli::AppendJsonString;
using cli::JsonString;

// The bytes come from std::malloc, so they must go back through std::free and not delete[].
struct Free {
    void operator()(void* p) const { std::free(p); }
};

// The bytes the page copied in, and what they were read as.
struct Held {
    // Sole owner of the bytes. The view's span points into this block, so the view has to be
    // dropped before the block is replaced.
    std::unique_ptr<std::uint8_t[], Free> bytes;
    std::uint64_t size = 0;
    std::optional<TensorFile> listing;
    std::span<const std::uint8_t> span() const { return {bytes.get(), static_cast<std::size_t>(size)}; }
};

// The elements shown, and how far the work over all of them has gone.
struct View {
    // Set last in answer_view. While it is false the other members may be half filled or left from
    // an earlier view, so scan, rows and quantise requests check it first.
    bool valid = false;
    ElementType type;
    std::span<const std::uint8_t> bytes;  // the tensor's, or the whole buffer's
    ElementStreamOptions stream;
    // For block tensors this counts elements, not blocks, and is already cut to the count the page
    // asked for.
    std::uint64_t count = 0;  // elements under the options, before the filter
    bool exact = false;
    bool both = false;
    std::optional<ValueFilter> filter;
    const BlockLayout* layout = nullptr;  // block tensors
    // Elements 0 up to this one have been through the filter and the summary. It equals count once
    // the scan is done.
    std::uint64_t scanned = 0;
    KeptElements kept;
    // Present for floating types only; integer, bool and block views have no summary.
    std::optional<SummaryBuilder> summary;
    // The block last decoded, for the rows that follow in it.
    std::uint64_t decoded_block = UINT64_MAX;
    // Sized for one block when a block view is made, then overwritten by each DecodeBlock call.
    std::vector<BlockElement> elements;
    std::vector<BlockScale> scales;
};

struct QuantizeJob {
    std::optional<QuantizeAccumulator> accumulator;
    // The next element to hand over. It advances over elements that are skipped too, so it
    // measures progress and not how many codes the report holds.
    std::uint64_t added = 0;
};

Held held;
View view;
QuantizeJob job;

// An answer's rows stop once it holds this much text: every digit of
// binary128 subnormals runs to 16 KB a row, and the page asks for a
// screenful at a time anyway.
constexpr std::size_t kLargestRowsAnswer = std::size_t{32} << 20;
// The most elements a step takes, whatever the page asks: a few hundred
// milliseconds at the slowest formats.
constexpr std::uint64_t kLargestStep = std::uint64_t{1} << 22;

// The status is 1 unless the caller passes another; 2 goes with requests that are malformed or
// come out of turn, such as rows without a view.
BufferAnswer refusal(std::string_view message, int status = 1) {
    std::string json = "{\"error\":";
    AppendJsonString(json, message);
    json += '}';
    return {status, std::move(json)};
}

void put_number(std::string& out, std::uint64_t n) {
    // The largest 64-bit number has 20 digits, so 24 characters hold every value and to_chars
    // cannot run out of room.
    std::array<char, 24> room{};
    const auto end = std::to_chars(room.data(), room.data() + room.size(), n).ptr;
    out.append(room.data(), end);
}

std::string number_text(std::uint64_t n) {
    std::string text;
    put_number(text, n);
    return text;
}

// A whole number of at most 20 digits, or none.
std::optional<std::uint64_t> whole_number(std::string_view text) {
    std::uint64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Parsing must use up the whole text. "12" gives 12, while "12x", "-1", an empty text and a
    // number past 64 bits give none.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// The fields of a request: KEY=VALUE texts apart by NULs.
struct Fields {
    // The keys and values are views into the request's text, which must outlive this object.
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    std::optional<std::string_view> get(std::string_view key) const {
        // The first pair wins when a key is repeated. A key present with an empty value gives an
        // empty text, not none.
        for (const auto& [k, v] : pairs)
            if (k == key) return v;
        return std::nullopt;
    }
};
// Reads "offset=4", NUL, "count=8" as two pairs. The split is at the first equals sign, so a value
// may hold further ones, and a piece without one is left out.
Fields fields_of(std::string_view text) {
    Fields fields;
    while (!text.empty()) {
        const std::size_t end = text.find('\0');
        const std::string_view field = text.substr(0, end);
        const std::size_t equals = field.find('=');
        if (equals != std::string_view::npos)
            fields.pairs.emplace_back(field.substr(0, equals), field.substr(equals + 1));
        // Without a closing NUL the piece is the last one, and removing the whole rest ends the
        // loop. Adding 1 to npos would wrap to 0 and never finish.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return fields;
}

// Splits at NULs and keeps empty pieces in between, but a NUL at the very end adds no empty piece:
// "5", NUL gives one text and "5", NUL, "10" gives two.
std::vector<std::string_view> texts_of(std::string_view text) {
    std::vector<std::string_view> texts;
    while (!text.empty()) {
        const std::size_t end = text.find('\0');
        texts.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return texts;
}

// Must run before the held bytes or the listing change, since the view's span points into those
// bytes. The quantise job goes too, because it counts through the view's elements.
void drop_view() {
    view.valid = false;
    view.summary.reset();
    view.kept.reset(0);
    // No block has this number. Without the reset, block 0 of the next view could be taken for the
    // decoded block 0 of the last one.
    view.decoded_block = UINT64_MAX;
    job.accumulator.reset();
}

// ---- The listing ---------------------------------------------------------------

void put_shape(std::string& out, const std::vector<std::uint64_t>& shape) {
    out += '[';
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (i != 0) out += ',';
        put_number(out, shape[i]);
    }
    out += ']';
}

// Lists what the held bytes contain. The current view is dropped and the listing rebuilt, so
// tensor numbers in later view requests refer to this answer.
BufferAnswer answer_list() {
    drop_view();
    held.listing.reset();
    std::string json = "{\"bytes\":" + number_text(held.size);
    const std::span<const std::uint8_t> bytes = held.span();
    // Only the start of the buffer is needed to tell the kind. The minimum keeps first() within a
    // buffer shorter than the probe.
    const auto kind = TensorFileKindOf(bytes.first(std::min<std::size_t>(bytes.size(), kTensorFileProbeBytes)));
    // Bytes of no known kind are not an error: they are listed as raw with status 0 and can still
    // be viewed with a format.
    if (!kind) return {0, json + ",\"kind\":\"raw\",\"tensors\":[],\"metadata\":[]}"};
    json += ",\"kind\":\"" + std::string(TensorFileKindName(*kind)) + "\"";
    MemoryFile file(bytes);
    TensorFileReading reading = ReadTensorFile(file);
    // A file of a known kind that cannot be read keeps its kind in the answer beside the error,
    // and no listing is stored, so a request for one of its tensors is refused.
    if (!reading.file) {
        json += ",\"tensors\":[],\"metadata\":[],\"error\":";
        AppendJsonString(json, reading.error);
        return {1, json + "}"};
    }
    const TensorFile& f = *reading.file;
    json += ",\"version\":" + number_text(static_cast<std::uint64_t>(f.version)) +
            ",\"alignment\":" + number_text(f.alignment) + ",\"metadata\":[";
    for (std::size_t i = 0; i < f.metadata.size(); ++i) {
        const MetadataEntry& m = f.metadata[i];
        json += i == 0 ? "{\"key\":" : ",{\"key\":";
        AppendJsonString(json, m.key);
        json += ",\"type\":";
        AppendJsonString(json, m.type);
        json += ",\"value\":";
        AppendJsonString(json, m.value);
        json += '}';
    }
    json += "],\"tensors\":[";
    for (std::size_t i = 0; i < f.tensors.size(); ++i) {
        const TensorInfo& t = f.tensors[i];
        json += i == 0 ? "{\"name\":" : ",{\"name\":";
        AppendJsonString(json, t.name);
        json += ",\"dtype\":";
        AppendJsonString(json, t.dtype);
        json += ",\"format\":";
        // null tells the page that the reader found no format for this dtype. Viewing such a
        // tensor then needs a format from the request.
        if (t.format.empty()) {
            json += "null";
        } else {
            AppendJsonString(json, t.format);
        }
        json += ",\"shape\":";
        put_shape(json, t.shape);
        json += ",\"offset\":" + number_text(t.offset) + ",\"bytes\":" + number_text(t.bytes) + "}";
    }
    json += "]}";
    // Moved only after the JSON is complete, because f refers into the file being moved.
    held.listing = std::move(reading.file);
    return {0, std::move(json)};
}

// The element types a buffer may be read as, beyond the float presets.
BufferAnswer answer_types() {
    // The scalar names are written out here, while the block names come from BlockLayouts(), so a
    // new layout appears in this answer without a change.
    std::string json =
        "{\"integers\":[\"int8\",\"uint8\",\"int16\",\"uint16\",\"int32\",\"uint32\",\"int64\","
        "\"uint64\",\"bool\"],\"blocks\":[";
    bool first = true;
    for (const BlockLayout& layout : BlockLayouts()) {
        json += first ? "{\"name\":" : ",{\"name\":";
        first = false;
        AppendJsonString(json, layout.name);
        json += ",\"title\":";
        AppendJsonString(json, layout.title);
        json += '}';
    }
    return {0, json + "]}"};
}

// ---- A dump pasted -------------------------------------------------------------

BufferAnswer answer_paste(std::string_view fields) {
    // Only the first NUL separates. Whatever follows it, further NULs included, belongs to the
    // dump's text.
    const std::size_t end = fields.find('\0');
    if (end == std::string_view::npos) return refusal("buffer_paste takes an order and a text", 2);
    const std::string_view order = fields.substr(0, end);
    if (order != "little" && order != "big") return refusal("the words' order is little or big", 2);
    DumpTextOptions options;
    options.word_order = order == "big" ? BufferByteOrder::big : BufferByteOrder::little;
    const DumpReading reading = ReadDumpText(fields.substr(end + 1), options);
    drop_view();
    held.listing.reset();
    // Asks for at least 1 byte, because malloc(0) may return null and an empty dump would then
    // look like a lack of memory.
    held.bytes.reset(static_cast<std::uint8_t*>(std::malloc(std::max<std::size_t>(reading.bytes.size(), 1))));
    // The size follows the pointer, so a failed allocation leaves an empty buffer and not a length
    // without bytes.
    held.size = held.bytes ? reading.bytes.size() : 0;
    if (!held.bytes) return refusal("the page has not the memory for the bytes of this dump");
    // An empty vector may hand out a null pointer, which memcpy must not be given even for 0
    // bytes.
    if (!reading.bytes.empty()) std::memcpy(held.bytes.get(), reading.bytes.data(), reading.bytes.size());
    std::string json = "{\"read_as\":";
    AppendJsonString(json, DumpShapeName(reading.shape));
    json += ",\"said\":";
    AppendJsonString(json, DumpShapeSaid(reading));
    json += ",\"bytes\":" + number_text(reading.bytes.size()) +
            ",\"faulty_lines\":" + number_text(reading.fault_count) + ",\"faults\":[";
    for (std::size_t i = 0; i < reading.faults.size(); ++i) {
        const DumpLineFault& f = reading.faults[i];
        json += (i == 0 ? "{\"line\":" : ",{\"line\":") + number_text(f.line) + ",\"text\":";
        AppendJsonString(json, f.text);
        json += ",\"reason\":";
        AppendJsonString(json, f.reason);
        json += '}';
    }
    // Faulty lines turn the status to 1, but the bytes that were read are held and can be viewed
    // all the same.
    return {reading.fault_count == 0 ? 0 : 1, json + "]}"};
}

// ---- The view ------------------------------------------------------------------

// What the tensor's elements are: as the command line decides for
// `dump --tensor NAME [--format NAME]`, in its words.
std::optional<ElementType> tensor_type(const TensorInfo& tensor, std::optional<std::string_view> format,
                                       std::string& error) {
    // Without a requested format the tensor's own one decides. Where the file gives none, the
    // error names what the user can do about it.
    if (!format || format->empty()) {
        if (!tensor.format.empty()) return ParseElementType(tensor.format).type;
        // NumPy writes raw bytes as a dtype such as "|V2", so the second character is the V. 16
        // bits per element then suggest the presets stored in 2 bytes.
        if (tensor.dtype.size() >= 2 && tensor.dtype[1] == 'V') {
            std::string names;
            for (const FloatFormat* f : PresetsStoredInBytes(static_cast<std::uint64_t>(tensor.element_bits / 8)))
                names += (names.empty() ? "" : ", ") + std::string(f->name);
            error = "the file stores " + tensor.dtype +
                    " (raw bytes, as ml_dtypes' types come back from np.save): say what they are with a format" +
                    (names.empty() ? "" : " (" + names + ")");
        } else {
            error = "the elements of " + tensor.dtype + " are not decoded; a format reads their bytes as another type";
        }
        return std::nullopt;
    }
    const ParsedElementType parsed = ParseElementType(*format);
    if (!parsed.type) {
        error = parsed.error;
        return std::nullopt;
    }
    const ElementType& type = *parsed.type;
    // Blocks skip this check of element widths. For other types a width of 0 bits means that the
    // tensor's bytes cannot be read as the type, and the reading carries the reason.
    if (type.kind != ElementKind::block) {
        const TensorElementReading reading = TensorElementsAs(tensor, type);
        if (reading.element_bits == 0) {
            error = reading.refusal;
            return std::nullopt;
        }
    }
    return type;
}

// Bytes at the end that make no whole element, as the command line says it.
std::string trailing_said() {
    // With blocks of 18 bytes and 32 elements, 40 bytes from offset 0 make 2 blocks and leave 4
    // bytes at offset 36. Nothing is said if the requested count is at most 64, as the whole
    // blocks cover it.
    if (view.layout != nullptr) {
        const auto block_bytes = static_cast<std::uint64_t>(view.layout->bytes);
        // An offset past the end is pulled back to the end, or the unsigned subtraction below
        // would wrap to a huge length.
        const std::uint64_t past = std::min<std::uint64_t>(view.stream.offset, view.bytes.size());
        const std::uint64_t blocks = (view.bytes.size() - past) / block_bytes;
        const std::uint64_t rest = (view.bytes.size() - past) % block_bytes;
        const std::uint64_t whole = blocks * static_cast<std::uint64_t>(view.layout->elements);
        if (rest == 0 || (view.stream.count && *view.stream.count <= whole)) return {};
        return number_text(rest) + " bytes at offset " + number_text(past + blocks * block_bytes) + " make no whole " +
               view.layout->name + " block";
    }
    const ElementStreamOptions& s = view.stream;
    const std::uint64_t size = s.element_bits <= 4 ? 1 : static_cast<std::uint64_t>(s.element_bits / 8);
    const std::uint64_t stride = s.stride == 0 ? size : s.stride;
    ElementStreamOptions all = s;
    // The count is taken out to learn how many elements the bytes could give. A request that stays
    // within that number never reaches the leftover bytes.
    all.count.reset();
    const std::uint64_t everything = ElementCount(view.bytes.size(), all);
    if (s.count && *s.count <= everything) return {};
    // Two 4-bit codes share one byte, so the bytes used are half the number of elements.
    const std::uint64_t slots = s.element_bits <= 4 ? everything / 2 : everything;
    if (s.offset > view.bytes.size()) return {};
    // First position after the last whole element. For 16-bit elements in 7 bytes that is 3 * 2 =
    // 6, so 1 byte is left; with a stride of 4 in 10 bytes it is 12, past the end, and nothing is
    // said.
    const std::uint64_t next = s.offset + slots * stride;
    if (next >= view.bytes.size()) return {};
    const std::uint64_t trailing = view.bytes.size() - next;
    return number_text(trailing) + (trailing == 1 ? " byte" : " bytes") + " at offset " + number_text(next) +
           " make no whole " + ElementTypeName(view.type) + " element";
}

// An absent or empty field gives none and leaves error alone, while text that is no number gives
// none and sets it. Callers therefore have to look at error to tell the two apart.
std::optional<std::uint64_t> count_field(const Fields& fields, std::string_view key, std::string& error) {
    const auto text = fields.get(key);
    if (!text || text->empty()) return std::nullopt;
    const auto n = whole_number(*text);
    if (!n) error = std::string(key) + " takes a whole number: " + JsonString(*text);
    return n;
}

BufferAnswer answer_view(std::string_view request) {
    // Dropped before anything is checked, so a refused request leaves no view behind, not the
    // previous one.
    drop_view();
    const Fields fields = fields_of(request);
    std::string error;
    const auto tensor_at = count_field(fields, "tensor", error);
    const auto offset = count_field(fields, "offset", error);
    const auto stride = count_field(fields, "stride", error);
    const auto count = count_field(fields, "count", error);
    // One check serves all four fields. If several are bad, the last one read is the one named.
    if (!error.empty()) return refusal(error);
    const auto format = fields.get("format");

    const TensorInfo* tensor = nullptr;
    if (tensor_at) {
        if (!held.listing || *tensor_at >= held.listing->tensors.size()) return refusal("no such tensor", 2);
        tensor = &held.listing->tensors[static_cast<std::size_t>(*tensor_at)];
        // Checked before subspan below, which has no bounds check of its own and would otherwise
        // reach beyond the held bytes.
        if (!WithinFile(tensor->offset, tensor->bytes, held.size)) return refusal("the tensor lies beyond the file");
    }
    std::optional<ElementType> type;
    if (tensor != nullptr) {
        // A tensor may do without a format if the file gives one, but raw bytes always need it. In
        // both cases an empty type comes with its reason in error.
        type = tensor_type(*tensor, format, error);
    } else if (!format || format->empty()) {
        error = "raw bytes need a format (binary32, bfloat16, e4m3fn, int8, ...): nothing in them says what they are";
    } else {
        const ParsedElementType parsed = ParseElementType(*format);
        type = parsed.type;
        error = parsed.error;
    }
    if (!type) return refusal(error);

    const std::string_view order = fields.get("order").value_or("");
    const std::string_view nibble = fields.get("nibble").value_or("");
    if (order != "" && order != "little" && order != "big" && order != "both")
        return refusal("the byte order is little, big or both", 2);
    if (nibble != "" && nibble != "low-first" && nibble != "high-first")
        return refusal("the nibble order is low-first or high-first", 2);
    view.type = *type;
    // A view into the held bytes, not a copy. Offsets from here on count from the tensor's start,
    // not the file's.
    view.bytes = tensor != nullptr ? held.span().subspan(static_cast<std::size_t>(tensor->offset),
                                                         static_cast<std::size_t>(tensor->bytes))
                                   : held.span();
    // As the command line reads the tensor's elements: a 4-bit code a void
    // byte of NumPy's, safetensors' 6-bit codes four in three bytes.
    view.stream.element_bits = type->kind != ElementKind::block && tensor != nullptr
                                   ? TensorElementsAs(*tensor, *type).element_bits
                                   : type->stored_bits();
    // An order in the request overrides the tensor's own, and raw bytes default to little. With
    // "both" this is false, so the main row reads little endian and the big-endian reading is
    // added beside it.
    view.stream.big_endian = order.empty() ? tensor != nullptr && tensor->big_endian : order == "big";
    // Raw bytes default to the low nibble first; a tensor brings its own order unless the request
    // names one.
    view.stream.low_nibble_first =
        nibble.empty() ? tensor == nullptr || tensor->low_nibble_first : nibble == "low-first";
    view.stream.offset = offset.value_or(0);
    view.stream.stride = stride.value_or(0);
    view.stream.count = count;
    view.exact = fields.get("exact") == std::optional<std::string_view>("1");
    view.both = order == "both";
    const auto filter_text = fields.get("filter");
    const bool filtered = filter_text && !filter_text->empty();

    std::string json = "{\"type\":";
    AppendJsonString(json, ElementTypeName(*type));
    if (type->kind == ElementKind::block) {
        view.layout = BlockLayoutNamed(type->block);
        // For blocks even an explicit byte order is refused, including "little", as the test is
        // whether the field holds anything.
        if (stride || filtered || view.both || view.exact || !order.empty())
            return refusal(
                "a block tensor takes an offset and a count, not a stride, a filter, a byte order or every "
                "digit (every value is exact)");
        // Works like the leftover count in trailing_said: the clamp keeps the subtraction from
        // wrapping, and an offset past the end gives 0 blocks.
        const std::uint64_t past = std::min<std::uint64_t>(view.stream.offset, view.bytes.size());
        const std::uint64_t blocks = (view.bytes.size() - past) / static_cast<std::uint64_t>(view.layout->bytes);
        view.count = blocks * static_cast<std::uint64_t>(view.layout->elements);
        // The count may end inside a block. With 32 elements to a block and a count of 40, rows
        // run to element 7 of the second block.
        if (count) view.count = std::min(view.count, *count);
        // DecodeBlock writes into these, so they take this layout's number of elements and groups
        // before the first row is asked for.
        view.elements.resize(static_cast<std::size_t>(view.layout->elements));
        view.scales.resize(static_cast<std::size_t>(view.layout->groups));
        json += ",\"kind\":\"block\",\"block_title\":";
        AppendJsonString(json, view.layout->title);
        // What an element's code is, for a view that inspects it: none for integer codes.
        json += ",\"element_format\":";
        if (view.layout->element_format != nullptr) {
            AppendJsonString(json, view.layout->element_format->name);
        } else {
            json += "null";
        }
        json += ",\"keys\":[\"index\",\"block\",\"offset\",\"hex\",\"class\",\"scale\",\"value\"]";
    } else {
        view.layout = nullptr;
        // Asked before ElementCount runs, so the count is worked out only for options the stream
        // accepts.
        if (const char* refused = ElementStreamRefusal(view.stream)) return refusal(refused);
        if (filtered) {
            if (type->kind != ElementKind::floating) return refusal("a filter is for float formats");
            ParsedFilter parsed = ParseValueFilter(*filter_text, type->format);
            if (!parsed.filter) return refusal(parsed.error);
            view.filter = *parsed.filter;
        } else {
            view.filter.reset();
        }
        view.count = ElementCount(view.bytes.size(), view.stream);
        json += type->kind == ElementKind::floating  ? ",\"kind\":\"floating\""
                : type->kind == ElementKind::integer ? ",\"kind\":\"integer\""
                                                     : ",\"kind\":\"bool\"";
        // Names the columns the page will find in each row, in order. put_row and put_block_row
        // must write the same keys.
        json += ",\"keys\":[\"index\",\"offset\",\"hex\",\"class\",\"shortest\"";
        if (view.exact) json += ",\"exact\"";
        if (view.both && view.stream.element_bits > 8) json += ",\"big_endian\"";
        json += ']';
        // An element of one byte or less reads the same in either order, so the second reading is
        // switched off and the rows carry no big_endian part.
        view.both = view.both && view.stream.element_bits > 8;
    }
    // Room is prepared for the unfiltered count, since every element might pass the filter.
    if (view.filter && !view.kept.reset(view.count)) return refusal("the page has not the memory for this filter");
    if (type->kind == ElementKind::floating) view.summary.emplace(type->format);
    view.scanned = 0;
    // From here the view can be scanned, shown and quantised. Every refusal above returns before
    // this line.
    view.valid = true;
    json += ",\"count\":" + number_text(view.count) +
            ",\"nibbles\":" + (view.stream.element_bits == 4 && view.layout == nullptr ? "true" : "false") +
            ",\"both\":" + (view.both ? "true" : "false") + ",\"filter\":" + (view.filter ? "true" : "false") +
            ",\"summary\":" + (view.summary ? "true" : "false");
    if (const std::string said = trailing_said(); !said.empty()) {
        json += ",\"trailing\":";
        AppendJsonString(json, said);
    }
    return {0, json + "}"};
}

// ---- The scan: the filter's elements and the summary --------------------------------

void put_place(std::string& out, const std::optional<Element>& e) {
    if (!e) {
        out += "null";
        return;
    }
    // Uses the format of the current view, so the element must come from that view's own scan.
    const FloatFormat& f = view.type.format;
    out += "{\"index\":" + number_text(e->index) + ",\"offset\":" + number_text(e->offset) + ",\"hex\":\"" +
           PatternHex(f, e->bits) + "\",\"shortest\":";
    AppendJsonString(out, ShortestText(f, e->bits));
    out += '}';
}

void put_indices(std::string& out, const std::vector<std::uint64_t>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i != 0) out += ',';
        put_number(out, list[i]);
    }
    out += ']';
}

// As `tavolix-cli --json dump --summary` writes it.
std::string summary_json(const BufferSummary& s) {
    std::string classes;
    for (int c = 0; c < kFloatClassCount; ++c) {
        const std::uint64_t n = s.per_class[static_cast<std::size_t>(c)];
        // Classes without elements are left out, so the page must take a missing class as 0.
        if (n == 0) continue;
        if (!classes.empty()) classes += ',';
        AppendJsonString(classes, FloatClassName(static_cast<FloatClass>(c)));
        classes += ':' + number_text(n);
    }
    // Patterns that are no code of the format are counted apart from the classes and shown only
    // when there are some.
    if (s.not_codes != 0)
        classes += std::string(classes.empty() ? "" : ",") + "\"not a code\":" + number_text(s.not_codes);
    std::string json = "{\"count\":" + number_text(s.count) + ",\"classes\":{" + classes + "},\"smallest\":";
    put_place(json, s.smallest);
    json += ",\"largest\":";
    put_place(json, s.largest);
    json += ",\"nans\":" + number_text(s.nans) + ",\"nan_indices\":";
    put_indices(json, s.nan_indices);
    json += ",\"infinities\":" + number_text(s.infinities) + ",\"infinity_indices\":";
    put_indices(json, s.infinity_indices);
    return json + "}";
}

// Takes the scan one step further. The page repeats the request until done is true; a filter's
// rows and the summary appear only then.
BufferAnswer answer_scan(std::string_view fields) {
    if (!view.valid) return refusal("no view to scan", 2);
    const auto asked = whole_number(fields);
    if (!asked) return refusal("buffer_scan takes a number of elements", 2);
    // The request is capped before it is added, so a huge number cannot wrap. With 10,000,000
    // elements all asked for at once, the steps end at 4,194,304, then 8,388,608, then 10,000,000.
    const std::uint64_t end = std::min(view.count, view.scanned + std::min(*asked, kLargestStep));
    // With neither filter nor summary there is nothing to do per element, but scanned still
    // advances so that the page sees the scan finish.
    if (view.filter || view.summary) {
        for (std::uint64_t i = view.scanned; i < end; ++i) {
            const Element e = ElementAt(view.bytes, view.stream, i);
            if (view.filter) {
                // Skipping here also bypasses the summary, which therefore describes the kept
                // elements and not the whole view.
                if (!FilterKeeps(*view.filter, view.type.format, e.bits)) continue;
                view.kept.keep(i);
            }
            if (view.summary) view.summary->add(e);
        }
    }
    // True only in the step that reaches the end. Later requests still answer done, but finish()
    // must not run again on the same kept elements.
    const bool newly_done = view.scanned < view.count && end == view.count;
    view.scanned = end;
    const bool done = view.scanned == view.count;
    if (newly_done && view.filter) view.kept.finish();
    std::string json = std::string("{\"done\":") + (done ? "true" : "false") +
                       ",\"scanned\":" + number_text(view.scanned) + ",\"total\":" + number_text(view.count) +
                       ",\"kept\":" +
                       number_text(!view.filter ? view.count
                                   : done       ? view.kept.kept()
                                                : 0);
    if (done && view.summary) {
        json += ",\"summary\":" + summary_json(view.summary->summary());
    }
    return {0, json + "}"};
}

// ---- Rows ----------------------------------------------------------------------

UInt128 byte_swapped(UInt128 bits, int bytes) {
    UInt128 swapped;
    // Moves byte i to place bytes - 1 - i. For 0x1234 in 2 bytes, 0x34 goes up by 8 bits and 0x12
    // comes down, giving 0x3412.
    for (int i = 0; i < bytes; ++i) swapped = swapped | (((bits >> (8 * i)) & UInt128{0xFF}) << (8 * (bytes - 1 - i)));
    return swapped;
}

// big is the same element read in the other byte order, or null when only one order is shown.
void put_row(std::string& out, const BufferRow& r, const BufferRow* big) {
    out += "{\"index\":";
    put_number(out, r.index);
    out += ",\"offset\":";
    put_number(out, r.offset);
    // The nibble member serves two widths: for 4-bit codes it tells which half of the byte, for
    // 6-bit codes which part of the packed group.
    if (view.stream.element_bits == 4) out += r.nibble == 0 ? ",\"nibble\":\"first\"" : ",\"nibble\":\"second\"";
    if (view.stream.element_bits == 6) out += ",\"part\":" + number_text(static_cast<std::uint64_t>(r.nibble));
    out += ",\"hex\":\"" + r.hex + "\",\"class\":\"" + r.class_name + "\",\"shortest\":";
    AppendJsonString(out, r.shortest);
    if (view.exact) {
        out += ",\"exact\":";
        AppendJsonString(out, r.exact);
    }
    if (big != nullptr) {
        out += ",\"big_endian\":{\"hex\":\"" + big->hex + "\",\"class\":\"" + big->class_name + "\",\"shortest\":";
        AppendJsonString(out, big->shortest);
        out += '}';
    }
    out += '}';
}

void put_block_row(std::string& out, std::uint64_t index) {
    const BlockLayout& layout = *view.layout;
    const auto per_block = static_cast<std::uint64_t>(layout.elements);
    // With 32 elements to a block, index 70 falls in block 70 / 32 = 2 as element 70 % 32 = 6, and
    // the block starts 2 block lengths after the view's offset.
    const std::uint64_t block = index / per_block;
    const std::uint64_t block_offset = view.stream.offset + block * static_cast<std::uint64_t>(layout.bytes);
    // Neighbouring rows mostly share a block, so it is decoded once and reused. Row 0 decodes
    // block 0 and the rows after it find it ready.
    if (block != view.decoded_block) {
        DecodeBlock(layout,
                    view.bytes.subspan(static_cast<std::size_t>(block_offset), static_cast<std::size_t>(layout.bytes)),
                    view.elements, view.scales);
        view.decoded_block = block;
    }
    BlockRow row;
    FillBlockRow(layout, view.elements, view.scales, static_cast<int>(index % per_block), block, block_offset, row);
    out += "{\"index\":" + number_text(row.index) + ",\"block\":" + number_text(row.block) +
           ",\"offset\":" + number_text(row.offset) + ",\"hex\":\"" + row.hex + "\",\"class\":\"" + row.class_name +
           "\",\"scale\":";
    AppendJsonString(out, row.scale);
    out += ",\"value\":";
    AppendJsonString(out, row.value);
    out += '}';
}

// Takes the first row and a number of rows, and may answer with fewer. The page has to go by the
// rows it gets, since the answer also stops on its size.
BufferAnswer answer_rows(std::string_view fields) {
    if (!view.valid) return refusal("no view to show", 2);
    const std::vector<std::string_view> texts = texts_of(fields);
    const auto first = texts.size() == 2 ? whole_number(texts[0]) : std::nullopt;
    const auto n = texts.size() == 2 ? whole_number(texts[1]) : std::nullopt;
    if (!first || !n) return refusal("buffer_rows takes the first row and how many", 2);
    const bool filter_done = !view.filter || view.scanned == view.count;
    // Rows are numbered among the kept elements when a filter is set, and there are none to show
    // until its scan is done.
    const std::uint64_t rows = view.filter ? (filter_done ? view.kept.kept() : 0) : view.count;
    // Comparing with the rows that remain avoids an overflow in first + n. With 10 rows, first 8
    // and n 5, it adds 2 and ends at 10; a first row past the end gives an empty list.
    const std::uint64_t end = *first >= rows ? *first : *first + std::min(*n, rows - *first);
    std::string json = "{\"first\":" + number_text(*first) + ",\"rows\":[";
    BufferRow row, big;
    const int element_bytes = view.stream.element_bits / 8;
    for (std::uint64_t k = *first; k < end && json.size() < kLargestRowsAnswer; ++k) {
        if (k != *first) json += ',';
        // A row number is not an element number under a filter: kth(k) turns the one into the
        // other.
        const std::uint64_t index = view.filter ? view.kept.kth(k) : k;
        if (view.layout != nullptr) {
            put_block_row(json, index);
            continue;
        }
        const Element element = ElementAt(view.bytes, view.stream, index);
        FillRow(view.type, element, view.exact, row);
        if (view.both) {
            Element swapped = element;
            // Swapping the bits already read gives the big-endian reading, because "both" has the
            // stream read little endian.
            swapped.bits = byte_swapped(element.bits, element_bytes);
            // The second reading is filled without every digit, since put_row writes only its hex,
            // class and shortest text.
            FillRow(view.type, swapped, false, big);
        }
        put_row(json, row, view.both ? &big : nullptr);
    }
    return {0, json + "]}"};
}

// ---- The quantisation report -------------------------------------------------------

// A binary64 figure as its shortest text; JSON has no infinity, so it is null.
std::string figure(double value) {
    const std::string text = ShortestText(kBinary64, UInt128{std::bit_cast<std::uint64_t>(value)});
    return text == "INF" || text == "-INF" || text == "NAN" ? "null" : text;
}

// As `tavolix-cli --json quantize` writes it.
std::string report_json(const QuantizeReport& r) {
    // The counts and figures go out as bare JSON numbers, while the texts of the worst elements
    // below are strings, so a parser cannot round their digits.
    const auto n = [](std::uint64_t v) { return number_text(v); };
    std::string json =
        "{\"source\":" + JsonString(r.source.name) + ",\"target\":" + JsonString(r.target.name) + ",\"rounding\":\"" +
        RoundingName(r.policy.rounding) + "\",\"overflow\":\"" + OverflowName(r.policy.overflow) +
        "\",\"count\":" + n(r.count) + ",\"exact\":" + n(r.exact) + ",\"rounded\":" + n(r.rounded) +
        ",\"overflowed\":" + n(r.overflowed) + ",\"saturated\":" + n(r.saturated) +
        ",\"flushed_to_zero\":" + n(r.flushed_to_zero) + ",\"subnormal\":" + n(r.subnormal) +
        ",\"nan\":" + n(r.nan_in) + ",\"nan_out\":" + n(r.nan_out) + ",\"infinite_in\":" + n(r.infinite_in) +
        ",\"error_count\":" + n(r.error_count) + ",\"max_abs_error\":" + figure(r.max_abs_error) +
        ",\"max_rel_error\":" + figure(r.max_rel_error) + ",\"rmse\":" + figure(r.rmse) +
        ",\"qsnr_db\":" + figure(r.qsnr_db) + ",\"mean_ulp_error\":" + figure(r.mean_ulp_error) + ",\"worst\":[";
    for (std::size_t i = 0; i < r.worst.size(); ++i) {
        const QuantizeWorst& w = r.worst[i];
        json += (i == 0 ? "{\"index\":" : ",{\"index\":") + n(w.index) +
                ",\"value\":" + JsonString(ShortestText(r.source, w.value)) +
                ",\"stored\":" + JsonString(ExactDecimalText(w.stored_value)) +
                ",\"stored_hex\":" + JsonString(PatternHex(r.target, w.stored)) + "}";
    }
    return json + "]}";
}

// The figures as the engine writes them for people (JSON's numbers, once
// parsed, would be written again by the page's own rules): "INF" where an
// exact sum passes binary64's range.
std::string figure_texts(const QuantizeReport& r) {
    const auto text = [](double v) {
        return JsonString(ShortestText(kBinary64, UInt128{std::bit_cast<std::uint64_t>(v)}));
    };
    return "{\"max_abs_error\":" + text(r.max_abs_error) + ",\"max_rel_error\":" + text(r.max_rel_error) +
           ",\"rmse\":" + text(r.rmse) + ",\"qsnr_db\":" + text(r.qsnr_db) +
           ",\"mean_ulp_error\":" + text(r.mean_ulp_error) + "}";
}

BufferAnswer answer_quantize(std::string_view request) {
    // The old job is dropped before any check, so a refused request cannot be followed by steps of
    // the previous report.
    job.accumulator.reset();
    if (!view.valid) return refusal("no view to quantise", 2);
    if (view.type.kind != ElementKind::floating)
        return refusal("quantising reads the numbers of a float format, not " + ElementTypeName(view.type));
    // The steps read the view through one stream in one byte order, so a view showing two readings
    // has no single set of numbers to measure.
    if (view.both) return refusal("quantising reads one byte order");
    const Fields fields = fields_of(request);
    const ParsedFormat target = ParseFormat(fields.get("target").value_or(""));
    if (!target.format) return refusal(target.error);
    // A field that is absent takes the default named here. An unknown name, or an empty one given
    // explicitly, goes to the lookup as it is.
    const auto rounding = RoundingNamed(fields.get("rounding").value_or("nearest-even"));
    const auto overflow = OverflowNamed(fields.get("overflow").value_or("format"));
    if (!rounding || !overflow) return refusal("no such rounding or overflow", 2);
    // Only prepares the work and reads no element. The total in the answer tells the page how far
    // buffer_quantize_step has to go.
    job.accumulator.emplace(view.type.format, *target.format, ConversionPolicy{*rounding, *overflow});
    job.added = 0;
    return {0, "{\"total\":" + number_text(view.count) + "}"};
}

BufferAnswer answer_quantize_step(std::string_view fields) {
    // Needs a buffer_quantize request since the last view, because making or dropping a view
    // clears the accumulator.
    if (!view.valid || !job.accumulator) return refusal("no report begun", 2);
    const auto asked = whole_number(fields);
    if (!asked) return refusal("buffer_quantize_step takes a number of elements", 2);
    const std::uint64_t end = std::min(view.count, job.added + std::min(*asked, kLargestStep));
    // Handed over a batch at a time, as the command line does.
    constexpr std::size_t kBatch = 1 << 14;
    std::vector<UInt128> batch;
    batch.reserve(kBatch);
    for (std::uint64_t i = job.added; i < end; ++i) {
        const Element e = ElementAt(view.bytes, view.stream, i);
        // The report takes codes of the format; TF32's padding bits are none.
        if (IsCodeOf(view.type.format, e.bits)) batch.push_back(e.bits);
        if (batch.size() == kBatch) {
            job.accumulator->add(batch);
            batch.clear();
        }
    }
    // Hands over what the last batch holds, which may be nothing. Without it, the codes after the
    // last full batch of the step would be missing from the report.
    job.accumulator->add(batch);
    job.added = end;
    const bool done = job.added == view.count;
    std::string json = std::string("{\"done\":") + (done ? "true" : "false") + ",\"added\":" + number_text(job.added) +
                       ",\"total\":" + number_text(view.count);
    // The report is worked out only when every element has been handed over. Asking again after
    // that adds nothing and gives the finished report once more.
    if (done) {
        const QuantizeReport report = job.accumulator->report();
        json += ",\"report\":" + report_json(report) + ",\"figures\":" + figure_texts(report) + ",\"svg\":";
        AppendJsonString(json, QuantizeHistogramSvg(report));
    }
    return {0, json + "}"};
}

}  // namespace

// Makes room for a file and returns where to copy it. The held buffer keeps ownership: the caller
// must not free the pointer, and it is good until the next BufferRoom or buffer_paste. On refusal
// it returns null and sets refusal_text, and nothing is held.
std::uint8_t* BufferRoom(std::uint64_t size, std::string& refusal_text) {
    drop_view();
    held.listing.reset();
    // Freed before the new block is requested, so the old and the new file need not fit in memory
    // together.
    held.bytes.reset();
    held.size = 0;
    if (size > kLargestBuffer) {
        refusal_text = "the page holds files of up to 1 GiB; this one has " + number_text(size) +
                       " bytes (tavolix-cli reads files of any size)";
        return nullptr;
    }
    // At least 1 byte, so an empty file still gets a pointer and null can only mean that memory
    // ran out.
    held.bytes.reset(
        static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(std::max<std::uint64_t>(size, 1)))));
    if (!held.bytes) {
        refusal_text = "the page has not the memory for a file of " + number_text(size) +
                       " bytes (tavolix-cli reads files of any size)";
        return nullptr;
    }
    // Set only once the block exists, so the size never promises bytes that are not there.
    held.size = size;
    return held.bytes.get();
}

// The names here and in AnswerBuffer must stay in step: one added only there would not be
// recognised here, and one added only here would be answered as unknown.
bool IsBufferRequest(std::string_view name) {
    return name == "buffer_list" || name == "buffer_types" || name == "buffer_paste" || name == "buffer_view" ||
           name == "buffer_scan" || name == "buffer_rows" || name == "buffer_quantize" ||
           name == "buffer_quantize_step";
}

// Passes the fields on as raw text, since each request splits them its own way: pairs for view and
// quantise, plain texts for rows, a single number for the steps. Listing and types take none.
BufferAnswer AnswerBuffer(std::string_view name, std::string_view fields) {
    if (name == "buffer_list") return answer_list();
    if (name == "buffer_types") return answer_types();
    if (name == "buffer_paste") return answer_paste(fields);
    if (name == "buffer_view") return answer_view(fields);
    if (name == "buffer_scan") return answer_scan(fields);
    if (name == "buffer_rows") return answer_rows(fields);
    if (name == "buffer_quantize") return answer_quantize(fields);
    if (name == "buffer_quantize_step") return answer_quantize_step(fields);
    return refusal("unknown request", 2);
}

}  // namespace tavolix::web
