// What quantising does: the values of a tensor (patterns of a source format,
// streamed in pieces, in constant memory) brought into a narrower format under
// a conversion policy, and reported as one object: how many were stored
// exactly, rounded, overflowed, saturated, flushed to zero, stored as
// subnormals or NaN; the largest absolute and relative errors, the RMS error,
// the signal-to-quantisation-noise ratio, the mean error in units of the
// target's last place, the worst elements, and the histogram of log2|x|
// against the target's ranges (as data, and as an SVG picture).
//
// Every sum is kept exactly (the values are dyadic rationals); the figures
// are correctly rounded to binary64 from the exact sums, except qsnr_db,
// which is 10 * log10 of the correctly rounded ratio in binary64 arithmetic
// (within a few units in its last place).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tavolix/format/conversion_policy.hpp"
#include "tavolix/format/float_pattern.hpp"
#include "tavolix/format/formats.hpp"
#include "tavolix/support/export.hpp"
#include "tavolix/support/uint128.hpp"

namespace tavolix {

namespace quantize {
struct AccumulatorState;  // the library's insides
}

// What one element became: the hook through which every target reports its
// elements to the accumulator. A plain format fills it with StoreElement; a
// block format (MX: 32 elements under an E8M0 scale; NVFP4: 16 E2M1 elements
// under an E4M3 scale) fills one per element of a block, with the element's
// code and the value it stands for times the block's scale, and passes a
// block at a time to QuantizeAccumulator::add_stored. (The block encoders
// are not in this room yet; until they are, the report's histogram ranges
// are those of the plain target.)
enum class StoredKind : std::uint8_t { number, infinity, nan };

struct StoredElement {
    UInt128 stored;  // the code stored (for a block: the element's code)
    StoredKind kind = StoredKind::number;
    ExactBinary stored_value;  // what the code holds (times the scale), when a number
    // log2 of the target's spacing at the exact value: the unit of the
    // element grid at |x| (the exponent unbounded above, bounded below by
    // the subnormals' spacing), times the scale.
    int ulp_exponent = 0;
    bool saturated = false;   // beyond the largest finite value, stored as it
    bool overflowed = false;  // a finite value (or an infinity) stored as an infinity or a NaN
    bool subnormal = false;   // stored as a subnormal of the (element) format
};

// The outcome of one pattern of `source` in the plain format `target`
// (ConvertFormat), with its class. A source NaN gives the target's NaN, or
// kind nan with stored 0 where the target has none.
TAVOLIX_API StoredElement StoreElement(const FloatFormat& source, UInt128 value, const FloatFormat& target,
                                       ConversionPolicy policy);

// An element among the worst: its place in the stream, its pattern, what
// was stored, and |value - stored| correctly rounded to binary64.
struct QuantizeWorst {
    std::uint64_t index = 0;
    UInt128 value;
    UInt128 stored;
    ExactBinary stored_value;
    double abs_error = 0.0;
};

// The histogram of floor(log2|x|) over the nonzero finite values, in bins
// of one binade, and the target's ranges in the same exponents: values in
// binades below flush_below are below half the smallest subnormal (they
// flush to zero to nearest), those from flush_below up to normal_from land
// among the subnormals (the binade of half the smallest subnormal rounds to
// it or to zero), normal_from..max_exponent are the normal binades (the
// binade of the largest finite value holds values beyond it), above
// max_exponent every value overflows or saturates.
struct QuantizeHistogram {
    int lowest_exponent = 0;          // of bins[0]
    std::vector<std::uint64_t> bins;  // bins[k]: values with floor(log2|x|) == lowest_exponent + k
    std::uint64_t zeros = 0;
    std::uint64_t nans = 0;
    std::uint64_t infinities = 0;
    bool target_has_subnormals = true;  // false: no flushed or subnormal range (E8M0)
    int flush_below = 0;                // floor(log2) of the smallest subnormal, less one
    int normal_from = 0;                // floor(log2) of the smallest normal
    int max_exponent = 0;               // floor(log2) of the largest finite value
};

// How many worst elements a report keeps unless told otherwise.
inline constexpr std::size_t kQuantizeWorstKept = 10;

struct QuantizeReport {
    FloatFormat source{};
    FloatFormat target{};
    ConversionPolicy policy;

    // The classes: every value is exactly one of nan_in, exact, rounded,
    // flushed_to_zero, saturated, overflowed. Exact: the stored value
    // equals the value (zeros, and an infinity stored as one, included).
    // Rounded: inexact, finite, not saturated, not flushed (rounding to the
    // smallest subnormal included). Flushed: a nonzero value stored as zero.
    // Saturated: beyond the largest finite value (after rounding with the
    // exponent unbounded), or an infinity, stored as the largest finite
    // value, by the saturate policy, a format without infinity or NaN, or a
    // direction toward zero. Overflowed: stored as an infinity or a NaN.
    std::uint64_t count = 0;
    std::uint64_t nan_in = 0;
    std::uint64_t exact = 0;
    std::uint64_t rounded = 0;
    std::uint64_t flushed_to_zero = 0;
    std::uint64_t saturated = 0;
    std::uint64_t overflowed = 0;
    // Attributes across the classes: stored as a subnormal of the target;
    // stored as a NaN (NaN in, an overflow into a format whose overflow is
    // NaN, a negative value into an unsigned format), or with no code at
    // all (a NaN into a format without NaN); infinities among the values.
    // A NaN in is counted in nan_in and, as what it became, in nan_out.
    std::uint64_t subnormal = 0;
    std::uint64_t nan_out = 0;
    std::uint64_t infinite_in = 0;

    // The error figures are over the values whose value and stored value
    // are both finite (error_count of them: the overflowed, NaNs and
    // infinities are left out), each correctly rounded to binary64 from the
    // exact figure; an exact sum beyond binary64's range gives infinity.
    std::uint64_t error_count = 0;
    double max_abs_error = 0.0;      // max |x - q|
    double max_rel_error = 0.0;      // max |x - q| / |x| over nonzero x
    double rmse = 0.0;               // sqrt(sum (x - q)^2 / error_count)
    double qsnr_db = 0.0;            // 10 log10(sum x^2 / sum (x - q)^2); +inf when every error is 0
    double mean_ulp_error = 0.0;     // sum |x - q| / ulp(x) / error_count (ulp: StoredElement::ulp_exponent)
    double sum_squared_error = 0.0;  // sum (x - q)^2
    double sum_squared_value = 0.0;  // sum x^2

    // The largest errors, largest first, ties by index.
    std::vector<QuantizeWorst> worst;
    QuantizeHistogram histogram;
};

// The accumulator a tensor streams through, piece by piece: memory bounded
// by the formats (their exponent ranges), whatever the count.
//
// Any source and target take add(UInt128); a binary32 source as uint32
// words and a source of at most 16 bits as uint16 (or uint8) words take
// faster paths that give the same report. Patterns must be codes of the
// source (IsCodeOf).
class TAVOLIX_API QuantizeAccumulator {
public:
    QuantizeAccumulator(const FloatFormat& source, const FloatFormat& target, ConversionPolicy policy,
                        std::size_t worst_kept = kQuantizeWorstKept);
    ~QuantizeAccumulator();
    QuantizeAccumulator(QuantizeAccumulator&&) noexcept;

    void add(std::span<const UInt128> patterns);
    void add(std::span<const std::uint32_t> patterns);
    void add(std::span<const std::uint16_t> patterns);
    void add(std::span<const std::uint8_t> patterns);

    // The block target's hook: the next elements of the stream (source
    // patterns) and what a block encoder stored for each, as many of one as
    // of the other.
    void add_stored(std::span<const UInt128> patterns, std::span<const StoredElement> stored);

    // The report of everything added so far; adding may go on after it.
    QuantizeReport report() const;

private:
    std::unique_ptr<quantize::AccumulatorState> state_;
};

// The report of a whole tensor held in memory.
TAVOLIX_API QuantizeReport QuantizeReportOf(const FloatFormat& source, std::span<const UInt128> patterns,
                                            const FloatFormat& target, ConversionPolicy policy);

// The histogram as a picture: a self-contained SVG document of fixed size
// with a viewBox (no scripts, no external fonts or images), the target's
// ranges as coloured bands with a legend, the bins as bars on a logarithmic
// count scale, the binades' exponents on the axis.
TAVOLIX_API std::string QuantizeHistogramSvg(const QuantizeReport& report);

}  // namespace tavolix
