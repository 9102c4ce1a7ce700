/*
 * Does exact arithmetic on nonnegative numbers held as 64-bit limbs above a limb-aligned exponent,
 * and turns results into doubles with a single rounding. Terms enter through add_words, which
 * extends the limbs downward and upward as needed, so no bits are lost. On the way out, Divide
 * reduces a ratio to a fixed number of leading bits plus a sticky flag for the rest, SquareRoot
 * takes the root where one is wanted, and RoundedBinary64 rounds. The scheme rests on trimmed
 * limbs: an empty vector is zero, and lengths are compared before contents.
 */
#include "buffer/exact_fixed.hpp"

#include <algorithm>
#include <bit>

#include "support/assert.hpp"
#include "support/wide.hpp"
#include "tavolix/format/float_round.hpp"
#include "tavolix/format/formats.hpp"

namespace tavolix::quantize {
namespace {

using Limbs = std::vector<std::uint64_t>;

// The multiple of 64 at or below e.
int FloorToLimb(int e) { return e >= 0 ? e / 64 * 64 : -((-e + 63) / 64 * 64); }

// Needs a trimmed n, as a zero top limb would count as 64 bits too many. For {0, 5} it gives 64 +
// 64 - 61 = 67.
int BitLength(const Limbs& n) {
    return n.empty() ? 0 : static_cast<int>(n.size() - 1) * 64 + 64 - std::countl_zero(n.back());
}

void Trim(Limbs& n) {
    while (!n.empty() && n.back() == 0) n.pop_back();
}

int CompareNatural(const Limbs& a, const Limbs& b) {
    // Lengths decide only because both operands are trimmed.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// a -= b for b <= a.
void SubtractNatural(Limbs& a, const Limbs& b) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::uint64_t sub = i < b.size() ? b[i] : 0;
        const std::uint64_t d = a[i] - sub;
        // The two borrows cannot coincide: when a[i] < sub, d has wrapped to at least 1, so borrow
        // stays 0 or 1.
        const std::uint64_t next = (a[i] < sub || d < borrow) ? 1 : 0;
        a[i] = d - borrow;
        borrow = next;
        if (borrow == 0 && i >= b.size()) break;
    }
    Trim(a);
}

Limbs ShiftLeft(const Limbs& n, int count) {
    if (n.empty()) return {};
    const std::size_t whole = static_cast<std::size_t>(count / 64);
    const int bits = count % 64;
    Limbs out(n.size() + whole + 1, 0);
    for (std::size_t i = 0; i < n.size(); ++i) {
        out[i + whole] |= n[i] << bits;
        // With bits at 0 this would shift by 64, which is undefined, and nothing crosses into the
        // next limb anyway.
        if (bits != 0) out[i + whole + 1] |= n[i] >> (64 - bits);
    }
    Trim(out);
    return out;
}

// floor(sqrt(n)) and whether it is exact, bit by bit.
UInt128 SquareRoot(UInt128 n, bool* exact) {
    UInt128 rest = n, root{}, one = UInt128{1} << 126;
    while (one > rest) one = one >> 2;
    while (!one.is_zero()) {
        // For n = 10, one starts at 4: rest becomes 6 and root 4. Then one is 1 and 6 >= 5, so
        // rest becomes 1 and root 3, inexact. The rest must be reduced before root changes, since
        // both use the old root.
        if (rest >= root + one) {
            rest = rest - (root + one);
            root = (root >> 1) + one;
        } else {
            root = root >> 1;
        }
        one = one >> 2;
    }
    *exact = rest.is_zero();
    return root;
}

double RoundedBinary64(UInt128 significand, int exponent, bool sticky) {
    const UInt128 bits = RoundToFormat(kBinary64, false, significand, exponent, sticky, Rounding::nearest_even);
    return std::bit_cast<double>(bits.lo);
}

// The quotient a / b as (q + s) * 2^exponent with q of 120 or 121 bits and
// s in [0, 1), nonzero exactly when `sticky`: enough bits to round any
// binary64 result and to take its square root.
struct Quotient {
    UInt128 q;
    int exponent;
    bool sticky;
};
// A root has half the bits, so 120 leaves 60, still above binary64's 53, while 121 bits fit a
// UInt128.
constexpr int kQuotientBits = 120;

// One bit of long division at a time: the remainder, below twice the
// divisor, shifted up with the dividend's next bit.
void ShiftInBit(Limbs& r, bool bit) {
    std::uint64_t carry = bit ? 1 : 0;
    for (std::uint64_t& limb : r) {
        const std::uint64_t next = limb >> 63;
        limb = (limb << 1) | carry;
        carry = next;
    }
    // An empty remainder gains its first limb here, when a 1 bit comes in.
    if (carry != 0) r.push_back(carry);
}

// There is no bounds check: i must lie within the limbs, as it does in Divide, where it stays
// below BitLength(n).
bool BitOf(const Limbs& n, int i) { return ((n[static_cast<std::size_t>(i / 64)] >> (i % 64)) & 1) != 0; }

Quotient Divide(const ExactFixed& a, const ExactFixed& b) {
    // Scaling by 2^k puts the ratio between 2^119 and 2^121. For 1 / 3, k is 121 and q is
    // floor(2^121 / 3), of 120 bits, with remainder 2 setting sticky.
    const int k = kQuotientBits - (a.top_exponent() - b.top_exponent());
    const int shift = a.low() + k - b.low();
    // n / d with n = a's limbs times 2^shift: the dividend's bits below its
    // limbs (shift > 0) are zeros.
    const Limbs& n = a.limbs();
    const Limbs d = ShiftLeft(b.limbs(), std::max(-shift, 0));
    const int n_bits = BitLength(n) + std::max(shift, 0);
    const int d_bits = BitLength(d);
    const int zeros_below = std::max(shift, 0);
    Limbs r;
    UInt128 q{};
    bool any_rest = false;
    for (int i = n_bits - 1; i >= 0; --i) {
        const bool bit = i >= zeros_below && BitOf(n, i - zeros_below);
        ShiftInBit(r, bit);
        Trim(r);
        // By the choice of k, n_bits - d_bits is 120, so 121 quotient bits are produced, of which
        // the first may be 0.
        if (i > n_bits - d_bits) continue;  // fewer bits than the divisor: no quotient bit yet
        q = q << 1;
        if (CompareNatural(r, d) >= 0) {
            SubtractNatural(r, d);
            q = q | UInt128{1};
        }
    }
    any_rest = !r.empty();
    return {q, -k, any_rest};
}

}  // namespace

// low_ may keep its old value here, because add_words sets it afresh whenever the limbs are empty.
void ExactFixed::assign(UInt128 significand, int exponent) {
    limbs_.clear();
    add(significand, exponent);
}

void ExactFixed::add(UInt128 significand, int exponent) {
    const std::uint64_t words[2] = {significand.lo, significand.hi};
    add_words(words, significand.hi != 0 ? 2 : 1, exponent);
}

void ExactFixed::add(const ExactFixed& other, int shift) {
    add_words(other.limbs_.data(), other.limbs_.size(), other.low_ + shift);
}

void ExactFixed::add_words(const std::uint64_t* words, std::size_t count, int exponent) {
    while (count > 0 && words[count - 1] == 0) --count;
    // A zero term leaves low_ alone, so its exponent cannot make the number longer.
    if (count == 0) return;
    if (limbs_.empty()) low_ = FloorToLimb(exponent);
    if (exponent < low_) {
        const int new_low = FloorToLimb(exponent);
        // Zero limbs put in below keep the value while low_ drops. With low_ 0 and exponent -70,
        // new_low is -128, two limbs go in, and the term then starts at bit 58 of limb 0.
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>((low_ - new_low) / 64), 0);
        low_ = new_low;
    }
    const int offset = exponent - low_;
    const std::size_t at = static_cast<std::size_t>(offset / 64);
    const int bits = offset % 64;
    // One extra limb takes the bits shifted past the last word, the other a carry out of that;
    // trim drops them if unused.
    if (limbs_.size() < at + count + 2) limbs_.resize(at + count + 2, 0);
    std::uint64_t carry = 0;
    std::size_t i = at;
    for (std::size_t j = 0; j <= count; ++j, ++i) {
        const std::uint64_t low_part = j < count ? words[j] << bits : 0;
        const std::uint64_t high_part = (bits != 0 && j > 0) ? words[j - 1] >> (64 - bits) : 0;
        const std::uint64_t part = low_part | high_part;
        const std::uint64_t sum = limbs_[i] + part;
        const std::uint64_t with_carry = sum + carry;
        // At most one of the two additions can wrap, so the carry stays 0 or 1.
        carry = (sum < part ? 1 : 0) + (with_carry < carry ? 1 : 0);
        limbs_[i] = with_carry;
    }
    // The carry may run on through existing limbs of all ones; a limb that becomes 0 after adding
    // 1 has wrapped.
    for (; carry != 0; ++i) {
        if (i == limbs_.size()) limbs_.push_back(0);
        limbs_[i] += carry;
        carry = limbs_[i] == 0 ? 1 : 0;
    }
    trim();
}

void ExactFixed::subtract(const ExactFixed& other) {
    if (other.is_zero()) return;
    // With a larger `other`, the last borrow would fall off the top and leave a wrapped value.
    TAVOLIX_ASSERT(Compare(*this, other) >= 0);
    if (other.low_ < low_) {
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>((low_ - other.low_) / 64), 0);
        low_ = other.low_;
    }
    // Both low ends are multiples of 64, so the operands line up by whole limbs and no bit shift
    // is needed.
    const std::size_t at = static_cast<std::size_t>((other.low_ - low_) / 64);
    std::uint64_t borrow = 0;
    for (std::size_t i = at; i < limbs_.size(); ++i) {
        const std::size_t j = i - at;
        const std::uint64_t sub = j < other.limbs_.size() ? other.limbs_[j] : 0;
        if (j >= other.limbs_.size() && borrow == 0) break;
        const std::uint64_t d = limbs_[i] - sub;
        const std::uint64_t next = (limbs_[i] < sub || d < borrow) ? 1 : 0;
        limbs_[i] = d - borrow;
        borrow = next;
    }
    trim();
}

void ExactFixed::multiply(std::uint64_t factor) {
    if (factor == 0) {
        limbs_.clear();
        return;
    }
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : limbs_) {
        const UInt128 p = wide::mul(limb, factor) + UInt128{carry};
        limb = p.lo;
        carry = p.hi;
    }
    // No trim is needed: if the top limb's low half comes out 0, its high half is nonzero and
    // becomes the new top.
    if (carry != 0) limbs_.push_back(carry);
}

ExactFixed ExactFixed::squared() const {
    ExactFixed out;
    if (is_zero()) return out;
    const std::size_t n = limbs_.size();
    out.limbs_.assign(2 * n + 1, 0);
    out.low_ = 2 * low_;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < n; ++j) {
            // This cannot overflow: (2^64 - 1)^2 + 2 * (2^64 - 1) is exactly 2^128 - 1.
            const UInt128 p = wide::mul(limbs_[i], limbs_[j]) + UInt128{out.limbs_[i + j]} + UInt128{carry};
            out.limbs_[i + j] = p.lo;
            carry = p.hi;
        }
        for (std::size_t k = i + n; carry != 0; ++k) {
            const std::uint64_t sum = out.limbs_[k] + carry;
            carry = sum < carry ? 1 : 0;
            out.limbs_[k] = sum;
        }
    }
    out.trim();
    return out;
}

int Compare(const ExactFixed& a, const ExactFixed& b) {
    // Zero is settled first, since top_exponent asserts a nonzero value.
    if (a.is_zero() || b.is_zero()) return a.is_zero() ? (b.is_zero() ? 0 : -1) : 1;
    const int ta = a.top_exponent(), tb = b.top_exponent();
    if (ta != tb) return ta < tb ? -1 : 1;
    // Limbs by their place: index (exponent / 64) of each limb.
    const int a_first = a.low_ / 64, b_first = b.low_ / 64;
    const int top = a_first + static_cast<int>(a.limbs_.size()) - 1;
    // Equal top exponents and trimmed limbs put both top limbs in the same place.
    TAVOLIX_ASSERT(top == b_first + static_cast<int>(b.limbs_.size()) - 1);
    const int bottom = std::min(a_first, b_first);
    for (int place = top; place >= bottom; --place) {
        // Places below a number's own limbs read as zero, so 1 kept as {1} at low 0 equals 1 kept
        // as {0, 1} at low -64.
        const std::uint64_t x = place >= a_first ? a.limbs_[static_cast<std::size_t>(place - a_first)] : 0;
        const std::uint64_t y = place >= b_first ? b.limbs_[static_cast<std::size_t>(place - b_first)] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

int ExactFixed::top_exponent() const {
    TAVOLIX_ASSERT(!limbs_.empty());
    return low_ + BitLength(limbs_) - 1;
}

void ExactFixed::trim() { Trim(limbs_); }

double ToBinary64(const ExactFixed& value) {
    if (value.is_zero()) return 0.0;
    const ExactFixed one(UInt128{1}, 0);
    // Dividing by one cuts a value of any length to the quotient's width, with sticky recording
    // what was cut.
    const Quotient q = Divide(value, one);
    return RoundedBinary64(q.q, q.exponent, q.sticky);
}

double QuotientToBinary64(const ExactFixed& a, const ExactFixed& b) {
    TAVOLIX_ASSERT(!b.is_zero());
    // Divide needs a nonzero dividend, as it asks for its top exponent.
    if (a.is_zero()) return 0.0;
    const Quotient q = Divide(a, b);
    return RoundedBinary64(q.q, q.exponent, q.sticky);
}

double SqrtQuotientToBinary64(const ExactFixed& a, std::uint64_t n) {
    TAVOLIX_ASSERT(n != 0);
    if (a.is_zero()) return 0.0;
    Quotient q = Divide(a, ExactFixed(UInt128{n}, 0));
    // An even exponent halves exactly; the bit dropped joins the sticky.
    if (q.exponent % 2 != 0) {
        // Bit 0 must be read before the shift discards it. For a = 2 and n = 1, q is 2^120 with
        // exponent -119, and becomes 2^119 with exponent -118.
        q.sticky = q.sticky || q.q.bit(0);
        q.q = q.q >> 1;
        q.exponent += 1;
    }
    // sqrt(q + s) lies in [r, r + 1) for r = floor(sqrt(q)), since
    // q + s < q + 1 <= (r + 1)^2; it is r itself only when both are exact.
    bool exact = false;
    const UInt128 root = SquareRoot(q.q, &exact);
    // The root has 60 or 61 bits, so whatever sticky stands for lies well below the last bit a
    // double keeps.
    return RoundedBinary64(root, q.exponent / 2, q.sticky || !exact);
}

}  // namespace tavolix::quantize
