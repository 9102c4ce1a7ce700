#include "gathered_bytes.hpp"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace tavolix::cli {
namespace {

// Running out of memory: an exception where the build has them (the program
// reports it and exits), else the end, as operator new ends a build without
// them (the page's module).
[[noreturn]] void out_of_memory() {
#if defined(__cpp_exceptions)
    throw std::bad_alloc();
#else
    std::abort();
#endif
}

}  // namespace

GatheredBytes::~GatheredBytes() { std::free(data_); }

void GatheredBytes::append(std::string_view bytes) {
    if (bytes.empty()) return;
    constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max() / 2;
    if (bytes.size() > kMost - size_) out_of_memory();
    if (size_ + bytes.size() > capacity_) {
        // Doubling keeps the moves few; the pages not yet written take no memory.
        std::size_t capacity = capacity_ < 4096 ? 4096 : capacity_;
        while (capacity < size_ + bytes.size()) capacity *= 2;
        void* const grown = std::realloc(data_, capacity);
        if (grown == nullptr) out_of_memory();
        data_ = static_cast<char*>(grown);
        capacity_ = capacity;
    }
    std::memcpy(data_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
}

void GatheredBytes::release() {
    std::free(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
}

}  // namespace tavolix::cli
