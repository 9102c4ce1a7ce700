// Building blocks of the command line's output: labelled lines for people,
// one-line JSON objects for programs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "json.hpp"
#include "tavolix/legacy/describe.hpp"

namespace tavolix::cli {

class JsonObject {
public:
    JsonObject() = default;
    // An object written straight onto the end of `out`, closed there by
    // end(): one buffer for a whole answer, with no object copied into the
    // one around it.
    explicit JsonObject(std::string& out) : out_(&out), start_(out.size()) {}
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    // Every piece written in place: the objects of long texts (every digit
    // of an exact value) are built at each keystroke of the page.
    JsonObject& add(const char* key, std::string_view raw_value) {
        add_key(key);
        *out_ += raw_value;
        return *this;
    }
    JsonObject& add_string(const char* key, std::string_view value) {
        add_key(key);
        AppendJsonString(*out_, value);
        return *this;
    }
    JsonObject& add_bool(const char* key, bool value) { return add(key, value ? "true" : "false"); }
    // A member whose value `write` appends to the text it is given.
    template <class Write>
    JsonObject& add_written(const char* key, Write&& write) {
        add_key(key);
        write(*out_);
        return *this;
    }
    // The object closed where it was written.
    void end() { *out_ += out_->size() == start_ ? "{}" : "}"; }
    std::string text() const { return own_.empty() ? "{}" : own_ + "}"; }
    std::string line() const { return text() + "\n"; }

private:
    // `{"key": ` or `, "key": `, in one piece where the key needs no escape
    // (the program's own keys never do): a few hundred keys are written at
    // every keystroke of the page.
    void add_key(std::string_view key) {
        const bool first = out_->size() == start_;
        constexpr std::size_t kShortKey = 48;
        if (key.size() <= kShortKey && PassingPrefix(key) == key.size()) {
            char piece[kShortKey + 6];
            std::size_t n = 0;
            piece[n++] = first ? '{' : ',';
            if (!first) piece[n++] = ' ';
            piece[n++] = '"';
            key.copy(piece + n, key.size());
            n += key.size();
            piece[n++] = '"';
            piece[n++] = ':';
            piece[n++] = ' ';
            out_->append(piece, n);
            return;
        }
        *out_ += first ? "{" : ", ";
        AppendJsonString(*out_, key);
        *out_ += ": ";
    }

    std::string own_;
    std::string* out_ = &own_;
    std::size_t start_ = 0;
};

// Where `inspect` starts its values: past its longest label.
inline constexpr std::size_t kInspectColumn = 20;

// "label:" padded to a column, then the value.
inline std::string Labelled(const char* label, const std::string& value, std::size_t column = 21) {
    std::string line = label;
    if (line.size() < column) line.resize(column, ' ');
    return line + value + "\n";
}

}  // namespace tavolix::cli
