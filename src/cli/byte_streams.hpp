// Where the command line's bytes come from and go to, in blocks: the C++
// streams for tests and for programs that embed the command line, and the
// standard file descriptors for tavolix-cli itself (descriptor_streams.hpp).
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string_view>

namespace tavolix::cli {

class ByteSource {
public:
    // Up to `capacity` bytes into `buffer`, waiting for at least one; 0 only
    // at the end of the input or when it can no longer be read, which
    // error() tells apart.
    virtual std::size_t read_some(char* buffer, std::size_t capacity) = 0;

    // The errno value of the read that failed, or 0 while every read has
    // succeeded; a source that cannot fail keeps the default.
    virtual int error() const { return 0; }

protected:
    ~ByteSource() = default;
};

class ByteSink {
public:
    // All of `bytes`, or as much as the destination takes.
    virtual void write(std::string_view bytes) = 0;

    // The errno value of the write the destination refused, or 0 while it
    // has taken everything; a sink that cannot fail keeps the default.
    virtual int error() const { return 0; }

protected:
    ~ByteSink() = default;
};

class StreamSource final : public ByteSource {
public:
    explicit StreamSource(std::istream& in) : in_(in) {}
    std::size_t read_some(char* buffer, std::size_t capacity) override;
    int error() const override;

private:
    std::istream& in_;
};

class StreamSink final : public ByteSink {
public:
    explicit StreamSink(std::ostream& out) : out_(out) {}
    void write(std::string_view bytes) override;
    int error() const override;

private:
    std::ostream& out_;
};

}  // namespace tavolix::cli
