#include "engine/frame_renderer.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/theme.h"
#include "engine/tui.h"
#include "engine/tui_state.h"
#include "widgets/widget.h"

namespace vellum {

namespace {

constexpr int16_t kOverlayWidth = 50;
constexpr int kRampLength = 27;

void countFrame(FrameStatistics& stats, int64_t now) {
    stats.frameCount += 1;
    stats.framesSinceFps += 1;
    if (now - stats.lastFpsTime >= 1000) {
        stats.fps = stats.framesSinceFps * 1000.0 / double(now - stats.lastFpsTime);
        stats.lastFpsTime = now;
        stats.framesSinceFps = 0;
    }
}

void drawOverlay(Canvas& canvas, const Tui::State& st) {
    const Color white(255, 255, 255);
    char line[96];
    std::snprintf(line, sizeof line, "frameCnt: %d, FPS: %.2f", st.statistics.frameCount,
                  st.statistics.fps);
    canvas.drawText(Rect(0, 0, kOverlayWidth, 1), line, white);
    std::snprintf(line, sizeof line, "Cursor: (%d, %d)", st.decoder.mouseX(), st.decoder.mouseY());
    canvas.drawText(Rect(0, 1, kOverlayWidth, 1), line, white);
    std::snprintf(line, sizeof line, "%dx%d", st.screenWidth, st.screenHeight);
    canvas.drawText(Rect(0, 2, kOverlayWidth, 1), line, white);

    for (int i = 0; i < kRampLength; ++i) {
        const auto c = uint8_t(std::min(10 * i, 255));
        canvas.fill(Rect(int16_t(i), 3, 1, 1), Color(c, 0, 0));
        canvas.fill(Rect(int16_t(i), 4, 1, 1), Color(0, c, 0));
        canvas.fill(Rect(int16_t(i), 5, 1, 1), Color(0, 0, c));
    }
}

// Hands the frame's canvas to the engine while it draws and takes it back
// afterwards, also when a widget throws. A frame rendered from inside another
// one's drawing restores the outer canvas rather than leaving none.
class CanvasLease {
public:
    CanvasLease(Tui::State& st, Canvas& canvas) : st_(st), previous_(st.canvas) {
        st.canvas = &canvas;
    }
    ~CanvasLease() { st_.canvas = previous_; }
    CanvasLease(const CanvasLease&) = delete;
    CanvasLease& operator=(const CanvasLease&) = delete;

private:
    Tui::State& st_;
    Canvas* previous_;
};

}  // namespace

FrameCanvas::FrameCanvas(Tui& tui) : tui_(tui) {
    Tui::State& st = stateOf(tui);
    const auto width = uint16_t(st.screenWidth);
    const auto height = uint16_t(st.screenHeight);
    if (st.spareCanvas && st.spareCanvas->width() == width && st.spareCanvas->height() == height) {
        canvas_ = std::move(st.spareCanvas);
        canvas_->clear();
    } else {
        if (st.spareCanvas) st.spareCanvas.reset();  // the screen changed size
        canvas_ = std::make_unique<Canvas>(width, height);
    }
}

FrameCanvas::~FrameCanvas() {
    Tui::State& st = stateOf(tui_);
    if (!st.spareCanvas) st.spareCanvas = std::move(canvas_);
}

void renderFrame(Tui& tui) {
    Tui::State& st = stateOf(tui);
    FrameCanvas canvas(tui);
    if (!st.options.efficient) {
        st.session.clearConsole(false);
        paintFrame(tui, canvas.get());
        encodeFrame(tui, canvas.get(), 0, 0);
        return;
    }
    paintFrame(tui, canvas.get());
    // The frame count and rate change every frame and do not make a frame
    // count as changed.
    static const Rect overlayText(0, 0, kOverlayWidth, 3);
    std::string_view bytes;
    bool changed = true;
    if (st.session.takeCleared() || !st.lastPresented) {
        bytes = st.encoder.encode(canvas.get(), 0, 0);
    } else {
        bytes = st.encoder.encodeChanges(canvas.get(), *st.lastPresented, overlayText, changed);
    }
    if (!bytes.empty()) st.session.writeConsole(bytes);
    st.frameChanged = changed;
    canvas.swap(st.lastPresented);
}

void paintFrame(Tui& tui, Canvas& canvas) {
    Tui::State& st = stateOf(tui);
    CanvasLease lease(st, canvas);
    countFrame(st.statistics, st.clock.now());
    // The screen behind every root takes the theme's background; a blank
    // canvas already is the classic black.
    const Color desktop = currentTheme()->slot(ThemeSlot::Desktop);
    if (desktop != Pixel().backgroundColor)
        canvas.fill(Rect(0, 0, int16_t(canvas.width()), int16_t(canvas.height())),
                    Pixel(Pixel().foregroundColor, desktop, Utf8Char(' ')));
    drawOverlay(canvas, st);

    st.scene.draw();
}

void encodeFrame(Tui& tui, const Canvas& canvas, int originX, int originY) {
    Tui::State& st = stateOf(tui);
    st.session.writeConsole(st.encoder.encode(canvas, originX, originY));
}

}  // namespace vellum
