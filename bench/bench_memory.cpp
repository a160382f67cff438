// Memory over many frames: the comparison scene turned N times (100 000 by
// default) through processEvents on the in-memory console, with the heap in
// use and the resident size sampled along the way and every allocation
// counted. Prints one JSON object.
//
//     bench_memory [FRAMES]
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "bench/scene_engine.h"

// Heap allocations are counted by replacing the global operators. Kept out of
// line, so the compiler never pairs an inlined malloc with a free it sees.
static std::atomic<long> allocationCount{0};

[[gnu::noinline]] void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

struct Point {
    long frame;
    size_t heapBytes;
    long rssKb;
};

}  // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    vellum::bench::SceneEngine engine;
    std::vector<Point> points;
    points.reserve(16);
    auto sample = [&](long frame) {
        points.push_back({frame, mallinfo2().uordblks, residentKilobytes()});
    };
    sample(0);
    long allocations = 0;
    long next = 1000;
    for (long frame = 1; frame <= frames; ++frame) {
        const long before = allocationCount.load(std::memory_order_relaxed);
        engine.tui->processEvents();
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
        if (frame == next || frame == frames) {
            sample(frame);
            next *= 10;
        }
    }
    std::printf("{\"frames\": %ld, \"allocations_per_frame\": %.4f, \"points\": [", frames,
                frames > 0 ? double(allocations) / double(frames) : 0.0);
    for (size_t i = 0; i < points.size(); ++i) {
        std::printf("%s{\"frame\": %ld, \"heap_bytes\": %zu, \"rss_kb\": %ld}", i ? ", " : "",
                    points[i].frame, points[i].heapBytes, points[i].rssKb);
    }
    std::printf("]}\n");
    return 0;
}
