// A small native program on the process's terminal: a few coloured boxes that
// the mouse can drag around, a panel that shows the last key, the last mouse
// event and what was typed, and windows with the library's widgets to try
// (they fit beside and below the boxes on a terminal of 100 x 32). Ctrl+C
// ends it. With `--key-log FILE` it also writes every key that reaches a box
// into FILE, one line each, so a test can see what arrived where.
#include <cstdio>
#include <exception>
#include <string>

#include "core/color.h"
#include "core/events.h"
#include "core/rect.h"
#include "engine/tui.h"
#include "examples/native/demo_windows.h"
#include "examples/native/whole_characters.h"
#include "widgets/painter.h"
#include "widgets/widget.h"

using namespace vellum;
using vellum::demo::wholeCharacters;

namespace {

// What the panel shows; every box reports into it.
struct Status {
    // Keeps its placeholder until a first key-down reaches a box, which then overwrites it.
    std::string lastKey = "(none)";
    std::string lastMouse = "(none)";
    // Raw bytes in arrival order. The end may be half of a multi-byte character, so readers pass
    // it through wholeCharacters first.
    std::string typed;
    // Already reduced to whole characters when Enter stored it, so the panel draws it as it is.
    std::string entered;
    // Null without --key-log; the boxes test it before each write.
    std::FILE* keyLog = nullptr;
};

// The value of type is used as an index, so the table must keep the enumerators' order. A value
// past the twelve names gives "?" instead of reading beyond the array.
const char* mouseEventName(MouseEventType type) {
    static const char* const names[] = {
        "Move",           "Click",        "DoubleClick",     "Drag",
        "LeftButtonDown", "LeftButtonUp", "RightButtonDown", "RightButtonUp",
        "WheelUp",        "WheelDown",    "Leave",           "All"};
    auto index = static_cast<size_t>(type);
    return index < sizeof names / sizeof names[0] ? names[index] : "?";
}

// Modifiers come first in a fixed order, then the key: Ctrl and Shift with code 65 give
// "Ctrl+Shift+A".
std::string keyName(const KeyboardEvent& event) {
    std::string name;
    if (event.ctrlPressed) name += "Ctrl+";
    if (event.altPressed) name += "Alt+";
    if (event.shiftPressed) name += "Shift+";
    const int vk = event.virtualKeyCode;
    switch (vk) {
        case 8:
            return name + "Backspace";
        case 9:
            return name + "Tab";
        case 13:
            return name + "Enter";
        case 27:
            return name + "Esc";
        case 32:
            return name + "Space";
        case 33:
            return name + "PgUp";
        case 34:
            return name + "PgDn";
        case 35:
            return name + "End";
        case 36:
            return name + "Home";
        case 37:
            return name + "Left";
        case 38:
            return name + "Up";
        case 39:
            return name + "Right";
        case 40:
            return name + "Down";
        case 45:
            return name + "Insert";
        case 46:
            return name + "Delete";
        default:
            break;
    }
    // Function keys are numbered from 112, so code 116 gives 116 - 111 = 5, "F5".
    if (vk >= 112 && vk <= 123) return name + "F" + std::to_string(vk - 111);
    // These codes equal the ASCII characters, so the code itself is the name. Letters come out in
    // upper case with or without Shift.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return name + char(vk);
    // Without a key code only the byte is known. The unsigned cast makes byte 0xC3 read 195, not
    // -61 where char is signed.
    if (vk == 0) return name + "byte " + std::to_string(static_cast<unsigned char>(event.keyChar));
    return name + "key " + std::to_string(vk);
}

// Drops trailing continuation bytes (10xxxxxx), then the lead byte before them: for C3 A9 the loop
// removes A9 and the last line C3. The second empty check matters because the loop may have used
// up the whole text.
void eraseLastCharacter(std::string& text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.pop_back();
    if (!text.empty()) text.pop_back();
}

// A box with a background and a title that follows the mouse when dragged,
// and reports every key and mouse event it receives.
class Box : public Widget {
public:
    // Only a reference to status is kept, so it must outlive the box.
    Box(Status& status, std::string title, const Color& background, const Rect& place)
        : status_(status), title_(std::move(title)) {
        setBackgroundColor(background);
        setGeometry(place);
    }

    void draw() override {
        if (!isVisible()) return;
        Widget::draw();
        Painter painter(*this);
        const Rect area = geometry();
        // One column stays free on each side: a box 14 wide gives its title columns 1 to 12.
        painter.drawText(Rect(1, 0, int16_t(area.width - 2), 1), title_, Color(255, 255, 255));
        drawContent(painter, area);
    }

    EventProcessResult mouseEvent(const MouseEvent& event) override {
        Widget::mouseEvent(event);
        if (event.eventType == MouseEventType::Drag) {
            // Both points are in this box's coordinates: the difference is how
            // far the pointer moved on the screen.
            Rect place = geometry();
            // If the pointer goes from column 5 to 7 in a box at x 15, the box moves to 15 + 7 - 5
            // = 17.
            place.x = int16_t(place.x + event.x - event.drag_lastX);
            place.y = int16_t(place.y + event.y - event.drag_lastY);
            setGeometry(place);
        }
        if (event.eventType != MouseEventType::All) {
            status_.lastMouse = std::string(mouseEventName(event.eventType)) + " at (" +
                                std::to_string(event.x) + ", " + std::to_string(event.y) + ") in " +
                                title_ + (event.leftButtonPressed ? " [left]" : "") +
                                (event.rightButtonPressed ? " [right]" : "");
        }
        return EventProcessResult::Finished;
    }

    // A key-down only names the key; the text is edited by CharInput events, one byte each.
    EventProcessResult keyboardEvent(const KeyboardEvent& event) override {
        Widget::keyboardEvent(event);
        if (event.eventType == KeyboardEventType::KeyDown) {
            status_.lastKey = keyName(event) + " in " + title_;
            if (status_.keyLog) {
                std::fprintf(status_.keyLog, "key %s\n", status_.lastKey.c_str());
                std::fflush(status_.keyLog);
            }
        } else if (event.eventType == KeyboardEventType::CharInput) {
            if (event.keyChar == '\b') {
                eraseLastCharacter(status_.typed);
            } else if (event.keyChar == '\n') {
                // Enter keeps the finished characters and starts an empty line, so an incomplete
                // one is dropped here.
                status_.entered = wholeCharacters(status_.typed);
                status_.typed.clear();
            } else {
                status_.typed += event.keyChar;
            }
            // Logged after the edit, so each line holds the whole text so far: a, then b, logs
            // "typed a" and "typed ab". After Enter the text is empty.
            if (status_.keyLog) {
                std::fprintf(status_.keyLog, "typed %s\n", wholeCharacters(status_.typed).c_str());
                std::fflush(status_.keyLog);
            }
        }
        return EventProcessResult::Finished;
    }

protected:
    virtual void drawContent(Painter& painter, const Rect& area) {
        painter.drawText(Rect(1, 2, int16_t(area.width - 2), 1), "drag me", Color(230, 230, 230));
    }

    Status& status_;

private:
    std::string title_;
};

// The box that shows the status.
class StatusPanel : public Box {
public:
    using Box::Box;

protected:
    // Uses rows 1 to 3 below the title on row 0, so the panel needs a height of at least 4.
    void drawContent(Painter& painter, const Rect& area) override {
        const Color text(240, 240, 200);
        const int16_t width = int16_t(area.width - 2);
        painter.drawText(Rect(1, 1, width, 1), "Key: " + status_.lastKey, text);
        painter.drawText(Rect(1, 2, width, 1), "Mouse: " + status_.lastMouse, text);
        painter.drawText(
            Rect(1, 3, width, 1),
            "Typed: " + wholeCharacters(status_.typed) + " | Entered: " + status_.entered, text);
    }
};

}  // namespace

// Returns 0 after a normal end, 1 after an exception and 2 for a bad command line or a log that
// cannot be opened.
int main(int argc, char** argv) {
    std::FILE* keyLog = nullptr;
    if (argc == 3 && std::string(argv[1]) == "--key-log") {
        // Opened before the engine exists, so a failure is reported on the ordinary terminal. Mode
        // "w" empties an existing file.
        keyLog = std::fopen(argv[2], "w");
        if (!keyLog) {
            std::fprintf(stderr, "example_native: cannot write %s\n", argv[2]);
            return 2;
        }
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: example_native [--key-log FILE]\n");
        return 2;
    }
    try {
        // Declared before the windows and boxes, so it is destroyed after them, also when an
        // exception leaves the block.
        Tui tui(TuiOptions{.efficient = true, .debugWindow = false, .statisticsOverlay = false});
        tui.init();
        demo::DemoWindows windows;
        windows.show();
        Status status;
        status.keyLog = keyLog;
        // Red covers columns 0 to 13 and green 15 to 28; blue below spans both with its width of
        // 29.
        Box red(status, "Red", Color(150, 40, 40), Rect(0, 7, 14, 5));
        Box green(status, "Green", Color(30, 120, 50), Rect(15, 7, 14, 5));
        Box blue(status, "Blue", Color(40, 60, 150), Rect(0, 13, 29, 5));
        StatusPanel panel(status, "Status (Ctrl+C quits)", Color(60, 60, 60), Rect(0, 20, 80, 4));
        // The casts give the braced list one element type, which could not be deduced from Box and
        // StatusPanel pointers together.
        for (Widget* widget : {static_cast<Widget*>(&red), static_cast<Widget*>(&green),
                               static_cast<Widget*>(&blue), static_cast<Widget*>(&panel)}) {
            widget->show();
        }
        tui.focusWidget(&panel);
        tui.loop();
        tui.deinit();
    } catch (const std::exception& error) {
        // By now unwinding has destroyed the widgets and the engine, so the message is written
        // after they are gone.
        std::fprintf(stderr, "example_native: %s\n", error.what());
        return 1;
    }
    return 0;
}
