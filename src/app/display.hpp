#pragma once

#include <string>

namespace tavolix::app {

// Empty when a window can be opened; otherwise one line that says why not
// and how to run the program without a screen.
std::string MissingDisplayMessage();

}  // namespace tavolix::app
