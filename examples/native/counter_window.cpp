#include "examples/native/counter_window.h"

#include <functional>
#include <string>

#include "core/color.h"
#include "core/events.h"
#include "core/pixel.h"
#include "core/rect.h"

namespace vellum::demo {

CounterWindow::CounterWindow() {
    setTitle("Layout");
    fill_.show();
    layout_.show();

    // The label spans the layout's width and keeps the one row it is given.
    countLabel_.setWordWrap(false);
    countLabel_.alignTextToRowCenter(true);
    countLabel_.setHorizontalSizePolicy(SizePolicy::Expanding);
    countLabel_.setGeometry(Rect(0, 0, 1, 1));
    countLabel_.show();

    // As wide as its text needs, centred by the layout.
    button_.setHorizontalSizePolicy(SizePolicy::Shrink);
    button_.setVerticalSizePolicy(SizePolicy::Shrink);
    button_.addEventListener("buttonClicked", std::function<void()>([this] { countClick_(); }));
    button_.show();

    // The table sizes itself to its text at every setCell; the layout keeps
    // that size (both policies stay Fixed) and centres it.
    table_.setSize(2, 2);
    table_.setCell(0, 0, "Widget");
    table_.setCell(0, 1, "Clicks");
    table_.setCell(1, 0, "Button");
    table_.setCell(1, 1, "0");
    table_.show();

    paintPicture_();
    picture_.show();
}

void CounterWindow::countClick_() {
    ++clicks_;
    const std::string count = std::to_string(clicks_);
    countLabel_.setText("Clicks: " + count);
    table_.setCell(1, 1, count);
}

// Three colour ramps with a caption on the middle one.
void CounterWindow::paintPicture_() {
    const std::string caption = " Canvas drawing ";
    const int width = int(caption.size());
    picture_.setSize(width, 3);
    picture_.setGeometry(Rect(0, 0, int16_t(width), 3));
    for (int x = 0; x < width; ++x) {
        const auto step = uint8_t(x * 255 / (width - 1));
        const Color sunset(255, uint8_t(60 + step / 2), 0);
        const Color meadow(0, uint8_t(110 + step / 3), uint8_t(step / 2));
        const Color sea(uint8_t(step / 2), 0, uint8_t(140 + step / 3));
        picture_.setPixel(x, 0, Pixel(sunset, sunset, Utf8Char(' ')));
        picture_.setPixel(x, 1, Pixel(Color(255, 255, 255), meadow, Utf8Char(caption[size_t(x)])));
        picture_.setPixel(x, 2, Pixel(sea, sea, Utf8Char(' ')));
    }
}

}  // namespace vellum::demo
