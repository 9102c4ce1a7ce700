// A small JSON reader for the safetensors header: it pulls values one at a
// time from text already checked to be UTF-8, so the header becomes the
// listing without a document tree, and it nests at most kMaxDepth deep
// (serde_json's recursion limit, which the safetensors package reads with),
// so a hostile header costs time and memory in proportion to its length.
// Numbers it reads as whole numbers of 64 bits only; it checks and skips
// every other value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavolix {

class JsonReader {
public:
    static constexpr int kMaxDepth = 128;

    explicit JsonReader(std::string_view text) : text_(text) {}

    // Why reading stopped, with the place: "" while all is well.
    const std::string& error() const { return error_; }
    std::size_t position() const { return at_; }

    // The kind of the next value: '{', '[', '"', 'n' (null), 't', 'f', '0'
    // (a number), or '\0' at the end or on an error.
    char peek_kind();

    // Calls member(key) for each member of an object, positioned at its
    // value, which member must read; stops at the first false.
    template <class Member>
    bool read_object(Member&& member) {
        if (!open('{')) return false;
        blanks();
        if (take('}')) return close();
        for (;;) {
            std::string key;
            if (!read_string(key)) return false;
            blanks();
            if (!expect(':')) return false;
            if (!member(key)) return false;
            blanks();
            if (take('}')) return close();
            if (!expect(',')) return false;
        }
    }
    // Calls element(index) for each element of an array, positioned at it.
    template <class Element>
    bool read_array(Element&& element) {
        if (!open('[')) return false;
        blanks();
        if (take(']')) return close();
        for (std::size_t index = 0;; ++index) {
            if (!element(index)) return false;
            blanks();
            if (take(']')) return close();
            if (!expect(',')) return false;
        }
    }
    bool read_string(std::string& out);
    // A JSON number that is a whole number of at most 64 bits, written
    // without fraction or exponent (as serde reads an unsigned integer).
    bool read_whole_number(std::uint64_t& out);
    bool read_null();
    // Checks and passes over any one value.
    bool skip_value();
    // Only blanks remain.
    bool at_end();

    bool fail(const std::string& why);

private:
    void blanks();
    bool take(char c);
    bool expect(char c);
    bool open(char c);
    bool close() {
        --depth_;
        return true;
    }
    bool skip_number();
    bool skip_word(std::string_view word);
    bool hex4(unsigned& value);

    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
    std::string error_;
};

}  // namespace tavolix
