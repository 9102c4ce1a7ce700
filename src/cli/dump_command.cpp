/*
 * Prints a tensor buffer element by element as aligned text, JSON lines or CSV, or prints one
 * summary of it. RunDump opens the input and hands block types to DumpBlocks, which gathers whole
 * blocks and prints a row for each element. For other types it feeds pieces of input to an
 * ElementStream, whose callback filters each element and then adds it to the summary or passes it
 * to RowPrinter. Refusals come before the heading, and the heading before the rows. Read errors
 * are looked at once the pieces end, then leftover bytes are reported.
 */
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "tavolix/buffer/block_rows.hpp"
#include "tavolix/buffer/blocks.hpp"
#include "tavolix/buffer/buffer_rows.hpp"
#include "tavolix/buffer/element_stream.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/support/text.hpp"

#include "buffer_commands.hpp"
#include "buffer_input.hpp"
#include "decimal_counter.hpp"
#include "json.hpp"

namespace tavolix::cli {
namespace {

// A whole number's digits, in a buffer of the row's.
std::string_view digits_of(std::uint64_t n, std::array<char, 24>& room) {
    // The view returned points into room, so room must outlive it. The 24 characters hold the 20
    // digits of 2^64 - 1, which is why the error code of to_chars is not looked at.
    const auto end = std::to_chars(room.data(), room.data() + room.size(), n).ptr;
    return {room.data(), static_cast<std::size_t>(end - room.data())};
}

// Spaces that pad a text of `size` to `width`.
std::string_view padding(std::size_t size, std::size_t width) {
    // The comparison comes first because width - size is unsigned and would wrap for a text wider
    // than its column. padding(5, 9) gives four spaces; a gap longer than kSpaces is cut to its
    // length.
    static constexpr std::string_view kSpaces = "                                        ";
    return size >= width ? std::string_view() : kSpaces.substr(0, std::min(width - size, kSpaces.size()));
}

// The rows in the shape asked: aligned columns under a heading line, JSON
// lines, or comma-separated values under a heading line.
class RowPrinter {
public:
    // Options and output are kept by reference and must outlive the printer, while the type is
    // read here and not kept. Four bits make a hex digit, so a 16-bit integer gets a hex column of
    // 4.
    RowPrinter(const BufferOptions& options, const ElementType& type, int element_bits, OutputBuffer& output)
        : options_(options),
          output_(output),
          both_(options.byte_order == ByteOrderChoice::both),
          nibbles_(element_bits == 4),
          sixes_(element_bits == 6),
          hex_width_(static_cast<std::size_t>(type.kind == ElementKind::floating ? type.format.hex_digits()
                                                                                 : type.stored_bits() / 4)) {}

    // JSON rows carry their own keys, so they get no heading. The optional columns stand in the
    // order in which row() appends them: the exact text first, then the other byte order.
    void heading() {
        if (options_.json) return;
        if (options_.csv) {
            output_.put("index,offset,hex,class,shortest");
            if (options_.exact) output_.put(",exact");
            if (both_) output_.put(",big_endian_hex,big_endian_class,big_endian_shortest");
            output_.put('\n');
            return;
        }
        // The numbers passed to padding are the lengths of the heading words. Index and offset are
        // padded on the left because their columns are right-aligned, hex and class on the right.
        // "index" in nine columns gets four spaces before it.
        output_.put_all(padding(5, kIndexWidth), std::string_view("index"), std::string_view("  "),
                        padding(6, kOffsetWidth), std::string_view("offset"), std::string_view("  "),
                        std::string_view("hex"), padding(3, hex_width_), std::string_view("  "),
                        std::string_view("class"), padding(5, kClassWidth), std::string_view("  shortest"));
        if (options_.exact) output_.put("  exact");
        if (both_) output_.put("  (big-endian: hex class shortest)");
        output_.put('\n');
    }

    // The common row, an element's without the exact text or the other
    // byte order, aligned or as JSON: written in place, each column's text
    // straight into the output's room (the shortest text by the row writer
    // itself), its padding laid down first, with one look at the room left.
    // Else row() lays out a filled row.
    bool in_place(bool with_big) const { return !with_big && !options_.exact && !options_.csv; }
    // Call this only when in_place() holds, since neither the exact text nor the other byte order
    // is written here. The shortest text is not taken from r: both row forms have the writer put
    // it straight into the output.
    void row_in_place(const RowWriter& writer, const Element& element, BufferRow& r) {
        writer.fill_without_shortest(element, false, r);
        if (options_.json) {
            json_row(writer, element, r);
        } else {
            text_row(writer, element, r);
        }
    }

    // A null big means that the row shows one byte order. The digits are views into the two local
    // arrays, so they have to be put out before the method returns.
    void row(const BufferRow& r, const BufferRow* big) {
        std::array<char, 24> index_room{}, offset_room{};
        const std::string_view index = digits_of(r.index, index_room);
        std::string_view offset = digits_of(r.offset, offset_room);
        const std::string_view class_name(r.class_name);
        const bool nibbles = nibbles_, sixes = sixes_;
        if (options_.json) {
            output_.put_all(std::string_view("{\"index\":"), index, std::string_view(",\"offset\":"), offset);
            if (nibbles) output_.put(r.nibble == 0 ? ",\"nibble\":\"first\"" : ",\"nibble\":\"second\"");
            // r.nibble indexes kParts here and kPartSuffixes below, so it must stay within 0 to 3.
            // The part goes out as a bare JSON number, as json_row writes it.
            if (sixes) output_.put_all(std::string_view(",\"part\":"), kParts[r.nibble]);
            output_.put_all(std::string_view(",\"hex\":\""), std::string_view(r.hex),
                            std::string_view("\",\"class\":\""), class_name, std::string_view("\",\"shortest\":"));
            // The key before this ends without an opening quote because EmitJsonString supplies
            // the quotes, whereas json_row opens and closes the string in its own literals.
            put_text(r.shortest);
            if (options_.exact) {
                output_.put(",\"exact\":");
                put_text(r.exact);
            }
            if (big != nullptr) {
                output_.put_all(std::string_view(",\"big_endian\":{\"hex\":\""), std::string_view(big->hex),
                                std::string_view("\",\"class\":\""), std::string_view(big->class_name),
                                std::string_view("\",\"shortest\":"));
                put_text(big->shortest);
                output_.put('}');
            }
            output_.put("}\n");
            return;
        }
        // Which code of its byte (4-bit) or of its three bytes (6-bit).
        const std::string_view half = nibbles || sixes ? kPartSuffixes[r.nibble] : std::string_view();
        // The suffix is joined to the offset within one field, so the number of columns is the
        // same for every element width: offset 5 with nibble 1 reads 5.1.
        if (options_.csv) {
            output_.put_all(index, std::string_view(","), offset, half, std::string_view(","), std::string_view(r.hex),
                            std::string_view(","), class_name, std::string_view(","), std::string_view(r.shortest));
            if (options_.exact) output_.put_all(std::string_view(","), std::string_view(r.exact));
            if (big != nullptr)
                output_.put_all(std::string_view(","), std::string_view(big->hex), std::string_view(","),
                                std::string_view(big->class_name), std::string_view(","),
                                std::string_view(big->shortest));
            output_.put('\n');
            return;
        }
        // The suffix counts towards the width of the offset: 12 with .1 is four characters and
        // gets seven spaces before it. Widths and separators must agree with heading() and
        // text_row(). The shortest text has no fixed width and so is not padded.
        output_.put_all(padding(index.size(), kIndexWidth), index, std::string_view("  "),
                        padding(offset.size() + half.size(), kOffsetWidth), offset, half, std::string_view("  "),
                        std::string_view(r.hex), padding(r.hex.size(), hex_width_), std::string_view("  "), class_name,
                        padding(class_name.size(), kClassWidth), std::string_view("  "), std::string_view(r.shortest));
        if (options_.exact) output_.put_all(std::string_view("  "), std::string_view(r.exact));
        if (big != nullptr)
            output_.put_all(std::string_view("  ("), std::string_view(big->hex), std::string_view(" "),
                            std::string_view(big->class_name), std::string_view(" "), std::string_view(big->shortest),
                            std::string_view(")"));
        output_.put('\n');
    }

private:
    // Bytes a row written in place takes at most beyond its texts: the
    // digits of two 64-bit numbers, the columns' padding and separators,
    // and the JSON keys.
    static constexpr std::size_t kRowFrame = 160;

    // Space for the longest possible row is asked for once, and the writes after that go through a
    // bare pointer with no further check. A column added here must be covered by kRowFrame or by
    // the sum passed to room().
    void text_row(const RowWriter& writer, const Element& element, const BufferRow& r) {
        const std::string_view class_name = name_of(r.class_name);
        char* at = output_.room(kRowFrame + r.hex.size() + hex_width_ + class_name.size() + kShortestTextCapacity);
        // The counter's view lasts until its next at() call, so it is copied at once. Rows that
        // follow closely cost an addition; when a filter leaves a gap of ten or more, the counter
        // converts the number afresh.
        at = right_aligned<kIndexWidth>(at, index_.at(r.index), {});
        at = put_spaces<2>(at);
        const std::string_view half = nibbles_ || sixes_ ? kPartSuffixes[r.nibble] : std::string_view();
        at = right_aligned<kOffsetWidth>(at, offset_.at(r.offset), half);
        at = put_spaces<2>(at);
        at = OutputBuffer::copy_into(at, r.hex);
        // The test keeps the unsigned difference from wrapping when the pattern is as wide as its
        // column or wider.
        if (r.hex.size() < hex_width_) {
            std::memset(at, ' ', hex_width_ - r.hex.size());
            at += hex_width_ - r.hex.size();
        }
        at = put_spaces<2>(at);
        // The class's padding and the two spaces after it laid down first,
        // the name over them.
        put_spaces<kClassWidth + 2>(at);
        OutputBuffer::copy_into(at, class_name);
        // With a name of six characters the pointer moves 15 and then 2, over spaces already laid
        // down. A name longer than 15 has overwritten some of those spaces, so its two separating
        // spaces are written again after it.
        at += std::max(class_name.size(), kClassWidth);
        if (class_name.size() >= kClassWidth)
            at = put_spaces<2>(at);
        else
            at += 2;
        at = writer.write_shortest(element, at);
        *at++ = '\n';
        // The end pointer tells the output how much of the room was used. Nothing else is put to
        // output_ between room() and here, since at points into that room.
        output_.commit(at);
    }

    // The shortest texts are plain ASCII, no quote or backslash among them
    // (float_text.hpp; an integer's digits, "true", "false"): they go into
    // their JSON string as they are.
    void json_row(const RowWriter& writer, const Element& element, const BufferRow& r) {
        const std::string_view class_name = name_of(r.class_name);
        // The keys take at most 73 bytes, counted with the longer nibble field, and the two
        // numbers at most 40. That makes 113 of the 160 in kRowFrame; the hex, class and shortest
        // texts are added on their own.
        char* at = output_.room(kRowFrame + r.hex.size() + class_name.size() + kShortestTextCapacity);
        at = put_literal(at, "{\"index\":");
        at = OutputBuffer::copy_into(at, index_.at(r.index));
        at = put_literal(at, ",\"offset\":");
        at = OutputBuffer::copy_into(at, offset_.at(r.offset));
        // Each arm makes its own put_literal call because the two literals differ in length.
        // Choosing between the literals first would turn them into pointers and lose the array
        // size the template needs.
        if (nibbles_)
            at = r.nibble == 0 ? put_literal(at, ",\"nibble\":\"first\"") : put_literal(at, ",\"nibble\":\"second\"");
        if (sixes_) {
            // One character is enough because the part is a single digit, 0 to 3.
            at = put_literal(at, ",\"part\":");
            *at++ = static_cast<char>('0' + r.nibble);
        }
        at = put_literal(at, ",\"hex\":\"");
        at = OutputBuffer::copy_into(at, r.hex);
        at = put_literal(at, "\",\"class\":\"");
        at = OutputBuffer::copy_into(at, class_name);
        at = put_literal(at, "\",\"shortest\":\"");
        at = writer.write_shortest(element, at);
        at = put_literal(at, "\"}\n");
        output_.commit(at);
    }

    // The class names are a few constant words: the last one's length is
    // kept rather than counted again for each row.
    std::string_view name_of(const char* class_name) {
        // Addresses are compared, not letters. An equal word at another address merely costs a new
        // count, but a name whose text changed at the same address would keep a stale length. The
        // null start makes the first row count.
        if (class_name != last_class_) {
            last_class_ = class_name;
            last_class_size_ = std::string_view(class_name).size();
        }
        return {class_name, last_class_size_};
    }

    // Spaces to fill `Width`, then the digits and the tail.
    template <std::size_t Width>
    static char* right_aligned(char* at, std::string_view digits, std::string_view tail) {
        // For Width 11, digits 12 and tail .1 the size is 4, so the pointer moves on 7 and the
        // text covers the last four spaces. A text longer than Width starts at the left edge and
        // covers all the spaces, so the room must hold the larger of the two.
        const std::size_t size = digits.size() + tail.size();
        put_spaces<Width>(at);
        if (size < Width) at += Width - size;
        return OutputBuffer::copy_into(OutputBuffer::copy_into(at, digits), tail);
    }

    // All N bytes are written even where the caller then lays text over them, so they must lie
    // within the room. A caller that does so ignores the returned end.
    template <std::size_t N>
    static char* put_spaces(char* at) {
        std::memset(at, ' ', N);
        return at + N;
    }

    // N counts the literal's terminating null, which is left out of the copy.
    template <std::size_t N>
    static char* put_literal(char* at, const char (&text)[N]) {
        std::memcpy(at, text, N - 1);
        return at + N - 1;
    }

    // Widths that keep the columns of a buffer of up to 10^9 elements in line;
    // longer numbers push the rest of their row right.
    static constexpr std::size_t kIndexWidth = 9;
    // Below 10^9 elements, the last 16-byte element starts at 15999999984, which is 11 digits. The
    // last 4-bit one is at 499999999.1, also 11 characters with its suffix.
    static constexpr std::size_t kOffsetWidth = 11;
    static constexpr std::size_t kClassWidth = 15;  // "pseudo-denormal"

    void put_text(const std::string& text) {
        EmitJsonString(text, [&](std::string_view piece) { output_.put(piece); });
    }

    const BufferOptions& options_;
    OutputBuffer& output_;
    bool both_;
    static constexpr std::string_view kParts[] = {"0", "1", "2", "3"};
    static constexpr std::string_view kPartSuffixes[] = {".0", ".1", ".2", ".3"};

    // The rows' index and offset digits, counted on from row to row.
    DecimalCounter index_, offset_;
    bool nibbles_;  // two codes a byte: the row says which half
    bool sixes_;    // four codes in three bytes: the row says which of them
    std::size_t hex_width_;
    const char* last_class_ = nullptr;
    std::size_t last_class_size_ = 0;
};

// The element's bytes read in the other order.
UInt128 byte_swapped(UInt128 bits, int bytes) {
    // Byte i, counted from the low end, moves to place bytes - 1 - i. With two bytes, 0x3C00
    // becomes 0x003C: the 00 goes up by eight bits and the 3C comes down. Bits above the given
    // number of bytes are dropped.
    UInt128 swapped;
    for (int i = 0; i < bytes; ++i) swapped = swapped | (((bits >> (8 * i)) & UInt128{0xFF}) << (8 * (bytes - 1 - i)));
    return swapped;
}

// The JSON form is returned without its closing brace or newline, because RunDump appends
// trailing_bytes and closes the object. The text form is complete. Change the two ends together.
std::string summary_text(const BufferSummary& s, const ElementType& type, bool json) {
    const FloatFormat& f = type.format;
    // A summary may hold no smallest or largest element; JSON then gets a bare null and the text
    // the word none.
    const auto place = [&](const std::optional<Element>& e) -> std::string {
        if (!e) return json ? "null" : "none";
        const std::string shortest = ShortestText(f, e->bits);
        if (json)
            return "{\"index\":" + std::to_string(e->index) + ",\"offset\":" + std::to_string(e->offset) +
                   ",\"hex\":\"" + PatternHex(f, e->bits) + "\",\"shortest\":" + JsonString(shortest) + "}";
        return shortest + " (index " + std::to_string(e->index) + ", " + PatternHex(f, e->bits) + ")";
    };
    // The list may hold fewer indices than were counted. With 3 kept out of 10 the text ends in ",
    // ... (10 in all)"; JSON gives just the kept ones, as the full count has its own key.
    const auto indices = [&](const std::vector<std::uint64_t>& list, std::uint64_t all) {
        std::string text;
        for (const std::uint64_t i : list) text += (text.empty() ? "" : json ? "," : ", ") + std::to_string(i);
        if (json) return "[" + text + "]";
        if (list.empty()) return std::string("none");
        if (all > list.size()) text += ", ... (" + std::to_string(all) + " in all)";
        return text;
    };
    std::string classes;
    // Class numbers run from 0 and index per_class directly. Classes that did not occur are left
    // out, so a reader of the JSON must take a missing key as zero.
    for (int c = 0; c < kFloatClassCount; ++c) {
        const std::uint64_t n = s.per_class[static_cast<std::size_t>(c)];
        if (n == 0) continue;
        const char* name = FloatClassName(static_cast<FloatClass>(c));
        classes += json ? (classes.empty() ? "" : ",") + JsonString(name) + ":" + std::to_string(n)
                        : (classes.empty() ? "" : ", ") + std::string(name) + ": " + std::to_string(n);
    }
    // Patterns counted as not_codes belong to no FloatClass, so they are added after the loop in
    // the same form as a class.
    if (s.not_codes != 0)
        classes += json ? std::string(classes.empty() ? "" : ",") + "\"not a code\":" + std::to_string(s.not_codes)
                        : std::string(classes.empty() ? "" : ", ") + "not a code: " + std::to_string(s.not_codes);
    if (json)
        return "{\"count\":" + std::to_string(s.count) + ",\"classes\":{" + classes +
               "},\"smallest\":" + place(s.smallest) + ",\"largest\":" + place(s.largest) +
               ",\"nans\":" + std::to_string(s.nans) + ",\"nan_indices\":" + indices(s.nan_indices, s.nans) +
               ",\"infinities\":" + std::to_string(s.infinities) +
               ",\"infinity_indices\":" + indices(s.infinity_indices, s.infinities);
    return "count:       " + std::to_string(s.count) + "\nclasses:     " + (classes.empty() ? "none" : classes) +
           "\nsmallest:    " + place(s.smallest) + "\nlargest:     " + place(s.largest) +
           "\nNaNs at:     " + indices(s.nan_indices, s.nans) +
           "\ninfinities at: " + indices(s.infinity_indices, s.infinities) + "\n";
}

// The rows of a block tensor: each block decoded exactly, a row an element.
int DumpBlocks(const BufferOptions& options, BufferInput& input, OutputBuffer& output) {
    const BlockLayout& layout = *BlockLayoutNamed(input.type.block);
    if (options.stride != 0 || options.filter || options.summary || options.byte_order_given || options.exact)
        return Complain(output,
                        "a block tensor takes --offset and --count, not --stride, --filter, --summary, "
                        "--byte-order or --exact (every value is exact)",
                        2);
    // With a separate scales tensor, a block in the main input is its elements alone, and its
    // scale is one byte taken from the other stream. Otherwise the block's bytes include what
    // DecodeBlock needs for the scales.
    const bool parts = input.scales != nullptr;
    const std::size_t block_bytes = static_cast<std::size_t>(parts ? BlockElementBytes(layout) : layout.bytes);
    std::vector<std::uint8_t> block(block_bytes), scale_bytes;
    std::vector<BlockElement> elements(static_cast<std::size_t>(layout.elements));
    std::vector<BlockScale> scales(static_cast<std::size_t>(layout.groups));
    std::size_t filled = 0, scale_at = 0;
    // skip counts the bytes still to be dropped, while position is the absolute offset of the next
    // byte kept and so starts past them. Block numbers start at 0 from the given offset, not from
    // the start of the input.
    std::uint64_t skip = options.offset, position = options.offset, blocks = 0, shown = 0;
    BlockRow row;
    if (!options.json && !options.csv) {
        output.put(std::string("block layout: ") + layout.title + "\n");
        output.put("    index      block       offset  code  class     scale  value\n");
    } else if (options.csv) {
        output.put("index,block,offset,hex,class,scale,value\n");
    }
    // Expects a full block with position already moved past it. For 18-byte blocks from offset 32,
    // position is 50 after the first one, which gives a block offset of 32.
    const auto emit_block = [&](std::uint8_t scale_code) {
        if (parts) {
            DecodeSplitBlock(layout, scale_code, block, elements, scales);
        } else {
            DecodeBlock(layout, block, elements, scales);
        }
        const std::uint64_t block_offset = position - block_bytes;
        for (int e = 0; e < layout.elements; ++e) {
            // The count is in elements, so it can end within a block: with 32 elements a block, a
            // count of 40 stops eight rows into the second. The outer loops test the same
            // condition and stop too.
            if (options.count && shown >= *options.count) return;
            FillBlockRow(layout, elements, scales, e, blocks, block_offset, row);
            ++shown;
            const std::string index = std::to_string(row.index), number = std::to_string(row.block),
                              offset = std::to_string(row.offset);
            if (options.json) {
                output.put_all(
                    std::string_view("{\"index\":"), std::string_view(index), std::string_view(",\"block\":"),
                    std::string_view(number), std::string_view(",\"offset\":"), std::string_view(offset),
                    std::string_view(",\"hex\":\""), std::string_view(row.hex), std::string_view("\",\"class\":\""),
                    std::string_view(row.class_name), std::string_view("\",\"scale\":\""), std::string_view(row.scale),
                    std::string_view("\",\"value\":\""), std::string_view(row.value), std::string_view("\"}\n"));
            } else if (options.csv) {
                output.put_all(std::string_view(index), std::string_view(","), std::string_view(number),
                               std::string_view(","), std::string_view(offset), std::string_view(","),
                               std::string_view(row.hex), std::string_view(","), std::string_view(row.class_name),
                               std::string_view(","), std::string_view(row.scale), std::string_view(","),
                               std::string_view(row.value), std::string_view("\n"));
            } else {
                // The widths 9, 9, 11, 4 and 8 match the heading literal put out above; a change
                // to one needs a change to the other.
                output.put_all(padding(index.size(), 9), std::string_view(index), std::string_view("  "),
                               padding(number.size(), 9), std::string_view(number), std::string_view("  "),
                               padding(offset.size(), 11), std::string_view(offset), std::string_view("  "),
                               std::string_view(row.hex), padding(row.hex.size(), 4), std::string_view("  "),
                               std::string_view(row.class_name), padding(std::string_view(row.class_name).size(), 8),
                               std::string_view("  "), std::string_view(row.scale), std::string_view("  "),
                               std::string_view(row.value), std::string_view("\n"));
            }
        }
        ++blocks;
    };
    std::span<const std::uint8_t> scale_piece;
    for (;;) {
        // Tested before the next piece is asked for, so that no input is read once the output has
        // failed or the count is reached.
        if (output.out_error() != 0 || (options.count && shown >= *options.count)) break;
        std::span<const std::uint8_t> piece = input.bytes->next();
        // An empty piece means either the end or a failed read; error() tells them apart after the
        // loop.
        if (piece.empty()) break;
        // The offset may span several pieces. With 64-byte pieces and an offset of 100, the first
        // is dropped whole and the second loses its first 36 bytes.
        if (skip > 0) {
            const std::uint64_t n = std::min<std::uint64_t>(skip, piece.size());
            piece = piece.subspan(static_cast<std::size_t>(n));
            skip -= n;
        }
        while (!piece.empty() && !(options.count && shown >= *options.count)) {
            // Blocks need not line up with pieces. With 18-byte blocks and a 64-byte piece, three
            // blocks use 54 bytes, the last 10 wait in block, and the next piece supplies the
            // missing 8.
            const std::size_t n = std::min(block_bytes - filled, piece.size());
            std::memcpy(block.data() + filled, piece.data(), n);
            filled += n;
            position += n;
            piece = piece.subspan(n);
            // The block can only be short here because the piece ran out, so leaving the inner
            // loop loses no bytes.
            if (filled < block_bytes) break;
            filled = 0;
            std::uint8_t scale_code = 0;
            if (parts) {
                // Both values start at zero, so the first block fetches the first piece of scales.
                // Later pieces are fetched as the last one is used up, independently of where the
                // block pieces end.
                if (scale_at == scale_piece.size()) {
                    scale_piece = input.scales->next();
                    scale_at = 0;
                }
                if (scale_piece.empty())
                    return Complain(
                        output, "the scales tensor ends before the blocks do, at block " + std::to_string(blocks), 1);
                scale_code = scale_piece[scale_at++];
            }
            emit_block(scale_code);
        }
    }
    // Checked before the leftover bytes, since a block cut short by a failed read is not a tensor
    // of the wrong length. Rows already put out stay.
    if (const std::string error = input.bytes->error(); !error.empty())
        return Complain(output, "cannot read " + input.described + ": " + error, 4);
    // Bytes left after the count was reached are not reported. With 18-byte blocks and 40 bytes
    // from offset 0, filled is 4 and the report names offset 36. The status stays 0.
    if (filled != 0 && !(options.count && shown >= *options.count)) {
        const std::string said = std::to_string(filled) + " bytes at offset " + std::to_string(position - filled) +
                                 " make no whole " + layout.name + " block";
        if (options.json) {
            output.put("{\"trailing_offset\":" + std::to_string(position - filled) +
                       ",\"trailing_bytes\":" + std::to_string(filled) + "}\n");
        } else if (!options.csv) {
            output.put("trailing:    " + said + "\n");
        }
    }
    return 0;
}

}  // namespace

int RunDump(const BufferOptions& options, ByteSource& in, OutputBuffer& output) {
    OpenedInput opened = OpenBufferInput(options, in);
    if (!opened.input) return Complain(output, opened.error, opened.status);
    BufferInput& input = *opened.input;
    const ElementType& type = input.type;
    // Blocks branch off before the stream options are made, because DumpBlocks cuts the input
    // itself and refuses the options it does not take.
    if (type.kind == ElementKind::block) return DumpBlocks(options, input, output);

    const ElementStreamOptions stream_options = StreamOptionsOf(options, input);
    if (const char* refusal = ElementStreamRefusal(stream_options)) return Complain(output, refusal, 2);

    std::optional<ValueFilter> filter;
    if (options.filter) {
        if (type.kind != ElementKind::floating) return Complain(output, "--filter is for float formats", 2);
        // The parsed result lives only within this branch, so the filter is copied out for the
        // callback to use on each element.
        ParsedFilter parsed = ParseValueFilter(*options.filter, type.format);
        if (!parsed.filter) return Complain(output, parsed.error, 2);
        filter = *parsed.filter;
    }
    const bool summarize = options.summary;
    if (summarize && type.kind != ElementKind::floating) return Complain(output, "--summary is for float formats", 2);

    RowPrinter printer(options, type, input.element_bits, output);
    if (!summarize) printer.heading();
    // Built for each type but fed only when summarizing, which was refused above for anything but
    // floating formats.
    SummaryBuilder summary(type.format);
    const RowWriter writer(type);
    BufferRow row, big;
    const bool both = options.byte_order == ByteOrderChoice::both;
    // Whole bytes per element: 4-bit and 6-bit codes give 0 and 8-bit ones 1. The tests for more
    // than 1 thus leave out elements with no bytes to swap.
    const int element_bytes = input.element_bits / 8;
    const bool in_place = printer.in_place(both && element_bytes > 1);
    ElementStream stream(stream_options);
    // The filter comes first, so a summary describes just the elements kept. The callback captures
    // by reference and reuses row and big, so each element must be printed before the next is
    // taken.
    const auto take = [&](const Element& element) {
        if (filter && !FilterKeeps(*filter, type.format, element.bits)) return;
        if (summarize) {
            summary.add(element);
            return;
        }
        if (in_place) {
            printer.row_in_place(writer, element, row);
            return;
        }
        writer.fill(element, options.exact, row);
        if (both && element_bytes > 1) {
            // The copy keeps the element's index and offset and changes its bits alone. The exact
            // text is not asked for, since a row shows it for the first reading only.
            Element swapped = element;
            swapped.bits = byte_swapped(element.bits, element_bytes);
            writer.fill(swapped, false, big);
        }
        printer.row(row, both && element_bytes > 1 ? &big : nullptr);
    };
    for (;;) {
        // A failed output ends the dump without a message here; the error stays with the output,
        // where out_error() gives it.
        if (output.out_error() != 0) return 0;
        const std::span<const std::uint8_t> piece = input.bytes->next();
        if (piece.empty()) break;
        if (!stream.feed(piece, take)) break;
    }
    // Comes before the summary, so that a failed read does not yield totals for part of the input
    // as though they were complete.
    if (const std::string error = input.bytes->error(); !error.empty())
        return Complain(output, "cannot read " + input.described + ": " + error, 4);
    if (summarize) output.put(summary_text(summary.summary(), type, options.json));
    // Once the stream has all the elements asked for, whatever follows was simply not wanted and
    // does not count as trailing.
    const int trailing = stream.done() ? 0 : stream.trailing_bytes();
    // Closes the object that summary_text left open, with the byte count present even when it is
    // zero.
    if (options.json && summarize) {
        output.put(",\"trailing_bytes\":" + std::to_string(trailing) + "}\n");
    }
    if (trailing != 0) {
        const std::string said = std::to_string(trailing) + " byte" + (trailing == 1 ? "" : "s") + " at offset " +
                                 std::to_string(stream.trailing_offset()) + " make no whole " + ElementTypeName(type) +
                                 " element";
        if (options.json && !summarize) {
            output.put("{\"trailing_offset\":" + std::to_string(stream.trailing_offset()) +
                       ",\"trailing_bytes\":" + std::to_string(trailing) + "}\n");
        } else if (!options.json) {
            output.put("trailing:    " + said + "\n");
        }
    }
    // Leftover bytes do not change the status. When the input has a dump attached,
    // ReportDumpReading decides it.
    return input.dump != nullptr ? ReportDumpReading(*input.dump, options.json, output) : 0;
}

}  // namespace tavolix::cli
