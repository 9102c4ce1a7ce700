// The limbs of a BigUnsigned: a vector that keeps its first kInlineLimbs in
// the object itself. The numbers of narrow formats and of values near one
// never reach the heap; the long exact texts of the wide formats do.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "support/assert.hpp"

namespace tavolix {

class Limbs {
public:
    // 512 bits: 5^133 scaled for bfloat16's smallest subnormal fits, and so
    // does every value of a 16-bit format with its exact text's scaling.
    static constexpr std::size_t kInlineLimbs = 16;

    Limbs() = default;
    Limbs(const Limbs& other) { *this = other; }
    Limbs(Limbs&& other) noexcept { *this = std::move(other); }
    Limbs& operator=(const Limbs& other) {
        if (this == &other) return *this;
        if (other.size_ <= kInlineLimbs) {
            heap_.reset();
            capacity_ = kInlineLimbs;
            std::copy_n(other.data(), other.size_, inline_);
        } else {
            heap_ = std::make_unique<std::uint32_t[]>(other.size_);
            capacity_ = other.size_;
            std::copy_n(other.data(), other.size_, heap_.get());
        }
        size_ = other.size_;
        return *this;
    }
    Limbs& operator=(Limbs&& other) noexcept {
        if (this == &other) return *this;
        if (other.heap_) {
            heap_ = std::move(other.heap_);
            capacity_ = other.capacity_;
            size_ = other.size_;
        } else {
            heap_.reset();
            capacity_ = kInlineLimbs;
            std::copy_n(other.inline_, other.size_, inline_);
            size_ = other.size_;
        }
        other.heap_.reset();
        other.capacity_ = kInlineLimbs;
        other.size_ = 0;
        return *this;
    }
    ~Limbs() = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint32_t* data() { return heap_ ? heap_.get() : inline_; }
    const std::uint32_t* data() const { return heap_ ? heap_.get() : inline_; }
    std::uint32_t& operator[](std::size_t i) {
        TAVOLIX_ASSERT(i < size_);
        return data()[i];
    }
    std::uint32_t operator[](std::size_t i) const {
        TAVOLIX_ASSERT(i < size_);
        return data()[i];
    }
    std::uint32_t back() const { return (*this)[size_ - 1]; }
    std::uint32_t* begin() { return data(); }
    std::uint32_t* end() { return data() + size_; }
    const std::uint32_t* begin() const { return data(); }
    const std::uint32_t* end() const { return data() + size_; }

    void clear() { size_ = 0; }
    void pop_back() {
        TAVOLIX_ASSERT(size_ > 0);
        --size_;
    }
    void push_back(std::uint32_t limb) {
        if (size_ == capacity_) reserve(capacity_ * 2);
        data()[size_++] = limb;
    }
    // Grows with `value`, or shrinks.
    void resize(std::size_t n, std::uint32_t value = 0) {
        reserve(n);
        if (n > size_) std::fill(data() + size_, data() + n, value);
        size_ = n;
    }
    void assign(std::size_t n, std::uint32_t value) {
        size_ = 0;
        resize(n, value);
    }
    // `n` zero limbs below the others: a shift by whole limbs.
    void insert_low_zeros(std::size_t n) {
        if (n == 0) return;
        reserve(size_ + n);
        std::uint32_t* d = data();
        std::memmove(d + n, d, size_ * sizeof(std::uint32_t));
        std::fill(d, d + n, 0U);
        size_ += n;
    }
    // The `n` lowest limbs dropped.
    void erase_low(std::size_t n) {
        TAVOLIX_ASSERT(n <= size_);
        std::uint32_t* d = data();
        std::memmove(d, d + n, (size_ - n) * sizeof(std::uint32_t));
        size_ -= n;
    }

    friend bool operator==(const Limbs& a, const Limbs& b) {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    void reserve(std::size_t n) {
        if (n <= capacity_) return;
        const std::size_t capacity = std::max(n, capacity_ * 2);
        auto grown = std::make_unique<std::uint32_t[]>(capacity);
        std::copy_n(data(), size_, grown.get());
        heap_ = std::move(grown);
        capacity_ = capacity;
    }

    std::unique_ptr<std::uint32_t[]> heap_;  // none while the limbs fit inline
    std::size_t size_ = 0;
    std::size_t capacity_ = kInlineLimbs;
    std::uint32_t inline_[kInlineLimbs] = {};
};

}  // namespace tavolix
