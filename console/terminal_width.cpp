/*
 * Measures how many columns a character takes by calling wcwidth under a UTF-8 locale that is
 * looked up once and kept, and falls back to a fixed table of ranges when no such locale can be
 * opened.
 */
#include "console/terminal_width.h"

#include <locale.h>
#include <wchar.h>

#include <initializer_list>

namespace vellum {
namespace {

locale_t utf8Locale() {
    // Runs on the first call only; a search that found nothing is remembered too.
    static const locale_t locale = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8"}) {
            if (locale_t found = newlocale(LC_CTYPE_MASK, name, locale_t(nullptr))) return found;
        }
        return locale_t(nullptr);
    }();
    return locale;
}

int32_t roughColumns(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return -1;
    bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
                (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
    // Combining marks are not told apart here: U+0301 gets 1, not 0.
    return wide ? 2 : 1;
}

}  // namespace

int32_t terminalColumns(char32_t codePoint) {
    locale_t locale = utf8Locale();
    if (!locale) return roughColumns(codePoint);
    // Only this thread's locale changes, and only for the one call.
    locale_t previous = uselocale(locale);
    int width = wcwidth(wchar_t(codePoint));
    uselocale(previous);
    return width;
}

}  // namespace vellum
