// The rows a filter keeps, found in one pass on the worker's thread and
// held in little room: not each kept element's index, but how many were
// kept before every kStep-th element. A row is then found by a look-up and
// a pass over fewer than kStep elements, so a filter that keeps most of a
// gigabyte holds a few megabytes, not gigabytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "buffer_engine.hpp"
#include "buffer_worker.hpp"

namespace tavolix::window {

// What a filter reads: the elements of the bytes under the options, as
// `format`'s patterns.
struct FilteredElements {
    std::span<const std::uint8_t> bytes;
    ElementStreamOptions options;
    FloatFormat format = kBinary32;
    ValueFilter filter;

    std::uint64_t count() const { return ElementCount(bytes.size(), options); }
    bool keeps(std::uint64_t index) const { return FilterKeeps(filter, format, ElementAt(bytes, options, index).bits); }
};

struct KeptRows {
    // Elements passed over for each count kept: a row is found within so many.
    static constexpr std::uint64_t kStep = 1024;
    std::vector<std::uint64_t> kept_before;  // [c]: elements kept among the first c * kStep
    std::uint64_t kept = 0;

    // The element of kept row `row` (below `kept`).
    std::uint64_t elementOf(const FilteredElements& elements, std::uint64_t row) const;
    // The row of element `index`, if the filter keeps it.
    std::optional<std::uint64_t> rowOf(const FilteredElements& elements, std::uint64_t index) const;
};

// The pass itself; none when stopped.
std::optional<KeptRows> FindKeptRows(const FilteredElements& elements, const ScanControl& control);

}  // namespace tavolix::window
