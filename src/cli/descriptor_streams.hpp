// Standard input, output and error as the operating system hands them over:
// read and written in large blocks with no C++ stream or C library buffer in
// between.
#pragma once

#include "byte_streams.hpp"

namespace tavolix::cli {

class DescriptorSource final : public ByteSource {
public:
    explicit DescriptorSource(int fd) : fd_(fd) {}
    std::size_t read_some(char* buffer, std::size_t capacity) override;
    int error() const override { return error_; }

private:
    int fd_;
    int error_ = 0;  // nothing more is read once a read failed
};

class DescriptorSink final : public ByteSink {
public:
    explicit DescriptorSink(int fd) : fd_(fd) {}
    void write(std::string_view bytes) override;
    int error() const override { return error_; }

private:
    int fd_;
    int error_ = 0;  // nothing more is tried once the destination refused
};

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

}  // namespace tavolix::cli
