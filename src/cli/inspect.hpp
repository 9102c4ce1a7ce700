// `tavolix-cli inspect`: everything about one number in any format, laid
// out from the engine's items for people and for programs.
#pragma once

#include <string>
#include <string_view>

#include "options.hpp"
#include "report.hpp"
#include "tavolix/inspection/inspection_view.hpp"

namespace tavolix::cli {

Report ReportInspect(std::string_view text, const Options& options);

// The refusal of an input named back as `echo`, for `why`, as inspect
// refuses a text it cannot read.
Report RefuseInspect(std::string_view why, std::string_view echo, const Options& options);

// An item's value in JSON: a string, a number, a boolean or null.
std::string InspectionItemJson(const ViewItem& item);

}  // namespace tavolix::cli
