/*
 * Drives real key and click input through a ScreenHarness and checks which widget ends up focused,
 * how that focus is drawn and what the focused widget does with the keys. Two kinds of focus run
 * through the tests: focus reached by Tab is marked on screen and moves on when its widget
 * disappears, while focus given by a click or by focusWidget is unmarked and is cleared instead.
 * Input is queued with key, click or type and takes effect in pump or frame, so assertions come
 * after one of those. The last tests cover scrolling to the focus and the editing keys of
 * LineTextInput.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/key.h"
#include "support/screen_harness.h"
#include "widgets/button.h"
#include "widgets/label.h"
#include "widgets/line_text_input.h"
#include "widgets/radio_button.h"
#include "widgets/scroll_widget.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;
constexpr uint16_t kTab = 9;

uint16_t code(Key key) {
    return static_cast<uint16_t>(key);
}

// A root widget below the statistics overlay holding, in drawing order: a label
// (not focusable), input A, button B, a hidden button H and radio button R.
class FocusTest : public ::testing::Test {
protected:
    FocusTest() {
        // Children are placed relative to the window, whose top row is screen row 7. The button is
        // therefore clicked at (17, 7) and the radio button is drawn on screen row 9.
        window.setGeometry(Rect(0, 7, 40, 5));
        label.setGeometry(Rect(0, 0, 6, 1));
        input.setGeometry(Rect(7, 0, 8, 1));
        button.setGeometry(Rect(16, 0, 6, 1));
        hidden.setGeometry(Rect(23, 0, 6, 1));
        radio.setGeometry(Rect(0, 2, 8, 1));
        // The hidden button gets a geometry but no show() call, so a traversal that ignored
        // visibility would stop on it between the button and the radio button.
        window.show();
        label.show();
        input.show();
        button.show();
        radio.show();
        button.addEventListener("buttonClicked", std::function<void()>([this] { ++clicks; }));
    }

    // Sends one Tab, or Shift+Tab when back is true, and pumps so that focused() can be read
    // straight afterwards.
    void tab(bool back = false) {
        h.key(kTab, '\t', back ? ScreenHarness::Shift : ScreenHarness::NoMods);
        h.pump();
    }
    Widget* focused() { return h.tui().getFocusedWidget(); }

    // Declared before the widgets, so it is built first and destroyed last, and the widgets still
    // have a running harness while they are torn down. The window likewise precedes the children
    // that take its address.
    ScreenHarness h{40, 14};
    Widget window;
    Label label{"name", &window};
    LineTextInput input{&window};
    Button button{"OK", &window};
    Button hidden{"gone", &window};
    RadioButton radio{"pick", &window};
    int clicks = 0;
};

TEST_F(FocusTest, FlagsSayWhereTraversalStops) {
    EXPECT_FALSE(window.isFocusable());
    EXPECT_FALSE(label.isFocusable());
    EXPECT_TRUE(input.isFocusable());
    EXPECT_TRUE(button.isFocusable());
    EXPECT_TRUE(radio.isFocusable());
    label.setFocusable(true);
    EXPECT_TRUE(label.isFocusable());
}

TEST_F(FocusTest, TabWalksShownFocusableWidgetsInDrawingOrderAndWraps) {
    std::vector<Widget*> seen;
    // The fourth Tab shows the wrap: input, button, radio button, then input again, with the label
    // and the hidden button skipped.
    for (int i = 0; i < 4; ++i) {
        tab();
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, (std::vector<Widget*>{&input, &button, &radio, &input}));
    // Going back from the input, the first stop in the order, wraps to the radio button, the last
    // one.
    tab(true);
    EXPECT_EQ(focused(), &radio);
    tab(true);
    EXPECT_EQ(focused(), &button);
}

TEST_F(FocusTest, ShiftTabWithNoFocusStartsAtTheLastWidget) {
    tab(true);
    EXPECT_EQ(focused(), &radio);
}

TEST_F(FocusTest, TabStaysInTheRootThatHoldsTheFocusAndStartsInTheTopOne) {
    Widget other;
    other.setGeometry(Rect(0, 12, 20, 2));
    Button far("far", &other);
    far.setGeometry(Rect(0, 0, 5, 1));
    other.show();
    far.show();
    // `other` is the top root: with nothing focused, Tab starts there.
    tab();
    EXPECT_EQ(focused(), &far);
    // The far button is the sole stop in its root, so Tab wraps onto it and does not cross into
    // the window.
    tab();
    EXPECT_EQ(focused(), &far);
    // Moving the focus by hand changes which root Tab walks: from here it goes to the radio button
    // and wraps to the input, never back to the far button.
    h.tui().focusWidget(&button);
    tab();
    EXPECT_EQ(focused(), &radio);
    tab();
    EXPECT_EQ(focused(), &input);
}

TEST_F(FocusTest, NonFocusableWidgetsAreSkippedButClicksStillFocusThem) {
    button.setFocusable(false);
    tab();
    tab();
    EXPECT_EQ(focused(), &radio);
    // Column 1 of row 7 lies in the label, which covers columns 0 to 5. The focusable flag governs
    // Tab stops, not clicks.
    h.click(1, 7);
    h.pump();
    EXPECT_EQ(focused(), &label);
}

TEST_F(FocusTest, ATabSomeWidgetTakesDoesNotMoveTheFocus) {
    tab();
    ASSERT_EQ(focused(), &input);
    window.addEventListener("keyboardEvent",
                            std::function<void(const KeyboardEvent&)>([](const KeyboardEvent&) {}));
    // A listener does not take the key; an override answering Finished does.
    tab();
    EXPECT_EQ(focused(), &button);

    // Answers Finished to each event, including the key down. The expected list shows that this
    // does not suppress the SpecialInput or the KeyUp that follow.
    struct Greedy : LineTextInput {
        using LineTextInput::LineTextInput;
        std::vector<KeyboardEventType> seen;
        EventProcessResult keyboardEvent(const KeyboardEvent& event) override {
            seen.push_back(event.eventType);
            return EventProcessResult::Finished;
        }
    };
    Greedy greedy(&window);
    greedy.setGeometry(Rect(30, 0, 5, 1));
    greedy.show();
    h.tui().focusWidget(&greedy);
    tab();
    EXPECT_EQ(focused(), &greedy);
    // It was handled on key down, so the character delivery follows as usual.
    EXPECT_EQ(greedy.seen, (std::vector<KeyboardEventType>{KeyboardEventType::KeyDown,
                                                           KeyboardEventType::SpecialInput,
                                                           KeyboardEventType::KeyUp}));
}

// Tab reaches the focused widget as a key and as its input; the focus moves
// only when the input comes back to the root untaken.
TEST_F(FocusTest, TabIsDeliveredAsInputAndMovesTheFocusOnlyWhenNoWidgetTakesIt) {
    // Logs the type of each event it gets and passes it on, except that with takesTab set it
    // finishes the Tab's SpecialInput. The key down is passed on in both runs, so the outcome
    // depends on the input event alone.
    struct Recorder : Widget {
        using Widget::Widget;
        bool takesTab = false;
        std::vector<KeyboardEventType> seen;
        EventProcessResult keyboardEvent(const KeyboardEvent& event) override {
            seen.push_back(event.eventType);
            const bool tabInput =
                event.eventType == KeyboardEventType::SpecialInput && event.keyChar == '\t';
            return takesTab && tabInput ? EventProcessResult::Finished
                                        : EventProcessResult::PassDown;
        }
    };
    for (bool takesTab : {false, true}) {
        Recorder first(&window);
        first.takesTab = takesTab;
        // On the radio button's row and to its right, which makes this the last stop. An untaken
        // Tab therefore wraps to the input, the widget expected below.
        first.setGeometry(Rect(30, 2, 2, 1));
        first.setFocusable(true);
        first.show();
        h.tui().focusWidget(&first);
        tab();
        // The cast gives both branches a common type, since Recorder and LineTextInput pointers do
        // not convert to one another.
        EXPECT_EQ(focused(), takesTab ? static_cast<Widget*>(&first) : &input) << takesTab;
        // The key's release goes where the focus is by then.
        std::vector<KeyboardEventType> expected{KeyboardEventType::KeyDown,
                                                KeyboardEventType::SpecialInput};
        // When the focus has moved, the release goes to the input and is missing from this
        // widget's log.
        if (takesTab) expected.push_back(KeyboardEventType::KeyUp);
        EXPECT_EQ(first.seen, expected) << takesTab;
    }
}

TEST_F(FocusTest, OnlyKeyboardFocusIsMarked) {
    h.frame();
    // The button's look before it has any focus, kept so that the click below can be shown to
    // change nothing in it.
    const Rows plain = h.region(16, 7, 6, 1);
    h.click(17, 7);
    h.frame();
    EXPECT_EQ(focused(), &button);
    EXPECT_EQ(h.region(16, 7, 6, 1), plain);
    EXPECT_EQ(h.region(16, 7, 6, 1), (Rows{"  OK  "}));
    tab(true);  // to the input
    tab();      // back to the button, from the keyboard
    h.frame();
    EXPECT_EQ(h.region(16, 7, 6, 1), (Rows{"[ OK ]"}));
    // Column 8 is inside the input, which covers columns 7 to 14. This is its background without
    // keyboard focus, and it turns to full white further down once Tab reaches it.
    EXPECT_EQ(h.cell(8, 7).bg, Color(200, 200, 200));
    // The button already has the focus, yet asking for it from code drops the keyboard mark, so
    // the brackets become spaces again.
    h.tui().focusWidget(&button);
    h.frame();
    EXPECT_EQ(h.region(16, 7, 6, 1), (Rows{"  OK  "}));

    tab(true);
    h.frame();
    EXPECT_EQ(h.cell(8, 7).bg, Color(255, 255, 255));
    tab();
    tab();
    h.frame();
    // The radio button's text in reversed colours.
    EXPECT_EQ(h.cell(2, 9).bg, Color(255, 255, 255));
    // The mark covers the radio button's text, not the cell at its left edge, which stays black.
    EXPECT_EQ(h.cell(0, 9).bg, Color(0, 0, 0));
}

TEST_F(FocusTest, EnterAndSpacePressAButtonOnce) {
    tab();
    tab();
    ASSERT_EQ(focused(), &button);
    // A press reaches the button as several events (key down, input, key up), so a count of
    // exactly one shows that a single one of them triggers the click.
    h.key(code(Key::Enter), '\r');
    h.pump();
    EXPECT_EQ(clicks, 1);
    h.key(code(Key::Space), ' ');
    h.pump();
    EXPECT_EQ(clicks, 2);
    // Other keys and key releases do nothing; Ctrl+Space is not a press.
    h.key(code(Key::A), 'a');
    h.key(code(Key::Space), 0, ScreenHarness::Ctrl);
    h.pump();
    EXPECT_EQ(clicks, 2);
}

TEST_F(FocusTest, EnterAndSpaceCheckARadioButton) {
    std::vector<bool> changes;
    radio.addEventListener("checkedChanged",
                           std::function<void(bool)>([&](bool on) { changes.push_back(on); }));
    // With nothing focused, Shift+Tab lands on the last stop, the radio button.
    tab(true);
    h.key(code(Key::Space), ' ');
    h.pump();
    EXPECT_TRUE(radio.isChecked());
    // Enter on a radio button that is already checked neither unchecks it nor reports a change, so
    // the list still holds the single true from Space.
    h.key(code(Key::Enter), '\r');
    h.pump();
    EXPECT_EQ(changes, (std::vector<bool>{true}));
}

TEST_F(FocusTest, HidingTheKeyboardFocusMovesItOn) {
    tab();
    tab();
    ASSERT_EQ(focused(), &button);
    button.hide();
    // Checked without a pump: the focus moves during hide() itself. The mark goes with it, so the
    // new widget also counts as focused by the keyboard.
    EXPECT_EQ(focused(), &radio);
    EXPECT_TRUE(h.tui().hasFocusMark(&radio));
}

TEST_F(FocusTest, DestroyingTheKeyboardFocusMovesItOn) {
    // Below the radio button: last in reading order, after it.
    auto doomed = std::make_unique<Button>("x", &window);
    doomed->setGeometry(Rect(30, 3, 3, 1));
    doomed->show();
    // This sets only the starting point. The Tab after it is what makes the new button's focus
    // keyboard focus, without which destroying it would clear the focus and not wrap to the input.
    h.tui().focusWidget(&radio);
    tab();
    ASSERT_EQ(focused(), doomed.get());
    doomed.reset();
    EXPECT_EQ(focused(), &input);
}

TEST_F(FocusTest, HidingOrDestroyingFocusGivenByAClickClearsIt) {
    h.click(17, 7);
    h.pump();
    ASSERT_EQ(focused(), &button);
    button.hide();
    EXPECT_EQ(focused(), nullptr);

    auto doomed = std::make_unique<Button>("x", &window);
    doomed->setGeometry(Rect(30, 0, 3, 1));
    doomed->show();
    // Focus given from code behaves like focus given by a click: it is cleared when the widget is
    // destroyed, although other focusable widgets remain.
    h.tui().focusWidget(doomed.get());
    doomed.reset();
    EXPECT_EQ(focused(), nullptr);
}

TEST_F(FocusTest, TheLastFocusableWidgetHiddenLeavesNoFocus) {
    // With the input and the radio button hidden too, the button is the only stop left, so the
    // search for a successor finds none and the focus becomes null.
    input.hide();
    radio.hide();
    tab();
    ASSERT_EQ(focused(), &button);
    button.hide();
    EXPECT_EQ(focused(), nullptr);
}

// Hiding a widget that holds the focus somewhere inside it takes the focus
// away as hiding the focused widget itself does: keys never reach a field
// that is not shown.
TEST_F(FocusTest, HidingAnAncestorOfTheFocusMovesOrClearsIt) {
    Widget box(&window);
    box.setGeometry(Rect(30, 0, 8, 1));
    LineTextInput inner(&box);
    inner.setGeometry(Rect(0, 0, 8, 1));
    box.show();
    inner.show();
    // By the keyboard: on to the next focusable widget outside the box (the
    // radio button, on the row below).
    h.tui().focusWidget(&button);
    // The box starts at column 30 of the button's row, so the field inside it is the next stop
    // after the button at column 16.
    tab();
    ASSERT_EQ(focused(), &inner);
    box.hide();
    EXPECT_EQ(focused(), &radio);
    // By a click: cleared, and typing reaches no hidden field.
    box.show();
    h.pump();
    h.click(31, 7);
    h.pump();
    ASSERT_EQ(focused(), &inner);
    // Hides the field's grandparent, not its parent, so the check for a focus inside the hidden
    // widget has to cover more than direct children.
    window.hide();
    EXPECT_EQ(focused(), nullptr);
    h.type("x");
    h.pump();
    EXPECT_EQ(inner.getText(), "");
    EXPECT_EQ(input.getText(), "");
}

TEST_F(FocusTest, ADisabledWidgetTakesNoFocusAndNoInput) {
    button.setEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    std::vector<Widget*> seen;
    for (int i = 0; i < 3; ++i) {
        tab();
        seen.push_back(focused());
    }
    // The disabled button is passed over, so the third Tab has already wrapped back to the input.
    EXPECT_EQ(seen, (std::vector<Widget*>{&input, &radio, &input}));
    h.click(17, 7);
    h.pump();
    EXPECT_EQ(clicks, 0);
    // A click on a disabled widget leaves the focus where it was; it does not clear it.
    // focusWidget on that widget is ignored in the same way.
    EXPECT_EQ(focused(), &input);
    h.tui().focusWidget(&button);
    EXPECT_EQ(focused(), &input);
    // Disabling the focused widget moves the focus on as hiding it does.
    input.setEnabled(false);
    EXPECT_EQ(focused(), &radio);
    button.setEnabled(true);
    h.click(17, 7);
    h.pump();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(focused(), &button);
}

TEST_F(FocusTest, FocusChangesAreAnnouncedOutThenIn) {
    std::vector<std::string> heard;
    auto listen = [&heard](Widget& w, const std::string& name) {
        return w.on_focus_changed(
            [&heard, name](bool in) { heard.push_back(name + (in ? "+" : "-")); });
    };
    listen(input, "A");
    // The id is kept because removeEventListener needs it to drop this one listener later.
    const int32_t id = listen(button, "B");
    tab();
    tab();
    h.tui().focusWidget(&button);  // no change: nothing said
    h.tui().focusWidget(nullptr);
    // Each loss is reported before the matching gain, and the final B- comes from setting the
    // focus to null, where nobody gains it.
    EXPECT_EQ(heard, (std::vector<std::string>{"A+", "A-", "B+", "B-"}));
    button.removeEventListener("focusChanged", id);
    heard.clear();
    h.click(17, 7);
    h.pump();
    EXPECT_TRUE(heard.empty());
    // A listener whose signature does not fit the event is refused when it is added, not when the
    // event fires.
    EXPECT_THROW(button.addEventListener("focusChanged", std::function<void(int)>()),
                 std::invalid_argument);
}

// Typing into a field, then clicking a button whose handler gives the field
// the focus back: the next keys go to the field.
TEST_F(FocusTest, FocusGivenByAClickHandlerIsKeptEvenWhereItWas) {
    // This listener joins the counting one from the fixture, and the count of 1 below shows that
    // both run for the one click.
    button.addEventListener("buttonClicked",
                            std::function<void()>([this] { h.tui().focusWidget(&input); }));
    h.click(8, 7);
    h.pump();
    h.type("ab");
    h.pump();
    h.click(17, 7);
    h.pump();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(focused(), &input);
    h.type("c");
    h.pump();
    // The c lands after ab, so the field kept its text and cursor position while the button was
    // being clicked.
    EXPECT_EQ(input.getText(), "abc");
}

TEST(FocusInScrollWidget, AWidgetTakingTheFocusIsScrolledIntoView) {
    ScreenHarness h(40, 20);
    ScrollWidget area;
    area.setGeometry(Rect(0, 8, 20, 6));  // 18 x 6 cells of content in view
    area.setScrollable(true, false);
    Button top("top", &area);
    top.setGeometry(Rect(0, 0, 5, 1));
    Button low("low", &area);
    // Row 14 is far below the six rows in view, so focusing this button needs a scroll. The
    // smallest offset that shows it is 14 - 6 + 1 = 9.
    low.setGeometry(Rect(0, 14, 5, 1));
    area.show();
    top.show();
    low.show();
    h.tui().focusWidgetByKeyboard(&top);
    EXPECT_EQ(area.getVerticalOffset(), 0);
    h.key(kTab, '\t');
    h.pump();
    ASSERT_EQ(h.tui().getFocusedWidget(), &low);
    EXPECT_EQ(area.getVerticalOffset(), 9);  // row 14 is the view's last row
    h.key(kTab, '\t');
    h.pump();
    // The scroll widget is a stop of its own after its children, so one more Tab is needed before
    // the walk wraps to the top button and scrolls back to 0.
    ASSERT_EQ(h.tui().getFocusedWidget(), &area);
    h.key(kTab, '\t');
    h.pump();
    ASSERT_EQ(h.tui().getFocusedWidget(), &top);
    EXPECT_EQ(area.getVerticalOffset(), 0);
}

// --- text input editing keys ----------------------------------------------

struct EditCase {
    // Also becomes the suffix of the generated test's name, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    int cursor;          // where the cursor starts in "one two  three"
    uint16_t key;        // virtual key
    char ch;             // character the terminal sends
    unsigned modifiers;  // ScreenHarness modifiers
    // If this equals the starting text, the test expects no textChanged event; otherwise it
    // expects exactly one, carrying this text.
    const char* text;    // text afterwards
    int cursorAfter;
};

class EditKeys : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditKeys, EditAndNotifyOnce) {
    const EditCase& c = GetParam();
    ScreenHarness h(40, 12);
    LineTextInput field;
    field.setGeometry(Rect(0, 8, 20, 1));
    field.show();
    field.setText("one two  three");
    // Set after the text because positions are limited to the current text. The listener is added
    // later still, so this preparation is not reported.
    field.setCursorPosition(c.cursor);
    std::vector<std::string> reported;
    field.addEventListener("textChanged",
                           std::function<void(const std::string&)>(
                               [&](const std::string& text) { reported.push_back(text); }));
    h.tui().focusWidget(&field);
    h.key(c.key, c.ch, c.modifiers);
    h.pump();
    EXPECT_EQ(field.getText(), c.text);
    EXPECT_EQ(field.getCursorPosition(), c.cursorAfter);
    // Converted to std::string so that the contents are compared and not two pointers.
    if (std::string(c.text) == "one two  three") {
        EXPECT_TRUE(reported.empty());
    } else {
        EXPECT_EQ(reported, (std::vector<std::string>{c.text}));
    }
}

constexpr unsigned kCtrl = ScreenHarness::Ctrl;
// The text has 14 characters, with two at 4 to 6 and three from 9. Ctrl+W at 9 skips the two
// spaces and removes two, leaving the cursor at 4; at 6 it removes just tw. Ctrl+U deletes back to
// the start and Ctrl+K on to the end. For a Ctrl letter the character is its place in the
// alphabet, such as 21 for U.
INSTANTIATE_TEST_SUITE_P(
    LineTextInput, EditKeys,
    ::testing::Values(EditCase{"Home", 5, 36, 0, 0, "one two  three", 0},
                      EditCase{"End", 5, 35, 0, 0, "one two  three", 14},
                      EditCase{"CtrlA", 5, 65, 1, kCtrl, "one two  three", 0},
                      EditCase{"CtrlE", 5, 69, 5, kCtrl, "one two  three", 14},
                      EditCase{"Delete", 3, 46, 0, 0, "onetwo  three", 3},
                      EditCase{"DeleteAtEnd", 14, 46, 0, 0, "one two  three", 14},
                      EditCase{"CtrlU", 4, 85, 21, kCtrl, "two  three", 0},
                      EditCase{"CtrlUAtStart", 0, 85, 21, kCtrl, "one two  three", 0},
                      EditCase{"CtrlK", 7, 75, 11, kCtrl, "one two", 7},
                      EditCase{"CtrlW", 9, 87, 23, kCtrl, "one three", 4},
                      EditCase{"CtrlWInWord", 6, 87, 23, kCtrl, "one o  three", 4},
                      EditCase{"CtrlWAtStart", 0, 87, 23, kCtrl, "one two  three", 0}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(LineTextInputCursor, PositionIsKeptWithinTheText) {
    ScreenHarness h(40, 12);
    LineTextInput field;
    field.setGeometry(Rect(0, 8, 5, 1));
    field.show();
    field.setText("你好abcdef");
    field.setCursorPosition(-3);
    EXPECT_EQ(field.getCursorPosition(), 0);
    field.setCursorPosition(99);
    // The limit is 8, the number of characters; the text's 12 bytes play no part.
    EXPECT_EQ(field.getCursorPosition(), 8);
    // Moving the cursor keeps it in view.
    h.frame();
    EXPECT_GT(field.getScrollOffset(), 0);
    field.setCursorPosition(1);
    // Position 1 lies left of the scrolled view, so the offset has to come down far enough to show
    // it.
    EXPECT_LE(field.getScrollOffset(), 1);
}

}  // namespace
}  // namespace vellum
