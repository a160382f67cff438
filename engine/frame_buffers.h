#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "core/canvas.h"

namespace vellum {

// The two frames of presenting: the one the screen shows (front) and the one
// being drawn (back). A frame is drawn on the back canvas, compared with the
// front one when only changes are written, and then the two trade places,
// so steady frames of one size reuse the same two blocks of memory.
class FrameBuffers {
public:
    // A blank canvas of width x height for a new frame: the back canvas when
    // it is free and of that size. A frame drawn while another is being drawn
    // (a loop run from inside a draw) gets a fresh one.
    std::unique_ptr<Canvas> takeBack(uint16_t width, uint16_t height) {
        std::unique_ptr<Canvas> canvas = std::move(back_);
        if (canvas && canvas->width() == width && canvas->height() == height) {
            canvas->clear();
            return canvas;
        }
        return std::make_unique<Canvas>(width, height);
    }
    // The drawn frame is now on the screen: it becomes the front canvas, and
    // the old front the next back canvas.
    void present(std::unique_ptr<Canvas> drawn) { back_ = std::exchange(front_, std::move(drawn)); }
    // A frame that was not presented (a widget threw) gives its canvas back.
    void giveBack(std::unique_ptr<Canvas> canvas) {
        if (!back_) back_ = std::move(canvas);
    }
    // What the screen shows, or none before the first frame.
    const Canvas* front() const { return front_.get(); }

    // The canvas the widgets draw on while a frame is drawn (getCanvas).
    Canvas* drawing = nullptr;

private:
    std::unique_ptr<Canvas> front_;
    std::unique_ptr<Canvas> back_;
};

}  // namespace vellum
