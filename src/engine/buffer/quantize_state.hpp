// The insides of QuantizeAccumulator: the exact totals every path adds to,
// the one routine that records an element (the general path, and the
// measure the fast paths are held to), the worst elements, and the fast
// paths' own state (quantize_fast.cpp), folded into the totals when a
// report is made.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "buffer/exact_fixed.hpp"
#include "tavolix/buffer/quantize_report.hpp"

namespace tavolix::quantize {

int UlpExponentAt(const FloatFormat& target, const ExactBinary& x);

struct Totals {
    std::uint64_t count = 0, nan_in = 0, exact = 0, rounded = 0, flushed = 0, saturated = 0, overflowed = 0;
    std::uint64_t subnormal = 0, nan_out = 0, infinite_in = 0, error_count = 0;
    ExactFixed sum_squared_error, sum_squared_value, sum_ulp_error;
    double max_abs_error = 0.0, max_rel_error = 0.0;
    // Bins of floor(log2|x|) over the source's whole range, from
    // lowest_exponent: memory fixed by the source format.
    int lowest_exponent = 0;
    std::vector<std::uint64_t> bins;
    std::uint64_t zeros = 0, nans = 0, infinities = 0;

    void add_to_bin(int exponent, std::uint64_t times) {
        bins[static_cast<std::size_t>(exponent - lowest_exponent)] += times;
    }
};

// What recording an element leaves for the worst list: |x - q| exactly,
// when both are finite.
struct RecordedError {
    bool finite = false;
    ExactFixed abs_error;
};

// |x - q| exactly into `error`; false (and error.finite false) unless both
// the value and the stored value are finite.
void AbsError(const ExactBinary& x, const ExactBinary& q, RecordedError& error);
bool AbsError(const FloatFormat& source, UInt128 value, const StoredElement& e, RecordedError& error);

// Records `times` elements of pattern `value` stored as `e` into `totals`
// (sums, classes, bins, largest errors); `error` gets |x - q|.
void Record(Totals& totals, const FloatFormat& source, UInt128 value, const StoredElement& e, std::uint64_t times,
            RecordedError& error);

class WorstList {
public:
    explicit WorstList(std::size_t kept) : kept_(kept) {}
    // Below this (a correctly rounded |x - q|) no element can enter.
    double threshold() const { return entries_.size() < kept_ ? -1.0 : entries_.back().worst.abs_error; }
    // Offers the element of index `index` (later than every one offered
    // before) with its exact error.
    void offer(std::uint64_t index, UInt128 value, const StoredElement& e, const ExactFixed& abs_error);
    std::vector<QuantizeWorst> list() const;

private:
    struct Entry {
        QuantizeWorst worst;
        ExactFixed exact;
    };
    std::size_t kept_;
    std::vector<Entry> entries_;  // largest first, ties by index
};

// The fast paths (quantize_fast.cpp): a binary32 source, and sources of at
// most 16 bits, into a plain target of at most 16 bits.
class Binary32Path;
class NarrowPath;
struct Binary32PathDeleter {
    void operator()(Binary32Path* p) const;
};
struct NarrowPathDeleter {
    void operator()(NarrowPath* p) const;
};

struct AccumulatorState {
    FloatFormat source;
    FloatFormat target;
    ConversionPolicy policy;
    std::uint64_t next_index = 0;
    Totals totals;
    WorstList worst;
    RecordedError scratch;
    std::unique_ptr<Binary32Path, Binary32PathDeleter> binary32;
    std::unique_ptr<NarrowPath, NarrowPathDeleter> narrow;

    // Inline, as everything of State: the class is the library's insides,
    // never exported.
    AccumulatorState(const FloatFormat& s, const FloatFormat& t, ConversionPolicy p, std::size_t kept)
        : source(s), target(t), policy(p), worst(kept) {}
};

// The next element, by the general path, and as a block encoder stored it.
void AddGeneral(AccumulatorState& state, UInt128 value);
void AddStored(AccumulatorState& state, UInt128 value, const StoredElement& e);

// Whether the fast paths take this pair, and their work.
bool Binary32PathTakes(const FloatFormat& source, const FloatFormat& target);
bool NarrowPathTakes(const FloatFormat& source, const FloatFormat& target);
Binary32Path* NewBinary32Path(const AccumulatorState& state);
NarrowPath* NewNarrowPath(const AccumulatorState& state);
void AddBinary32(AccumulatorState& state, std::span<const std::uint32_t> patterns);
void AddNarrow(AccumulatorState& state, std::span<const std::uint16_t> patterns);
void AddNarrow(AccumulatorState& state, std::span<const std::uint8_t> patterns);
// Adds what the fast paths hold to `totals`.
void FoldFastPaths(const AccumulatorState& state, Totals& totals);

}  // namespace tavolix::quantize
