// `tavolix-cli inspect --all-formats`: one number in every format, side by side.
#pragma once

#include <string>
#include <string_view>

#include "options.hpp"
#include "tavolix/inspection/inspection.hpp"

namespace tavolix::cli {

// A table for people, or one JSON object with a "formats" array; the input
// named back as `echo`.
std::string AllFormatsReport(const InspectorInput& input, std::string_view echo, const Options& options);

}  // namespace tavolix::cli
