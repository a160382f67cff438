/*
 * Checks radio buttons alone and in exclusive groups: how they are drawn, when they report a
 * change, and who may destroy whom. Drawing tests place widgets on a TestHost and call draw()
 * before reading cells; tests with clicks or a terminal use a ScreenHarness and call pump() before
 * reading results. Many state and lifetime tests need no host and call the widgets directly.
 * Callback order is observed through a shared string vector filled by logTo, so the order in which
 * listeners are registered matters throughout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/expect_error.h"
#include "support/screen_harness.h"
#include "support/test_host.h"
#include "widgets/radio_button.h"
#include "widgets/radio_button_group.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;
using testing::TestHost;

const char* const kUnchecked = "\xE2\x97\x8B";  // ○
const char* const kChecked = "\xE2\x97\x8F";    // ●

// The callback keeps a reference to log but its own copy of name, so the vector must still exist
// whenever the button reports a change, while a temporary name is fine.
std::function<void(bool)> logTo(std::vector<std::string>& log, const std::string& name) {
    return [&log, name](bool checked) { log.push_back(name + (checked ? " on" : " off")); };
}

TEST(RadioButtonDrawing, TheGlyphTakesTheMeasuredWidthAndTheTextFollowsIt) {
    for (int16_t radioWidth : {1, 2}) {
        TestHost::Options options;
        options.radioWidth = radioWidth;
        TestHost h(30, 10, options);
        RadioButton a("alpha");
        RadioButton b("beta");
        a.setGeometry(Rect(2, 7, 10, 1));
        b.setGeometry(Rect(2, 8, 10, 1));
        a.setChecked(true);
        a.show();
        b.show();
        h.draw();
        // A wide glyph's right half reads as nothing, so only the padding differs.
        EXPECT_EQ(h.rows(2, 7, 10, 2),
                  (Rows{std::string(kChecked) + "alpha" + std::string(10 - 5 - radioWidth, ' '),
                        std::string(kUnchecked) + "beta" + std::string(10 - 4 - radioWidth, ' ')}))
            << "radio width " << radioWidth;
        // The first text cell sits directly after the glyph, at column 3 or 4 depending on the
        // measured width.
        EXPECT_EQ(h.cell(2 + radioWidth, 7).fg, Color(255, 255, 255));
    }
}

// The same through the engine and a terminal: the frame encoder reads the
// widths the engine measured, so the text after a wide glyph lands where the
// terminal puts it.
TEST(RadioButtonOnATerminal, TheEncoderWritesTheGlyphInTheMeasuredWidth) {
    for (int16_t radioWidth : {1, 2}) {
        ScreenHarness::Options options;
        options.radioWidth = radioWidth;
        ScreenHarness h(30, 10, options);
        RadioButton a("alpha");
        a.setGeometry(Rect(2, 7, 10, 1));
        a.setChecked(true);
        a.show();
        h.pump();
        EXPECT_EQ(h.region(2, 7, 10, 1),
                  (Rows{std::string(kChecked) + "alpha" + std::string(10 - 5 - radioWidth, ' ')}))
            << "radio width " << radioWidth;
    }
}

TEST(RadioButtonDrawing, KeepsTheBackgroundUnderItAndWrapsATallButton) {
    TestHost h(30, 10);
    Widget panel;
    panel.setGeometry(Rect(0, 6, 20, 4));
    panel.setBackgroundColor(Color(0, 0, 120));
    panel.show();
    RadioButton r("abcdef", &panel);
    // Relative to the panel at (0, 6), so the button covers screen columns 1-4 of rows 7 and 8.
    r.setGeometry(Rect(1, 1, 4, 2));
    r.show();
    h.draw();
    // The glyph and "abc" fill the four columns of the first row. The rest wraps to a row indented
    // by the glyph's one column, which keeps the text aligned.
    EXPECT_EQ(h.rows(1, 7, 4, 2), (Rows{std::string(kUnchecked) + "abc", " def"}));
    // One cell from each row, the glyph's and one in the wrapped text, because both must let the
    // panel's colour through.
    EXPECT_EQ(h.cell(1, 7).bg, Color(0, 0, 120));
    EXPECT_EQ(h.cell(3, 8).bg, Color(0, 0, 120));
}

TEST(RadioButtonState, MinimumSizeCountsTheTextPlusThree) {
    RadioButton r;
    // The last character takes three bytes but two columns, giving 3 + 2 = 5 and a minimum width
    // of 5 + 3 = 8.
    r.setText("abc\xE4\xBD\xA0");  // 5 columns
    EXPECT_EQ(r.getMinimumSize().width, 8);
    EXPECT_EQ(r.getMinimumSize().height, 1);
}

TEST(RadioButtonState, ClicksCheckButNeverUncheck) {
    ScreenHarness h(30, 10);
    RadioButton r("opt");
    r.setGeometry(Rect(2, 7, 6, 1));
    r.show();
    std::vector<std::string> log;
    r.addEventListener("checkedChanged", logTo(log, "r"));
    int mouseListenerCalls = 0;
    r.addEventListener("mouseEvent", std::function<void(const MouseEvent&)>(
                                         [&](const MouseEvent&) { ++mouseListenerCalls; }));
    h.click(3, 7);
    // This click lands on a button that is already checked: it must neither toggle it back nor add
    // a second "r on" to the log.
    h.click(3, 7);
    h.pump();
    EXPECT_TRUE(r.isChecked());
    EXPECT_EQ(log, (std::vector<std::string>{"r on"}));
    // The button takes clicks without running the base mouse listeners.
    EXPECT_EQ(mouseListenerCalls, 0);
}

TEST(RadioButtonState, SetCheckedNotifiesOnlyRealChangesAndListenersCanBeRemoved) {
    RadioButton r;
    std::vector<std::string> log;
    int first = r.addEventListener("checkedChanged", logTo(log, "first"));
    int second = r.addEventListener("checkedChanged", logTo(log, "second"));
    // Ids are counted per button and start at 1.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // A new button is already unchecked, so this call reports nothing; neither does the second
    // setChecked(true) below.
    r.setChecked(false);
    r.setChecked(true);
    r.setChecked(true);
    r.removeEventListener("checkedChanged", first);
    // An unknown id is ignored, unlike an unknown event name, which throws at the end of this
    // test.
    r.removeEventListener("checkedChanged", 99);
    r.setChecked(false);
    EXPECT_EQ(log, (std::vector<std::string>{"first on", "second on", "second off"}));

    // The callback's signature is checked at run time: a std::function<void()> is refused even
    // though it is empty.
    EXPECT_THROW_MESSAGE(r.addEventListener("checkedChanged", std::function<void()>()),
                         std::invalid_argument,
                         "回调函数类型错误，应该为 std::function<void(bool)>");
    EXPECT_THROW_MESSAGE(r.removeEventListener("buttonClicked", 1), std::invalid_argument,
                         "不支持的事件类型");
}

// A, B and C in one group, each logging its changes.
class RadioGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        int16_t y = 7;
        for (auto* button : {&a, &b, &c}) {
            button->setGeometry(Rect(2, y++, 8, 1));
            button->show();
            // y was already incremented above, so A on row 7 is added with 8, B with 9 and C with
            // 10.
            group.addButton(button, y);
        }
        // Added after addButton so that the group's callback comes first on each button. The
        // expected log orders and the ids in the tests below depend on this.
        a.addEventListener("checkedChanged", logTo(log, "A"));
        b.addEventListener("checkedChanged", logTo(log, "B"));
        c.addEventListener("checkedChanged", logTo(log, "C"));
    }

    // Members are destroyed in reverse order, so the group goes before its buttons and the harness
    // outlives them all.
    ScreenHarness h{30, 12};
    RadioButton a{"A"}, b{"B"}, c{"C"};
    RadioButtonGroup group;
    std::vector<std::string> log;
};

TEST_F(RadioGroupTest, ClickingOneUnchecksTheCheckedOneOnly) {
    a.setChecked(true);
    // Drops the "A on" from the preparation, leaving only what the click causes.
    log.clear();
    h.click(3, 8);  // B
    h.pump();
    // The group registered first, so A hears of it before B's own callback.
    EXPECT_EQ(log, (std::vector<std::string>{"A off", "B on"}));
    EXPECT_EQ(group.getCheckedButton(), &b);
    EXPECT_FALSE(a.isChecked());
    EXPECT_FALSE(c.isChecked());
    // Column 2 holds the glyphs of the three buttons, one per row.
    EXPECT_EQ(h.region(2, 7, 1, 3), (Rows{kUnchecked, kChecked, kUnchecked}));
}

TEST_F(RadioGroupTest, UncheckingTheCheckedButtonLeavesNoneChecked) {
    b.setChecked(true);
    // A group does not insist on a choice: unchecking the current button selects no replacement.
    b.setChecked(false);
    EXPECT_EQ(group.getCheckedButton(), nullptr);
}

TEST_F(RadioGroupTest, ARemovedButtonNoLongerExcludesButKeepsItsOwnCallbacks) {
    a.setChecked(true);
    // Must detach only the group's callback from B; the logging one from SetUp has to survive.
    group.removeButton(&b);
    log.clear();
    b.setChecked(true);
    EXPECT_TRUE(a.isChecked());
    EXPECT_EQ(log, (std::vector<std::string>{"B on"}));
    EXPECT_EQ(group.getButtons(), (std::vector<RadioButton*>{&a, &c}));
    // Its id was handed out after the group's, which stays unused.
    EXPECT_EQ(b.addEventListener("checkedChanged", std::function<void(bool)>([](bool) {})), 3);
}

TEST_F(RadioGroupTest, ADestroyedGroupLeavesOnlyTheOtherCallbacks) {
    auto* extra = new RadioButtonGroup();
    extra->addButton(&a, 1);
    extra->addButton(&c, 2);
    // A and C now belong to two groups. Deleting this one has to take its callbacks off both
    // buttons, or the next change would call into freed memory.
    delete extra;
    a.setChecked(true);
    log.clear();
    c.setChecked(true);
    // Only the fixture's group is left to exclude: A is unchecked once.
    EXPECT_EQ(log, (std::vector<std::string>{"A off", "C on"}));
}

TEST_F(RadioGroupTest, AButtonAddedTwiceIsListedTwiceAndRemovedOnceAtATime) {
    group.addButton(&a, 9);
    EXPECT_EQ(group.getButtons(), (std::vector<RadioButton*>{&a, &b, &c, &a}));
    group.removeButton(&a);
    // Removal takes the first matching entry, so the A at the end of the list stays.
    EXPECT_EQ(group.getButtons(), (std::vector<RadioButton*>{&b, &c, &a}));
    b.setChecked(true);
    // The entry that is left must still exclude, so checking A unchecks B.
    a.setChecked(true);
    EXPECT_FALSE(b.isChecked());
}

TEST_F(RadioGroupTest, CallbacksAfterTheGroupsSeeTheOthersAlreadyUnchecked) {
    a.setChecked(true);
    // Starts as true so that the test also fails if the listener never runs.
    bool aStillChecked = true;
    b.addEventListener("checkedChanged",
                       std::function<void(bool)>([&](bool) { aStillChecked = a.isChecked(); }));
    b.setChecked(true);
    EXPECT_FALSE(aStillChecked);
}

TEST(RadioGroupLifetime, AButtonDestroyedInsideTheGroupLeavesIt) {
    // Declared before the buttons, so it outlives them and each button is destroyed while the
    // group still exists.
    RadioButtonGroup group;
    RadioButton a("A");
    auto b = std::make_unique<RadioButton>("B");
    RadioButton c("C");
    group.addButton(&a, 1);
    group.addButton(b.get(), 2);
    group.addButton(b.get(), 3);
    group.addButton(&c, 4);
    b->setChecked(true);
    // B is listed twice and is the checked one. Its destruction must clear both entries and leave
    // no pointer to it as the checked button.
    b.reset();
    EXPECT_EQ(group.getButtons(), (std::vector<RadioButton*>{&a, &c}));
    EXPECT_EQ(group.getCheckedButton(), nullptr);
    // The remaining buttons must still exclude each other after the list has shrunk.
    a.setChecked(true);
    c.setChecked(true);
    EXPECT_FALSE(a.isChecked());
    EXPECT_EQ(group.getCheckedButton(), &c);
}

TEST(RadioGroupLifetime, AGroupDestroyedBeforeItsButtonsLeavesNoCallbackBehind) {
    RadioButton a("A"), b("B");
    {
        RadioButtonGroup group;
        group.addButton(&a, 1);
        group.addButton(&b, 2);
        a.setChecked(true);
    }
    // With the group gone, nothing links the two buttons, so A stays checked.
    b.setChecked(true);
    EXPECT_TRUE(a.isChecked());
}

TEST(RadioGroupLifetime, ACallbackMayDestroyTheGroupWhileItExcludes) {
    RadioButton a("A"), b("B"), c("C");
    // Held by a raw pointer because the callback below deletes it in the middle of the test.
    auto* group = new RadioButtonGroup();
    for (auto* button : {&a, &b, &c}) group->addButton(button, 0);
    a.setChecked(true);
    // A's own callback, run while the group unchecks it, destroys the group,
    // which then must not go on to C (the sanitizer build sees any access).
    a.addEventListener("checkedChanged", std::function<void(bool)>([&](bool checked) {
                           if (!checked) delete group;
                       }));
    // Checking B runs the group's callback, which unchecks A, whose own callback deletes the
    // group; control then returns into the group's code. A is unchecked just once, so there is a
    // single delete.
    b.setChecked(true);
    EXPECT_FALSE(a.isChecked());
    EXPECT_TRUE(b.isChecked());
    // No group is left to exclude, so B and C can be checked together.
    c.setChecked(true);
    EXPECT_TRUE(b.isChecked());
}

}  // namespace
}  // namespace vellum
