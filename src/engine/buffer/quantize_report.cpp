// The accumulator: the general path (any source, any target), the record of
// one element that every path is held to, the worst elements, and the
// figures of a report rounded from the exact totals.
#include "tavolix/buffer/quantize_report.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "buffer/quantize_state.hpp"
#include "support/assert.hpp"

namespace tavolix {
namespace quantize {
namespace {

// floor(log2|x|) of a nonzero value.
int TopExponent(const ExactBinary& x) { return x.significand.bit_length() - 1 + x.exponent; }

// The smallest floor(log2|x|) of a nonzero value of the format, and the
// largest of a finite one (x87's unnormals lie in the same span).
int LowestBinade(const FloatFormat& f) { return f.min_exponent() - (f.has_subnormals ? f.fraction_bits : 0); }

// log10(2) and ln(10), to the precision of binary64.
constexpr double kLog10Of2 = 0.301029995663981195213738894724493027;
constexpr double kLn10 = 2.302585092994045684017991454684364208;

// 10 log10(a / b) for nonzero a and b whose quotient may lie beyond
// binary64's range: log10 of the correctly rounded quotient's significand
// plus its binary exponent times log10(2). Near 0 dB (a and b within a
// factor 2) the quotient less one is what is rounded, and log1p keeps its
// relative precision there.
double DecibelsOfQuotient(const ExactFixed& a, const ExactFixed& b) {
    const int c = Compare(a, b);
    // Equal operands leave here, so the difference taken below is never zero.
    if (c == 0) return 0.0;
    const ExactFixed& larger = c > 0 ? a : b;
    const ExactFixed& smaller = c > 0 ? b : a;
    if (larger.top_exponent() - smaller.top_exponent() <= 1) {
        ExactFixed difference = larger;
        difference.subtract(smaller);
        // The difference is exact before this division. For a = 9, b = 8, q is 1/8 and the result
        // about 0.51 dB; for a = 7, b = 8 the sign turns and it is about -0.58 dB.
        const double q = QuotientToBinary64(difference, b);  // |a / b - 1|
        return 10.0 * std::log1p(c > 0 ? q : -q) / kLn10;
    }
    const int exponent = a.top_exponent() - b.top_exponent();
    ExactFixed normal;  // a * 2^-exponent, so that the quotient lies in (1/2, 2)
    normal.add(a, -exponent);
    const double ratio = QuotientToBinary64(normal, b);
    // With a = 2^1100 and b = 1 the ratio is 1 and the exponent 1100, giving about 3311.3 dB,
    // although a itself exceeds binary64.
    return 10.0 * (std::log10(ratio) + exponent * kLog10Of2);
}

}  // namespace

void AbsError(const ExactBinary& x, const ExactBinary& q, RecordedError& error) {
    // The difference of the magnitudes, or their sum where the signs differ
    // (a negative value stored as an unsigned format's lowest).
    ExactFixed& d = error.abs_error;
    d.assign(x.significand, x.exponent);
    ExactFixed stored(q.significand, q.exponent);
    // A zero's sign must not matter, so zeros go with the equal signs. x = 3 and q = 2 give 1; x =
    // -3 and q = 1 give 4.
    if (x.significand.is_zero() || stored.is_zero() || x.negative == q.negative) {
        if (Compare(d, stored) >= 0) {
            d.subtract(stored);
        } else {
            stored.subtract(d);
            d = std::move(stored);
        }
    } else {
        d.add(stored);
    }
    error.finite = true;
}

bool AbsError(const FloatFormat& source, UInt128 value, const StoredElement& e, RecordedError& error) {
    // The record is reused between elements, so the flag is cleared first. On false, abs_error
    // still holds an earlier element's error and must not be read.
    error.finite = false;
    const std::optional<ExactBinary> x = ValueOf(source, value);
    if (x && e.kind == StoredKind::number) AbsError(*x, e.stored_value, error);
    return error.finite;
}

void Record(Totals& t, const FloatFormat& source, UInt128 value, const StoredElement& e, std::uint64_t times,
            RecordedError& error) {
    error.finite = false;
    t.count += times;
    if (e.kind == StoredKind::nan) t.nan_out += times;
    const std::optional<ExactBinary> x = ValueOf(source, value);
    if (!x) {
        // An infinity stored as a NaN counts in both nan_out and overflowed. Neither infinities
        // nor NaNs reach the binade bins or error_count.
        if (ClassOf(source, value) == FloatClass::infinity) {
            t.infinite_in += times;
            t.infinities += times;
            if (e.kind == StoredKind::infinity && !e.overflowed) {
                t.exact += times;
            } else if (e.kind == StoredKind::number) {
                t.saturated += times;
            } else {
                t.overflowed += times;
            }
        } else {
            t.nan_in += times;
            t.nans += times;
        }
        return;
    }
    const bool zero = x->significand.is_zero();
    if (zero) {
        t.zeros += times;
    } else {
        t.add_to_bin(TopExponent(*x), times);
    }
    // A finite value stored as an infinity or NaN has no finite error, so it stays in the
    // histogram but out of error_count and the sums.
    if (e.kind != StoredKind::number) {
        t.overflowed += times;
        return;
    }
    t.error_count += times;
    if (e.subnormal) t.subnormal += times;

    AbsError(*x, e.stored_value, error);
    const ExactFixed& d = error.abs_error;
    const ExactBinary& q = e.stored_value;

    // The order decides the class, and each element gets just one: saturation wins over the rest,
    // and a zero stored as zero is exact, not flushed.
    if (e.saturated) {
        t.saturated += times;
    } else if (d.is_zero()) {
        t.exact += times;
    } else if (q.significand.is_zero()) {
        t.flushed += times;
    } else {
        t.rounded += times;
    }
    // This has to come before the return for zero errors, since exactly stored elements also
    // belong to the signal's sum of squares.
    if (!zero) {
        ExactFixed square = ExactFixed(x->significand, x->exponent).squared();
        square.multiply(times);
        t.sum_squared_value.add(square);
    }
    if (d.is_zero()) return;
    ExactFixed square = d.squared();
    square.multiply(times);
    t.sum_squared_error.add(square);
    ExactFixed units = d;
    units.multiply(times);
    // Dividing by the spacing turns the error into ulps: an error of 0.25 with ulp exponent -1
    // adds 0.5.
    t.sum_ulp_error.add(units, -e.ulp_exponent);
    t.max_abs_error = std::max(t.max_abs_error, ToBinary64(d));
    if (!zero) {
        // The quotient is below 2^(top d - top x + 1): only one that can
        // reach the largest so far is worked out.
        const int bound = d.top_exponent() - TopExponent(*x) + 1;
        // For d = 1 and x = 3 the bound is 0 - 1 + 1 = 0, so the quotient is below 1. A largest
        // value of 1.5 has ilogb 0 and the division is skipped; one of 0.5 has -1 and it is done.
        if (t.max_rel_error == 0.0 || bound > std::ilogb(t.max_rel_error)) {
            const ExactFixed magnitude(x->significand, x->exponent);
            t.max_rel_error = std::max(t.max_rel_error, QuotientToBinary64(d, magnitude));
        }
    }
}

// Keeps the entries in falling order of error, at most kept_ of them. Errors are compared exactly,
// because two different ones may round to the same binary64. Ties go to the earlier index only as
// long as elements are offered in stream order.
void WorstList::offer(std::uint64_t index, UInt128 value, const StoredElement& e, const ExactFixed& abs_error) {
    // With nothing to keep, the size test below would hold for an empty list, and back() would
    // have no entry to return.
    if (kept_ == 0) return;
    if (entries_.size() == kept_ && Compare(abs_error, entries_.back().exact) <= 0) return;
    // After every entry at least as large: earlier indices win ties.
    auto at = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return Compare(entry.exact, abs_error) < 0; });
    Entry entry{{index, value, e.stored, e.stored_value, ToBinary64(abs_error)}, abs_error};
    entries_.insert(at, std::move(entry));
    if (entries_.size() > kept_) entries_.pop_back();
}

std::vector<QuantizeWorst> WorstList::list() const {
    std::vector<QuantizeWorst> out;
    out.reserve(entries_.size());
    for (const Entry& entry : entries_) out.push_back(entry.worst);
    return out;
}

void AddStored(AccumulatorState& state, UInt128 value, const StoredElement& e) {
    Record(state.totals, state.source, value, e, 1, state.scratch);
    // The index advances for NaNs and infinities too, so it remains the element's position in the
    // whole stream.
    const std::uint64_t index = state.next_index++;
    if (state.scratch.finite && !state.scratch.abs_error.is_zero())
        state.worst.offer(index, value, e, state.scratch.abs_error);
}

void AddGeneral(AccumulatorState& state, UInt128 value) {
    AddStored(state, value, StoreElement(state.source, value, state.target, state.policy));
}

}  // namespace quantize

QuantizeAccumulator::QuantizeAccumulator(const FloatFormat& source, const FloatFormat& target, ConversionPolicy policy,
                                         std::size_t worst_kept)
    : state_(std::make_unique<quantize::AccumulatorState>(source, target, policy, worst_kept)) {
    quantize::Totals& t = state_->totals;
    t.lowest_exponent = quantize::LowestBinade(source);
    // One bin per binade, both ends included: a binary32 source runs from -149 to 127, which is
    // 277 bins.
    t.bins.assign(static_cast<std::size_t>(source.max_exponent() - t.lowest_exponent) + 1, 0);
    // At most one fast path exists, since the first needs a 32-bit source and the second one of at
    // most 16 bits. Each is built from the formats and policy already held in the state.
    if (quantize::Binary32PathTakes(source, target)) state_->binary32.reset(quantize::NewBinary32Path(*state_));
    if (quantize::NarrowPathTakes(source, target)) state_->narrow.reset(quantize::NewNarrowPath(*state_));
}

// Defaulted here, where the state's type is complete, as unique_ptr needs in order to delete it.
QuantizeAccumulator::~QuantizeAccumulator() = default;
QuantizeAccumulator::QuantizeAccumulator(QuantizeAccumulator&&) noexcept = default;

void QuantizeAccumulator::add(std::span<const UInt128> patterns) {
    // These patterns take the general path even if a fast path exists. Mixing the overloads is
    // possible because all paths advance the same next_index and report adds their totals
    // together.
    for (const UInt128& p : patterns) quantize::AddGeneral(*state_, p);
}

void QuantizeAccumulator::add(std::span<const std::uint32_t> patterns) {
    if (state_->binary32) {
        quantize::AddBinary32(*state_, patterns);
        return;
    }
    for (const std::uint32_t p : patterns) quantize::AddGeneral(*state_, UInt128{p});
}

void QuantizeAccumulator::add(std::span<const std::uint16_t> patterns) {
    if (state_->narrow) {
        quantize::AddNarrow(*state_, patterns);
        return;
    }
    for (const std::uint16_t p : patterns) quantize::AddGeneral(*state_, UInt128{p});
}

void QuantizeAccumulator::add(std::span<const std::uint8_t> patterns) {
    if (state_->narrow) {
        quantize::AddNarrow(*state_, patterns);
        return;
    }
    for (const std::uint8_t p : patterns) quantize::AddGeneral(*state_, UInt128{p});
}

void QuantizeAccumulator::add_stored(std::span<const UInt128> patterns, std::span<const StoredElement> stored) {
    TAVOLIX_ASSERT(patterns.size() == stored.size());
    // The shorter length alone keeps both indexes in range, whatever the assertion does.
    const std::size_t n = std::min(patterns.size(), stored.size());
    for (std::size_t i = 0; i < n; ++i) quantize::AddStored(*state_, patterns[i], stored[i]);
}

QuantizeReport QuantizeAccumulator::report() const {
    using quantize::ExactFixed;
    // The fast paths' counts are folded into a copy. Folding them into the state would count them
    // again at the next report, while this way more elements can be added after a report.
    quantize::Totals t = state_->totals;
    quantize::FoldFastPaths(*state_, t);

    QuantizeReport r;
    r.source = state_->source;
    r.target = state_->target;
    r.policy = state_->policy;
    r.count = t.count;
    r.nan_in = t.nan_in;
    r.exact = t.exact;
    r.rounded = t.rounded;
    r.flushed_to_zero = t.flushed;
    r.saturated = t.saturated;
    r.overflowed = t.overflowed;
    r.subnormal = t.subnormal;
    r.nan_out = t.nan_out;
    r.infinite_in = t.infinite_in;
    r.error_count = t.error_count;
    r.max_abs_error = t.max_abs_error;
    r.max_rel_error = t.max_rel_error;
    r.sum_squared_error = quantize::ToBinary64(t.sum_squared_error);
    r.sum_squared_value = quantize::ToBinary64(t.sum_squared_value);
    // The means divide by the elements with a finite error, not by the full count; without any,
    // both figures keep their defaults.
    if (t.error_count != 0) {
        r.rmse = quantize::SqrtQuotientToBinary64(t.sum_squared_error, t.error_count);
        r.mean_ulp_error = quantize::QuotientToBinary64(t.sum_ulp_error, ExactFixed(UInt128{t.error_count}, 0));
    }
    // Tested first, so an empty stream, where both sums are zero, gives plus infinity. The second
    // case arises when zeros are the only inputs with a finite error and some were stored as
    // nonzero. Past both tests the logarithm has two nonzero operands.
    if (t.sum_squared_error.is_zero()) {
        r.qsnr_db = std::numeric_limits<double>::infinity();
    } else if (t.sum_squared_value.is_zero()) {
        r.qsnr_db = -std::numeric_limits<double>::infinity();
    } else {
        r.qsnr_db = quantize::DecibelsOfQuotient(t.sum_squared_value, t.sum_squared_error);
    }
    r.worst = state_->worst.list();

    QuantizeHistogram& h = r.histogram;
    h.zeros = t.zeros;
    h.nans = t.nans;
    h.infinities = t.infinities;
    const auto first = std::find_if(t.bins.begin(), t.bins.end(), [](std::uint64_t n) { return n != 0; });
    if (first != t.bins.end()) {
        const auto last = std::find_if(t.bins.rbegin(), t.bins.rend(), [](std::uint64_t n) { return n != 0; });
        h.lowest_exponent = t.lowest_exponent + static_cast<int>(first - t.bins.begin());
        // The base of the reverse iterator lies one past the last filled bin. Bins 0, 3, 0, 5, 0
        // starting at exponent -2 become 3, 0, 5 starting at -1; gaps inside are kept.
        h.bins.assign(first, last.base());
    }
    const FloatFormat& target = state_->target;
    h.target_has_subnormals = target.has_subnormals;
    h.normal_from = target.min_exponent();
    // Half the smallest subnormal: a smallest normal exponent of -14 with 10 fraction bits gives
    // -14 - 10 - 1 = -25.
    h.flush_below = target.has_subnormals ? target.min_exponent() - target.fraction_bits - 1 : h.normal_from;
    h.max_exponent = target.max_exponent();
    // With no nonzero finite input there is no filled bin to start from, so the flush limit stands
    // in.
    if (first == t.bins.end()) h.lowest_exponent = h.flush_below;
    return r;
}

QuantizeReport QuantizeReportOf(const FloatFormat& source, std::span<const UInt128> patterns, const FloatFormat& target,
                                ConversionPolicy policy) {
    QuantizeAccumulator accumulator(source, target, policy);
    accumulator.add(patterns);
    return accumulator.report();
}

}  // namespace tavolix
