// Bytes that are not UTF-8, or that are control characters, put on the screen
// from C++ every way a program can: whatever the widget or drawing call does
// with them (keep them, or refuse them with the documented error), the bytes
// that reach the console are only the engine's own sequences and well-formed,
// printable UTF-8.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/screen_harness.h"
#include "widgets/button.h"
#include "widgets/canvas_widget.h"
#include "widgets/label.h"
#include "widgets/line_text_input.h"
#include "widgets/painter.h"
#include "widgets/table_widget.h"
#include "widgets/terminal_window.h"
#include "widgets/window.h"

namespace vellum {
namespace {

// Length of the engine sequence starting at `at` (an ESC), or 0 when it is
// none of them: cursor position, home, the colour pair, reset, full clear,
// the cursor and mode switches, and the two start-up queries.
size_t engineSequenceLength(const std::string& s, size_t at) {
    auto digitsThen = [&](size_t i, char end) -> size_t {
        size_t j = i;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        return (j > i && j < s.size() && s[j] == end) ? j + 1 : 0;
    };
    if (s.compare(at, 2, "\x1b[") != 0) return 0;
    const size_t p = at + 2;
    for (const char* fixed : {"H", "0m", "2J", "6n", "c"})
        if (s.compare(p, std::char_traits<char>::length(fixed), fixed) == 0)
            return p + std::char_traits<char>::length(fixed) - at;
    for (const char* mode :
         {"?25", "?1000", "?1002", "?1003", "?1006", "?1049", "?2004", "?2026"}) {
        const size_t n = std::char_traits<char>::length(mode);
        if (s.compare(p, n, mode) == 0 && p + n < s.size() && (s[p + n] == 'h' || s[p + n] == 'l'))
            return p + n + 1 - at;
    }
    // CSI row ; column H
    if (size_t i = digitsThen(p, ';')) {
        if (size_t j = digitsThen(i, 'H')) return j - at;
    }
    // CSI 48;2;r;g;b;38;2;r;g;b m
    if (s.compare(p, 5, "48;2;") == 0) {
        size_t i = p + 5;
        for (int k = 0; k < 2 && i; ++k) i = digitsThen(i, ';');
        if (i) i = digitsThen(i, ';');
        if (i && s.compare(i, 5, "38;2;") == 0) {
            i += 5;
            for (int k = 0; k < 2 && i; ++k) i = digitsThen(i, ';');
            if (i) i = digitsThen(i, 'm');
            if (i) return i - at;
        }
    }
    return 0;
}

// Offsets of everything in the output that could act on a terminal or
// garble a row: foreign escapes, C0, DEL, C1 and bytes that are not one
// well-formed UTF-8 character.
std::vector<size_t> foreignBytes(const std::string& s) {
    std::vector<size_t> found;
    for (size_t at = 0; at < s.size();) {
        const auto b = static_cast<unsigned char>(s[at]);
        if (b == 0x1B) {
            if (size_t n = engineSequenceLength(s, at)) {
                at += n;
            } else {
                found.push_back(at++);
            }
            continue;
        }
        if (b < 0x20 || b == 0x7F) {
            found.push_back(at++);
            continue;
        }
        if (b < 0x80) {
            ++at;
            continue;
        }
        size_t length = b >= 0xC2 && b <= 0xDF   ? 2
                        : b >= 0xE0 && b <= 0xEF ? 3
                        : b >= 0xF0 && b <= 0xF4 ? 4
                                                 : 0;
        uint32_t cp = length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        bool ok = length != 0 && at + length <= s.size();
        for (size_t k = 1; ok && k < length; ++k) {
            const auto c = static_cast<unsigned char>(s[at + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        ok = ok && !(length == 3 && cp < 0x800) && !(length == 4 && cp < 0x10000) &&
             cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF) && !(cp >= 0x80 && cp <= 0x9F);
        if (!ok) {
            found.push_back(at++);
        } else {
            at += length;
        }
    }
    return found;
}

const std::vector<std::pair<const char*, std::string>> kHostileTexts = {
    {"lone continuation byte", "a\x80z"},
    {"invalid lead byte", "a\xffz"},
    {"sequence cut short", "a\xe4\xb8z"},
    {"overlong slash", "a\xc0\xafz"},
    {"surrogate", "a\xed\xa0\x80z"},
    {"past U+10FFFF", "a\xf4\x90\x80\x80z"},
    {"cut at the very end", "az\xe2\x82"},
    {"erase display", "a\x1b[2Jz"},
    {"OSC title", "a\x1b]0;pwned\x07z"},
    {"C1 CSI",
     "a\xc2\x9b"
     "2Jz"},
    {"NUL and DEL", std::string("a\0\x7fz", 4)},
};

// A widget that draws on the frame the ways that bypass text checks: raw
// cells through the painter and the canvas, and characters as a list.
class RawCells : public Widget {
public:
    std::string bytes;
    void draw() override {
        Widget::draw();
        Painter painter(*this);
        std::vector<Utf8Char> chars;
        for (size_t i = 0; i < bytes.size(); ++i) {
            Pixel pixel(Color(255, 255, 255), Color(0, 0, 0), Utf8Char(bytes[i]));
            painter.setPixel(int16_t(i), 0, pixel);
            // Every byte again as the start of a four-byte cell.
            char more[4] = {bytes[i], i + 1 < bytes.size() ? bytes[i + 1] : '\0',
                            i + 2 < bytes.size() ? bytes[i + 2] : '\0',
                            i + 3 < bytes.size() ? bytes[i + 3] : '\0'};
            chars.emplace_back(more[0], more[1], more[2], more[3]);
            Pixel wide(Color(255, 255, 255), Color(0, 0, 0), chars.back());
            Tui::instance()->getCanvas()->setPixel(int16_t(geometry().x + i),
                                                   int16_t(geometry().y + 1), wide);
        }
        painter.drawText(Rect(0, 2, 40, 1), chars, Color(255, 255, 255));
    }
};

struct Surface {
    const char* name;
    std::function<std::unique_ptr<Widget>(const std::string&)> make;
    // Takes any bytes without a check, so every frame must be written.
    bool unchecked = false;
};

std::vector<Surface> surfaces() {
    auto place = [](std::unique_ptr<Widget> w, int16_t height = 3) {
        w->setGeometry(Rect(1, 8, 60, height));
        w->show();
        return w;
    };
    return {
        {"raw cells",
         [place](const std::string& t) {
             auto w = std::make_unique<RawCells>();
             w->bytes = t;
             return place(std::move(w));
         },
         true},
        {"Label", [place](const std::string& t) { return place(std::make_unique<Label>(t)); }},
        {"Button", [place](const std::string& t) { return place(std::make_unique<Button>(t)); }},
        {"Window title",
         [place](const std::string& t) {
             auto w = std::make_unique<Window>();
             w->setTitle(t);
             return place(std::move(w));
         }},
        {"TableWidget cell",
         [place](const std::string& t) {
             auto w = std::make_unique<TableWidget>();
             w->setSize(1, 1);
             try {
                 w->setCell(0, 0, t);
             } catch (const std::invalid_argument&) {
                 // Refused: nothing was stored.
             }
             return place(std::move(w));
         }},
        {"LineTextInput",
         [place](const std::string& t) {
             auto w = std::make_unique<LineTextInput>();
             w->setText(t);
             return place(std::move(w), 1);
         }},
        {"TerminalWindow",
         [place](const std::string& t) {
             auto w = std::make_unique<TerminalWindow>();
             try {
                 w->write(t);
             } catch (const std::invalid_argument&) {
                 // Kept, but refused by the measurement.
             }
             return place(std::move(w), 6);
         }},
        {"CanvasWidget",
         [place](const std::string& t) {
             auto w = std::make_unique<CanvasWidget>();
             w->setSize(int(t.size()), 1);
             for (size_t i = 0; i < t.size(); ++i)
                 w->setPixel(int(i), 0,
                             Pixel(Color(255, 255, 255), Color(0, 0, 0), Utf8Char(t[i])));
             return place(std::move(w));
         },
         true},
    };
}

TEST(HostileText, OnlyEngineSequencesAndWellFormedTextReachTheConsole) {
    for (const auto& surface : surfaces()) {
        for (const auto& [name, text] : kHostileTexts) {
            SCOPED_TRACE(std::string(surface.name) + ": " + name);
            ScreenHarness h(80, 24);
            std::unique_ptr<Widget> widget;
            try {
                widget = surface.make(text);
            } catch (const std::invalid_argument& e) {
                // Refused where it was handed over, with the documented error.
                EXPECT_STREQ(e.what(), "不正确的UTF-8序列");
            }
            bool written = true;
            try {
                h.pump();
            } catch (const std::invalid_argument& e) {
                written = false;
                // Text the widget cannot measure or draw fails the frame with
                // the documented error; nothing of that frame is written.
                EXPECT_STREQ(e.what(), "不正确的UTF-8序列");
            }
            if (surface.unchecked) {
                EXPECT_TRUE(written);
            }
            const std::string output = h.device().output();
            const auto found = foreignBytes(output);
            EXPECT_TRUE(found.empty())
                << "at byte " << found.front() << ": "
                << ::testing::PrintToString(output.substr(found.front(), 16));
        }
    }
}

TEST(HostileText, RawCellsShowAsBlanksBetweenTheirNeighbours) {
    ScreenHarness h(80, 24);
    RawCells w;
    w.bytes = std::string("a\x80\xff\x1b\x07\x7f", 6) + "\xc2\x9b" + "z";
    w.setGeometry(Rect(1, 8, 40, 3));
    w.show();
    h.pump();
    // One cell per byte: every one that is no printable character on its own
    // is a blank; the two-byte C1 character split into cells is two blanks.
    EXPECT_EQ(h.region(1, 8, 10, 1), std::vector<std::string>{"a       z "});
    EXPECT_TRUE(foreignBytes(h.device().output()).empty());
}

}  // namespace
}  // namespace vellum
