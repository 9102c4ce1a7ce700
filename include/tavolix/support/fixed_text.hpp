// A text built in place in a buffer of fixed size, for the texts written
// again and again (a rendering, a description) that should take nothing
// from the heap. N is the longest text its user writes; nothing here checks
// the room.
//
// The characters are left unset until written: a text built on the stack
// costs no clearing. One kept in an object that may be copied is made with
// {} (zeroed), so that no copy reads a character never written.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tavolix {

template <std::size_t N>
class FixedText {
public:
    void clear() { size_ = 0; }
    void add(char c) { chars_[size_++] = c; }
    void add(std::string_view text) {
        std::memcpy(chars_ + size_, text.data(), text.size());
        size_ += text.size();
    }
    // `count` copies of `c`.
    void add(std::size_t count, char c) {
        std::memset(chars_ + size_, c, count);
        size_ += count;
    }
    // A run of at most 16 characters: two overlapping moves of a fixed size,
    // each within the run, copy it without a call into the C library.
    void add_short(const char* chars, std::size_t count) {
        char* to = chars_ + size_;
        if (count >= 8) {
            move<8>(to, chars);
            move<8>(to + count - 8, chars + count - 8);
        } else if (count >= 4) {
            move<4>(to, chars);
            move<4>(to + count - 4, chars + count - 4);
        } else if (count > 0) {
            to[0] = chars[0];
            to[count / 2] = chars[count / 2];
            to[count - 1] = chars[count - 1];
        }
        size_ += count;
    }

    std::size_t size() const { return size_; }
    std::string_view view() const { return {chars_, size_}; }
    std::string str() const { return {chars_, size_}; }

private:
    template <std::size_t M>
    static void move(char* to, const char* from) {
        char bytes[M];
        std::memcpy(bytes, from, M);
        std::memcpy(to, bytes, M);
    }

    char chars_[N];
    std::size_t size_ = 0;
};

}  // namespace tavolix
