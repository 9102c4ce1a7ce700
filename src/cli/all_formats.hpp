// `tavolix-cli inspect --all-formats`: one number in every format, side by side.
#pragma once

#include <string>

#include "options.hpp"
#include "tavolix/inspection/inspection.hpp"

namespace tavolix::cli {

// A table for people, or one JSON object with a "formats" array.
std::string AllFormatsReport(const InspectorInput& input, const Options& options);

}  // namespace tavolix::cli
