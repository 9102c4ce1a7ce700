// Standard output and standard error behind one fixed buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "byte_streams.hpp"

namespace tavolix::cli {

enum class Channel { out, err };

// Bytes leave in the order they were written across both channels: what is
// pending for one channel is sent before anything is kept for the other, so
// an error message never overtakes the output of the inputs before it
// wherever both channels end up in one place.
class OutputBuffer {
public:
    static constexpr std::size_t kCapacity = 64 * 1024;

    OutputBuffer(ByteSink& out, ByteSink& err);
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void select(Channel channel) {
        if (channel == current_) return;
        flush();
        current_ = channel;
    }

    void put(char c) {
        if (used_ == kCapacity) flush();
        buffer_[used_++] = c;
    }

    void put(std::string_view bytes) {
        if (bytes.size() > kCapacity - used_) {
            put_long(bytes);
            return;
        }
        copy(bytes);
    }

    // The pieces one after the other, with one look at the room left. A
    // piece is text, a pair of texts or an array of them.
    template <class... Pieces>
    void put_all(const Pieces&... pieces) {
        const std::size_t total = (size_of(pieces) + ...);
        if (total > kCapacity - used_) {
            flush();
            if (total > kCapacity) {
                (put_piece(pieces), ...);
                return;
            }
        }
        // Copied through a local pointer: stores of chars may alias anything,
        // and the members would be read again after each one.
        char* to = buffer_.get() + used_;
        ((to = copy(to, pieces)), ...);
        used_ += total;
    }

    // Room for a piece written in place, as a row of a dump is: at least
    // `size` bytes (at most kCapacity) after what is pending, which the
    // caller fills and hands back with commit(end of what it wrote).
    char* room(std::size_t size) {
        if (size > kCapacity - used_) flush();
        return buffer_.get() + used_;
    }
    void commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

    // `bytes` at `to`, which has room for them, without a call into the C
    // library for the short ones; gives the end (see copy below).
    static char* copy_into(char* to, std::string_view bytes) { return copy(to, bytes); }

    // Sends what is pending to the current channel's sink; nothing is sent
    // unless asked, not even on destruction.
    void flush();

    // The errno value of a write that standard output refused, or 0.
    int out_error() const { return out_.error(); }

private:
    void put_long(std::string_view bytes);
    void copy(std::string_view bytes) {
        used_ = static_cast<std::size_t>(copy(buffer_.get() + used_, bytes) - buffer_.get());
    }

    // Pieces of more than one text: pairs (a JSON line's text and value)
    // and arrays (a labelled line's label, padding, value and line end).
    using TextPair = std::pair<std::string_view, std::string_view>;
    template <std::size_t N>
    using Texts = std::array<std::string_view, N>;
    static std::size_t size_of(std::string_view text) { return text.size(); }
    static std::size_t size_of(const TextPair& pair) { return pair.first.size() + pair.second.size(); }
    template <std::size_t N>
    static std::size_t size_of(const Texts<N>& texts) {
        std::size_t size = 0;
        for (const std::string_view text : texts) size += text.size();
        return size;
    }
    void put_piece(std::string_view text) { put(text); }
    void put_piece(const TextPair& pair) {
        put(pair.first);
        put(pair.second);
    }
    template <std::size_t N>
    void put_piece(const Texts<N>& texts) {
        for (const std::string_view text : texts) put(text);
    }
    static char* copy(char* to, const TextPair& pair) { return copy(copy(to, pair.first), pair.second); }
    template <std::size_t N>
    static char* copy(char* to, const Texts<N>& texts) {
        for (const std::string_view text : texts) to = copy(to, text);
        return to;
    }

    // Most pieces are a few dozen bytes long: two overlapping moves of a
    // fixed size, each within the piece, copy them without a call into the
    // C library. Gives the end.
    //
    // GCC 12, once this is inlined into a caller with pieces in arrays of
    // 16 bytes or less, reports the moves of the 17-to-32 branch as reads
    // past those arrays: on paths where a piece is that long, which its
    // arrays never are. The report is switched off for this function alone.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
    static char* copy(char* to, std::string_view bytes) {
        const char* from = bytes.data();
        const std::size_t size = bytes.size();
        if (size > 32) {
            std::memcpy(to, from, size);
        } else if (size > 16) {
            move<16>(to, from);
            move<16>(to + size - 16, from + size - 16);
        } else if (size >= 8) {
            move<8>(to, from);
            move<8>(to + size - 8, from + size - 8);
        } else if (size >= 4) {
            move<4>(to, from);
            move<4>(to + size - 4, from + size - 4);
        } else if (size > 0) {
            to[0] = from[0];
            to[size / 2] = from[size / 2];
            to[size - 1] = from[size - 1];
        }
        return to + size;
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

    template <std::size_t N>
    static void move(char* to, const char* from) {
        char bytes[N];
        std::memcpy(bytes, from, N);
        std::memcpy(to, bytes, N);
    }

    ByteSink& out_;
    ByteSink& err_;
    Channel current_ = Channel::out;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

}  // namespace tavolix::cli
