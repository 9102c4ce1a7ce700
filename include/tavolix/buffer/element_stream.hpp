// The elements of a buffer, taken from its bytes as they arrive: a file read
// in pieces, standard input, the bytes of a dump, each fed in turn, so that
// a buffer of any length passes in constant memory. Elements are whole
// bytes (up to 16 of them, in either byte order), 4-bit codes two to a
// byte, or 6-bit codes four to three bytes (from the lowest bit of the
// little-endian 24-bit group up, as safetensors' F6 holds them).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

#include "tavolix/support/export.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix {

// The widest element: binary128's 16 bytes.
inline constexpr int kMaxElementBytes = 16;

struct ElementStreamOptions {
    int element_bits = 64;  // 4, 6, or a multiple of 8 up to 8 * kMaxElementBytes
    bool big_endian = false;
    bool low_nibble_first = true;        // 4-bit codes: the first element in the low half of its byte
    std::uint64_t offset = 0;            // bytes passed over before the first element
    std::uint64_t stride = 0;            // bytes from one element's (or 4-bit pair's) start to the next; 0: its size
    std::optional<std::uint64_t> count;  // elements wanted; none: all
};

struct Element {
    std::uint64_t index = 0;
    std::uint64_t offset = 0;  // of its first byte in the buffer
    int nibble = 0;            // packed codes: which of its group's (0, 1 for 4-bit; 0 to 3 for 6-bit)
    UInt128 bits;
};

// Why a set of options cannot be streamed, or nullptr.
TAVOLIX_API const char* ElementStreamRefusal(const ElementStreamOptions& options);

// Random access, for views that show any row of a buffer held in memory
// (or mapped): how many whole elements the buffer holds under the options
// (count included), and element `index` of them.
TAVOLIX_API std::uint64_t ElementCount(std::uint64_t buffer_bytes, const ElementStreamOptions& options);
// `index` must be below ElementCount(buffer.size(), options).
TAVOLIX_API Element ElementAt(std::span<const std::uint8_t> buffer, const ElementStreamOptions& options,
                              std::uint64_t index);

class ElementStream {
public:
    explicit ElementStream(const ElementStreamOptions& options)
        : options_(options),
          size_(options.element_bits == 4   ? 1
                : options.element_bits == 6 ? 3
                                            : options.element_bits / 8),
          stride_(options.stride == 0 ? static_cast<std::uint64_t>(size_) : options.stride),
          next_start_(options.offset) {}

    // Takes the next bytes of the buffer and calls take(const Element&) for
    // every element they complete; false once the count wanted is reached.
    template <class Take>
    bool feed(std::span<const std::uint8_t> bytes, Take&& take) {
        while (!bytes.empty() && !done()) {
            if (position_ < next_start_) {
                const std::uint64_t skip = std::min<std::uint64_t>(next_start_ - position_, bytes.size());
                bytes = bytes.subspan(static_cast<std::size_t>(skip));
                position_ += skip;
                continue;
            }
            if (filled_ == 0 && bytes.size() >= static_cast<std::size_t>(size_)) {
                // The common case: whole elements straight from the bytes given.
                emit_elements(bytes.data(), take);
                const std::uint64_t step = std::min<std::uint64_t>(stride_, bytes.size());
                bytes = bytes.subspan(static_cast<std::size_t>(step));
                position_ += step;
                next_start_ += stride_;
                continue;
            }
            const std::size_t piece = std::min<std::size_t>(static_cast<std::size_t>(size_ - filled_), bytes.size());
            std::memcpy(partial_.data() + filled_, bytes.data(), piece);
            filled_ += static_cast<int>(piece);
            bytes = bytes.subspan(piece);
            position_ += piece;
            if (filled_ == size_) {
                filled_ = 0;
                emit_elements(partial_.data(), take);
                next_start_ += stride_;
            }
        }
        return !done();
    }

    bool done() const { return options_.count && emitted_ >= *options_.count; }
    std::uint64_t elements() const { return emitted_; }
    // After the last byte: the bytes of an element begun but not completed,
    // and where it began.
    int trailing_bytes() const { return filled_; }
    std::uint64_t trailing_offset() const { return next_start_; }

private:
    template <class Take>
    void emit_elements(const std::uint8_t* bytes, Take& take) {
        Element element;
        element.offset = next_start_;
        if (options_.element_bits == 6) {
            const unsigned group = bytes[0] | (unsigned{bytes[1]} << 8U) | (unsigned{bytes[2]} << 16U);
            for (int n = 0; n < 4 && !done(); ++n) {
                element.index = emitted_++;
                element.nibble = n;
                element.bits = UInt128{(group >> (6 * n)) & 0x3FU};
                take(static_cast<const Element&>(element));
            }
            return;
        }
        if (options_.element_bits == 4) {
            const unsigned low = bytes[0] & 0x0FU, high = bytes[0] >> 4U;
            for (int n = 0; n < 2 && !done(); ++n) {
                element.index = emitted_++;
                element.nibble = n;
                element.bits = UInt128{(n == 0) == options_.low_nibble_first ? low : high};
                take(static_cast<const Element&>(element));
            }
            return;
        }
        element.index = emitted_++;
        element.bits = load(bytes);
        take(static_cast<const Element&>(element));
    }

    UInt128 load(const std::uint8_t* bytes) const {
        if constexpr (std::endian::native == std::endian::little) {
            // The usual widths in the host's order are a plain load.
            if (!options_.big_endian && size_ <= 8 && (size_ & (size_ - 1)) == 0) {
                std::uint64_t word = 0;
                std::memcpy(&word, bytes, static_cast<std::size_t>(size_));
                return UInt128{word};
            }
        }
        UInt128 bits;
        for (int i = 0; i < size_; ++i) {
            const int place = options_.big_endian ? size_ - 1 - i : i;
            if (place < 8) {
                bits.lo |= std::uint64_t{bytes[i]} << (8 * place);
            } else {
                bits.hi |= std::uint64_t{bytes[i]} << (8 * (place - 8));
            }
        }
        return bits;
    }

    ElementStreamOptions options_;
    int size_;  // bytes an element (or a 4-bit pair) takes
    std::uint64_t stride_;
    std::uint64_t position_ = 0;  // of the next byte fed
    std::uint64_t next_start_;    // of the next element
    std::uint64_t emitted_ = 0;
    std::array<std::uint8_t, kMaxElementBytes> partial_{};
    int filled_ = 0;
};

}  // namespace tavolix
