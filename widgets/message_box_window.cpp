/*
 * Shows a message box by building a window and its layouts as locals of exec, then running the
 * host's event processing in a nested loop until a listener sets a result. The listeners share
 * that result by reference: 0 means still waiting, -1 closed, and a positive number is a button's
 * index plus one. The four preset functions differ only in the icon pattern they pass through
 * execWithPreset, which paints it on a temporary canvas and calls exec. Since the widgets are
 * locals, their declaration order matters: each is destroyed before the parent declared ahead of
 * it.
 */
#include "widgets/message_box_window.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/key.h"
#include "core/narrow.h"
#include "core/pixel.h"
#include "core/utf8.h"
#include "widgets/button.h"
#include "widgets/canvas_widget.h"
#include "widgets/horizontal_layout_widget.h"
#include "widgets/label.h"
#include "widgets/maximize_container_widget.h"
#include "widgets/scene.h"
#include "widgets/vertical_layout_widget.h"
#include "widgets/widget_host.h"
#include "widgets/window.h"

namespace vellum {

namespace {

void setPolicies(Widget& widget, SizePolicy horizontal, SizePolicy vertical) {
    widget.setHorizontalSizePolicy(horizontal);
    widget.setVerticalSizePolicy(vertical);
}

// The icon is lent to the box for the duration of exec: afterwards it is
// hidden and parentless again, never left pointing at a destroyed row. An
// icon destroyed while the box waited has already left the row, and is
// not touched.
class IconLoan {
public:
    IconLoan(CanvasWidget* icon, Widget& row) : icon_(icon), row_(row) {}
    IconLoan(const IconLoan&) = delete;
    IconLoan& operator=(const IconLoan&) = delete;
    ~IconLoan() {
        if (icon_ == nullptr) return;
        const auto& children = row_.getChildren();
        Widget* icon = icon_;
        // The search compares addresses only, so the icon is not called until it is known to be a
        // child of the row still.
        if (std::find(children.begin(), children.end(), icon) == children.end()) return;
        icon->hide();
        icon->setParent(nullptr);
    }

private:
    CanvasWidget* icon_;
    // Must outlive the loan, because the destructor reads its children.
    Widget& row_;
};

struct IconPattern {
    Color color;
    std::vector<std::pair<int, int>> points;  // (row, column) on a 7 x 7 grid of 2-column blocks
};

// Paints the pattern on a 14 by 7 canvas that lives on this stack frame, which is enough because
// exec returns only after the box is done with it.
int execWithPreset(const IconPattern& pattern, const std::string& title, const std::string& message,
                   const std::vector<std::string>& buttons) {
    CanvasWidget icon(nullptr);
    icon.setSize(14, 7);
    Pixel block(pattern.color, pattern.color, Utf8Char(' '));
    for (auto [row, column] : pattern.points) {
        // Each point fills two neighbouring cells: row 0, column 3 becomes columns 6 and 7 of row
        // 0.
        icon.setPixel(2 * column, row, block);
        icon.setPixel(2 * column + 1, row, block);
    }
    return MessageBoxWindow::exec(title, message, buttons, &icon);
}

}  // namespace

int MessageBoxWindow::exec(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons, CanvasWidget* icon) {
    // Size first: text that is not UTF-8 fails here, before anything is shown.
    auto [messageRows, messageWidth] = getMultiRowPrintSize(message);
    Size iconSize = icon != nullptr ? icon->getMinimumSize() : Size(0, 0);
    // The widest of title, content and buttons sets the width. A title 4 columns wide needs 10, a
    // message of 20 beside an icon of 14 needs 40, and buttons of 3 and 2 need 4 + 8 + 7 = 19, so
    // the box is 40 wide.
    int64_t buttonsWidth = 4;
    for (const std::string& text : buttons) buttonsWidth += getPrintWidth(text) + 5;
    int64_t width = std::max<int64_t>(
        {int64_t(getPrintWidth(title)) + 6,
         (icon != nullptr ? int64_t(iconSize.width) + 6 : 4) + messageWidth, buttonsWidth});
    // The icon and the message stand side by side, so the taller of them counts, not their sum.
    int64_t height = std::max<int64_t>(icon != nullptr ? iconSize.height : 0, messageRows) +
                     (buttons.empty() ? 4 : 7);

    WidgetHost* host = WidgetHost::current();
    if (host == nullptr) return -1;

    Window window(nullptr);
    window.setTitle(title);
    // Centred in 64-bit arithmetic and narrowed last. On an 80-column host a box 40 wide starts at
    // column 20; one 100 wide starts at -10.
    window.setGeometry(Rect(saturate16((int64_t(host->width()) - width) / 2),
                            saturate16((int64_t(host->height()) - height) / 2), saturate16(width),
                            saturate16(height)));
    window.setThemeBackground(ThemeSlot::MessageBoxBackground);
    window.show();
    // While it waits, a click on another window must not bury the box.
    struct Pin {
        WidgetHost* host;
        Widget* window;
        ~Pin() {
            // The host is compared before it is used, because it may no longer be the current one
            // when the box is torn down.
            if (WidgetHost::current() == host) host->scene().unpin(window);
        }
    } pin{host, &window};
    host->scene().pin(&window);

    MaximizeContainerWidget container(&window);
    container.setMaximize(true, true);
    container.show();
    VerticalLayoutWidget rows(&container);
    setPolicies(rows, SizePolicy::Expanding, SizePolicy::Expanding);
    rows.show();

    HorizontalLayoutWidget contentRow(&rows);
    setPolicies(contentRow, SizePolicy::Expanding, SizePolicy::Expanding);
    contentRow.show();
    // Built with or without an icon, but given its two columns and shown only when there is one.
    Widget iconSpacer(&contentRow);
    // Declared after contentRow so that it is destroyed first, while the row can still be
    // searched. It exists before the icon is attached, so an exception on the way also returns the
    // icon.
    IconLoan iconLoan(icon, contentRow);
    if (icon != nullptr) {
        setPolicies(iconSpacer, SizePolicy::Shrink, SizePolicy::Shrink);
        iconSpacer.setMinimumSize(Size(2, 0));
        iconSpacer.show();
        setPolicies(*icon, SizePolicy::Shrink, SizePolicy::Shrink);
        icon->setParent(&contentRow);
        contentRow.addChild(icon);
        icon->show();
    }
    Label label(message, &contentRow);
    label.setThemeTextColor(ThemeSlot::MessageText);
    label.disableTextBackgroundColor();
    // The box was sized from the message's own rows, so wrapping would make the height computed
    // above wrong.
    label.setWordWrap(false);
    label.alignTextToRowCenter(true);
    setPolicies(label, SizePolicy::Expanding, SizePolicy::Shrink);
    label.show();

    HorizontalLayoutWidget buttonRow(&rows);
    setPolicies(buttonRow, SizePolicy::Expanding, SizePolicy::Shrink);
    buttonRow.show();
    // Owns the buttons and spacers together; buttonWidgets below holds plain pointers to the
    // buttons alone, so its indexes match those of the buttons argument.
    std::vector<std::unique_ptr<Widget>> buttonRowWidgets;
    auto addSpacer = [&] {
        auto spacer = std::make_unique<Widget>(&buttonRow);
        setPolicies(*spacer, SizePolicy::Expanding, SizePolicy::Shrink);
        spacer->show();
        buttonRowWidgets.push_back(std::move(spacer));
    };
    std::vector<Button*> buttonWidgets;
    // One spacer comes before the first button and one after each, so the expanding spacers share
    // the spare width around the buttons.
    addSpacer();
    for (const std::string& text : buttons) {
        auto button = std::make_unique<Button>(text, &buttonRow);
        setPolicies(*button, SizePolicy::Shrink, SizePolicy::Shrink);
        button->setMinimumSize(Size(-1, 1));
        button->show();
        buttonWidgets.push_back(button.get());
        buttonRowWidgets.push_back(std::move(button));
        addSpacer();
    }

    Widget bottomSpacer(&rows);
    bottomSpacer.setGeometry(Rect(0, 0, 1, 1));
    setPolicies(bottomSpacer, SizePolicy::Expanding, SizePolicy::Fixed);
    bottomSpacer.show();

    int result = 0;
    window.addEventListener("windowClose", std::function<void()>([&result] { result = -1; }));
    // Keys the focused button passes on: Escape closes the box as its close
    // button does, Left and Right move between the buttons.
    window.addEventListener(
        "keyboardEvent", std::function<void(const KeyboardEvent&)>([&](const KeyboardEvent& key) {
            if (key.eventType != KeyboardEventType::KeyDown) return;
            if (isKey(key.virtualKeyCode, Key::Escape)) {
                result = -1;
                return;
            }
            const bool left = isKey(key.virtualKeyCode, Key::Left);
            if ((!left && !isKey(key.virtualKeyCode, Key::Right)) || buttonWidgets.empty()) return;
            WidgetHost* current = WidgetHost::current();
            if (current == nullptr) return;
            const auto n = static_cast<long>(buttonWidgets.size());
            // Equals n when the focus is on none of the buttons; either arrow then goes to the
            // first one.
            long at =
                std::find(buttonWidgets.begin(), buttonWidgets.end(), current->scene().focused()) -
                buttonWidgets.begin();
            // Adding n before the second remainder keeps the index from going negative. With three
            // buttons, Left from 0 gives (-1 + 3) % 3 = 2, and Right from 2 gives 0.
            at = at == n ? 0 : ((left ? at - 1 : at + 1) % n + n) % n;
            current->scene().focusByKeyboard(buttonWidgets[size_t(at)]);
        }));

    // A click inside the box focuses what it hits, and that focus goes with
    // the box as it always has; only a box used from the keyboard gives the
    // focus back.
    bool clicked = false;
    // The copies given to the window and to each button all set the same flag.
    auto noteClick = std::function<void(const MouseEvent&)>([&clicked](const MouseEvent& event) {
        if (event.eventType == MouseEventType::Click) clicked = true;
    });
    window.addEventListener("mouseEvent", noteClick);
    for (Button* button : buttonWidgets) button->addEventListener("mouseEvent", noteClick);

    // The box takes the focus while it waits, so the key that answers it goes
    // to its buttons, and gives it back afterwards: the Enter that answers it
    // never reaches the button that opened it.
    Widget* previous = host->scene().focused();
    // Read before the focus moves to the box, so that the mark can be restored along with the
    // focus.
    const bool previousMarked = host->scene().hasFocusMark(previous);
    // Stays empty when nothing had the focus. Otherwise it tells after the wait whether that
    // widget still exists, as callbacks run meanwhile may destroy it.
    std::optional<Widget::LifeGuard> previousAlive;
    if (previous != nullptr) previousAlive.emplace(*previous);
    host->scene().focus(buttonWidgets.empty() ? static_cast<Widget*>(&window) : buttonWidgets[0]);
    for (size_t i = 0; i < buttonWidgets.size(); ++i) {
        // Offset by one because 0 means that no answer has come yet.
        int chosen = int(i) + 1;
        buttonWidgets[i]->addEventListener(
            "buttonClicked", std::function<void()>([&result, chosen] { result = chosen; }));
    }

    // Usually called from a callback of an outer processEvents: the engine
    // runs nested turns on the same queue until the user decides.
    while (result == 0 && WidgetHost::current() == host && !host->isEventLoopShouldQuit()) {
        host->processEvents();
    }
    if (WidgetHost::current() == host && !clicked) {
        host->scene().restoreFocus(previousAlive && previousAlive->alive() ? previous : nullptr,
                                   previousMarked);
    }
    // Undoes the offset: the third button stored 3 and returns 2, a closed box stored -1 and
    // returns -2, and a loop that ended without an answer returns -1.
    return result - 1;
}

int MessageBoxWindow::error(const std::string& title, const std::string& message,
                            const std::vector<std::string>& buttons) {
    // Two diagonals that cross at row 3, column 3. That point is listed twice, which only paints
    // the same cells again. The pattern is built on the first call and reused.
    static const IconPattern pattern{Color(237, 28, 36),
                                     {{0, 0},
                                      {1, 1},
                                      {2, 2},
                                      {3, 3},
                                      {4, 4},
                                      {5, 5},
                                      {6, 6},
                                      {0, 6},
                                      {1, 5},
                                      {2, 4},
                                      {3, 3},
                                      {4, 2},
                                      {5, 1},
                                      {6, 0}}};
    return execWithPreset(pattern, title, message, buttons);
}

int MessageBoxWindow::information(const std::string& title, const std::string& message,
                                  const std::vector<std::string>& buttons) {
    // A dot in row 0 and a stem from row 2 down, with row 1 left empty between them.
    static const IconPattern pattern{Color(0, 162, 232),
                                     {{0, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}};
    return execWithPreset(pattern, title, message, buttons);
}

int MessageBoxWindow::question(const std::string& title, const std::string& message,
                               const std::vector<std::string>& buttons) {
    // Row 5 is left empty to set the dot in row 6 apart from the curve above it.
    static const IconPattern pattern{
        Color(255, 201, 14),
        {{1, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}, {2, 5}, {3, 4}, {3, 3}, {4, 3}, {6, 3}}};
    return execWithPreset(pattern, title, message, buttons);
}

int MessageBoxWindow::warning(const std::string& title, const std::string& message,
                              const std::vector<std::string>& buttons) {
    // The reverse of the information pattern: the stem fills rows 0 to 4 and the dot sits in row
    // 6.
    static const IconPattern pattern{Color(255, 127, 39),
                                     {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {6, 3}}};
    return execWithPreset(pattern, title, message, buttons);
}

}  // namespace vellum
