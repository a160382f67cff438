/*
 * Checks a button's size, looks, mouse handling and listener errors. Tests of looks draw through
 * TestHost, which needs no engine, while tests of pointer behaviour go through ScreenHarness,
 * where input is queued and takes effect in the next frame(). That is why those tests run a frame
 * between an action and the check that follows it. A few tests call the button directly with no
 * host at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/expect_error.h"
#include "support/screen_harness.h"
#include "support/test_host.h"
#include "support/widget_test_util.h"
#include "widgets/button.h"

using namespace vellum;
using vellum::testing::backgroundPicture;
using vellum::testing::foregroundPicture;
using vellum::testing::TestHost;
using Rows = std::vector<std::string>;

namespace {

// The fill expected from a button at rest, and below it the darker one while it is held under the
// pointer.
const Color kUp{90, 90, 90};
const Color kDown{30, 30, 30};
const Color kWhite{255, 255, 255};
const Color kBlack{0, 0, 0};

const std::vector<vellum::testing::ColorKey> kGreys = {
    {'u', kUp}, {'d', kDown}, {' ', kBlack}, {'w', kWhite}};

}  // namespace

TEST(ButtonTest, MinimumSizeFollowsTextUnlessOverridden) {
    Button wide("你", nullptr);
    // The minimum width is the text's columns plus 2: the character is 2 columns wide, so 4 here,
    // 5 for "abc" and 2 for no text.
    EXPECT_EQ(wide.getMinimumSize().width, 4);
    EXPECT_EQ(wide.getMinimumSize().height, 1);

    struct Case {
        Size set;
        int width, height;
    };
    // A -1 leaves that dimension to the text: {-1, 2} gives width 4 from the text and height 2 as
    // set.
    for (const Case& c : {Case{{10, 3}, 10, 3}, Case{{-1, 2}, 4, 2}, Case{{7, -1}, 7, 1}}) {
        Button b("你", nullptr);
        b.setMinimumSize(c.set);
        EXPECT_EQ(b.getMinimumSize().width, c.width) << c.set.toString();
        EXPECT_EQ(b.getMinimumSize().height, c.height) << c.set.toString();
    }

    // The override stays in force whatever the text becomes.
    Button b;
    EXPECT_EQ(b.getMinimumSize().width, 2);
    // With -1 in both places nothing is overridden, so the width follows the new text: 3 + 2 = 5.
    b.setMinimumSize({-1, -1});
    b.setText("abc");
    EXPECT_EQ(b.getMinimumSize().width, 5);
}

TEST(ButtonTest, TextIsCentredOnAGreyBlock) {
    TestHost h(20, 12);
    Button b("你", nullptr);
    // The text starts (7 - 2) / 2 = 2 columns in, at column 5, and on the middle row, 8. That is
    // the cell whose foreground is checked at the end.
    b.setGeometry({3, 7, 7, 3});
    b.setBackgroundColor(Color(200, 0, 0));  // covered by the grey fill
    b.show();
    h.draw();
    EXPECT_EQ(h.rows(2, 7, 9, 3), (Rows{
                                      "         ",
                                      "   你    ",
                                      "         ",
                                  }));
    // The picture starts one column left of the button and ends one column right of it, so the
    // blank edges show that the fill stays inside the geometry.
    EXPECT_EQ(h.backgroundPicture(2, 7, 9, 3, kGreys), (Rows{
                                                           " uuuuuuu ",
                                                           " uuuuuuu ",
                                                           " uuuuuuu ",
                                                       }));
    EXPECT_EQ(h.cell(5, 8).fg, kWhite);
}

TEST(ButtonTest, TextWiderThanTheButtonIsCutAtACharacterBoundary) {
    TestHost h(20, 12);
    struct Case {
        std::string text;
        int16_t width;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"ab你c", 3, "ab "},   // the wide character would straddle the edge
        {"ab你c", 4, "ab你"},  // it fits exactly
        {"abcdefgh", 5, "abcde"}, {"你好", 3, "你 "}, {"ok", 5, " ok  "},  // (5 - 2) / 2 = 1
    };
    for (const Case& c : cases) {
        Button b(c.text, nullptr);
        b.setGeometry({2, 8, c.width, 1});
        b.show();
        h.draw();
        EXPECT_EQ(h.rows(2, 8, c.width, 1), (Rows{c.shown})) << c.text << " in " << c.width;
        b.hide();
    }
}

TEST(ButtonTest, HeldButtonDarkensOnlyWhileThePointerIsOverIt) {
    ScreenHarness h(20, 12);
    Button b("go", nullptr);
    b.setGeometry({4, 8, 6, 1});
    b.show();
    h.frame();
    // Covers columns 3 to 10, one more on each side than the button's 4 to 9, so a fill that
    // spills over would show.
    auto shade = [&] { return backgroundPicture(h, 3, 8, 8, 1, kGreys)[0]; };
    EXPECT_EQ(shade(), " uuuuuu ");

    // Each step gets a frame of its own. Queued together, the changes would be delivered in one
    // turn and the shades in between could not be seen.
    h.press(5, 8);
    h.frame();
    EXPECT_EQ(shade(), " dddddd ");
    h.move(12, 8);  // out, button still held
    h.frame();
    EXPECT_EQ(shade(), " uuuuuu ");
    h.move(8, 8);  // back in
    h.frame();
    EXPECT_EQ(shade(), " dddddd ");
    h.release(8, 8);
    h.frame();
    EXPECT_EQ(shade(), " uuuuuu ");
}

TEST(ButtonTest, ClickCallsCallbacksInOrderAndStopsThere) {
    ScreenHarness h(20, 12);
    Widget parent;
    parent.setGeometry({0, 7, 20, 4});
    Button b("ok", &parent);
    // Relative to the parent at (0, 7), so on the screen the button covers columns 2 to 7 of row
    // 8, where the clicks at (4, 8) land.
    b.setGeometry({2, 1, 6, 1});
    b.show();
    parent.show();

    std::vector<std::string> log;
    auto listen = [&](const std::string& name) {
        // The name is captured by copy because the string made from the literal is gone once the
        // registration statement ends. The log outlives the callbacks' use and is captured by
        // reference.
        return std::function<void(const MouseEvent&)>([&log, name](const MouseEvent& e) {
            log.push_back(name + " " + std::to_string(int(e.eventType)));
        });
    };
    // Listener ids count up from 1 separately for each event name: the first buttonClicked
    // listener also gets 1, and the second gets 2.
    EXPECT_EQ(b.addEventListener("mouseClicked", listen("button-mouse")), 1);
    EXPECT_EQ(
        b.addEventListener("buttonClicked", std::function<void()>([&] { log.push_back("first"); })),
        1);
    EXPECT_EQ(b.addEventListener("buttonClicked",
                                 std::function<void()>([&] { log.push_back("second"); })),
              2);
    parent.addEventListener("mouseClicked", listen("parent"));

    h.frame();
    h.click(4, 8);
    h.frame();
    // Click is 1; the button finishes it, so the parent never hears of it.
    EXPECT_EQ(log, (Rows{"button-mouse 1", "first", "second"}));

    // The fake clock stands still by itself. Without this step both clicks would happen at the
    // same moment, as in doubleClick().
    h.advanceClock(1000);
    h.click(4, 8);
    h.frame();
    // The second click adds the same three entries again, 3 + 3 = 6.
    EXPECT_EQ(log.size(), 6u);
}

TEST(ButtonTest, ListenersMayDestroyTheButton) {
    ScreenHarness h(20, 12);
    auto b = std::make_unique<Button>("x");
    b->setGeometry({2, 8, 4, 1});
    b->show();
    int clicks = 0;
    b->addEventListener("buttonClicked", std::function<void()>([&] { ++clicks; }));
    // This listener hears the click before the buttonClicked ones are called and destroys the
    // button, so the counter must stay at 0. The harness then has to finish the frame with the
    // clicked widget gone.
    b->addEventListener("mouseEvent", std::function<void(const MouseEvent&)>([&](auto& e) {
                            if (e.eventType == MouseEventType::Click) b.reset();
                        }));
    h.frame();
    h.click(3, 8);
    h.frame();
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(clicks, 0);
}

TEST(ButtonTest, ClickListenerErrors) {
    Button b;
    // The callback arrives as std::any, so its type is checked at run time. Another signature and
    // an empty any are refused with the same message.
    EXPECT_THROW_MESSAGE(b.addEventListener("buttonClicked", std::function<void(int)>()),
                         std::invalid_argument, "回调函数类型错误，期望 std::function<void(void)>");
    EXPECT_THROW_MESSAGE(b.addEventListener("buttonClicked", std::any()), std::invalid_argument,
                         "回调函数类型错误，期望 std::function<void(void)>");
    // buttonClicked can be listened to, but removing a listener by that name is expected to fail
    // with the message for unsupported events.
    EXPECT_THROW_MESSAGE(b.removeEventListener("buttonClicked", 1), std::invalid_argument,
                         "不支持的事件类型");
    EXPECT_THROW_MESSAGE(b.addEventListener("clicked", std::function<void()>()),
                         std::invalid_argument, "不支持的事件类型");
}

TEST(ButtonTest, MouseResultsAndPressedState) {
    Button b;
    b.setGeometry({0, 0, 4, 2});
    MouseEvent e;
    e.leftButtonPressed = true;
    e.eventType = MouseEventType::LeftButtonDown;
    // Called without a host, so only the return values matter: the press is passed on, while the
    // release and the click are finished by the button.
    EXPECT_EQ(b.mouseEvent(e), EventProcessResult::PassDown);
    e.eventType = MouseEventType::LeftButtonUp;
    EXPECT_EQ(b.mouseEvent(e), EventProcessResult::Finished);
    e.eventType = MouseEventType::Click;
    EXPECT_EQ(b.mouseEvent(e), EventProcessResult::Finished);
}
