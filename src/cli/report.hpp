// One input converted and written out, as text for people or as JSON.
#pragma once

#include <string>

#include "options.hpp"

namespace tavolix::cli {

struct Report {
    bool accepted = false;
    std::string output;  // for standard output, newline-terminated
    std::string error;   // for standard error when rejected, newline-terminated
};

Report ReportHex(const std::string& text, const Options& options);
Report ReportDec(const std::string& text, const Options& options);

}  // namespace tavolix::cli
