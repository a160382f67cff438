/*
 * Draws a scene into a canvas owned by the host and reads it back as text, single cells or colour
 * pictures. draw() lends the canvas through lent_ only while the scene draws, and the readers then
 * see that drawing until the next draw() clears it. The constructor sets the measured glyph
 * widths, and the destructor puts them back to 0.
 */
#include "support/test_host.h"

#include <algorithm>

#include "core/utf8.h"
#include "widgets/widget.h"

namespace vellum::testing {

namespace {

// The part of a `length`-cell run from `start` that lies before `limit`.
int clipped(int start, int length, int limit) {
    // With a limit of 40, a run of 5 from 38 gives 2 and a run from 45 gives 0. A negative start
    // is not cut off.
    return std::max(0, std::min(start + length, limit) - start);
}

}  // namespace

TestHost::TestHost(int16_t width, int16_t height) : TestHost(width, height, Options{}) {}

TestHost::TestHost(int16_t width, int16_t height, Options options)
    : width_(uint16_t(width)),
      height_(uint16_t(height)),
      frame_(std::make_unique<Canvas>(uint16_t(width), uint16_t(height))) {
    // What an engine publishes once it has measured the terminal.
    setMeasuredGlyphWidths(options.radioWidth, options.arrowWidth);
}

TestHost::~TestHost() {
    retire();
    setMeasuredGlyphWidths(0, 0);
}

void TestHost::draw() {
    frame_->clear();
    lent_ = frame_.get();
    // The destructor ends the loan even when a widget's draw throws, so lent_ never outlasts this
    // call.
    struct Return {
        Canvas*& lent;
        ~Return() { lent = nullptr; }
    } giveBack{lent_};
    scene_.draw();
}

std::vector<std::string> TestHost::rows(int x, int y, int width, int height) const {
    std::vector<std::string> out;
    for (int row = y; row < y + height && row < frame_->height(); ++row) {
        std::string text;
        for (int col = x; col < x + width && col < frame_->width(); ++col) {
            const Utf8Char& c = frame_->at(col, row).character;
            // The empty half of a wide character adds no bytes, so a row may hold fewer characters
            // than cells.
            text.append(c.bytes, size_t(c.length()));
        }
        out.push_back(std::move(text));
    }
    return out;
}

TestHost::Cell TestHost::cell(int x, int y) const {
    const Pixel& p = frame_->at(x, y);
    return Cell{std::string(p.character.bytes, size_t(p.character.length())), p.foregroundColor,
                p.backgroundColor};
}

std::vector<std::string> TestHost::backgroundPicture(int x, int y, int width, int height,
                                                     const std::vector<ColorKey>& keys) const {
    // colorPicture does no clipping, so the size is cut first to keep the callback inside the
    // right and bottom edges.
    return colorPicture(x, y, clipped(x, width, frame_->width()),
                        clipped(y, height, frame_->height()), keys,
                        [this](int col, int row) { return frame_->at(col, row).backgroundColor; });
}

std::vector<std::string> TestHost::foregroundPicture(int x, int y, int width, int height,
                                                     const std::vector<ColorKey>& keys) const {
    return colorPicture(x, y, clipped(x, width, frame_->width()),
                        clipped(y, height, frame_->height()), keys,
                        [this](int col, int row) { return frame_->at(col, row).foregroundColor; });
}

void TestHost::forgetWidget(Widget* widget) {
    scene_.forget(widget);
    // Without this, hovered_ would keep pointing at a widget that may be about to go away.
    if (hovered_ == widget) hovered_ = nullptr;
}

}  // namespace vellum::testing
