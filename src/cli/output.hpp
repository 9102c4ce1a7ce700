// Building blocks of the command line's output: labelled lines for people,
// one-line JSON objects for programs.
#pragma once

#include <string>

#include "json.hpp"
#include "tavolix/describe.hpp"

namespace tavolix::cli {

class JsonObject {
public:
    // Every piece written in place: the objects of long texts (every digit
    // of an exact value) are built at each keystroke of the page.
    JsonObject& add(const char* key, const std::string& raw_value) {
        add_key(key);
        text_ += raw_value;
        return *this;
    }
    JsonObject& add_string(const char* key, const std::string& value) {
        add_key(key);
        EmitJsonString(value, [this](std::string_view piece) { text_ += piece; });
        return *this;
    }
    JsonObject& add_bool(const char* key, bool value) { return add(key, value ? "true" : "false"); }
    std::string text() const { return text_ + "}"; }
    std::string line() const { return text() + "\n"; }

private:
    void add_key(const char* key) {
        text_ += text_.empty() ? "{" : ", ";
        EmitJsonString(key, [this](std::string_view piece) { text_ += piece; });
        text_ += ": ";
    }

    std::string text_;
};

// Where `inspect` starts its values: past its longest label.
inline constexpr std::size_t kInspectColumn = 20;

// "label:" padded to a column, then the value.
inline std::string Labelled(const char* label, const std::string& value, std::size_t column = 21) {
    std::string line = label;
    if (line.size() < column) line.resize(column, ' ');
    return line + value + "\n";
}

// The name of an image's class; `hex --json` keeps both kinds of NaN as
// "nan", `inspect` tells them apart.
enum class NanNames { one, quiet_and_signalling };

inline const char* ClassName(TIEEEClass c, NanNames nans) {
    switch (c) {
        case TIEEEClass::zero: return "zero";
        case TIEEEClass::subnormal: return "subnormal";
        case TIEEEClass::normal: return "normal";
        case TIEEEClass::infinity: return "infinity";
        case TIEEEClass::quiet_nan: return nans == NanNames::one ? "nan" : "quiet NaN";
        case TIEEEClass::signalling_nan: return nans == NanNames::one ? "nan" : "signalling NaN";
    }
    return "nan";
}

}  // namespace tavolix::cli
