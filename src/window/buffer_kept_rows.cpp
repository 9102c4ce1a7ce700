/*
 * Turns a filtered list's row into its element and back: FindKeptRows counts once, and elementOf
 * and rowOf then test forward from a stored count, so they need the same bytes, options and filter
 * as that pass.
 */
#include "buffer_kept_rows.hpp"

#include <algorithm>

namespace tavolix::window {

std::uint64_t KeptRows::elementOf(const FilteredElements& elements, std::uint64_t row) const {
    // The last stretch that begins with at most `row` kept before it holds the row.
    const auto after = std::upper_bound(kept_before.begin(), kept_before.end(), row);
    // The first count is 0, so the subtraction cannot go below zero. With counts {0, 5, 5, 9}, row
    // 5 gives stretch 2, passing over stretch 1, which keeps nothing.
    const auto stretch = static_cast<std::uint64_t>(after - kept_before.begin()) - 1;
    std::uint64_t seen = kept_before[stretch];
    const std::uint64_t count = elements.count();
    for (std::uint64_t index = stretch * kStep; index < count; ++index) {
        if (!elements.keeps(index)) continue;
        if (seen == row) return index;
        ++seen;
    }
    return count;  // not reached for a row below `kept`
}

std::optional<std::uint64_t> KeptRows::rowOf(const FilteredElements& elements, std::uint64_t index) const {
    if (index >= elements.count() || !elements.keeps(index)) return std::nullopt;
    const std::uint64_t stretch = index / kStep;
    std::uint64_t row = kept_before[stretch];
    for (std::uint64_t i = stretch * kStep; i < index; ++i) row += elements.keeps(i) ? 1 : 0;
    return row;
}

std::optional<KeptRows> FindKeptRows(const FilteredElements& elements, const ScanControl& control) {
    KeptRows rows;
    const std::uint64_t count = elements.count();
    rows.kept_before.reserve(static_cast<std::size_t>(count / KeptRows::kStep + 1));
    for (std::uint64_t index = 0; index < count; ++index) {
        if (index % KeptRows::kStep == 0) {
            // Pushed before this element is tested, so entry c leaves out element c * kStep
            // itself.
            rows.kept_before.push_back(rows.kept);
            if (control.stopped()) return std::nullopt;
            control.progress(index, count);
        }
        rows.kept += elements.keeps(index) ? 1 : 0;
    }
    // No elements still leaves one count, which elementOf's subtraction relies on.
    if (rows.kept_before.empty()) rows.kept_before.push_back(0);
    control.progress(count, count);
    return rows;
}

}  // namespace tavolix::window
