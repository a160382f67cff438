#pragma once

#include <optional>

#include "console/console_device.h"
#include "console/console_session.h"

namespace vellum {

// Lets a theme that follows the terminal (Theme::automatic) take the light or
// dark colours by the terminal's background. The background query (OSC 11)
// goes out once while such a theme is in force, at init or at the first turn
// after the theme is set, and is never waited for: the reply, parsed by the
// console with the rest of the input, is picked up by a later turn.
class TerminalBackground {
public:
    // Sends the query if a following theme is in force and none was sent.
    void query(ConsoleSession& session);
    // Takes a reply the device has seen and switches a following theme in
    // force to the colours it asks for; true when the theme was switched.
    bool follow(ConsoleDevice& device);

    // Whether a colour's brightness is over half (the light themes' side).
    static bool isLight(const Color& color);

private:
    bool queried_ = false;
    std::optional<bool> light_;
};

}  // namespace vellum
