#include <gtest/gtest.h>

#include "support/screen_harness.h"
#include "widgets/widget.h"

namespace vellum {
namespace {

struct Recorder : Widget {
    using Widget::Widget;
    std::vector<MouseEventType> types;
    EventProcessResult mouseEvent(const MouseEvent& e) override {
        types.push_back(e.eventType);
        return EventProcessResult::Finished;
    }
};

TEST(TuiFrames, OverlayOnEmptyScreen) {
    ScreenHarness h(30, 8);
    auto rows = h.frame();
    EXPECT_EQ(rows[0], "frameCnt: 1, FPS: 0.00        ");
    EXPECT_EQ(rows[1], "Cursor: (0, 0)                ");
    EXPECT_EQ(rows[2], "30x8                          ");
}

TEST(TuiFrames, ClickAndBackground) {
    ScreenHarness h(30, 10);
    Recorder w;
    w.setGeometry(Rect(2, 7, 4, 2));
    w.setBackgroundColor(Color(0, 0, 200));
    w.show();
    h.click(3, 8);
    h.frame();
    EXPECT_EQ(w.types, (std::vector<MouseEventType>{MouseEventType::LeftButtonDown, MouseEventType::Move, MouseEventType::All, MouseEventType::Click, MouseEventType::LeftButtonUp, MouseEventType::All}));
    EXPECT_EQ(h.cell(3, 8).bg, Color(0, 0, 200));
    EXPECT_EQ(h.region(0, 1, 15, 1)[0], "Cursor: (3, 8) ");
}

}  // namespace
}  // namespace vellum
