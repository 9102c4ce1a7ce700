// The fast paths of the accumulator, for the common tensors: binary32 into
// a plain format of at most 16 bits, and any source of at most 16 bits.
// Both give the report the general path gives (the tests hold them to it).
//
// binary32: within one binade of the source (a sign and a biased exponent
// E) the target's values lie on one grid, 2^s source units apart, so the
// rounding is an integer shift of the 24-bit significand M with a rounding
// constant, and the error is an integer k = M - (q << s) at the binade's
// exponent. The sums are kept per binade in 128-bit integers: k^2 and M^2
// are below 2^50, so no count of elements a machine can hold fills them.
// The binades the shift cannot hold (the target's overflow, the source's
// subnormals, rounding away from zero far below the target), NaNs and
// infinities go by the general path, element by element.
//
// Up to 16 bits: every distinct pattern is worked out once by the general
// path, and the stream only counts patterns.
#include <algorithm>
#include <cmath>
#include <limits>

#include "buffer/quantize_state.hpp"
#include "support/assert.hpp"
#include "tavolix/format/float_round.hpp"

namespace tavolix::quantize {

namespace {

constexpr int kSourceBias = 127;
constexpr int kSourceFraction = 23;
// The binary32 unit at biased exponent E is 2^(E - kUnitOffset).
constexpr int kUnitOffset = kSourceBias + kSourceFraction;
// Past this shift the quotient is 0 for every significand (M < 2^24), so
// larger shifts are clamped to it, which keeps the shift defined.
constexpr int kShiftClamp = 40;
// Up to this shift |k| < 2^25 whatever the direction, so k^2 < 2^50.
constexpr int kShiftBounded = 25;

}  // namespace

class Binary32Path {
public:
    struct Entry {
        std::uint64_t add = 0;   // added to M before the shift: the rounding direction's constant
        std::uint32_t base = 0;  // code magnitude of q = 0 on this binade's grid
        std::uint8_t shift = 0;
        std::uint8_t odd = 0;  // 1 under ties-to-even: q's low bit joins the constant
        bool fast = false;
        double unit = 0.0;  // 2^(E - 150): k * unit is the error, exactly
    };
    struct Bucket {
        UInt128 squared_error, squared_value, error_units;
        std::uint64_t count = 0;
    };

    explicit Binary32Path(const AccumulatorState& state);

    Entry entries[512];   // by the top nine bits: sign and biased exponent
    int shift[256] = {};  // the true shift of each binade (unclamped)
    // Two sets, taken by turns, so that neighbouring elements of one binade
    // do not wait on each other's sums in memory.
    Bucket buckets[2][256];
    std::uint32_t max_code = 0;  // magnitude of the largest finite code
    std::uint32_t min_normal_code = 0;
    std::uint64_t zeros = 0, exact = 0, flushed = 0, subnormal = 0;
    double max_abs_error = 0.0;
    std::uint64_t rel_k = 0, rel_m = 1;  // the largest |k| / M so far
};

Binary32Path::Binary32Path(const AccumulatorState& state) {
    const FloatFormat& t = state.target;
    const Rounding rounding = state.policy.rounding;
    const UInt128 sign_bit = UInt128{1} << (t.width - 1);
    max_code = static_cast<std::uint32_t>(MaxFiniteBits(t, false).lo);
    min_normal_code = std::uint32_t{1} << t.fraction_bits;
    for (int e = 1; e <= 254; ++e) {
        const int binade = e - kSourceBias;
        if (binade > t.max_exponent()) continue;
        const int grid = std::max(binade, t.min_exponent()) - t.fraction_bits;
        const int s = grid - (e - kUnitOffset);
        TAVOLIX_ASSERT(s >= 1);
        shift[e] = s;
        const int clamped = std::min(s, kShiftClamp);
        const std::uint64_t q_first = s >= 24 ? 0 : (std::uint64_t{1} << 23) >> s;
        std::uint32_t base = 0;
        if (q_first != 0) {
            const UInt128 code = RoundToFormat(t, false, UInt128{q_first}, grid, false, Rounding::toward_zero);
            base = static_cast<std::uint32_t>((code & ~sign_bit).lo - q_first);
        }
        for (int negative = 0; negative < 2; ++negative) {
            Entry& en = entries[negative * 256 + e];
            const bool away = (rounding == Rounding::up && negative == 0) || (rounding == Rounding::down && negative);
            const std::uint64_t half = std::uint64_t{1} << (clamped - 1);
            en.shift = static_cast<std::uint8_t>(clamped);
            en.base = base;
            en.unit = std::ldexp(1.0, e - kUnitOffset);
            en.fast = !(away && s > kShiftBounded);
            if (rounding == Rounding::nearest_even) {
                en.add = half - 1;
                en.odd = 1;
            } else if (rounding == Rounding::nearest_away) {
                en.add = half;
            } else if (away) {
                en.add = (std::uint64_t{1} << clamped) - 1;
            }
        }
    }
}

void Binary32PathDeleter::operator()(Binary32Path* p) const { delete p; }

bool Binary32PathTakes(const FloatFormat& source, const FloatFormat& target) {
    return SameEncoding(source, kBinary32) && target.width <= 16 && target.has_sign && target.has_subnormals &&
           !target.explicit_integer_bit && target.padding_bits == 0 && target.fraction_bits < kSourceFraction;
}

Binary32Path* NewBinary32Path(const AccumulatorState& state) { return new Binary32Path(state); }

namespace {

// An element of the fast path that may enter the worst list: worked out
// again by the general path, whose stored code it reports.
void OfferWorst(AccumulatorState& state, std::uint64_t index, std::uint32_t pattern, std::uint64_t k, int e) {
    const StoredElement stored = StoreElement(state.source, UInt128{pattern}, state.target, state.policy);
    state.worst.offer(index, UInt128{pattern}, stored, ExactFixed(UInt128{k}, e - kUnitOffset));
}

}  // namespace

void AddBinary32(AccumulatorState& state, std::span<const std::uint32_t> patterns) {
    Binary32Path& p = *state.binary32;
    const std::uint64_t first = state.next_index;
    std::uint64_t zeros = p.zeros, exact = p.exact, flushed = p.flushed, subnormal = p.subnormal;
    double max_abs = p.max_abs_error;
    double threshold = state.worst.threshold();
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const std::uint32_t w = patterns[i];
        if ((w & 0x7FFFFFFFu) == 0) {
            ++zeros;
            continue;
        }
        const std::uint32_t top = w >> kSourceFraction;
        const Binary32Path::Entry& en = p.entries[top];
        const std::uint64_t m = (w & 0x7FFFFFu) | 0x800000u;
        const std::uint64_t q = (m + en.add + ((m >> en.shift) & en.odd)) >> en.shift;
        const std::uint32_t code = en.base + static_cast<std::uint32_t>(q);
        if (!en.fast || code > p.max_code) {
            state.next_index = first + i;
            AddGeneral(state, UInt128{w});
            threshold = state.worst.threshold();
            continue;
        }
        const std::uint64_t stored = q << en.shift;
        const std::uint64_t k = m >= stored ? m - stored : stored - m;
        Binary32Path::Bucket& b = p.buckets[i & 1][top & 0xFFu];
        ++b.count;
        b.squared_error = b.squared_error + UInt128{k * k};
        b.squared_value = b.squared_value + UInt128{m * m};
        b.error_units = b.error_units + UInt128{k};
        exact += k == 0 ? 1 : 0;
        flushed += q == 0 ? 1 : 0;
        subnormal += code - 1 < p.min_normal_code - 1 ? 1 : 0;
        const double error = static_cast<double>(k) * en.unit;
        max_abs = std::max(max_abs, error);
        // |err| / |x| = k / M, compared exactly by cross products (below 2^50).
        if (k * p.rel_m > p.rel_k * m) {
            p.rel_k = k;
            p.rel_m = m;
        }
        if (error >= threshold && k != 0) {
            OfferWorst(state, first + i, w, k, static_cast<int>(top & 0xFFu));
            threshold = state.worst.threshold();
        }
    }
    state.next_index = first + patterns.size();
    p.zeros = zeros;
    p.exact = exact;
    p.flushed = flushed;
    p.subnormal = subnormal;
    p.max_abs_error = max_abs;
}

class NarrowPath {
public:
    explicit NarrowPath(int width) : counts(std::size_t{1} << width, 0), error(std::size_t{1} << width, 0.0) {}
    std::vector<std::uint64_t> counts;  // how often each pattern came
    std::vector<double> error;          // its |x - q| rounded, or -inf without one; set on the first count
};

void NarrowPathDeleter::operator()(NarrowPath* p) const { delete p; }

bool NarrowPathTakes(const FloatFormat& source, const FloatFormat&) { return source.width <= 16; }

NarrowPath* NewNarrowPath(const AccumulatorState& state) { return new NarrowPath(state.source.width); }

namespace {

template <typename Word>
void AddNarrowWords(AccumulatorState& state, std::span<const Word> patterns) {
    NarrowPath& p = *state.narrow;
    const std::size_t mask = p.counts.size() - 1;
    const std::uint64_t first = state.next_index;
    double threshold = state.worst.threshold();
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        TAVOLIX_ASSERT(patterns[i] <= mask);
        const std::size_t c = patterns[i] & mask;
        if (p.counts[c]++ == 0) {
            // The first of its pattern: work out its error once.
            const StoredElement e = StoreElement(state.source, UInt128{c}, state.target, state.policy);
            p.error[c] = AbsError(state.source, UInt128{c}, e, state.scratch)
                             ? ToBinary64(state.scratch.abs_error)
                             : -std::numeric_limits<double>::infinity();
        }
        if (p.error[c] >= threshold && p.error[c] > 0.0) {
            const StoredElement e = StoreElement(state.source, UInt128{c}, state.target, state.policy);
            AbsError(state.source, UInt128{c}, e, state.scratch);
            state.worst.offer(first + i, UInt128{c}, e, state.scratch.abs_error);
            threshold = state.worst.threshold();
        }
    }
    state.next_index = first + patterns.size();
}

}  // namespace

void AddNarrow(AccumulatorState& state, std::span<const std::uint16_t> patterns) { AddNarrowWords(state, patterns); }

void AddNarrow(AccumulatorState& state, std::span<const std::uint8_t> patterns) { AddNarrowWords(state, patterns); }

void FoldFastPaths(const AccumulatorState& state, Totals& t) {
    if (state.narrow) {
        RecordedError scratch;
        const NarrowPath& p = *state.narrow;
        for (std::size_t c = 0; c < p.counts.size(); ++c) {
            if (p.counts[c] == 0) continue;
            const StoredElement e = StoreElement(state.source, UInt128{c}, state.target, state.policy);
            Record(t, state.source, UInt128{c}, e, p.counts[c], scratch);
        }
    }
    if (state.binary32) {
        const Binary32Path& p = *state.binary32;
        std::uint64_t fast = 0;
        for (int k = 0; k < 512; ++k) {
            const int e = k & 0xFF;
            const Binary32Path::Bucket& b = p.buckets[k >> 8][e];
            if (b.count == 0) continue;
            fast += b.count;
            t.add_to_bin(e - kSourceBias, b.count);
            t.sum_squared_error.add(b.squared_error, 2 * (e - kUnitOffset));
            t.sum_squared_value.add(b.squared_value, 2 * (e - kUnitOffset));
            t.sum_ulp_error.add(b.error_units, -p.shift[e]);
        }
        t.count += fast + p.zeros;
        t.error_count += fast + p.zeros;
        t.exact += p.exact + p.zeros;
        t.flushed += p.flushed;
        t.rounded += fast - p.exact - p.flushed;
        t.subnormal += p.subnormal;
        t.zeros += p.zeros;
        t.max_abs_error = std::max(t.max_abs_error, p.max_abs_error);
        if (p.rel_k != 0) {
            const double rel = QuotientToBinary64(ExactFixed(UInt128{p.rel_k}, 0), ExactFixed(UInt128{p.rel_m}, 0));
            t.max_rel_error = std::max(t.max_rel_error, rel);
        }
    }
}

}  // namespace tavolix::quantize
