#include "support/exact_decimal.hpp"

#include "tavolix/format/binary64.hpp"

#include <bit>
#include <cstdint>
#include <vector>

namespace tavolix::testing {
namespace {

// An unsigned integer in base 10^9 limbs, least significant first: enough
// to hold m * 5^1074 (about 2550 bits) and to print it cheaply.
class DecimalInteger {
public:
    explicit DecimalInteger(std::uint64_t n) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(n % kBase));
            n /= kBase;
        } while (n != 0);
    }

    // Multiplies by `factor` `times` times, in steps that keep each limb
    // product within 64 bits.
    void multiply(std::uint32_t factor, int times) {
        while (times > 0) {
            std::uint64_t step = 1;
            int taken = 0;
            while (taken < times && step * factor <= kMaxStep) {
                step *= factor;
                ++taken;
            }
            times -= taken;
            std::uint64_t carry = 0;
            for (auto& limb : limbs_) {
                const std::uint64_t v = limb * step + carry;
                limb = static_cast<std::uint32_t>(v % kBase);
                carry = v / kBase;
            }
            while (carry != 0) {
                limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
                carry /= kBase;
            }
        }
    }

    std::string digits() const {
        std::string text;
        text.reserve(limbs_.size() * 9);
        for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
            char limb[9];
            std::uint32_t v = *it;
            for (int i = 8; i >= 0; --i, v /= 10) limb[i] = static_cast<char>('0' + v % 10);
            text.append(limb, 9);
        }
        const std::size_t first = text.find_first_not_of('0');
        return first == std::string::npos ? "0" : text.substr(first);
    }

private:
    static constexpr std::uint64_t kBase = 1'000'000'000;
    // A limb (< 10^9) times the step must stay below 2^64 with room for the carry.
    static constexpr std::uint64_t kMaxStep = 1'000'000'000;
    std::vector<std::uint32_t> limbs_;
};

}  // namespace

std::string ExactDecimal(double value) {
    using namespace binary64;
    const std::uint64_t bits = bits_of(value);
    if (!is_finite(bits)) return special_text(bits);
    const bool negative = is_negative(bits);
    const int biased = biased_exponent(bits);
    std::uint64_t m = fraction(bits);
    if (biased != 0) m |= kHiddenBit;
    // value = m * 2^e
    const int e = (biased == 0 ? 1 : biased) - kBias - kFractionBits;

    std::string text;
    if (e >= 0) {
        DecimalInteger n(m);
        n.multiply(2, e);
        text = n.digits();
    } else {
        // m * 2^e = m * 5^-e / 10^-e: the digits of m * 5^-e with the point
        // -e places from the right.
        DecimalInteger n(m);
        n.multiply(5, -e);
        std::string digits = n.digits();
        const std::size_t places = static_cast<std::size_t>(-e);
        if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
        text = digits.substr(0, digits.size() - places) + "." + digits.substr(digits.size() - places);
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return negative ? "-" + text : text;
}

}  // namespace tavolix::testing
