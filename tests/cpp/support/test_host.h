#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/color.h"
#include "core/theme.h"
#include "support/canvas_picture.h"
#include "widgets/scene.h"
#include "widgets/widget_host.h"

namespace vellum::testing {

// A widget host without an engine or a console, for testing how widgets
// draw: a widget tree draws into a bare Canvas, whose cells a test compares
// as short text pictures with colours.
//
//   TestHost host(20, 4);
//   Label label("hello", nullptr);
//   label.setGeometry({1, 1, 6, 1});
//   label.show();                       // a root of this host
//   host.draw();                        // every shown root, bottom first
//   EXPECT_EQ(host.rows(1, 1, 6, 1), (Rows{"hello "}));
//
// The canvas is lent to the widgets only while draw() runs, as the engine
// lends its frame's canvas. The roots and the focus live in the host's
// scene, as in the engine; hover, Alt and the clock are set by the test; a
// nested turn only counts itself.
class TestHost final : public WidgetHost {
public:
    struct Options {
        int16_t radioWidth = 1;  // columns the terminal would give "●" and "○"
        int16_t arrowWidth = 1;  // columns the terminal would give the arrows
    };

    TestHost(int16_t width, int16_t height);
    TestHost(int16_t width, int16_t height, Options options);
    ~TestHost() override;

    // Draws a frame on a blank canvas; the canvas stays readable after.
    void draw();
    const Canvas& canvas() const { return *frame_; }

    // `width` x `height` cells from (x, y), one string per row. The right half
    // of a wide character adds nothing, as on a terminal.
    std::vector<std::string> rows(int x, int y, int width, int height) const;
    // The same cells as one mark per cell, by background or foreground colour;
    // '?' marks a colour the keys do not name.
    std::vector<std::string> backgroundPicture(int x, int y, int width, int height,
                                               const std::vector<ColorKey>& keys) const;
    std::vector<std::string> foregroundPicture(int x, int y, int width, int height,
                                               const std::vector<ColorKey>& keys) const;

    // One cell as a terminal would show it.
    struct Cell {
        std::string text;  // the character; "" for the right half of a wide one
        Color fg;
        Color bg;
    };
    Cell cell(int x, int y) const;

    void setAltPressed(bool pressed) { alt_ = pressed; }
    // The widget the pointer is over, as hit-testing would find it.
    void setHovered(Widget* widget) { hovered_ = widget; }
    void setQuitting(bool quitting) { quitting_ = quitting; }
    int turns() const { return turns_; }

    // The test host's clock, which moves only when the test sets it.
    void setNow(int64_t milliseconds) { now_ = milliseconds; }

    Canvas* getCanvas() override { return lent_; }
    uint16_t width() const override { return width_; }
    uint16_t height() const override { return height_; }
    bool isAltPressed() const override { return alt_; }
    bool isMouseHoverWidget(Widget* widget) override { return widget == hovered_; }
    void processEvents() override { ++turns_; }
    bool isEventLoopShouldQuit() const override { return quitting_; }
    int64_t now() const override { return now_; }
    Scene& scene() override { return scene_; }

private:
    void forgetWidget(Widget* widget) override;

    uint16_t width_;
    uint16_t height_;
    std::unique_ptr<Canvas> frame_;
    Canvas* lent_ = nullptr;
    Scene scene_;
    Widget* hovered_ = nullptr;
    bool alt_ = false;
    bool quitting_ = false;
    int turns_ = 0;
    int64_t now_ = 0;
};

}  // namespace vellum::testing
