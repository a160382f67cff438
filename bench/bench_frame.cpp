// Time to render and encode one full frame of a busy 200 x 60 screen:
// overlapping windows with backgrounds, nested children and text in many
// colours, as the engine does it every turn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "console/frame_encoder.h"
#include "console/virtual_device.h"
#include "core/utf8.h"
#include "engine/frame_renderer.h"
#include "engine/tui.h"
#include "widgets/painter.h"
#include "widgets/widget.h"

namespace vellum {
namespace {

// int16_t, as the Rect coordinates built from these are; setCounters widens one factor to double
// before multiplying.
constexpr int16_t kWidth = 200;
constexpr int16_t kHeight = 60;

// A panel with a background and a few lines of coloured text.
class Panel : public Widget {
public:
    Panel(Rect rect, Color bg, Color fg, std::string text, Widget* parent = nullptr)
        : Widget(parent), fg_(fg), text_(std::move(text)) {
        // Geometry and background are set before the scene calls show, so the first frame already
        // has both.
        setGeometry(rect);
        setBackgroundColor(bg);
    }
    void draw() override {
        Widget::draw();
        Painter painter(*this);
        const Rect g = geometry();
        // The text box leaves a one-cell margin on each side: a 60 x 26 panel gets 58 x 24.
        // Subtracting from an int16_t yields an int, hence the casts.
        painter.drawText(Rect(1, 1, int16_t(g.width - 2), int16_t(g.height - 2)), text_, fg_);
    }

private:
    Color fg_;
    std::string text_;
};

// The text the panels show: mixed (the default), plain ASCII, or with
// grapheme clusters of several characters (drawn under the Unicode rule).
enum class Text { Mixed, Ascii, Clusters };

// The first byte at or after `pos` that starts a character.
size_t start(const std::string& text, size_t pos) {
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    return pos;
}

struct Scene {
    explicit Scene(Text kind = Text::Mixed) {
        auto device = std::make_unique<VirtualDevice>(kWidth, kHeight);
        device->setKeepWrites(false);
        tui = std::make_unique<Tui>(std::move(device));
        tui->init();
        const std::string lorem =
            kind == Text::Ascii
                ? "The quick brown fox jumps over the lazy dog. 0123456789 "
                  "Vellum draws every cell of every frame; colours change often here. "
                  "Plain letters and digits only, with box lines drawn as +-|. "
            : kind == Text::Clusters
                ? "The quick brown fox jumps over the lazy dog. 0123456789 "
                  "Cafe\xCC\x81 cre\xCC\x80me, a family \xF0\x9F\x91\xA8\xE2\x80\x8D"
                  "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7, a heart \xE2\x9D\xA4"
                  "\xEF\xB8\x8F and a flag \xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 mix with "
                  "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB text. "
                : "The quick brown fox jumps over the lazy dog. 0123456789 "
                  "Vellum draws every cell of every frame; colours change often here. "
                  "中文字符 and accents like é or ü mix with box lines ─│┌┐. ";
        std::string text;
        while (text.size() < 2000) text += lorem;
        for (int i = 0; i < 8; ++i) {
            const auto x = int16_t(i * 22);
            const auto y = int16_t(4 + (i % 3) * 14);
            panels.push_back(std::make_unique<Panel>(
                Rect(x, y, 60, 26), Color(uint8_t(20 * i), uint8_t(90 + 15 * i), 120),
                Color(255, uint8_t(255 - 25 * i), uint8_t(30 * i)), text));
            panels.push_back(std::make_unique<Panel>(
                Rect(5, 5, 30, 10), Color(200, uint8_t(10 * i), 40),
                Color(0, 0, uint8_t(200 - 20 * i)), text.substr(start(text, size_t(i) * 50)),
                panels.back().get()));
        }
        for (auto& panel : panels) panel->show();
        for (int i = 0; i < 6; ++i) tui->processEvents();  // past the clearing frames
    }

    // Members are destroyed in reverse order, so the panels go while the Tui still exists.
    std::unique_ptr<Tui> tui;
    std::vector<std::unique_ptr<Panel>> panels;
};

// Call this after the timing loop, when the iteration count is final. The inverted rate gives time
// per cell: a frame of 120 microseconds over 12,000 cells reads as 10 ns.
void setCounters(benchmark::State& state, long allocations) {
    const double cells = double(kWidth) * kHeight;
    state.counters["per_cell"] = benchmark::Counter(
        cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocations) / double(state.iterations()));
}

// renderFrame: canvas, overlay, every widget's drawing, encoding, the write.
void renderAndEncode(benchmark::State& state, Text kind) {
    if (kind == Text::Clusters) setWidthRule(WidthRule::Unicode);
    {
        Scene scene(kind);
        const long before = bench::allocationsSoFar();
        for (auto _ : state) renderFrame(*scene.tui);
        setCounters(state, bench::allocationsSoFar() - before);
    }
    setWidthRule(WidthRule::Fixed);
}

void BM_RenderAndEncodeFrame(benchmark::State& state) {
    renderAndEncode(state, Text::Mixed);
}
BENCHMARK(BM_RenderAndEncodeFrame)->Unit(benchmark::kMicrosecond);

// Nothing but ASCII: the common screen, which clusters must not slow down.
void BM_RenderAndEncodeAsciiFrame(benchmark::State& state) {
    renderAndEncode(state, Text::Ascii);
}
BENCHMARK(BM_RenderAndEncodeAsciiFrame)->Unit(benchmark::kMicrosecond);

// Combining marks, ZWJ sequences, flags and jamo under the Unicode rule.
void BM_RenderAndEncodeClusterFrame(benchmark::State& state) {
    renderAndEncode(state, Text::Clusters);
}
BENCHMARK(BM_RenderAndEncodeClusterFrame)->Unit(benchmark::kMicrosecond);

// The encoder alone, over the canvas of a finished frame.
void BM_EncodeFrame(benchmark::State& state) {
    Scene scene;
    Canvas canvas(kWidth, kHeight);
    // The first colour changes at every column, so no two neighbouring cells in a row have equal
    // colours and long runs cannot flatter the encoder.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            canvas.at(x, y) = Pixel(Color(uint8_t(x), uint8_t(y * 4), 100),
                                    Color(uint8_t(x / 10), 0, uint8_t(y)), Utf8Char('a' + x % 26));
    canvas.drawText(Rect(0, 0, kWidth, kHeight), std::string(3000, 'x') + "中文é─", Color());
    FrameEncoder encoder;
    size_t bytes = 0;
    const long before = bench::allocationsSoFar();
    for (auto _ : state) {
        std::string_view frame = encoder.encode(canvas, 0, 0);
        // The canvas stays the same during the loop, so the size from the last iteration stands
        // for them all.
        bytes = frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    setCounters(state, bench::allocationsSoFar() - before);
    state.counters["frame_bytes"] = double(bytes);
}
BENCHMARK(BM_EncodeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellum

BENCHMARK_MAIN();
