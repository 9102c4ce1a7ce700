#include "display.hpp"

#include <cstdlib>

namespace tavolix::app {

std::string MissingDisplayMessage() {
#if defined(__linux__) || defined(__FreeBSD__)
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    // An explicit platform plugin (offscreen, vnc, ...) needs no display.
    if (set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return {};
    return "tavolix: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
           "run it under a virtual one with: xvfb-run tavolix";
#else
    return {};
#endif
}

}  // namespace tavolix::app
