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

// The canvas for one frame: a blank canvas of the screen's size, the engine's
// back canvas when it is free (fresh memory every frame costs more than
// drawing the frame). present() makes it the frame the screen shows; a frame
// not presented (also one left by an exception) gives its canvas back.
class FrameCanvas {
public:
    explicit FrameCanvas(Tui& tui);
    ~FrameCanvas();
    FrameCanvas(const FrameCanvas&) = delete;
    FrameCanvas& operator=(const FrameCanvas&) = delete;

    Canvas& get() { return *canvas_; }
    void present();

private:
    Tui& tui_;
    std::unique_ptr<Canvas> canvas_;
};

// One frame: a canvas of the screen's size, the statistics overlay (unless
// turned off), every visible root widget from bottom to top, then the encoded
// frame written to the console in one call. The canvas is the engine's only while it draws.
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
