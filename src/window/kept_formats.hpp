// Formats described by name in the window live as long as the window: its
// choosers and the worker's list of formats still to inspect point at them
// while the user goes on to describe others. (Inputs and inspections hold
// their formats by value.)
#pragma once

#include <cstring>
#include <deque>

#include "tavolix/format/formats.hpp"

namespace tavolix::window {

class KeptFormats {
public:
    // The preset itself for a preset; else one lasting copy per name (a
    // deque's elements stay where they are as it grows).
    const FloatFormat& keep(const FloatFormat& format) {
        if (const FloatFormat* preset = PresetNamed(format.name); preset != nullptr && SameEncoding(*preset, format))
            return *preset;
        for (const FloatFormat& kept : kept_) {
            if (std::strcmp(kept.name, format.name) == 0) return kept;
        }
        return kept_.emplace_back(format);
    }

private:
    std::deque<FloatFormat> kept_;
};

}  // namespace tavolix::window
