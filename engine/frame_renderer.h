#pragma once

#include <cstdint>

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

// One frame: a canvas of the screen's size, the statistics overlay, every
// visible root widget from bottom to top, then the encoded frame written to
// the console in one call. The canvas is the engine's only while it draws.
void renderFrame(Tui& tui);

// Writes `canvas` to the console with its top-left cell at (originX, originY).
void encodeFrame(Tui& tui, const Canvas& canvas, int originX, int originY);

}  // namespace vellum
