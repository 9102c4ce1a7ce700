// `tavolix-cli inspect`: everything about one double, for programmers.
#pragma once

#include <string>

#include "options.hpp"
#include "report.hpp"

namespace tavolix::cli {

Report ReportInspect(const std::string& text, const Options& options);

}  // namespace tavolix::cli
