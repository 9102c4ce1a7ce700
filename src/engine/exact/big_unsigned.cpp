#include "exact/big_unsigned.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <vector>

#include "exact/ten_powers.hpp"
#include "support/assert.hpp"
#include "support/decimal_digits.hpp"
#include "support/wide.hpp"

namespace tavolix {
namespace {

constexpr int kLimbBits = 32;
// The largest power of five and of ten in one limb, for multiplying in steps.
constexpr std::uint32_t kFiveTo13 = 1220703125;
constexpr std::uint32_t kTenTo9 = 1000000000;

// 5^(kFiveStride * i) for i below kFiveEntries, made once, on first use:
// the exact work of the wide formats scales by powers of five up to some
// 16,500 (a binary128 subnormal's exact value), and squaring its way to each
// at every call cost more than the work itself. Between two entries a
// power is an entry and at most kFiveStride / 13 one-limb steps. The table
// takes some 170 KB and a millisecond to make.
constexpr int kFiveStride = 256;
constexpr int kFiveEntries = 68;  // up to 5^17152

const BigUnsigned& power_of_five_entry(int i);

// 10^19, the largest power of ten in a word, the divisor that turns a
// number into decimal a word's digits at a time; its top bit is set, as the
// division by a reciprocal needs.
constexpr std::uint64_t kTenToWordDigits = SmallPowerOfTen(kDecimalDigitsPerWord);
static_assert(kTenToWordDigits >> 63 == 1);

// floor((2^128 - 1) / 10^19) - 2^64: the reciprocal of Moller and Granlund's
// "Improved division by invariant integers" (2011), worked out once.
constexpr std::uint64_t kTenToWordDigitsReciprocal =
    wide::div_portable(~kTenToWordDigits, ~std::uint64_t{0}, kTenToWordDigits).quotient;

struct QuotientAndRemainder {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// (high:low) / 10^19 for high < 10^19: their algorithm 4, two
// multiplications and at most two corrections.
QuotientAndRemainder DivideByTenToWordDigits(std::uint64_t high, std::uint64_t low) {
    TAVOLIX_ASSERT(high < kTenToWordDigits);
    const UInt128 product = wide::mul(kTenToWordDigitsReciprocal, high);
    std::uint64_t q0 = product.lo + low;
    std::uint64_t q1 = product.hi + high + (q0 < low ? 1 : 0) + 1;
    std::uint64_t r = low - q1 * kTenToWordDigits;
    if (r > q0) {
        --q1;
        r += kTenToWordDigits;
    }
    if (r >= kTenToWordDigits) {
        ++q1;
        r -= kTenToWordDigits;
    }
    return {q1, r};
}

}  // namespace

BigUnsigned::BigUnsigned(UInt128 n) {
    while (!n.is_zero()) {
        limbs_.push_back(static_cast<std::uint32_t>(n.lo));
        n = n >> kLimbBits;
    }
}

UInt128 BigUnsigned::low_128() const {
    TAVOLIX_ASSERT(bit_length() <= 128);
    UInt128 n;
    for (std::size_t i = limbs_.size(); i-- > 0;) n = (n << kLimbBits) | UInt128{limbs_[i]};
    return n;
}

void BigUnsigned::trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

int BigUnsigned::bit_length() const {
    if (limbs_.empty()) return 0;
    return static_cast<int>(limbs_.size() - 1) * kLimbBits + (kLimbBits - std::countl_zero(limbs_.back()));
}

void BigUnsigned::multiply_add(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : limbs_) {
        const std::uint64_t v = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(v);
        carry = v >> kLimbBits;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    trim();
}

void BigUnsigned::multiply_by_power_of_five(int k) {
    TAVOLIX_ASSERT(k >= 0);
    if (is_zero()) return;  // zero stays zero: no power of five to build, however large
    if (k >= kFiveStride) {
        const int entry = std::min(k / kFiveStride, kFiveEntries - 1);
        *this = *this * power_of_five_entry(entry);
        k -= entry * kFiveStride;
        // Beyond the table (no format's exact work goes there): by squaring.
        if (k >= kFiveStride) {
            *this = *this * PowerOfFive(k);
            return;
        }
    }
    for (; k >= 13; k -= 13) multiply_add(kFiveTo13, 0);
    std::uint32_t rest = 1;
    for (; k > 0; --k) rest *= 5;
    multiply_add(rest, 0);
}

void BigUnsigned::multiply_by_power_of_ten(int k) {
    multiply_by_power_of_five(k);
    shift_left(k);
}

void BigUnsigned::shift_left(int bits) {
    TAVOLIX_ASSERT(bits >= 0);
    if (limbs_.empty() || bits == 0) return;
    const auto whole = static_cast<std::size_t>(bits / kLimbBits);
    const int rest = bits % kLimbBits;
    if (rest != 0) {
        std::uint32_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint32_t next = limb >> (kLimbBits - rest);
            limb = (limb << rest) | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert_low_zeros(whole);
}

void BigUnsigned::shift_right(int bits) {
    TAVOLIX_ASSERT(bits >= 0);
    const auto whole = static_cast<std::size_t>(bits / kLimbBits);
    if (whole >= limbs_.size()) {
        limbs_.clear();
        return;
    }
    limbs_.erase_low(whole);
    const int rest = bits % kLimbBits;
    if (rest != 0) {
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << (kLimbBits - rest) : 0;
            limbs_[i] = (limbs_[i] >> rest) | high;
        }
    }
    trim();
}

void BigUnsigned::add(const BigUnsigned& other) {
    if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const std::uint64_t v = std::uint64_t{limbs_[i]} + (i < other.limbs_.size() ? other.limbs_[i] : 0) + carry;
        limbs_[i] = static_cast<std::uint32_t>(v);
        carry = v >> kLimbBits;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
}

void BigUnsigned::subtract(const BigUnsigned& other) {
    TAVOLIX_ASSERT(compare(*this, other) >= 0);
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::int64_t v = std::int64_t{limbs_[i]} - (i < other.limbs_.size() ? other.limbs_[i] : 0) - borrow;
        borrow = v < 0 ? 1 : 0;
        if (v < 0) v += std::int64_t{1} << kLimbBits;
        limbs_[i] = static_cast<std::uint32_t>(v);
    }
    trim();
}

std::uint32_t BigUnsigned::divide_small(std::uint32_t divisor) {
    TAVOLIX_ASSERT(divisor != 0);
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
        const std::uint64_t v = (remainder << kLimbBits) | limbs_[i];
        limbs_[i] = static_cast<std::uint32_t>(v / divisor);
        remainder = v % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
}

UInt128 BigUnsigned::divide_to_128(const BigUnsigned& divisor) {
    TAVOLIX_ASSERT(!divisor.is_zero());
    TAVOLIX_ASSERT(bit_length() - divisor.bit_length() < 128);
    if (compare(*this, divisor) < 0) return {};
    if (divisor.limbs_.size() == 1) {
        // One limb: the remainder and quotient a limb at a time.
        BigUnsigned quotient = *this;
        const std::uint32_t remainder = quotient.divide_small(divisor.limbs_[0]);
        *this = BigUnsigned(UInt128{remainder});
        return quotient.low_128();
    }
    // Normalised: the divisor's top limb has its top bit set, so that each
    // quotient limb estimated from the top two limbs of the rest by the top
    // one of the divisor is at most two too large.
    const int shift = std::countl_zero(divisor.limbs_.back());
    BigUnsigned v = divisor;
    v.shift_left(shift);
    BigUnsigned u = *this;
    u.shift_left(shift);
    const std::size_t t = v.limbs_.size();
    u.limbs_.push_back(0);  // room for the first estimate's carry
    const std::size_t steps = u.limbs_.size() - t;
    constexpr std::uint64_t kBase = std::uint64_t{1} << kLimbBits;
    const std::uint64_t top = v.limbs_[t - 1];
    const std::uint64_t second = v.limbs_[t - 2];
    UInt128 quotient;
    for (std::size_t j = steps; j-- > 0;) {
        const std::uint64_t numerator = (std::uint64_t{u.limbs_[j + t]} << kLimbBits) | u.limbs_[j + t - 1];
        std::uint64_t qhat = numerator / top;
        std::uint64_t rhat = numerator % top;
        while (qhat >= kBase || qhat * second > ((rhat << kLimbBits) | u.limbs_[j + t - 2])) {
            --qhat;
            rhat += top;
            if (rhat >= kBase) break;
        }
        // u[j .. j+t] -= qhat * v, and back by v once if that went below zero.
        std::int64_t borrow = 0;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < t; ++i) {
            const std::uint64_t product = qhat * v.limbs_[i] + carry;
            carry = product >> kLimbBits;
            const std::int64_t difference =
                std::int64_t{u.limbs_[i + j]} - static_cast<std::int64_t>(product & 0xFFFFFFFFU) - borrow;
            u.limbs_[i + j] = static_cast<std::uint32_t>(difference);
            borrow = difference < 0 ? 1 : 0;
        }
        const std::int64_t last = std::int64_t{u.limbs_[j + t]} - static_cast<std::int64_t>(carry) - borrow;
        u.limbs_[j + t] = static_cast<std::uint32_t>(last);
        if (last < 0) {
            --qhat;
            std::uint64_t sum_carry = 0;
            for (std::size_t i = 0; i < t; ++i) {
                const std::uint64_t sum = std::uint64_t{u.limbs_[i + j]} + v.limbs_[i] + sum_carry;
                u.limbs_[i + j] = static_cast<std::uint32_t>(sum);
                sum_carry = sum >> kLimbBits;
            }
            u.limbs_[j + t] = static_cast<std::uint32_t>(u.limbs_[j + t] + sum_carry);
        }
        TAVOLIX_ASSERT(j * kLimbBits < 128 || qhat == 0);
        if (j * kLimbBits < 128) quotient = quotient | (UInt128{qhat} << static_cast<int>(j * kLimbBits));
    }
    u.trim();
    u.shift_right(shift);
    *this = std::move(u);
    return quotient;
}

BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b) {
    BigUnsigned product;
    if (a.is_zero() || b.is_zero()) return product;
    product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
            const std::uint64_t v = std::uint64_t{a.limbs_[i]} * b.limbs_[j] + product.limbs_[i + j] + carry;
            product.limbs_[i + j] = static_cast<std::uint32_t>(v);
            carry = v >> kLimbBits;
        }
        product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    product.trim();
    return product;
}

int compare(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
}

std::string BigUnsigned::decimal() const {
    if (is_zero()) return "0";
    if (bit_length() <= 64) {
        char buffer[24];
        return {buffer, std::to_chars(buffer, buffer + sizeof buffer, low_128().lo).ptr};
    }
    // Nineteen digits at a time from the bottom: the number as 64-bit words,
    // divided by 10^19 again and again, each word's step a multiplication
    // by the divisor's reciprocal rather than a hardware division.
    std::vector<std::uint64_t> words = low_words(bit_length(), (limbs_.size() + 1) / 2);
    const std::size_t steps = words.size() * 64 / 3 / kDecimalDigitsPerWord + 2;  // 10^19 > 2^63
    std::string text(steps * kDecimalDigitsPerWord, '0');
    std::size_t end = text.size();
    std::size_t used = words.size();
    while (used > 0) {
        std::uint64_t remainder = 0;
        for (std::size_t i = used; i-- > 0;) {
            const QuotientAndRemainder step = DivideByTenToWordDigits(remainder, words[i]);
            words[i] = step.quotient;
            remainder = step.remainder;
        }
        while (used > 0 && words[used - 1] == 0) --used;
        TAVOLIX_ASSERT(end >= kDecimalDigitsPerWord);
        for (int k = 0; k < kDecimalDigitsPerWord; ++k, remainder /= 10)
            text[--end] = static_cast<char>('0' + remainder % 10);
    }
    text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
    return text;
}

std::vector<std::uint64_t> BigUnsigned::low_words(int bits, std::size_t size) const {
    std::vector<std::uint64_t> words(size);
    low_words(bits, size, words.data());
    return words;
}

void BigUnsigned::low_words(int bits, std::size_t size, std::uint64_t* words) const {
    TAVOLIX_ASSERT(bits >= 0 && size * 64 >= static_cast<std::size_t>(bits));
    std::fill_n(words, size, 0);
    const std::size_t limbs = std::min(limbs_.size(), static_cast<std::size_t>(bits + kLimbBits - 1) / kLimbBits);
    for (std::size_t i = 0; i < limbs; ++i) words[i / 2] |= std::uint64_t{limbs_[i]} << (i % 2 * kLimbBits);
    if (bits % 64 != 0) words[static_cast<std::size_t>(bits / 64)] &= ~std::uint64_t{0} >> (64 - bits % 64);
}

int BigUnsigned::trailing_zero_bits() const {
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        if (limbs_[i] != 0) return static_cast<int>(i) * kLimbBits + std::countr_zero(limbs_[i]);
    }
    return 0;
}

namespace {

const BigUnsigned& power_of_five_entry(int i) {
    TAVOLIX_ASSERT(i >= 0 && i < kFiveEntries);
    // A function's static: made once, and safely when two threads ask first.
    static const std::vector<BigUnsigned> table = [] {
        std::vector<BigUnsigned> powers;
        powers.reserve(kFiveEntries);
        powers.emplace_back(UInt128{1});
        BigUnsigned stride(UInt128{1});
        for (int k = kFiveStride; k >= 13; k -= 13) stride.multiply_add(kFiveTo13, 0);
        std::uint32_t rest = 1;
        for (int k = kFiveStride % 13; k > 0; --k) rest *= 5;
        stride.multiply_add(rest, 0);
        while (powers.size() < kFiveEntries) powers.push_back(powers.back() * stride);
        return powers;
    }();
    return table[static_cast<std::size_t>(i)];
}

}  // namespace

BigUnsigned PowerOfFive(int k) {
    TAVOLIX_ASSERT(k >= 0);
    BigUnsigned result(UInt128{1});
    BigUnsigned base(UInt128{5});
    for (; k > 0; k >>= 1) {
        if ((k & 1) != 0) result = result * base;
        if (k > 1) base = base * base;
    }
    return result;
}

BigUnsigned IntegerOfDigits(std::string_view digits) {
    BigUnsigned n;
    // The first step takes the digits beyond a multiple of nine.
    std::size_t step = digits.size() % 9 == 0 ? 9 : digits.size() % 9;
    std::uint32_t scale = 1;
    for (std::size_t i = 0; i < step; ++i) scale *= 10;
    for (std::size_t at = 0; at < digits.size(); at += step, step = 9, scale = kTenTo9) {
        std::uint32_t chunk = 0;
        for (const char c : digits.substr(at, step)) {
            TAVOLIX_ASSERT(IsDigit(c));
            chunk = chunk * 10 + static_cast<std::uint32_t>(c - '0');
        }
        n.multiply_add(scale, chunk);
    }
    return n;
}

}  // namespace tavolix
