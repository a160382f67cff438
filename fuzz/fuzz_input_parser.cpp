// Feeds arbitrary terminal input to the input parser. The same bytes fed at
// one instant must give the same records however they are cut into reads;
// fed with pauses in between they must still keep the parser's promises:
// every key-down followed by its key-up, coordinates on the screen's side of
// zero, a paste never empty, no more records than bytes allow, and a bounded
// pending sequence. A paste left open is settled only after its own, longer
// idle time, so the final flushes wait for that.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/input_parser.h"

using namespace vellum;
using Clock = InputParser::Clock;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool sameRecord(const ConsoleInputRecord& a, const ConsoleInputRecord& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == ConsoleInputRecord::Kind::Paste) return a.text == b.text;
    if (a.kind == ConsoleInputRecord::Kind::Mouse) {
        return a.mouse.x == b.mouse.x && a.mouse.y == b.mouse.y &&
               a.mouse.buttonState == b.mouse.buttonState &&
               a.mouse.eventFlags == b.mouse.eventFlags;
    }
    return a.key.keyDown == b.key.keyDown && a.key.virtualKeyCode == b.key.virtualKeyCode &&
           a.key.asciiChar == b.key.asciiChar && a.key.controlKeyState == b.key.controlKeyState;
}

void checkRecords(const std::vector<ConsoleInputRecord>& records, size_t byteCount) {
    require(records.size() <= 2 * byteCount);
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        if (r.kind == ConsoleInputRecord::Kind::Mouse) {
            require(r.mouse.x >= 0 && r.mouse.y >= 0);
            continue;
        }
        if (r.kind == ConsoleInputRecord::Kind::Paste) {
            require(!r.text.empty() && r.text.size() <= byteCount);
            continue;
        }
        require(r.kind == ConsoleInputRecord::Kind::Key);
        require(r.key.keyDown);
        require(i + 1 < records.size());
        ConsoleInputRecord up = r;
        up.key.keyDown = false;
        require(sameRecord(records[i + 1], up));
        ++i;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    const uint32_t cutSeed = provider.ConsumeIntegral<uint32_t>();
    const std::string bytes = provider.ConsumeRemainingBytesAsString();
    const Clock::time_point start = Clock::time_point{} + std::chrono::hours(1);
    const auto settle =
        std::max<Clock::duration>(InputParser::kEscapeDelay, InputParser::kPasteIdle);
    const auto later = start + settle;

    // One read.
    InputParser whole;
    std::vector<ConsoleInputRecord> wholeOut;
    whole.feed(bytes, start, wholeOut);
    require(whole.pendingSize() <= InputParser::kMaxSequenceLength);
    whole.flush(later, wholeOut);
    require(!whole.deadline().has_value());
    checkRecords(wholeOut, bytes.size());

    // Many reads at the same instant, cut where the seed says.
    InputParser pieces;
    std::vector<ConsoleInputRecord> piecesOut;
    uint32_t state = cutSeed | 1;
    for (size_t at = 0; at < bytes.size();) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        size_t length = 1 + state % 9;
        pieces.feed(std::string_view(bytes).substr(at, length), start, piecesOut);
        require(pieces.pendingSize() <= InputParser::kMaxSequenceLength);
        at += length;
    }
    pieces.flush(later, piecesOut);
    require(piecesOut.size() == wholeOut.size());
    for (size_t i = 0; i < wholeOut.size(); ++i) require(sameRecord(piecesOut[i], wholeOut[i]));

    // Reads with pauses: each cut is followed by a pause when the seed says,
    // so lone ESCs and unfinished sequences get settled in between.
    InputParser paused;
    std::vector<ConsoleInputRecord> pausedOut;
    auto now = start;
    state = cutSeed | 1;
    for (size_t at = 0; at < bytes.size();) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        size_t length = 1 + state % 9;
        paused.feed(std::string_view(bytes).substr(at, length), now, pausedOut);
        at += length;
        if (state & 0x100) {
            now += std::chrono::milliseconds(state % 100);
            paused.flush(now, pausedOut);
        }
    }
    paused.flush(now + settle, pausedOut);
    require(!paused.deadline().has_value());
    checkRecords(pausedOut, bytes.size());
    paused.queries().take();
    return 0;
}
