// `tavolix-cli inspect`: everything about one number in any format, laid
// out from the engine's items for people and for programs.
#pragma once

#include <string>

#include "options.hpp"
#include "report.hpp"
#include "tavolix/inspection/inspection_view.hpp"

namespace tavolix::cli {

Report ReportInspect(const std::string& text, const Options& options);

// An item's value in JSON: a string, a number, a boolean or null.
std::string InspectionItemJson(const ViewItem& item);

}  // namespace tavolix::cli
