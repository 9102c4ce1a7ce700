// What `tavolix-cli --help` prints.
#pragma once

#include <string>

namespace tavolix::cli {

// The usage, the commands and every option; the rounding directions as the
// engine names them.
const std::string& HelpText();

}  // namespace tavolix::cli
