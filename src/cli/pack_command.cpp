#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "tavolix/buffer/element_type.hpp"
#include "tavolix/buffer/packing.hpp"
#include "tavolix/buffer/tensor_file.hpp"
#include "tavolix/inspection/dialects.hpp"
#include "tavolix/inspection/inspection.hpp"

#include "buffer_commands.hpp"
#include "echo.hpp"
#include "json.hpp"
#include "line_reader.hpp"
#include "pack_blocks.hpp"

namespace tavolix::cli {
namespace {

// The numbers of a line: apart by blanks or commas, with the brackets of an
// array ("[1, 2.5]", "{0.1f, 2}") and a trailing comma left out.
std::vector<std::string_view> numbers_of(std::string_view line) {
    std::vector<std::string_view> numbers;
    std::size_t at = 0;
    const auto apart = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == ',' || c == '[' || c == ']' || c == '{' || c == '}' ||
               c == ';';
    };
    while (at < line.size()) {
        while (at < line.size() && apart(line[at])) ++at;
        const std::size_t start = at;
        while (at < line.size() && !apart(line[at])) ++at;
        if (at > start) numbers.push_back(line.substr(start, at - start));
    }
    return numbers;
}

// An integer element from a decimal or 0x-hex text within the type's range.
std::optional<UInt128> integer_of(const ElementType& type, std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    const int bits = type.kind == ElementKind::boolean ? 8 : type.integer_bits;
    const std::uint64_t mask = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
    if (type.kind == ElementKind::boolean) {
        if (negative || magnitude > 1) return std::nullopt;
        return UInt128{magnitude};
    }
    if (type.is_signed) {
        const std::uint64_t limit = std::uint64_t{1} << (bits - 1);  // |lowest|; the highest is one less
        if (negative ? magnitude > limit : magnitude >= limit) return std::nullopt;
        return UInt128{(negative ? ~magnitude + 1 : magnitude) & mask};
    }
    if (negative && magnitude != 0) return std::nullopt;
    if (magnitude > mask) return std::nullopt;
    return UInt128{magnitude};
}

class Packer {
public:
    Packer(const BufferOptions& options, const ElementType& type, OutputBuffer& output)
        : options_(options),
          type_(type),
          output_(output),
          packer_(packed_bits(options, type), options.byte_order == ByteOrderChoice::big, !options.high_nibble_first),
          dialect_(DialectNamed(options.as == "c-array" ? "" : options.as)),
          in_memory_(options.as == "hex" || options.as == "c-array" || options.as == "npy" ||
                     options.as == "safetensors") {}

    // Packs one number; false (said on standard error) when it is refused.
    bool add(std::string_view text) {
        std::optional<UInt128> bits;
        if (type_.kind == ElementKind::floating) {
            // Digits are a decimal number here: "1000" is a thousand, never the
            // pattern 0x1000; a pattern takes its 0x.
            auto input = ReadInspectorInput(type_.format, text, InputReading::decimal);
            if (!input) input = ReadInspectorInput(type_.format, text, InputReading::any);
            if (input)
                bits = RoundedInput(type_.format, ConversionPolicy{options_.rounding, options_.overflow}, *input);
        } else {
            bits = integer_of(type_, text);
        }
        if (!bits) {
            std::string room;
            Complain(output_, "not a number of " + ElementTypeName(type_) + ": " + JsonString(EchoOf(text, room)), 1);
            return false;
        }
        if (dialect_) {
            const ByteOrder order = options_.byte_order == ByteOrderChoice::big ? ByteOrder::big : ByteOrder::little;
            std::string room;
            for (const std::string& line :
                 PatternDataLines(type_.format, *bits, *dialect_, order, std::string(EchoOf(text, room))))
                output_.put_all(std::string_view(line), std::string_view("\n"));
            return true;
        }
        packer_.add(*bits, bytes_);
        ++count_;
        if (!in_memory_ && bytes_.size() >= kFlushBytes) flush_binary();
        return true;
    }

    // Writes what is kept for the end; the refusal, or "".
    std::string finish() {
        packer_.finish(bytes_);
        const std::string& as = options_.as;
        if (as == "hex") {
            output_.put(HexLinesText(bytes_));
        } else if (as == "c-array") {
            output_.put(CArrayText(bytes_, "values"));
        } else if (as == "npy") {
            const std::uint64_t shape[] = {count_};
            const std::string descr = NpyDescrFor(ElementTypeName(type_), packed_bits(options_, type_) / 8,
                                                  options_.byte_order == ByteOrderChoice::big);
            const std::vector<std::uint8_t> header = NpyHeader(descr, shape);
            output_.put(std::string_view(reinterpret_cast<const char*>(header.data()), header.size()));
            flush_binary();
        } else if (as == "safetensors") {
            const SafetensorsEntry entry{options_.name, SafetensorsDtypeFor(ElementTypeName(type_)), {count_}};
            const SafetensorsLayout layout = SafetensorsHeader(std::span(&entry, 1));
            if (!layout.error.empty()) {
                bytes_.clear();
                return "safetensors: " + layout.error;
            }
            output_.put(layout.header);
            flush_binary();
        } else if (!dialect_) {
            flush_binary();
        }
        return {};
    }

private:
    static constexpr std::size_t kFlushBytes = 1 << 16;
    // Bits an element takes in the shape asked: NumPy keeps the narrow
    // formats one code a byte, as ml_dtypes does; safetensors packs F4 two
    // to a byte and F6 four to three.
    static int packed_bits(const BufferOptions& options, const ElementType& type) {
        if (options.as == "npy") return std::max(8, type.stored_bits());
        if (options.as == "safetensors" && type.kind == ElementKind::floating && type.format.width == 6) return 6;
        return type.stored_bits();
    }
    void flush_binary() {
        output_.put(std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
        bytes_.clear();
    }

    const BufferOptions& options_;
    const ElementType& type_;
    OutputBuffer& output_;
    BytePacker packer_;
    std::vector<std::uint8_t> bytes_;
    std::optional<Dialect> dialect_;
    bool in_memory_ = false;
    std::uint64_t count_ = 0;
};

}  // namespace

int RunPack(const BufferOptions& options, ByteSource& in, OutputBuffer& output) {
    const ParsedElementType parsed = ParseElementType(*options.format);
    if (!parsed.type) return Complain(output, "--format: " + parsed.error, 2);
    const ElementType& type = *parsed.type;
    if (type.kind == ElementKind::block) {
        // A block takes its numbers together: they are gathered first.
        std::vector<std::string> texts;
        for (const std::string& text : options.texts)
            for (const std::string_view number : numbers_of(text)) texts.emplace_back(number);
        if (options.texts.empty()) {
            LineReader lines(in);
            while (const auto line = lines.next())
                for (const std::string_view number : numbers_of(line->text)) texts.emplace_back(number);
            if (lines.error() != 0) return Complain(output, "cannot read the input", 4);
        }
        return PackBlocks(options, *BlockLayoutNamed(type.block), texts, output);
    }
    // The data lines' dialects write a format's patterns; integers go as bytes.
    if (type.kind != ElementKind::floating && DialectNamed(options.as))
        return Complain(output, "--as " + options.as + " is for float formats", 2);
    if (options.as == "safetensors" && SafetensorsDtypeFor(ElementTypeName(type)).empty())
        return Complain(output, "safetensors has no dtype for " + ElementTypeName(type), 2);
    if (options.as == "safetensors" && options.byte_order == ByteOrderChoice::big)
        return Complain(output, "safetensors files are little-endian", 2);
    Packer packer(options, type, output);
    int status = 0;
    if (!options.texts.empty()) {
        for (const std::string& text : options.texts) {
            for (const std::string_view number : numbers_of(text)) status = packer.add(number) ? status : 1;
        }
    } else {
        LineReader lines(in);
        while (const auto line = lines.next()) {
            if (line->cut) {
                Complain(output, "a line of more than " + std::to_string(LineReader::kMaxLineBytes) + " bytes", 5);
                status = 5;
                continue;
            }
            for (const std::string_view number : numbers_of(line->text)) status = packer.add(number) ? status : 1;
        }
        if (lines.error() != 0) return Complain(output, "cannot read the input", 4);
    }
    if (const std::string refusal = packer.finish(); !refusal.empty()) return Complain(output, refusal, 1);
    return status;
}

}  // namespace tavolix::cli
