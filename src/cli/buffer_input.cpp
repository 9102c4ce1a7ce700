#include "buffer_input.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "tavolix/buffer/blocks.hpp"
#include "tavolix/buffer/tensor_file.hpp"

#include "error_text.hpp"
#include "json.hpp"
#include "line_reader.hpp"

namespace tavolix::cli {
namespace {

class FileRange final : public ChunkSource {
public:
    FileRange(std::shared_ptr<OpenedFile> file, std::uint64_t offset, std::uint64_t length, std::size_t piece)
        : file_(std::move(file)), at_(offset), end_(offset + length), piece_(piece) {}
    std::span<const std::uint8_t> next() override {
        if (at_ >= end_ || failed_) return {};
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(end_ - at_, piece_.size()));
        if (!file_->read(at_, std::span(piece_.data(), n))) {
            failed_ = true;
            return {};
        }
        at_ += n;
        return std::span(piece_.data(), n);
    }
    std::string error() const override { return failed_ ? file_->error() : std::string(); }

private:
    std::shared_ptr<OpenedFile> file_;
    std::uint64_t at_, end_;
    std::vector<std::uint8_t> piece_;
    bool failed_ = false;
};

// Standard input, with the first piece already read (to see what it is).
class InputChunks final : public ChunkSource {
public:
    explicit InputChunks(ByteSource& in) : in_(in), piece_(kChunkBytes) { fill(); }
    std::span<const std::uint8_t> next() override {
        if (pending_ == 0) fill();
        const std::size_t n = pending_;
        pending_ = 0;
        return std::span(piece_.data(), n);
    }
    std::span<const std::uint8_t> first() const { return std::span(piece_.data(), pending_); }
    std::string error() const override { return in_.error() != 0 ? ErrorText(in_.error()) : std::string(); }

private:
    void fill() {
        // Fills the piece, so that the look at the first one sees enough.
        std::size_t got = 0;
        while (got < piece_.size()) {
            const std::size_t n = in_.read_some(reinterpret_cast<char*>(piece_.data()) + got, piece_.size() - got);
            if (n == 0) break;
            got += n;
        }
        pending_ = got;
    }
    ByteSource& in_;
    std::vector<std::uint8_t> piece_;
    std::size_t pending_ = 0;
};

// A chunk source read as a byte source, for the line reader.
class ChunkBytes final : public ByteSource {
public:
    explicit ChunkBytes(std::unique_ptr<ChunkSource> chunks) : chunks_(std::move(chunks)) {}
    std::size_t read_some(char* buffer, std::size_t capacity) override {
        if (piece_.empty()) piece_ = chunks_->next();
        const std::size_t n = std::min(capacity, piece_.size());
        std::memcpy(buffer, piece_.data(), n);
        piece_ = piece_.subspan(n);
        return n;
    }
    std::string failure() const { return chunks_->error(); }

private:
    std::unique_ptr<ChunkSource> chunks_;
    std::span<const std::uint8_t> piece_;
};

// The bytes of a dump pasted as text, line by line: memory stays that of a
// line and of the bytes of one piece.
class DumpTextChunks final : public ChunkSource {
public:
    explicit DumpTextChunks(std::unique_ptr<ChunkSource> text)
        : text_(std::move(text)), lines_(text_), reader_(DumpTextOptions{}) {}
    std::span<const std::uint8_t> next() override {
        out_.clear();
        while (out_.size() < kChunkBytes && !ended_) {
            const auto line = lines_.next();
            if (!line) {
                reader_.finish();
                ended_ = true;
            } else if (line->cut) {
                // No shape has lines this long: the reader is told of one it cannot fit.
                reader_.feed_line(std::string_view("(a line of more than 268435456 bytes)"));
            } else {
                reader_.feed_line(line->text);
            }
            std::vector<std::uint8_t>& made = reader_.bytes();
            out_.insert(out_.end(), made.begin(), made.end());
            made.clear();
        }
        return out_;
    }
    std::string error() const override {
        if (lines_.error() != 0) return ErrorText(lines_.error());
        return text_.failure();
    }
    const DumpTextReader& reader() const { return reader_; }

private:
    ChunkBytes text_;
    LineReader lines_;
    DumpTextReader reader_;
    std::vector<std::uint8_t> out_;
    bool ended_ = false;
};

// Whether the first bytes look like text: printable ASCII and blanks only,
// as every dump shape is, and no raw buffer of numbers is.
bool looks_like_text(std::span<const std::uint8_t> first) {
    if (first.empty()) return false;
    for (const std::uint8_t b : first.first(std::min<std::size_t>(first.size(), 4096))) {
        if ((b < 0x20 && b != '\n' && b != '\r' && b != '\t') || b >= 0x7F) return false;
    }
    return true;
}

OpenedInput failure(std::string error, int status) {
    OpenedInput opened;
    opened.error = std::move(error);
    opened.status = status;
    return opened;
}

OpenedInput success(BufferInput input) {
    OpenedInput opened;
    opened.input = std::move(input);
    return opened;
}

// The element type --format names, or the refusal.
std::optional<ElementType> named_type(const BufferOptions& options, std::string& error) {
    if (!options.format) {
        error =
            "raw bytes need --format NAME (binary32, bfloat16, e4m3fn, int8, ...): nothing in them says what "
            "they are";
        return std::nullopt;
    }
    const ParsedElementType parsed = ParseElementType(*options.format);
    if (!parsed.type) error = "--format: " + parsed.error;
    return parsed.type;
}

const TensorInfo* tensor_named(const TensorFile& file, std::string_view name) {
    for (const TensorInfo& t : file.tensors) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

// What the tensor's elements are: its own type, or the one --format names
// where the file leaves it open (NumPy's void types) or the user overrides
// it with one of the same size.
std::optional<ElementType> tensor_type(const BufferOptions& options, const TensorInfo& tensor, std::string& error) {
    if (options.format) return named_type(options, error);
    if (!tensor.format.empty()) return ParseElementType(tensor.format).type;
    if (tensor.dtype.size() >= 2 && tensor.dtype[1] == 'V') {
        std::string names;
        for (const FloatFormat* f : PresetsStoredInBytes(tensor.element_bits / 8))
            names += (names.empty() ? "" : ", ") + std::string(f->name);
        error = "the file stores " + tensor.dtype +
                " (raw bytes, as ml_dtypes' types come back from np.save): " + "say what they are with --format " +
                (names.empty() ? "NAME" : "(" + names + ")");
    } else {
        error = "the elements of " + tensor.dtype +
                " are not decoded; --format NAME reads their bytes as another "
                "type";
    }
    return std::nullopt;
}

OpenedInput open_tensor(const BufferOptions& options, const std::shared_ptr<OpenedFile>& file) {
    TensorFileReading reading = ReadTensorFile(*file);
    if (!reading.file) return failure(options.file + ": " + reading.error, 1);
    const TensorFile& tensors = *reading.file;
    const TensorInfo* tensor = nullptr;
    if (options.tensor) {
        tensor = tensor_named(tensors, *options.tensor);
        if (tensor == nullptr)
            return failure("no tensor " + JsonString(*options.tensor) + " in " + options.file +
                               " ('tavolix-cli tensors FILE' lists them)",
                           1);
    } else if (tensors.tensors.size() == 1) {
        tensor = &tensors.tensors.front();
    } else {
        return failure(options.file + " holds " + std::to_string(tensors.tensors.size()) +
                           " tensors: choose one with --tensor NAME ('tavolix-cli tensors FILE' lists them)",
                       2);
    }
    std::string error;
    const auto type = tensor_type(options, *tensor, error);
    if (!type) return failure(error, 2);
    BufferInput input;
    input.type = *type;
    if (type->kind != ElementKind::block) {
        const TensorElementReading reading = TensorElementsAs(*tensor, *type);
        if (reading.element_bits == 0) return failure((options.format ? "--format: " : "") + reading.refusal, 2);
        input.element_bits = reading.element_bits;
    }
    input.described = "tensor " + JsonString(tensor->name) + " of " + options.file;
    input.base_offset = tensor->offset;
    input.low_nibble_first = tensor->low_nibble_first;
    input.big_endian = tensor->big_endian;
    input.bytes = std::make_unique<FileRange>(file, tensor->offset, tensor->bytes, kChunkBytes);
    if (options.scales) {
        const TensorInfo* scales = tensor_named(tensors, *options.scales);
        if (scales == nullptr) return failure("no tensor " + JsonString(*options.scales) + " in " + options.file, 1);
        const BlockLayout* layout = type->kind == ElementKind::block ? BlockLayoutNamed(type->block) : nullptr;
        if (layout == nullptr || layout->family == BlockFamily::gguf)
            return failure("--scales needs --format naming an MX or NVFP4 layout (mxfp4, mxfp8_e4m3, nvfp4, ...)", 2);
        input.scales = std::make_unique<FileRange>(file, scales->offset, scales->bytes, kChunkBytes);
    }
    return success(std::move(input));
}

}  // namespace

ElementStreamOptions StreamOptionsOf(const BufferOptions& options, const BufferInput& input) {
    ElementStreamOptions stream;
    stream.element_bits = input.element_bits;
    stream.big_endian = options.byte_order_given ? options.byte_order == ByteOrderChoice::big : input.big_endian;
    stream.low_nibble_first = options.nibble_order_given ? !options.high_nibble_first : input.low_nibble_first;
    stream.offset = options.offset;
    stream.stride = options.stride;
    stream.count = options.count;
    return stream;
}

int ReportDumpReading(const DumpTextReader& reader, bool json, OutputBuffer& output) {
    const std::string said = DumpShapeSaid(reader);
    if (json) {
        std::string faults;
        for (const DumpLineFault& f : reader.faults())
            faults += std::string(faults.empty() ? "" : ",") + "{\"line\":" + std::to_string(f.line) +
                      ",\"text\":" + JsonString(f.text) + ",\"reason\":" + JsonString(f.reason) + "}";
        output.put("{\"read_as\":" + JsonString(DumpShapeName(reader.shape())) + ",\"said\":" + JsonString(said) +
                   ",\"bytes\":" + std::to_string(reader.bytes_made()) +
                   ",\"faulty_lines\":" + std::to_string(reader.fault_count()) + ",\"faults\":[" + faults + "]}\n");
    } else {
        output.put(said + "\n");
    }
    if (reader.fault_count() == 0) return 0;
    output.select(Channel::err);
    for (const DumpLineFault& f : reader.faults())
        output.put("tavolix-cli: line " + std::to_string(f.line) + ": " + f.reason + ": " + f.text + "\n");
    if (reader.fault_count() > reader.faults().size())
        output.put("tavolix-cli: " + std::to_string(reader.fault_count() - reader.faults().size()) +
                   " more lines fit no shape\n");
    output.select(Channel::out);
    return 1;
}

OpenedInput OpenBufferInput(const BufferOptions& options, ByteSource& in) {
    std::string error;
    const bool from_input = options.file.empty() || options.file == "-";
    if (options.scales && from_input) return failure("--scales reads two tensors of a FILE", 2);
    BufferInput input;
    if (from_input) {
        auto chunks = std::make_unique<InputChunks>(in);
        if (!chunks->error().empty()) return failure("cannot read the input: " + chunks->error(), 4);
        if (options.input != InputKind::binary && TensorFileKindOf(chunks->first()))
            return failure("a tensor file is read from a FILE, not from standard input", 2);
        const bool text =
            options.input == InputKind::text || (options.input == InputKind::any && looks_like_text(chunks->first()));
        const auto type = named_type(options, error);
        if (!type) return failure(error, 2);
        input.type = *type;
        input.element_bits = type->stored_bits();
        input.described = ElementTypeName(*type) + " elements of the standard input";
        if (text) {
            auto dump = std::make_unique<DumpTextChunks>(std::move(chunks));
            input.dump = &dump->reader();
            input.bytes = std::move(dump);
        } else {
            input.bytes = std::move(chunks);
        }
        return success(std::move(input));
    }
    std::shared_ptr<OpenedFile> file = OpenedFile::Open(options.file, error);
    if (!file) return failure("cannot open " + JsonString(options.file) + ": " + error, 4);
    std::uint8_t probe[kTensorFileProbeBytes] = {};
    const std::size_t probed = static_cast<std::size_t>(std::min<std::uint64_t>(file->size(), sizeof probe));
    if (!file->read(0, std::span(probe, probed)))
        return failure("cannot read " + JsonString(options.file) + ": " + file->error(), 4);
    if (options.input != InputKind::binary && TensorFileKindOf(std::span(probe, probed)))
        return open_tensor(options, file);
    if (options.tensor || options.scales) return failure(options.file + " is no npy, safetensors or GGUF file", 1);
    const auto type = named_type(options, error);
    if (!type) return failure(error, 2);
    input.type = *type;
    input.element_bits = type->stored_bits();
    input.described = ElementTypeName(*type) + " elements of " + options.file;
    const std::uint64_t size = file->size();
    auto bytes = std::make_unique<FileRange>(file, 0, size, kChunkBytes);
    const bool text = options.input == InputKind::text ||
                      (options.input == InputKind::any && looks_like_text(std::span(probe, probed)));
    if (text) {
        auto dump = std::make_unique<DumpTextChunks>(std::move(bytes));
        input.dump = &dump->reader();
        input.bytes = std::move(dump);
    } else {
        input.bytes = std::move(bytes);
    }
    return success(std::move(input));
}

}  // namespace tavolix::cli
