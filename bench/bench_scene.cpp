// The comparison scene (bench/scene.h) on the in-memory console: the cost of
// painting it (canvas, statistics overlay, every widget), of encoding it, of
// a whole engine turn, and of the plain C floor that fills the same cells and
// encodes them. Each reports time per frame, time per cell, bytes per frame
// and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "bench/allocation_count.h"
#include "bench/c_reference.h"
#include "bench/scene.h"
#include "bench/scene_engine.h"
#include "console/virtual_device.h"
#include "engine/frame_renderer.h"
#include "engine/tui.h"
#include "engine/tui_probe.h"

namespace vellum::bench {
namespace {

constexpr double kCells = double(kSceneWidth) * kSceneHeight;

void report(benchmark::State& state, long allocations, double bytesPerFrame) {
    state.counters["per_cell"] = benchmark::Counter(
        kCells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocations) / double(state.iterations()));
    if (bytesPerFrame > 0) state.counters["bytes_per_frame"] = bytesPerFrame;
}

// Canvas, overlay and every widget's drawing; nothing encoded or written.
void BM_SceneRender(benchmark::State& state) {
    SceneEngine e;
    const long before = allocationsSoFar();
    for (auto _ : state) {
        FrameCanvas canvas(*e.tui);
        paintFrame(*e.tui, canvas.get());
        benchmark::DoNotOptimize(canvas.get().data());
    }
    report(state, allocationsSoFar() - before, 0);
}
BENCHMARK(BM_SceneRender)->Unit(benchmark::kMicrosecond);

// The engine's encoder over a painted scene.
void BM_SceneEncode(benchmark::State& state) {
    SceneEngine e;
    Canvas canvas(kSceneWidth, kSceneHeight);
    paintFrame(*e.tui, canvas);
    FrameEncoder& encoder = TuiProbe::encoder(*e.tui);
    size_t bytes = 0;
    const long before = allocationsSoFar();
    for (auto _ : state) {
        std::string_view frame = encoder.encode(canvas, 0, 0);
        bytes = frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    report(state, allocationsSoFar() - before, double(bytes));
}
BENCHMARK(BM_SceneEncode)->Unit(benchmark::kMicrosecond);

// Render and encode, what the plain C floor below does: canvas, overlay,
// widgets, encoded frame; the console write is left to the whole turn.
void BM_SceneRenderAndEncode(benchmark::State& state) {
    SceneEngine e;
    FrameEncoder& encoder = TuiProbe::encoder(*e.tui);
    size_t bytes = 0;
    const long before = allocationsSoFar();
    for (auto _ : state) {
        FrameCanvas canvas(*e.tui);
        paintFrame(*e.tui, canvas.get());
        const std::string_view frame = encoder.encode(canvas.get(), 0, 0);
        bytes = frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    report(state, allocationsSoFar() - before, double(bytes));
}
BENCHMARK(BM_SceneRenderAndEncode)->Unit(benchmark::kMicrosecond);

// A third of the cells given attributes, as styled text comes in runs: eight
// cells of every 24, in turn bold, italic and underlined, reversed.
// Set run by run, as drawing styled text would, so the benchmark times the
// encoder's work on them rather than a loop over every cell.
void styleAThird(Canvas& canvas) {
    constexpr Attr kSets[] = {Attr::Bold, Attr::Italic | Attr::Underline, Attr::Reverse};
    const int width = canvas.width();
    for (int y = 0; y < canvas.height(); ++y) {
        Pixel* row = &canvas.at(0, y);
        int set = y % 3;
        for (int x = (24 - y % 24) % 24; x < width; x += 24, set = (set + 1) % 3)
            for (int i = x; i < x + 8 && i < width; ++i) row[i].attributes = kSets[set];
    }
}

// Render and encode with a third of the cells styled, in each colour depth
// (the argument: 1 TrueColor, 2 Colors256, 3 Colors16, 4 Monochrome).
void BM_SceneRenderAndEncodeStyled(benchmark::State& state) {
    SceneEngine e;
    FrameEncoder& encoder = TuiProbe::encoder(*e.tui);
    encoder.setColorDepth(ColorDepth(state.range(0)));
    size_t bytes = 0;
    const long before = allocationsSoFar();
    for (auto _ : state) {
        FrameCanvas canvas(*e.tui);
        paintFrame(*e.tui, canvas.get());
        styleAThird(canvas.get());
        const std::string_view frame = encoder.encode(canvas.get(), 0, 0);
        bytes = frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    report(state, allocationsSoFar() - before, double(bytes));
}
BENCHMARK(BM_SceneRenderAndEncodeStyled)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

// A whole processEvents turn with no input: console checks, placement,
// render, encode, write; the pacing sleep is skipped.
void BM_SceneTurn(benchmark::State& state) {
    SceneEngine e;
    const size_t bytesBefore = e.device->bytesWritten();
    const long before = allocationsSoFar();
    for (auto _ : state) e.tui->processEvents();
    report(state, allocationsSoFar() - before,
           double(e.device->bytesWritten() - bytesBefore) / double(state.iterations()));
}
BENCHMARK(BM_SceneTurn)->Unit(benchmark::kMicrosecond);

// The top window moved one cell each turn, as a drag by its title bar moves
// it, with the debug window off: the whole turn with full presenting (arg 0)
// and with change-only presenting (arg 1), and the bytes each writes.
void BM_SceneDrag(benchmark::State& state) {
    SceneEngine e(TuiOptions{state.range(0) != 0, false});
    Window& window = e.scene->windows.back()->window;
    const Rect origin = window.geometry();
    int step = 0;
    const auto move = [&] {
        const int k = step++ % 80;
        window.setGeometry(
            Rect(int16_t(origin.x + (k < 40 ? k : 80 - k)), origin.y, origin.width, origin.height));
    };
    for (int i = 0; i < 6; ++i) {
        move();
        e.tui->processEvents();
    }
    const size_t bytesBefore = e.device->bytesWritten();
    const long before = allocationsSoFar();
    for (auto _ : state) {
        move();
        e.tui->processEvents();
    }
    report(state, allocationsSoFar() - before,
           double(e.device->bytesWritten() - bytesBefore) / double(state.iterations()));
}
BENCHMARK(BM_SceneDrag)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The encoders alone on the frame after a one-cell move of the top window:
// the whole frame (arg 0) or only its changes against the frame before (arg 1).
void BM_SceneEncodeMoved(benchmark::State& state) {
    SceneEngine e;
    Window& window = e.scene->windows.back()->window;
    Canvas before(kSceneWidth, kSceneHeight);
    paintFrame(*e.tui, before);
    const Rect origin = window.geometry();
    window.setGeometry(Rect(int16_t(origin.x + 1), origin.y, origin.width, origin.height));
    Canvas after(kSceneWidth, kSceneHeight);
    paintFrame(*e.tui, after);
    FrameEncoder& encoder = TuiProbe::encoder(*e.tui);
    const Rect quiet(0, 0, 50, 3);
    const bool changesOnly = state.range(0) != 0;
    size_t bytes = 0;
    const long allocations = allocationsSoFar();
    for (auto _ : state) {
        bool changed = false;
        const std::string_view frame = changesOnly
                                           ? encoder.encodeChanges(after, before, quiet, changed)
                                           : encoder.encode(after, 0, 0);
        bytes = frame.size();
        benchmark::DoNotOptimize(frame.data());
    }
    report(state, allocationsSoFar() - allocations, double(bytes));
}
BENCHMARK(BM_SceneEncodeMoved)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The plain C floor: the same cells filled and encoded. Its set-up checks
// that the cells and the bytes match the engine's frame.
void BM_CReference(benchmark::State& state) {
    static CFrame frame;
    SceneEngine e;
    Canvas canvas(kSceneWidth, kSceneHeight);
    paintFrame(*e.tui, canvas);
    const std::string_view engineFrame = TuiProbe::encoder(*e.tui).encode(canvas, 0, 0);

    // The overlay's text as the engine wrote it for that frame.
    std::string lines[3];
    for (int row = 0; row < 3; ++row) {
        for (int x = 0; x < 50; ++x) lines[row] += canvas.at(x, row).character.bytes[0];
        lines[row].erase(lines[row].find_last_not_of(' ') + 1);
    }
    const char* overlay[3] = {lines[0].c_str(), lines[1].c_str(), lines[2].c_str()};

    cDrawScene(&frame, overlay);
    cEncode(&frame);
    long differing = 0;
    for (int y = 0; y < kSceneHeight; ++y) {
        for (int x = 0; x < kSceneWidth; ++x) {
            const Pixel& p = canvas.at(x, y);
            const CCell& c = frame.cells[y][x];
            const bool same = p.foregroundColor == Color(c.fg[0], c.fg[1], c.fg[2]) &&
                              p.backgroundColor == Color(c.bg[0], c.bg[1], c.bg[2]) &&
                              std::memcmp(p.character.bytes, c.ch, 4) == 0;
            differing += same ? 0 : 1;
        }
    }
    const bool sameBytes = engineFrame == std::string_view(frame.out, frame.length);

    const long before = allocationsSoFar();
    for (auto _ : state) {
        cDrawScene(&frame, overlay);
        cEncode(&frame);
        benchmark::DoNotOptimize(frame.out);
        benchmark::ClobberMemory();
    }
    report(state, allocationsSoFar() - before, double(frame.length));
    state.counters["cells_differing"] = double(differing);
    state.counters["bytes_identical"] = sameBytes ? 1 : 0;
}
BENCHMARK(BM_CReference)->Unit(benchmark::kMicrosecond);

// The C encoding alone, for the split between filling and encoding.
void BM_CReferenceEncode(benchmark::State& state) {
    static CFrame frame;
    const char* overlay[3] = {"frameCnt: 1, FPS: 0.00", "Cursor: (0, 0)", "200x60"};
    cDrawScene(&frame, overlay);
    for (auto _ : state) {
        cEncode(&frame);
        benchmark::DoNotOptimize(frame.out);
        benchmark::ClobberMemory();
    }
    report(state, 0, double(frame.length));
}
BENCHMARK(BM_CReferenceEncode)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellum::bench

BENCHMARK_MAIN();
