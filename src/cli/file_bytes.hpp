// A file named on the command line, read at any offset (ByteFile), so that
// the tensor readers and the buffer commands read only what they need of a
// file of any size.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "tavolix/buffer/byte_file.hpp"

namespace tavolix::cli {

class OpenedFile final : public ByteFile {
public:
    // The file, or nullptr with the reason in `error` (the C library's words).
    static std::unique_ptr<OpenedFile> Open(const std::string& path, std::string& error);
    ~OpenedFile() override;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) override;
    std::string error() const override { return error_; }

private:
    OpenedFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_;
    std::uint64_t size_;
    std::string error_;
};

// Writes `bytes` to the file at `path`, replacing it; false with the reason
// in `error`.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace tavolix::cli
