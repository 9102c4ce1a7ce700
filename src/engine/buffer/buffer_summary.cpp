/*
 * Folds elements one at a time into a running summary: an element is counted, then set apart as no
 * code, a NaN or an infinity, and what remains competes for smallest and largest.
 */
#include "tavolix/buffer/buffer_rows.hpp"

namespace tavolix {

void SummaryBuilder::add(const Element& element) {
    BufferSummary& s = summary_;
    ++s.count;
    if (!IsCodeOf(format_, element.bits)) {
        ++s.not_codes;
        return;
    }
    const FloatClass c = ClassOf(format_, element.bits);
    ++s.per_class[static_cast<std::size_t>(c)];
    if (IsNaNClass(c)) {
        // The list stops growing at kPlacesKept while the count goes on.
        if (s.nan_indices.size() < kPlacesKept) s.nan_indices.push_back(element.index);
        ++s.nans;
        return;
    }
    if (c == FloatClass::infinity) {
        if (s.infinity_indices.size() < kPlacesKept) s.infinity_indices.push_back(element.index);
        ++s.infinities;
        return;
    }
    if (!ValueOf(format_, element.bits)) return;  // x87 pseudo-infinities: no number
    // Strict comparisons keep the earlier of equal values.
    if (!s.smallest || CompareValues(format_, element.bits, s.smallest->bits) < 0) s.smallest = element;
    if (!s.largest || CompareValues(format_, element.bits, s.largest->bits) > 0) s.largest = element;
}

}  // namespace tavolix
