// The floor under a paced frame on a real terminal: the plain C scene of
// c_reference.h filled, encoded and written to standard output (a
// pseudo-terminal) with the engine's own pacing rule, frame after frame. The
// CPU time of each frame, sleep included, is what a Vellum turn is compared
// with: the same bytes, the same system calls, the same idle gaps, none of the
// engine's work. Prints every frame's CPU nanoseconds as JSON on standard
// error.
//
//     paced_floor FRAMES
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/c_reference.h"

namespace {

long long threadNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

long long wallMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool writeFrame(const char* bytes, size_t length) {
    static const char begin[] = "\x1b[?2026h";
    static const char end[] = "\x1b[?2026l";
    iovec parts[3] = {{const_cast<char*>(begin), sizeof begin - 1},
                      {const_cast<char*>(bytes), length},
                      {const_cast<char*>(end), sizeof end - 1}};
    ssize_t total = ssize_t(sizeof begin - 1 + length + sizeof end - 1);
    ssize_t written = writev(1, parts, 3);
    if (written == total) return true;
    // A terminal that takes less at once: finish in plain writes.
    size_t done = written > 0 ? size_t(written) : 0;
    for (const iovec& part : parts) {
        size_t skip = std::min(done, part.iov_len);
        done -= skip;
        const char* p = static_cast<const char*>(part.iov_base) + skip;
        size_t left = part.iov_len - skip;
        while (left > 0) {
            ssize_t n = write(1, p, left);
            if (n <= 0) return false;
            p += n;
            left -= size_t(n);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vellum::bench;
    int frames = argc > 1 ? std::atoi(argv[1]) : 0;
    if (frames < 1) {
        std::fprintf(stderr, "usage: %s FRAMES\n", argv[0]);
        return 2;
    }
    static CFrame frame;
    const char* overlay[3] = {"frameCnt: 1, FPS: 0.00", "Cursor: (0, 0)", "200x60"};
    std::vector<long long> times;
    times.reserve(size_t(frames));
    long long lastFrameTime = wallMilliseconds();
    for (int i = 0; i < frames; ++i) {
        long long start = threadNanoseconds();
        cDrawScene(&frame, overlay);
        cEncode(&frame);
        if (!writeFrame(frame.out, frame.length)) {
            std::perror("write");
            return 1;
        }
        // The engine's rule: the timestamp is taken before the sleep.
        long long now = wallMilliseconds();
        long long wait = lastFrameTime + 16 - now;
        lastFrameTime = now;
        if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        times.push_back(threadNanoseconds() - start);
    }
    std::fputs("{\"times_ns\": [", stderr);
    for (size_t i = 0; i < times.size(); ++i)
        std::fprintf(stderr, "%s%lld", i ? ", " : "", times[i]);
    std::fputs("]}\n", stderr);
    return 0;
}
