#include "core/color_depth.h"

#include <atomic>
#include <stdexcept>

namespace vellum {

namespace {

// Atomic: an engine may start on another thread than the one drawing widgets.
std::atomic<ColorDepth> depthInForce{ColorDepth::TrueColor};

}  // namespace

void setColorDepthInForce(ColorDepth depth) {
    if (depth != ColorDepth::TrueColor && depth != ColorDepth::Colors256 &&
        depth != ColorDepth::Colors16 && depth != ColorDepth::Monochrome) {
        throw std::invalid_argument("unknown colour depth");
    }
    depthInForce.store(depth, std::memory_order_relaxed);
}

ColorDepth colorDepthInForce() {
    return depthInForce.load(std::memory_order_relaxed);
}

}  // namespace vellum
