// Throughput of the terminal input parser on input no terminal should send:
// random bytes, and control sequences and strings that never end. Each input
// is measured at two sizes; equal bytes per second at both sizes shows that
// the work grows linearly with the input.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/input_parser.h"

namespace vellum {
namespace {

using Clock = InputParser::Clock;

std::string randomBytes(size_t size) {
    std::mt19937 random(12345);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// A sequence opened by `introducer` whose body of `size` bytes never ends.
std::string unterminated(const char* introducer, char fill, size_t size) {
    return std::string(introducer) + std::string(size, fill);
}

// Feeds the input in 4 KiB reads, as the terminal device does, then the key
// that must still come through after it.
void parse(benchmark::State& state, const std::string& input) {
    const auto now = Clock::now();
    std::vector<ConsoleInputRecord> out;
    out.reserve(1024);
    size_t records = 0;
    for (auto _ : state) {
        InputParser parser;
        for (size_t at = 0; at < input.size(); at += 4096) {
            parser.feed(std::string_view(input).substr(at, 4096), now, out);
            records += out.size();
            out.clear();
        }
        parser.feed("q", now + InputParser::kEscapeDelay, out);
        benchmark::DoNotOptimize(out.data());
        out.clear();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
    state.counters["records/iter"] = double(records) / double(state.iterations());
}

void BM_RandomBytes(benchmark::State& state) {
    parse(state, randomBytes(size_t(state.range(0))));
}
BENCHMARK(BM_RandomBytes)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_UnterminatedCsi(benchmark::State& state) {
    parse(state, unterminated("\x1b[", '1', size_t(state.range(0))));
}
BENCHMARK(BM_UnterminatedCsi)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond);

void BM_UnterminatedOsc(benchmark::State& state) {
    parse(state, unterminated("\x1b]", 'x', size_t(state.range(0))));
}
BENCHMARK(BM_UnterminatedOsc)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond);

void BM_UnterminatedDcs(benchmark::State& state) {
    parse(state, unterminated("\x1bP", 'x', size_t(state.range(0))));
}
BENCHMARK(BM_UnterminatedDcs)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellum

BENCHMARK_MAIN();
