/*
 * Picks a colour depth from three environment strings through a chain of early returns, so the
 * order of the tests is their precedence.
 */
#include "console/color_depth_detect.h"

#include <cstdlib>
#include <string_view>

namespace vellum {

ColorDepth colorDepthFromEnvironment(const char* noColor, const char* colorTerm, const char* term) {
    if (noColor != nullptr && noColor[0] != '\0') return ColorDepth::Monochrome;
    // A string_view must not be built from a null pointer, so unset variables are replaced first.
    const std::string_view colors = colorTerm != nullptr ? colorTerm : "";
    const std::string_view name = term != nullptr ? term : "";
    // Tested before 256color, so COLORTERM truecolor with TERM xterm-256color gives TrueColor.
    if (colors == "truecolor" || colors == "24bit" || name.ends_with("-direct"))
        return ColorDepth::TrueColor;
    if (name.find("256color") != std::string_view::npos) return ColorDepth::Colors256;
    // Whole names only: xterm matches, while xterm-color falls through to TrueColor.
    for (std::string_view sixteen :
         {"linux", "screen", "xterm", "vt100", "vt220", "ansi", "cygwin"})
        if (name == sixteen) return ColorDepth::Colors16;
    if (name == "dumb") return ColorDepth::Monochrome;
    // No TERM, or one not known here: the 24-bit colour this library always wrote.
    return ColorDepth::TrueColor;
}

ColorDepth environmentColorDepth() {
    return colorDepthFromEnvironment(std::getenv("NO_COLOR"), std::getenv("COLORTERM"),
                                     std::getenv("TERM"));
}

}  // namespace vellum
