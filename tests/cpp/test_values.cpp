/*
 * Pins the visible behaviour of the small value types the engine passes around: component order
 * and bounds checks of colours, half-open hit testing of rectangles, the text forms from
 * toString(), and the defaults of sizes, pixels and input events. The tests use no fixture and
 * build their objects locally, so they can run in any order. Expected strings and enumeration
 * numbers are written out as literals, so changing one of them in the code fails here.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/color.h"
#include "core/events.h"
#include "core/pixel.h"
#include "core/rect.h"
#include "core/size.h"
#include "support/expect_error.h"

namespace vellum {
namespace {

TEST(Color, DefaultIsBlackAndComponentsAreStoredInOrder) {
    // Three bytes means one byte per component, with no padding and no further member.
    EXPECT_EQ(sizeof(Color), 3u);
    Color black;
    EXPECT_EQ(black, Color(0, 0, 0));
    EXPECT_EQ(black.toString(), "Color(0, 0, 0)");

    Color c(1, 2, 3);
    EXPECT_EQ(c.r(), 1);
    EXPECT_EQ(c.g(), 2);
    EXPECT_EQ(c.b(), 3);
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(c[2], 3);
    EXPECT_EQ(Color(255, 0, 0).toString(), "Color(255, 0, 0)");
}

TEST(Color, SettersChangeOnlyTheirComponent) {
    Color c(1, 2, 3);
    c.setR(10);
    EXPECT_EQ(c, Color(10, 2, 3));
    c.setG(20);
    EXPECT_EQ(c, Color(10, 20, 3));
    c.setB(30);
    EXPECT_EQ(c, Color(10, 20, 30));
    c.setRGB(7, 8, 9);
    EXPECT_EQ(c, Color(7, 8, 9));
    // Indexing a non-const colour yields a reference, so this writes the green component in place.
    c[1] = 200;
    EXPECT_EQ(c, Color(7, 200, 9));
    EXPECT_NE(Color(1, 2, 3), Color(1, 2, 4));
}

TEST(Color, IndexPastBlueThrowsAndLeavesTheColour) {
    Color c(1, 2, 3);
    const Color& constant = c;
    // 3 is the first index past blue and 0xFFFFFFFF is what -1 becomes as a 32-bit unsigned, so
    // both ends of the invalid range are tried, through a mutable and a const reference.
    for (unsigned index : {3u, 4u, 255u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(index);
        EXPECT_THROW_MESSAGE(c[index], std::out_of_range, "Color index out of range");
        EXPECT_THROW_MESSAGE(constant[index], std::out_of_range, "Color index out of range");
    }
    EXPECT_EQ(c, Color(1, 2, 3));
}

TEST(Rect, PointInsideIncludesLeftTopEdgesOnly) {
    struct Case {
        Rect rect;
        int16_t px, py;
        bool inside;
    };
    // A rectangle is x, y, width, height, and a point is inside when x <= px < x + width, and
    // likewise for y. Rect(0, 0, 3, 2) covers columns 0 to 2 and rows 0 to 1, so (2, 1) is in
    // while (3, 0) and (0, 2) are out. A zero or negative extent contains nothing, not even its
    // own origin.
    const Case cases[] = {
        {Rect(0, 0, 3, 2), 0, 0, true},
        {Rect(0, 0, 3, 2), 2, 1, true},
        {Rect(0, 0, 3, 2), 3, 0, false},
        {Rect(0, 0, 3, 2), 0, 2, false},
        {Rect(0, 0, 3, 2), -1, 0, false},
        {Rect(5, 5, 0, 4), 5, 5, false},
        {Rect(5, 5, 4, -1), 5, 5, false},
        {Rect(-2, -2, 3, 3), -2, 0, true},
        // Reaches past 32767: the sum must not wrap into negative numbers.
        {Rect(32760, 0, 100, 1), 32765, 0, true},
        {Rect(32760, 0, 100, 1), 32767, 0, true},
        {Rect(0, 32000, 1, 32000), 0, 32767, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.toString() + " point " + std::to_string(c.px) + "," +
                     std::to_string(c.py));
        // For the rectangle starting at 32760 the right edge is 32860; kept in 16 bits that would
        // be -32676, and both points would be rejected.
        EXPECT_EQ(c.rect.isPointInRect(c.px, c.py), c.inside);
    }
}

TEST(Rect, EqualityAndTextForm) {
    EXPECT_EQ(Rect(1, 2, 3, 4), Rect(1, 2, 3, 4));
    EXPECT_FALSE(Rect(1, 2, 3, 4) == Rect(1, 2, 3, 5));
    EXPECT_EQ(Rect(), Rect(0, 0, 0, 0));
    EXPECT_EQ(Rect(-2, 0, 10, 3).toString(), "Rect(-2, 0, 10, 3)");
    EXPECT_EQ(Rect(-32768, 32767, -1, 0).toString(), "Rect(-32768, 32767, -1, 0)");
}

TEST(Size, DefaultAndTextForm) {
    EXPECT_EQ(Size().toString(), "Size(0, 0)");
    EXPECT_EQ(Size(1, 2).toString(), "Size(1, 2)");
    // 100000 does not fit in 16 bits, so a size needs wider fields than the 16-bit points tested
    // against Rect.
    EXPECT_EQ(Size(-5, 100000).toString(), "Size(-5, 100000)");
}

TEST(Pixel, DefaultIsWhiteOnBlackSpace) {
    Pixel p;
    EXPECT_EQ(p.foregroundColor, Color(255, 255, 255));
    EXPECT_EQ(p.backgroundColor, Color(0, 0, 0));
    // The default is a real space, which is not the same as the empty Utf8Char(), whose text form
    // has nothing between the quotes.
    EXPECT_EQ(p.character, Utf8Char(' '));
    EXPECT_EQ(p.toString(), "Pixel(char=' ')");
}

TEST(Pixel, TextFormShowsOnlyTheCharacter) {
    EXPECT_EQ(Pixel(Color(1, 2, 3), Color(4, 5, 6), Utf8Char('A')).toString(), "Pixel(char='A')");
    EXPECT_EQ(Pixel(Color(), Color(), Utf8Char('\xE4', '\xBD', '\xA0')).toString(),
              "Pixel(char='你')");
    EXPECT_EQ(Pixel(Color(), Color(), Utf8Char('\xF0', '\x9F', '\x98', '\x80')).toString(),
              "Pixel(char='😀')");
    // The right half of a wide character has no text of its own.
    EXPECT_EQ(Pixel(Color(), Color(), Utf8Char()).toString(), "Pixel(char='')");
}

TEST(Events, DefaultsAreZeroMoveAndKeyDown) {
    MouseEvent m;
    EXPECT_EQ(m.eventType, MouseEventType::Move);
    EXPECT_EQ(m.x, 0);
    EXPECT_EQ(m.y, 0);
    EXPECT_FALSE(m.leftButtonPressed);
    EXPECT_FALSE(m.rightButtonPressed);
    EXPECT_EQ(m.drag_lastX, 0);
    EXPECT_EQ(m.drag_lastY, 0);
    EXPECT_EQ(m.drag_beginX, 0);
    EXPECT_EQ(m.drag_beginY, 0);

    KeyboardEvent k;
    EXPECT_FALSE(k.ctrlPressed || k.shiftPressed || k.altPressed);
    EXPECT_TRUE(k.pressedKeys.empty());
    EXPECT_EQ(k.keyChar, 0);
    EXPECT_EQ(k.virtualKeyCode, 0);
    EXPECT_EQ(k.eventType, KeyboardEventType::KeyDown);
}

TEST(Events, KeyboardEventCopyOwnsItsOwnList) {
    KeyboardEvent a;
    a.pressedKeys = {'x', 'y'};
    KeyboardEvent b = a;
    // Growing the copy must not reach the original, as it would if both events shared one list.
    b.pressedKeys.push_back('z');
    EXPECT_EQ(a.pressedKeys, (std::vector<char>{'x', 'y'}));
    EXPECT_EQ(b.pressedKeys, (std::vector<char>{'x', 'y', 'z'}));
}

TEST(Events, EnumerationValuesMatchTheDocumentedNumbers) {
    EXPECT_EQ(int(MouseEventType::Leave), 10);
    EXPECT_EQ(int(MouseEventType::All), 11);
    EXPECT_EQ(int(MouseEventType::WheelDown), 9);
    EXPECT_EQ(int(KeyboardEventType::All), 4);
    EXPECT_EQ(int(KeyboardEventType::SpecialInput), 3);
    EXPECT_EQ(int(EventProcessResult::Finished), 1);
    EXPECT_EQ(int(SizePolicy::Shrink), 2);
    EXPECT_EQ(int(InputEvent::Type::Keyboard), 1);
    EXPECT_EQ(SpecialVirtualKeyCode::LeftArrow, 37);
    EXPECT_EQ(SpecialVirtualKeyCode::DownArrow, 40);
}

}  // namespace
}  // namespace vellum
