#include "engine/frame_renderer.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/frame_requests.h"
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
        // The rate covers the time really elapsed, at least a second, so the divisor is never
        // zero: 30 frames in 1500 ms give 20.00.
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
        // The last step would be 260, which a byte would wrap to 4, a dark cell at the bright end;
        // the limit makes it 255.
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
    CanvasLease(Tui::State& st, Canvas& canvas) : st_(st), previous_(st.frames.drawing) {
        st.frames.drawing = &canvas;
    }
    ~CanvasLease() { st_.frames.drawing = previous_; }
    CanvasLease(const CanvasLease&) = delete;
    CanvasLease& operator=(const CanvasLease&) = delete;

private:
    Tui::State& st_;
    Canvas* previous_;
};

// A frame goes out through the embedding program's wait wrapper: on a slow
// terminal the write blocks for as long as the terminal takes to drain, and
// the program's other threads run meanwhile (the Python module lets the GIL
// go). Only bytes already encoded are touched until the wrapper returns.
void writeFrame(Tui::State& st, std::string_view bytes) {
    if (bytes.empty()) return;
    if (st.waitWrapper) {
        st.waitWrapper([&st, bytes] { st.session.writeConsole(bytes); });
    } else {
        st.session.writeConsole(bytes);
    }
}

}  // namespace

FrameCanvas::FrameCanvas(Tui& tui)
    : tui_(tui),
      canvas_(stateOf(tui).frames.takeBack(uint16_t(stateOf(tui).screenWidth),
                                           uint16_t(stateOf(tui).screenHeight))) {}

FrameCanvas::~FrameCanvas() {
    if (canvas_) stateOf(tui_).frames.giveBack(std::move(canvas_));
}

void FrameCanvas::present() {
    stateOf(tui_).frames.present(std::move(canvas_));
}

void renderFrame(Tui& tui) {
    Tui::State& st = stateOf(tui);
    FrameCanvas canvas(tui);
    if (!st.options.efficient) {
        st.session.clearConsole(false);
        paintFrame(tui, canvas.get());
        st.changesDrawn = frame_requests::changeCount();
        encodeFrame(tui, canvas.get(), 0, 0);
        canvas.present();
        return;
    }
    paintFrame(tui, canvas.get());
    // What changed while the widgets drew (a layout placing its children) is
    // in this frame; the writing below lets other threads run, and what they
    // change counts for the next one.
    st.changesDrawn = frame_requests::changeCount();
    // The frame count and rate change every frame and do not make a frame
    // count as changed.
    const Rect overlayText =
        st.options.statisticsOverlay ? Rect(0, 0, kOverlayWidth, 3) : Rect(0, 0, 0, 0);
    std::string_view bytes;
    bool changed = true;
    const Canvas* shown = st.frames.front();
    if (st.session.takeCleared() || shown == nullptr) {
        bytes = st.encoder.encode(canvas.get(), 0, 0);
    } else {
        bytes = st.encoder.encodeChanges(canvas.get(), *shown, overlayText, changed);
    }
    writeFrame(st, bytes);
    st.frameChanged = changed;
    canvas.present();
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
    if (st.options.statisticsOverlay) drawOverlay(canvas, st);

    st.scene.draw();
}

void encodeFrame(Tui& tui, const Canvas& canvas, int originX, int originY) {
    Tui::State& st = stateOf(tui);
    writeFrame(st, st.encoder.encode(canvas, originX, originY));
}

}  // namespace vellum
