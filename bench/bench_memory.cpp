// Memory over many frames: the comparison scene turned N times (100 000 by
// default) through processEvents on the in-memory console, with the heap in
// use and the resident size sampled along the way and every allocation
// counted. Prints one JSON object.
//
//     bench_memory [FRAMES]
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/scene_engine.h"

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
        const long before = vellum::bench::allocationsSoFar();
        engine.tui->processEvents();
        allocations += vellum::bench::allocationsSoFar() - before;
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
