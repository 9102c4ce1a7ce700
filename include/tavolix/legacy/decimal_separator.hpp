// The decimal separator of the program's 15-digit texts: one character,
// held as the one to four bytes of its UTF-8, so that a separator beyond
// ASCII (U+00B7, U+066B) is written whole wherever the texts put it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavolix {

class DecimalSeparator {
public:
    static constexpr std::size_t kMaxBytes = 4;  // the longest UTF-8 sequence

    // One byte, such as ',' or '.'. Implicit: a char stands for itself
    // wherever a separator is asked for.
    constexpr DecimalSeparator(char c = '.') : bytes_{c, 0, 0, 0}, size_(1) {}

    // From one to kMaxBytes bytes, or none; whether they are one character
    // is for the caller to decide.
    static constexpr std::optional<DecimalSeparator> FromBytes(std::string_view bytes) {
        if (bytes.empty() || bytes.size() > kMaxBytes) return std::nullopt;
        DecimalSeparator separator;
        for (std::size_t i = 0; i < bytes.size(); ++i) separator.bytes_[i] = bytes[i];
        separator.size_ = static_cast<std::uint8_t>(bytes.size());
        return separator;
    }

    constexpr std::string_view text() const { return {bytes_, size_}; }

    friend constexpr bool operator==(const DecimalSeparator& a, const DecimalSeparator& b) {
        return a.text() == b.text();
    }

private:
    char bytes_[kMaxBytes];
    std::uint8_t size_;
};

}  // namespace tavolix
