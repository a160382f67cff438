// MessageBoxWindow::input: a one-line question asked in a modal dialog.

#include <algorithm>
#include <climits>
#include <any>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "core/narrow.h"
#include "core/utf8.h"
#include "widgets/button.h"
#include "widgets/horizontal_layout_widget.h"
#include "widgets/label.h"
#include "widgets/line_text_input.h"
#include "widgets/maximize_container_widget.h"
#include "widgets/message_box_window.h"
#include "widgets/vertical_layout_widget.h"
#include "widgets/widget_host.h"
#include "widgets/window.h"

namespace vellum {

namespace {

constexpr int64_t kFieldWidth = 30;

void setPolicies(Widget& widget, SizePolicy horizontal, SizePolicy vertical) {
    widget.setHorizontalSizePolicy(horizontal);
    widget.setVerticalSizePolicy(vertical);
}

}  // namespace

std::optional<std::string> MessageBoxWindow::input(const std::string& title,
                                                   const std::string& prompt,
                                                   const std::string& defaultText) {
    // Measured first: text that is not UTF-8 fails before anything is shown.
    auto [promptRows, promptWidth] = getMultiRowPrintSize(prompt);
    const int64_t titleWidth = getPrintWidth(title);
    (void)getPrintWidth(defaultText);
    // With no host the result is the same as for a cancelled dialog, so callers cannot tell the
    // two apart.
    WidgetHost* host = WidgetHost::current();
    if (host == nullptr) return std::nullopt;

    // The widest need wins: a title of 10 columns and a prompt of 40 give max(16, 44, 34) = 44.
    // The last value keeps a short question from squeezing the field.
    const int64_t width = std::max<int64_t>({titleWidth + 6, promptWidth + 4, kFieldWidth + 4});
    // Title, prompt, field, a gap, the buttons and a gap below them, inside
    // the border the modern themes draw.
    const int64_t height = promptRows + 7;
    // The dialog's widgets are locals, each declared after its parent, so children are destroyed
    // first and the window last. Keep that order when adding one.
    Window window(nullptr);
    window.setTitle(title);
    window.setGeometry(Rect(0, 0, saturate16(width), saturate16(height)));
    window.setCentered(true);
    window.setThemeBackground(ThemeSlot::MessageBoxBackground);

    MaximizeContainerWidget container(&window);
    container.setMaximize(true, true);
    container.show();
    VerticalLayoutWidget rows(&container);
    setPolicies(rows, SizePolicy::Expanding, SizePolicy::Expanding);
    rows.show();

    Label label(prompt, &rows);
    label.setThemeTextColor(ThemeSlot::MessageText);
    label.disableTextBackgroundColor();
    label.setWordWrap(false);
    setPolicies(label, SizePolicy::Expanding, SizePolicy::Shrink);
    label.show();
    LineTextInput field(&rows);
    setPolicies(field, SizePolicy::Expanding, SizePolicy::Fixed);
    // The height of 1 is what the Fixed policy keeps; the width gives way to the Expanding policy.
    field.setGeometry(Rect(0, 0, 1, 1));
    field.setText(defaultText);
    // Typing goes on from the end of the suggested text.
    field.setCursorPosition(INT_MAX);
    field.show();
    // This empty widget takes the spare rows, which pushes the buttons towards the bottom of the
    // window.
    Widget gap(&rows);
    setPolicies(gap, SizePolicy::Expanding, SizePolicy::Expanding);
    gap.show();

    HorizontalLayoutWidget buttonRow(&rows);
    setPolicies(buttonRow, SizePolicy::Expanding, SizePolicy::Shrink);
    buttonRow.show();
    // Shown in their order on the screen: spacers round and between the two
    // buttons take the room the buttons leave.
    Widget left(&buttonRow);
    Button ok("OK", &buttonRow);
    Widget middle(&buttonRow);
    Button cancel("Cancel", &buttonRow);
    Widget right(&buttonRow);
    for (Widget* part : std::initializer_list<Widget*>{&left, &ok, &middle, &cancel, &right}) {
        if (part == &ok || part == &cancel) {
            setPolicies(*part, SizePolicy::Shrink, SizePolicy::Shrink);
            part->setMinimumSize(Size(-1, 1));
        } else {
            setPolicies(*part, SizePolicy::Expanding, SizePolicy::Shrink);
        }
        part->show();
    }

    Widget bottom(&rows);
    bottom.setGeometry(Rect(0, 0, 1, 1));
    setPolicies(bottom, SizePolicy::Expanding, SizePolicy::Fixed);
    bottom.show();

    // Both handlers capture locals by reference, so they must not be called once this function has
    // returned. OK passes the field's text to done() and Cancel passes nothing, which is how the
    // two are told apart below.
    ok.addEventListener("buttonClicked",
                        std::function<void()>([&] { window.done(field.getText()); }));
    cancel.addEventListener("buttonClicked", std::function<void()>([&] { window.done(); }));
    window.setDefaultButton(&ok);
    window.setCancelButton(&cancel);

    std::any answer = window.exec();
    // The pointer form of any_cast gives null for an empty any or another type instead of
    // throwing, so an answer without a string ends as nullopt. An empty field accepted with OK is
    // still an answer: an empty string.
    if (auto* text = std::any_cast<std::string>(&answer)) return *text;
    return std::nullopt;
}

}  // namespace vellum
