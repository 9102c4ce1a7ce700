// The bytes of a line longer than a block, gathered into one run and grown
// with realloc: where the C library moves a large run by remapping its pages
// (as glibc does with the runs it maps), growing copies nothing, and the
// memory taken is that of the bytes gathered rather than of the old run and
// the new one at once, as a std::string's growth takes.
#pragma once

#include <cstddef>
#include <string_view>

namespace tavolix::cli {

class GatheredBytes {
public:
    GatheredBytes() = default;
    GatheredBytes(const GatheredBytes&) = delete;
    GatheredBytes& operator=(const GatheredBytes&) = delete;
    ~GatheredBytes();

    // Throws std::bad_alloc when memory runs out; what was gathered stays.
    void append(std::string_view bytes);
    // Empty again, with its memory given back.
    void release();

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_, size_}; }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
};

}  // namespace tavolix::cli
