#include "buffer_input.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "error_text.hpp"
#include "json.hpp"

namespace tavolix::cli {
namespace {

class FileRange final : public ChunkSource {
public:
    FileRange(std::unique_ptr<OpenedFile> file, std::uint64_t offset, std::uint64_t length)
        : file_(std::move(file)), at_(offset), end_(offset + length), piece_(kChunkBytes) {}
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
    std::unique_ptr<OpenedFile> file_;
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

OpenedInput failure(std::string error, int status) {
    OpenedInput opened;
    opened.error = std::move(error);
    opened.status = status;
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

}  // namespace

OpenedInput OpenBufferInput(const BufferOptions& options, ByteSource& in) {
    std::string error;
    const bool from_input = options.file.empty() || options.file == "-";
    BufferInput input;
    if (from_input) {
        auto chunks = std::make_unique<InputChunks>(in);
        if (!chunks->error().empty()) return failure("cannot read the input: " + chunks->error(), 4);
        const auto type = named_type(options, error);
        if (!type) return failure(error, 2);
        input.type = *type;
        input.described = ElementTypeName(*type) + " elements of the standard input";
        input.bytes = std::move(chunks);
    } else {
        std::unique_ptr<OpenedFile> file = OpenedFile::Open(options.file, error);
        if (!file) return failure("cannot open " + JsonString(options.file) + ": " + error, 4);
        const auto type = named_type(options, error);
        if (!type) return failure(error, 2);
        input.type = *type;
        input.described = ElementTypeName(*type) + " elements of " + options.file;
        const std::uint64_t size = file->size();
        input.bytes = std::make_unique<FileRange>(std::move(file), 0, size);
    }
    OpenedInput opened;
    opened.input = std::move(input);
    return opened;
}

}  // namespace tavolix::cli
