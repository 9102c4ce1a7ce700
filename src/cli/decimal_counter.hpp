// The digits of a number that mostly grows by a little at a time, as a
// dump's index and offset do from one row to the next: the digits kept and
// counted on, so that most rows cost a digit's addition rather than a
// division per digit.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace tavolix::cli {

class DecimalCounter {
public:
    // The digits of n.
    std::string_view at(std::uint64_t n) {
        // A step of less than ten is one addition with its carry; 2^64 - 1
        // is kept away from, so that no carry runs past the digits' room.
        if (valid_ && n >= value_ && n - value_ < kCountedStep && n < kLargestCounted) {
            add(static_cast<unsigned>(n - value_));
        } else {
            const auto end = std::to_chars(digits_.data(), digits_.data() + digits_.size(), n).ptr;
            const std::size_t size = static_cast<std::size_t>(end - digits_.data());
            // Right-aligned in the room, so that a carry grows it to the left.
            std::copy_backward(digits_.data(), end, digits_.data() + digits_.size());
            start_ = digits_.size() - size;
        }
        value_ = n;
        valid_ = true;
        return {digits_.data() + start_, digits_.size() - start_};
    }

private:
    static constexpr std::uint64_t kCountedStep = 10;
    static constexpr std::uint64_t kLargestCounted = ~std::uint64_t{0} - kCountedStep;

    void add(unsigned step) {
        std::size_t i = digits_.size();
        unsigned carry = step;
        while (carry != 0) {
            if (i == start_) {
                digits_[--start_] = static_cast<char>('0' + carry);  // a new leading digit: carry is 1 here
                return;
            }
            --i;
            const unsigned sum = static_cast<unsigned>(digits_[i] - '0') + carry;
            digits_[i] = static_cast<char>('0' + sum % 10);
            carry = sum / 10;
        }
    }

    std::array<char, 24> digits_{};  // 20 digits of 2^64 - 1, and room
    std::size_t start_ = 24;
    std::uint64_t value_ = 0;
    bool valid_ = false;
};

}  // namespace tavolix::cli
