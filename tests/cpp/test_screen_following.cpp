#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_harness.h"
#include "widgets/dock_layout_widget.h"
#include "widgets/label.h"
#include "widgets/window.h"

using namespace vellum;

// A root set to fill the screen has its size from the first frame on and
// follows every resize; a window set centred stays in the middle; other roots
// keep the engine's usual placing.
TEST(ScreenFollowingTest, FillingAndCentredRootsFollowResizes) {
    ScreenHarness h(80, 24);
    DockLayoutWidget app;
    Label footer("footer");
    app.dock(&footer, Edge::Bottom);
    app.setFillScreen(true);
    app.show();
    Window dialog;
    dialog.setGeometry({0, 0, 10, 4});
    dialog.setCentered(true);
    dialog.show();
    Widget free;
    free.setGeometry({30, 3, 4, 2});
    free.show();

    struct Step {
        int16_t width, height;
    } steps[] = {{80, 24}, {40, 12}, {20, 8}, {80, 24}};
    for (const Step& s : steps) {
        h.device().setWindow(s.width, s.height);
        h.pump();
        h.pump();
        EXPECT_EQ(app.geometry(), Rect(0, 0, s.width, s.height));
        EXPECT_EQ(footer.geometry(), Rect(0, int16_t(s.height - 1), s.width, 1));
        EXPECT_EQ(h.region(0, s.height - 1, 6, 1), (std::vector<std::string>{"footer"})) << s.width;
        EXPECT_EQ(dialog.geometry(),
                  Rect(int16_t((s.width - 10) / 2), int16_t((s.height - 4) / 2), 10, 4));
        if (&s == &steps[0]) {
            EXPECT_EQ(free.geometry(), Rect(30, 3, 4, 2));
        }
    }

    // A window wider than the screen is not pushed past the left edge, and
    // one no longer centred stays where it is.
    h.device().setWindow(8, 8);
    h.pump();
    EXPECT_EQ(dialog.geometry(), Rect(0, 2, 10, 4));
    dialog.setCentered(false);
    h.device().setWindow(40, 12);
    h.pump();
    EXPECT_EQ(dialog.geometry(), Rect(0, 2, 10, 4));
    dialog.centerOnScreen();
    EXPECT_EQ(dialog.geometry(), Rect(15, 4, 10, 4));
    app.setFillScreen(false);
    h.device().setWindow(30, 10);
    h.pump();
    EXPECT_EQ(app.geometry(), Rect(0, 0, 40, 12));
}
