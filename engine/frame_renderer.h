#pragma once

#include <cstdint>
#include <memory>

#include "core/canvas.h"

namespace vellum {

class Tui;

// Counters behind the statistics overlay.
struct FrameStatistics {
    int32_t frameCount = 0;
    int32_t framesSinceFps = 0;
    double fps = 0.0;
    int64_t lastFpsTime = 0;  // wall-clock milliseconds
};

// The canvas for one frame: a blank canvas of the screen's size. Its storage
// is the previous frame's when the size is unchanged and no other frame holds
// it, since fresh memory every frame costs more than drawing the frame; it
// goes back when the frame ends, also by an exception.
class FrameCanvas {
public:
    explicit FrameCanvas(Tui& tui);
    ~FrameCanvas();
    FrameCanvas(const FrameCanvas&) = delete;
    FrameCanvas& operator=(const FrameCanvas&) = delete;

    Canvas& get() { return *canvas_; }
    // Trades the frame's canvas for another (the frame last presented).
    void swap(std::unique_ptr<Canvas>& other) { canvas_.swap(other); }

private:
    Tui& tui_;
    std::unique_ptr<Canvas> canvas_;
};

// One frame: a canvas of the screen's size, the statistics overlay, every
// visible root widget from bottom to top, then the encoded frame written to
// the console in one call. The canvas is the engine's only while it draws.
// An efficient engine writes only what differs from the frame the screen
// shows (nothing when nothing does), and the whole frame after the screen was
// erased or changed size.
void renderFrame(Tui& tui);

// The drawing part of a frame: counts it, then paints the statistics overlay
// and every visible root widget on `canvas`, which the engine lends to the
// widgets (getCanvas) for the time.
void paintFrame(Tui& tui, Canvas& canvas);

// Writes `canvas` to the console with its top-left cell at (originX, originY).
void encodeFrame(Tui& tui, const Canvas& canvas, int originX, int originY);

}  // namespace vellum
