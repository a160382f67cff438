#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/expect_error.h"
#include "support/screen_harness.h"
#include "widgets/line_text_input.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;

constexpr int16_t kX = 4;
constexpr int16_t kY = 8;
const Color kFieldGrey(200, 200, 200);
const Color kBlack(0, 0, 0);

// A field on screen at (kX, kY), focused by a real click, recording every
// text it reports and reading the harness clock.
class TextInputTest : public ::testing::Test {
protected:
    void SetUp() override { placeField(10); }

    void placeField(int16_t width) {
        field.setGeometry(Rect(kX, kY, width, 1));
        field.addEventListener("textChanged",
                               std::function<void(const std::string&)>(
                                   [this](const std::string& text) { reported.push_back(text); }));
        field.show();
        h.click(kX, kY);
        h.pump();
        ASSERT_EQ(h.tui().getFocusedWidget(), &field);
    }

    void arrow(uint16_t vk) { h.key(vk); }

    ScreenHarness h{40, 12};
    LineTextInput field;
    Rows reported;
};

TEST_F(TextInputTest, InsertsAtTheCursorAndNotifiesOncePerTypedKey) {
    h.type("abc");
    arrow(SpecialVirtualKeyCode::LeftArrow);
    arrow(SpecialVirtualKeyCode::LeftArrow);
    h.type("x");
    h.pump();

    // Two steps left from 3 put the cursor at 1, so x lands after a and the cursor moves to 2. The
    // arrows add no report.
    EXPECT_EQ(field.getText(), "axbc");
    EXPECT_EQ(field.getCursor(), 2);
    EXPECT_EQ(reported, (Rows{"a", "ab", "abc", "axbc"}));
    EXPECT_EQ(h.region(kX, kY, 10, 1), (Rows{"axbc      "}));
    // The block cursor is the cell after x, drawn with the colours swapped.
    EXPECT_EQ(h.cell(kX + 2, kY).bg, kBlack);
    EXPECT_EQ(h.cell(kX + 2, kY).fg, kFieldGrey);
    EXPECT_EQ(h.cell(kX + 1, kY).bg, kFieldGrey);
}

TEST_F(TextInputTest, AMultiByteCharacterArrivesByteByByteAsOneEntry) {
    h.type("a\xE4\xBD\xA0");  // a你
    h.pump();

    ASSERT_EQ(field.getChars().size(), 2u);
    EXPECT_EQ(field.getChars()[1], Utf8Char('\xE4', '\xBD', '\xA0'));
    EXPECT_EQ(field.getCursor(), 2);
    // Listeners hear of the text once the character is whole, never with
    // half of it.
    EXPECT_EQ(reported, (Rows{"a", "a\xE4\xBD\xA0"}));
    EXPECT_EQ(h.region(kX, kY, 3, 1), (Rows{"a\xE4\xBD\xA0"}));
}

TEST_F(TextInputTest, ABrokenCharacterIsReportedOnceTheNextKeyArrives) {
    // A lead byte followed by plain ASCII never becomes whole: the ASCII key
    // notifies, with the broken byte in the text as typed.
    h.type("\xC3z");
    h.pump();
    EXPECT_EQ(reported, (Rows{"\xC3z"}));
}

TEST_F(TextInputTest, AContinuationByteWithNothingBeforeTheCursorIsIgnored) {
    // A continuation byte is joined to the character before the cursor; at position 0 there is
    // none to join.
    h.type("\xBD");
    h.pump();
    EXPECT_EQ(field.getText(), "");
    EXPECT_TRUE(reported.empty());
}

TEST_F(TextInputTest, AFifthByteOfOneCharacterIsDropped) {
    // Four bytes make the character whole, and UTF-8 has no longer form, so the fifth has nowhere
    // to go.
    h.type("\xF0\x9F\x98\x80\x80");
    h.pump();
    ASSERT_EQ(field.getChars().size(), 1u);
    EXPECT_EQ(field.getText(), "\xF0\x9F\x98\x80");
    // Once when the character is whole, once for the byte that was dropped.
    EXPECT_EQ(reported, (Rows{"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}));
}

TEST_F(TextInputTest, BackspaceRemovesBeforeTheCursorAndNotifiesEvenAtTheStart) {
    h.type("ab");
    arrow(SpecialVirtualKeyCode::LeftArrow);
    // The first backspace removes a and leaves the cursor at 0; the second has nothing to remove
    // but still reports "b" again.
    h.key(8, '\b');
    h.key(8, '\b');
    h.pump();
    EXPECT_EQ(field.getText(), "b");
    EXPECT_EQ(field.getCursor(), 0);
    EXPECT_EQ(reported, (Rows{"a", "ab", "b", "b"}));
}

TEST_F(TextInputTest, EnterIsNeitherInsertedNorNotified) {
    h.type("a\n");
    h.pump();
    EXPECT_EQ(field.getText(), "a");
    EXPECT_EQ(reported, (Rows{"a"}));
}

TEST_F(TextInputTest, ArrowsStopAtBothEndsWithoutNotifying) {
    h.type("ab");
    arrow(SpecialVirtualKeyCode::RightArrow);
    h.pump();
    EXPECT_EQ(field.getCursor(), 2);
    for (int i = 0; i < 3; ++i) arrow(SpecialVirtualKeyCode::LeftArrow);
    h.pump();
    EXPECT_EQ(field.getCursor(), 0);
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(TextInputTest, ScrollsByCharactersToKeepTheCursorCellVisible) {
    field.setGeometry(Rect(kX, kY, 5, 1));
    h.type("abcd");
    h.pump();
    // Four characters and the cursor cell just fill 5 columns; from here on each letter typed
    // scrolls by one.
    EXPECT_EQ(field.getScrollOffset(), 0);
    h.type("e");
    h.pump();
    EXPECT_EQ(field.getScrollOffset(), 1);
    h.type("f");
    h.pump();
    EXPECT_EQ(field.getScrollOffset(), 2);
    EXPECT_EQ(h.region(kX, kY, 5, 1), (Rows{"cdef "}));

    for (int i = 0; i < 6; ++i) arrow(SpecialVirtualKeyCode::LeftArrow);
    h.pump();
    EXPECT_EQ(field.getCursor(), 0);
    EXPECT_EQ(field.getScrollOffset(), 0);
    EXPECT_EQ(h.region(kX, kY, 5, 1), (Rows{"abcde"}));
}

TEST_F(TextInputTest, WideCharactersScrollFurtherThanStrictlyNeeded) {
    field.setGeometry(Rect(kX, kY, 5, 1));
    h.type("\xE4\xBD\xA0\xE4\xBD\xA0\xE4\xBD\xA0");  // 你你你: 6 columns
    h.pump();
    // One column too many, yet two characters leave the view.
    EXPECT_EQ(field.getScrollOffset(), 2);
    // Offset 1 would already fit: two wide characters take 4 columns and the cursor the fifth.
    EXPECT_EQ(h.region(kX, kY, 5, 1), (Rows{"\xE4\xBD\xA0   "}));
}

TEST_F(TextInputTest, ClickPlacesTheCursorByColumnsFromTheScrollOffset) {
    // The literal is split because a hex escape takes in the hex digits that follow, and b is one:
    // "\xA0b" would be read as a single escape.
    field.setText(
        "a\xE4\xBD\xA0"
        "b");  // columns: a | 你 你 | b
    struct Case {
        int16_t column;
        int cursor;
    };
    // A click on the right half of the wide character lands before it.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{9, 3}}) {
        h.click(kX + c.column, kY);
        h.pump();
        // Column 3 is b, at index 2; columns 4 and 9 lie past the text and give its end, 3.
        EXPECT_EQ(field.getCursor(), c.cursor) << "column " << c.column;
    }
}

TEST_F(TextInputTest, TheCursorBlinksOnlyWhileFocused) {
    h.type("ab");
    h.pump();
    auto cursorDrawn = [&] { return h.cell(kX + 2, kY).bg == kBlack; };
    EXPECT_TRUE(cursorDrawn());

    h.advanceClock(499);
    h.pump();
    EXPECT_TRUE(cursorDrawn());
    h.advanceClock(1);
    h.pump();
    EXPECT_FALSE(cursorDrawn());
    h.advanceClock(500);
    h.pump();
    EXPECT_TRUE(cursorDrawn());

    // Any key restarts the phase with the cursor visible.
    h.advanceClock(500);
    h.pump();
    EXPECT_FALSE(cursorDrawn());
    arrow(SpecialVirtualKeyCode::RightArrow);
    h.pump();
    EXPECT_TRUE(cursorDrawn());

    h.tui().focusWidget(nullptr);
    for (int i = 0; i < 3; ++i) {
        h.advanceClock(500);
        h.pump();
        EXPECT_FALSE(cursorDrawn());
    }
    // Focus regained without a click: shown on the very next frame.
    h.tui().focusWidget(&field);
    h.pump();
    EXPECT_TRUE(cursorDrawn());
}

TEST_F(TextInputTest, SetTextNotifiesOnlyOnChangeAndPullsTheCursorBack) {
    field.setText("hello");
    EXPECT_EQ(reported, (Rows{"hello"}));
    field.setText("hello");
    EXPECT_EQ(reported.size(), 1u);

    h.key(35);  // End is not a key the field knows: nothing moves
    // Five steps put the cursor at the end, so that the shorter text has to pull it back from 5 to
    // 2.
    for (int i = 0; i < 5; ++i) arrow(SpecialVirtualKeyCode::RightArrow);
    h.pump();
    EXPECT_EQ(field.getCursor(), 5);
    field.setText("hi");
    EXPECT_EQ(field.getCursor(), 2);
    EXPECT_EQ(reported, (Rows{"hello", "hi"}));
}

TEST_F(TextInputTest, BadInputIsRejectedWithItsMessageAndChangesNothing) {
    field.setText("ok");
    EXPECT_THROW_MESSAGE(field.setText("\x80"), std::invalid_argument, "不正确的UTF-8序列");
    EXPECT_EQ(field.getText(), "ok");
    EXPECT_THROW_MESSAGE(field.addEventListener("textChanged", std::function<void(int)>()),
                         std::invalid_argument,
                         "回调函数类型错误，应该为 std::function<void(const std::string&)>");
    EXPECT_THROW_MESSAGE(field.addEventListener("textChanged", std::any()), std::invalid_argument,
                         "回调函数类型错误，应该为 std::function<void(const std::string&)>");
    // The field's own event is not removable; other names reach the base.
    EXPECT_THROW_MESSAGE(field.removeEventListener("textChanged", 1), std::invalid_argument,
                         "不支持的事件类型");
    auto second = field.addEventListener("textChanged",
                                         std::function<void(const std::string&)>([](auto&) {}));
    // The fixture's own listener has id 1, and the rejected registrations used up none.
    EXPECT_EQ(second, 2);
    EXPECT_EQ(field.addEventListener("keyboardEvent",
                                     std::function<void(const KeyboardEvent&)>([](auto&) {})),
              1);
    EXPECT_EQ(field.getMinimumSize().width, 5);
    EXPECT_EQ(field.getMinimumSize().height, 1);
}

TEST_F(TextInputTest, ACallbackThatDestroysTheFieldEndsTheDeliverySafely) {
    // A raw pointer, because the callback itself deletes the field. It counts first and touches no
    // capture after the delete.
    auto* doomed = new LineTextInput();
    doomed->setGeometry(Rect(kX, kY + 2, 10, 1));
    int calls = 0;
    doomed->addEventListener("textChanged",
                             std::function<void(const std::string&)>([&](const std::string&) {
                                 ++calls;
                                 delete doomed;
                             }));
    doomed->addEventListener("textChanged", std::function<void(const std::string&)>(
                                                [&](const std::string&) { ++calls; }));
    doomed->show();
    h.click(kX, kY + 2);
    h.type("ab");
    h.pump();
    // The second listener must not run on the deleted field, and the b typed afterwards has no
    // focused field to reach.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(h.tui().getFocusedWidget(), nullptr);
}

}  // namespace
}  // namespace vellum
