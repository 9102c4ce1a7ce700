// `table`: every code of a narrow format, for people (aligned columns), for
// spreadsheets (CSV) or for programs (one JSON object).
#pragma once

#include <string>

#include "options.hpp"

namespace tavolix::cli {

std::string CodeTableReport(const Options& options);

}  // namespace tavolix::cli
