/*
 * Checks how a scene stacks roots, popups and notifications, how a popup's closing is reported,
 * and which widget gets keys and clicks while one is open. The layer tests call the scene
 * directly, while the input tests send events through a screen harness and read what two logging
 * widgets and the close callback wrote to one shared log. That log is cleared between steps, so
 * each check sees only the events of its own step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/key.h"
#include "support/event_log.h"
#include "support/screen_harness.h"
#include "support/test_host.h"
#include "widgets/label.h"
#include "widgets/scene.h"

namespace vellum {
namespace {

using testing::TestHost;
using Rows = std::vector<std::string>;
using Log = std::vector<std::string>;

// Three widgets over the same cells: a root, a popup and a notification.
// Whatever their showing order, the layers stack them root < popup <
// notification, for drawing and for the pointer alike.
TEST(SceneLayers, DrawingAndTheHitTestStackRootsPopupsAndNotifications) {
    TestHost host(12, 3);
    Scene& scene = host.scene();
    // Declared after the host, the labels are destroyed before it and its scene.
    Label note("note", nullptr);
    Label popup("popup", nullptr);
    Label root("root--", nullptr);
    note.setGeometry(Rect(0, 0, 4, 1));
    popup.setGeometry(Rect(0, 0, 5, 1));
    root.setGeometry(Rect(0, 0, 6, 1));
    scene.addNotification(&note);
    scene.openPopup(&popup);
    root.show();
    EXPECT_EQ(scene.roots(), (std::vector<Widget*>{&root}));
    host.draw();
    // Columns 0 to 3 come from the notification, column 4 is the last letter of "popup", and
    // column 5 is the last dash of the root.
    EXPECT_EQ(host.rows(0, 0, 6, 1), (Rows{"notep-"}));
    EXPECT_EQ(scene.widgetAt(0, 0), &note);
    EXPECT_EQ(scene.widgetAt(4, 0), &popup);
    EXPECT_EQ(scene.widgetAt(5, 0), &root);
    EXPECT_EQ(scene.widgetAt(6, 0), nullptr);
    // Raising the root keeps it in its layer.
    scene.raise(&root);
    host.draw();
    EXPECT_EQ(host.rows(0, 0, 6, 1), (Rows{"notep-"}));
    note.hide();
    popup.hide();
    host.draw();
    EXPECT_EQ(host.rows(0, 0, 6, 1), (Rows{"root--"}));
    // Hiding alone takes a widget out of its layer's list.
    EXPECT_TRUE(scene.popups().empty());
    EXPECT_TRUE(scene.notifications().empty());
}

TEST(SceneLayers, APopupClosesOnceWhicheverWayItGoes) {
    TestHost host(12, 3);
    Scene& scene = host.scene();
    Widget popup;
    int closed = 0;
    scene.openPopup(&popup, [&closed] { ++closed; });
    EXPECT_EQ(scene.topPopup(), &popup);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_TRUE(scene.closePopup(&popup));
    EXPECT_FALSE(scene.closePopup(&popup));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(closed, 1);
    // A closed popup can be opened again, with a callback for this opening; of the two hides only
    // the first counts, taking the total from 1 to 2.
    scene.openPopup(&popup, [&closed] { ++closed; });
    popup.hide();
    popup.hide();
    EXPECT_EQ(closed, 2);
    {
        Widget gone;
        scene.openPopup(&gone, [&closed] { ++closed; });
    }
    EXPECT_EQ(scene.topPopup(), nullptr);
    EXPECT_EQ(closed, 2);  // a destroyed popup is dropped, not closed
}

// A popup open over a window: keys go to it first, Escape closes it, and a
// press outside it closes it without reaching what is below.
class PopupInput : public ::testing::Test {
protected:
    PopupInput() {
        window.setGeometry(Rect(0, 8, 30, 6));
        window.show();
        popup.setGeometry(Rect(2, 9, 10, 3));
        popup.result = EventProcessResult::PassDown;
        // The window has the focus before the popup opens, so a key typed after the closing has
        // somewhere to go.
        h.tui().focusWidget(&window);
        h.tui().scene().openPopup(&popup, [this] { log.push_back("closed"); });
    }

    // Members are built in this order and destroyed in reverse: the log must exist before the
    // widgets that write to it and outlive them.
    ScreenHarness h{40, 16};
    Log log;
    LoggingWidget window{log, "W"};
    LoggingWidget popup{log, "P"};
};

TEST_F(PopupInput, KeysGoToThePopupAndEscapeClosesIt) {
    h.type("a");
    h.pump();
    // An empty log would let the loop below pass without checking anything.
    ASSERT_FALSE(log.empty());
    for (const std::string& event : log) EXPECT_EQ(event[0], 'P') << event;
    log.clear();
    h.key(uint16_t(Key::Escape), 27);
    h.pump();
    EXPECT_NE(std::find(log.begin(), log.end(), "closed"), log.end());
    EXPECT_EQ(h.tui().scene().topPopup(), nullptr);
    log.clear();
    h.type("b");
    h.pump();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front()[0], 'W');
}

TEST_F(PopupInput, AClickInsideReachesItAndOneOutsideOnlyClosesIt) {
    h.click(3, 10);
    h.pump();
    // Positions are relative to the widget: 3 - 2 = 1 and 10 - 9 = 1.
    EXPECT_NE(std::find(log.begin(), log.end(), "P Click 1,1"), log.end());
    log.clear();
    // Column 20 lies right of the popup, which ends at column 11, but row 12 is still inside the
    // window, so a press let through would show up in the log.
    h.click(20, 12);
    h.pump();
    EXPECT_EQ(h.tui().scene().topPopup(), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "closed"), log.end());
    for (const std::string& event : log) {
        EXPECT_EQ(event.find("Click"), std::string::npos) << event;
        EXPECT_EQ(event.find("LeftButton"), std::string::npos) << event;
    }
    log.clear();
    h.click(20, 12);
    h.pump();
    EXPECT_NE(std::find(log.begin(), log.end(), "W Click 20,4"), log.end());
}

}  // namespace
}  // namespace vellum
