// What one pattern becomes in a plain target format: the conversion the
// format room does (ConvertFormat), told as the classes a report counts.
#include <algorithm>

#include "buffer/quantize_state.hpp"
#include "tavolix/buffer/quantize_report.hpp"
#include "tavolix/format/float_round.hpp"

namespace tavolix {

namespace quantize {

// log2 of the target's spacing at |x|: the exponent of x's binade, held at
// the smallest normal's below, less the fraction bits. Zero takes the
// spacing of the subnormals.
int UlpExponentAt(const FloatFormat& target, const ExactBinary& x) {
    int top = target.min_exponent();
    if (!x.significand.is_zero()) top = std::max(top, x.significand.bit_length() - 1 + x.exponent);
    return top - target.fraction_bits;
}

}  // namespace quantize

StoredElement StoreElement(const FloatFormat& source, UInt128 value, const FloatFormat& target,
                           ConversionPolicy policy) {
    StoredElement e;
    RoundingFlags flags;
    const std::optional<UInt128> stored = ConvertFormat(source, value, target, policy, &flags);
    if (!stored) {  // a NaN into a format that has none
        e.kind = StoredKind::nan;
        return e;
    }
    e.stored = *stored;
    const FloatClass stored_class = ClassOf(target, *stored);
    const std::optional<ExactBinary> x = ValueOf(source, value);
    const bool source_infinite = ClassOf(source, value) == FloatClass::infinity;
    if (IsNaNClass(stored_class)) {
        e.kind = StoredKind::nan;
    } else if (stored_class == FloatClass::infinity) {
        e.kind = StoredKind::infinity;
    } else {
        e.kind = StoredKind::number;
        e.stored_value = *ValueOf(target, *stored);
        e.subnormal = stored_class == FloatClass::subnormal;
    }
    if (x) e.ulp_exponent = quantize::UlpExponentAt(target, *x);
    if (!x && !source_infinite) return e;  // NaN in
    const bool stored_max = *stored == MaxFiniteBits(target, false) || *stored == MaxFiniteBits(target, true);
    if (e.kind == StoredKind::number) {
        e.saturated = stored_max && (flags.overflow || source_infinite);
    } else {
        // An infinity stored as an infinity is exact, not an overflow.
        e.overflowed = !(source_infinite && e.kind == StoredKind::infinity);
    }
    return e;
}

}  // namespace tavolix
