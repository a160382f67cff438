// Every built-in widget, in the states that change its look, drawn under the
// default theme and compared cell for cell with pictures recorded from the
// library before themes existed (classic_pictures.inc). Programs written
// before themes must look exactly as they did.
//
// To see a picture that no longer matches, run the test: the failure prints
// the picture drawn now in the same form as the file.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_host.h"
#include "widgets/button.h"
#include "widgets/canvas_widget.h"
#include "widgets/check_box.h"
#include "widgets/label.h"
#include "widgets/line_text_input.h"
#include "widgets/list_view.h"
#include "widgets/progress_bar.h"
#include "widgets/radio_button.h"
#include "widgets/scroll_widget.h"
#include "widgets/table_widget.h"
#include "widgets/terminal_window.h"
#include "widgets/text_area.h"
#include "widgets/window.h"

namespace vellum {
namespace {

using testing::TestHost;

// describe() walks exactly these cells, so changing either number changes the text of every scene
// and none of the recorded pictures would match.
constexpr int16_t kWidth = 24;
constexpr int16_t kHeight = 7;

// `name` pairs a picture with the scene of the same name in scenes(), and `text` must equal what
// describe() returns for it, down to the last newline.
struct Picture {
    const char* name;
    const char* text;
};

#include "classic_pictures.inc"

// The canvas as text: each row's characters, then each row's foreground and
// background as one letter per cell, the letters named in a legend in the
// order they first appear.
std::string describe(const TestHost& host) {
    std::ostringstream out;
    for (const std::string& row : host.rows(0, 0, kWidth, kHeight)) out << "|" << row << "|\n";
    std::vector<Color> seen;
    // Returns the letter of a colour, adding the colour to `seen` when it is new. Foregrounds and
    // backgrounds share the one list, so a colour used as both has the same letter in both halves
    // of a row.
    auto mark = [&](const Color& c) {
        for (size_t i = 0; i < seen.size(); ++i)
            if (seen[i] == c) return char('a' + i);
        seen.push_back(c);
        return char('a' + seen.size() - 1);
    };
    for (int y = 0; y < kHeight; ++y) {
        std::string fg, bg;
        for (int x = 0; x < kWidth; ++x) {
            const Pixel& p = host.canvas().at(x, y);
            // The order of these two calls is part of the format. Letters are handed out by first
            // use, so the foreground of cell (0, 0) is 'a' and its background is 'b' unless the
            // two are equal; swapping the calls would rename letters in the recorded pictures.
            fg += mark(p.foregroundColor);
            bg += mark(p.backgroundColor);
        }
        out << fg << " " << bg << "\n";
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        // A legend line such as "a=ffffff" with its newline takes 9 characters, and the
        // terminating zero makes 10, so 16 is enough.
        char hex[16];
        std::snprintf(hex, sizeof hex, "%c=%02x%02x%02x\n", char('a' + i), seen[i].r(), seen[i].g(),
                      seen[i].b());
        out << hex;
    }
    return out.str();
}

// The position is relative to the widget that gets the event: the button scene sends (2, 0) to a
// button whose left edge is at column 12.
MouseEvent leftDown(int16_t x, int16_t y) {
    MouseEvent e;
    e.x = x;
    e.y = y;
    e.leftButtonPressed = true;
    e.eventType = MouseEventType::LeftButtonDown;
    return e;
}

// One scene: builds its widgets on the host (kept alive by `keep`) and sets
// their state.
using Scene = std::function<void(TestHost&, std::vector<std::shared_ptr<Widget>>&)>;

// Builds a widget from `args`, places it, shows it and stores it in `keep`. The returned reference
// stays good while `keep` grows, because growth moves the shared pointers and not the widgets they
// own.
template <typename W, typename... Args>
W& make(std::vector<std::shared_ptr<Widget>>& keep, Rect where, Args&&... args) {
    auto w = std::make_shared<W>(std::forward<Args>(args)...);
    w->setGeometry(where);
    w->show();
    keep.push_back(w);
    return *w;
}

// The table is built once, on the first call. Each key must also be the name of a recorded
// picture, so a new scene needs a new picture. Two scenes under one key would leave only one of
// them in the map, and the other would go untested.
const std::map<std::string, Scene>& scenes() {
    static const std::map<std::string, Scene> table = {
        {"label",
         [](TestHost&, auto& keep) {
             // Both texts have 18 characters and neither fits on one row of its label. The first
             // label is left at its default wrapping, the second has word wrap turned on.
             make<Label>(keep, Rect(1, 1, 10, 2), "Hello there friend");
             auto& wrapped = make<Label>(keep, Rect(1, 4, 8, 2), "wrapped words here");
             wrapped.setWordWrap(true);
         }},
        {"button",
         [](TestHost& host, auto& keep) {
             make<Button>(keep, Rect(1, 1, 8, 1), "Plain");
             auto& focused = make<Button>(keep, Rect(1, 3, 8, 3), "Focus");
             host.scene().focusByKeyboard(&focused);
             auto& held = make<Button>(keep, Rect(12, 1, 8, 1), "Held");
             host.setHovered(&held);
             // The press goes straight to the button and no release follows, so the button is
             // still held down when the scene is drawn.
             held.mouseEvent(leftDown(2, 0));
         }},
        {"line_text_input",
         [](TestHost& host, auto& keep) {
             make<LineTextInput>(keep, Rect(1, 1, 12, 1)).setText("typed");
             auto& focused = make<LineTextInput>(keep, Rect(1, 3, 12, 1));
             focused.setText("focus");
             // A whole blink period after the text was set: the cursor is hidden.
             host.setNow(1000000);
             host.scene().focusByKeyboard(&focused);
         }},
        {"check_box",
         [](TestHost& host, auto& keep) {
             make<CheckBox>(keep, Rect(1, 1, 10, 1), "Off");
             make<CheckBox>(keep, Rect(1, 2, 10, 1), "On").setChecked(true);
             auto& focused = make<CheckBox>(keep, Rect(1, 3, 10, 1), "Focus");
             host.scene().focusByKeyboard(&focused);
         }},
        {"radio_button",
         [](TestHost& host, auto& keep) {
             make<RadioButton>(keep, Rect(1, 1, 10, 1), "Off");
             make<RadioButton>(keep, Rect(1, 2, 10, 1), "On").setChecked(true);
             auto& focused = make<RadioButton>(keep, Rect(1, 3, 10, 1), "Focus");
             host.scene().focusByKeyboard(&focused);
         }},
        {"list_view",
         [](TestHost& host, auto& keep) {
             auto& plain = make<ListView>(keep, Rect(0, 0, 11, 3));
             plain.setItems({"one", "two"});
             plain.setSelectedIndex(1);
             auto& focused = make<ListView>(keep, Rect(12, 0, 11, 4));
             // There are more items here than rows, six for four, while the plain list has two
             // items for three rows. Both lists have a selection, so the selected row is recorded
             // with and without focus.
             focused.setItems({"a", "b", "c", "d", "e", "f"});
             focused.setSelectedIndex(2);
             host.scene().focusByKeyboard(&focused);
         }},
        {"progress_bar",
         [](TestHost& host, auto& keep) {
             make<ProgressBar>(keep, Rect(1, 1, 20, 1)).setValue(40);
             auto& shown = make<ProgressBar>(keep, Rect(1, 3, 20, 1));
             shown.setValue(75);
             // Only this bar sets a format; the one above keeps the default, so both looks are in
             // the picture.
             shown.setFormat("{percent}%");
             host.scene().focusByKeyboard(&shown);
         }},
        {"text_area",
         [](TestHost& host, auto& keep) {
             make<TextArea>(keep, Rect(0, 0, 11, 3)).setText("one\ntwo");
             auto& focused = make<TextArea>(keep, Rect(12, 0, 11, 6));
             // The first line has 22 characters, twice the width of the widget, so it cannot be
             // drawn without wrapping.
             focused.setText("a long line that wraps\nand more");
             host.scene().focusByKeyboard(&focused);
         }},
        {"scroll_widget",
         [](TestHost& host, auto& keep) {
             auto& scroll = make<ScrollWidget>(keep, Rect(1, 0, 14, 6));
             auto label = std::make_shared<Label>("1\n2\n3\n4\n5\n6\n7\n8\n9", &scroll);
             // The label is larger than the 14 by 6 scroll widget in both directions, so there is
             // something to scroll along each axis.
             label->setGeometry(Rect(0, 0, 20, 9));
             label->show();
             keep.push_back(label);
             scroll.setScrollable(true, true);
             host.scene().focusByKeyboard(&scroll);
         }},
        {"table_widget",
         [](TestHost&, auto& keep) {
             auto& table = make<TableWidget>(keep, Rect(1, 0, 20, 7));
             table.setSize(2, 2);
             table.setCell(0, 0, "Name");
             table.setCell(0, 1, "Size");
             table.setCell(1, 0, "a.txt");
             table.setCell(1, 1, "12");
         }},
        {"window",
         [](TestHost& host, auto& keep) {
             auto& window = make<Window>(keep, Rect(1, 0, 20, 6));
             window.setTitle("Files");
             auto button = std::make_shared<Button>("Go", &window);
             button->setGeometry(Rect(1, 1, 6, 1));
             button->show();
             keep.push_back(button);
             // Focus goes to the button inside, so the picture shows a window that holds the
             // focused widget without being focused itself.
             host.scene().focusByKeyboard(button.get());
         }},
        {"window_titled",
         [](TestHost&, auto& keep) {
             auto& window = make<Window>(keep, Rect(0, 0, 24, 4));
             window.setTitle("Coloured title");
             window.setTitleColor(Color(255, 255, 0), Color(0, 0, 128));
             // This window keeps the default title colours, next to the one above that sets its
             // own. It starts at row 4, just below the first window's rows 0 to 3, so neither
             // hides the other.
             make<Window>(keep, Rect(2, 4, 12, 3)).setTitle("Second");
         }},
        {"terminal_window",
         [](TestHost&, auto& keep) {
             auto& term = make<TerminalWindow>(keep, Rect(0, 0, 22, 6));
             term.setTitle("Log");
             term.write("line one\nline two\n");
         }},
        {"canvas_widget",
         [](TestHost&, auto& keep) {
             auto& canvas = make<CanvasWidget>(keep, Rect(2, 1, 6, 3));
             canvas.setSize(6, 3);
             // One of the 18 pixels is set; the picture thereby also records how the 17 untouched
             // ones are drawn.
             canvas.setPixel(1, 1, Pixel(Color(1, 2, 3), Color(200, 0, 0), Utf8Char('x')));
         }},
    };
    return table;
}

// Each scene gets a host of its own, so focus, hover and clock settings cannot leak from one scene
// into the next. `keep` is declared after the host and so is destroyed before it.
std::string drawScene(const Scene& scene) {
    TestHost host(kWidth, kHeight);
    std::vector<std::shared_ptr<Widget>> keep;
    scene(host, keep);
    host.draw();
    // The picture must be taken before the loop below hides the widgets. That loop runs backwards,
    // so a child, which is stored after its parent, is hidden first.
    const std::string out = describe(host);
    // Roots leave the host before the host goes.
    for (auto it = keep.rbegin(); it != keep.rend(); ++it) (*it)->hide();
    return out;
}

TEST(ClassicTheme, EveryWidgetLooksAsBeforeThemes) {
    std::map<std::string, std::string> recorded;
    // A name recorded twice keeps its last text and counts once in the size compared at the end.
    for (const Picture& p : kClassicPictures) recorded[p.name] = p.text;
    for (const auto& [name, scene] : scenes()) {
        const std::string drawn = drawScene(scene);
        auto it = recorded.find(name);
        if (it == recorded.end()) {
            // A missing picture fails the test but does not end it, and neither does a mismatch
            // below, so a single run prints every picture that needs attention.
            ADD_FAILURE() << "no recorded picture for " << name << ":\n{\"" << name << "\", R\"("
                          << drawn << ")\"},";
            continue;
        }
        EXPECT_EQ(drawn, it->second)
            << name << " now draws:\n{\"" << name << "\", R\"(" << drawn << ")\"},";
    }
    // A scene without a picture has already failed above. With that ruled out, unequal sizes mean
    // that a picture is left over, for example after its scene was renamed or removed.
    EXPECT_EQ(recorded.size(), scenes().size()) << "a recorded picture has no scene";
}

}  // namespace
}  // namespace vellum
