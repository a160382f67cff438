/*
 * Asks the terminal for its background colour once and keeps the answer as light or dark, so that
 * later calls of follow can apply it to a theme set afterwards.
 */
#include "engine/terminal_background.h"

#include "core/theme.h"

namespace vellum {

namespace {

constexpr std::string_view kBackgroundQuery = "\x1b]11;?\x1b\\";

}  // namespace

void TerminalBackground::query(ConsoleSession& session) {
    if (queried_ || !currentTheme()->followsTerminal()) return;
    queried_ = true;
    session.writeConsole(kBackgroundQuery);
}

bool TerminalBackground::follow(ConsoleDevice& device) {
    if (std::optional<Color> reply = device.takeBackgroundColor()) light_ = isLight(*reply);
    if (!light_) return false;
    const std::shared_ptr<const Theme> theme = currentTheme();
    if (!theme->followsTerminal() || theme->showsLight() == *light_) return false;
    Theme next = *theme;
    next.adoptTerminalBackground(*light_);
    setCurrentTheme(next);
    return true;
}

bool TerminalBackground::isLight(const Color& color) {
    // The weights add up to 1000, so grey 128 gives 128000 and is light, grey 127 gives 127000 and
    // is not.
    return color.r() * 299 + color.g() * 587 + color.b() * 114 > 127500;
}

}  // namespace vellum
