/*
 * Drives a Tui in memory, with its input, time and screen all in the caller's hands. Bytes given
 * to send become console records, which post turns into events queued on the Tui; what the Tui
 * writes collects in the device until screen feeds it to the model. The device and the model each
 * keep a size and glyph widths of their own, so the constructor and resize set both alike.
 */
#include "engine/headless.h"

#include <chrono>

#include "console/input_reader.h"
#include "engine/engine_clock.h"

namespace vellum {

HeadlessEngine::HeadlessEngine(Options options)
    : clock_(std::make_shared<Clock>()), model_(options.width, options.height) {
    clock_->now = options.startTime;
    model_.setGlyphWidths(options.radioWidth, options.arrowWidth);
    auto device = std::make_unique<VirtualDevice>(options.width, options.height);
    for (const char* glyph : {"\xE2\x97\x8F", "\xE2\x97\x8B"})
        device->setGlyphWidth(glyph, options.radioWidth);
    for (const char* glyph : {"\xE2\x86\x90", "\xE2\x86\x91", "\xE2\x86\x92", "\xE2\x86\x93"})
        device->setGlyphWidth(glyph, options.arrowWidth);
    // Taken before the move below leaves `device` empty.
    device_ = device.get();

    EngineClock engineClock;
    std::shared_ptr<Clock> clock = clock_;
    engineClock.now = [clock] { return clock->now; };
    engineClock.steady = [clock] { return clock->now; };  // timers follow the same time
    engineClock.sleep = [clock](int64_t ms) {
        if (clock->sleep) clock->sleep(ms);
    };
    engineClock.wait = [clock](int64_t ms) {
        if (clock->wait) clock->wait(ms);
    };
    owned_ = std::make_unique<Tui>(std::move(device), std::move(engineClock), options.engine);
    tui_ = owned_.get();
}

HeadlessEngine::~HeadlessEngine() = default;

void HeadlessEngine::advance(int64_t milliseconds) {
    // Half the steady clock's range in milliseconds: the input parser takes
    // the time in nanoseconds, with delays added.
    constexpr int64_t kLatest =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds::max())
            .count() /
        2;
    // Comparing with the room left keeps the sum from overflowing: 5 ms before kLatest, advancing
    // by 10 stops at kLatest.
    clock_->now = milliseconds > kLatest - clock_->now ? kLatest : clock_->now + milliseconds;
}

void HeadlessEngine::send(std::string_view bytes) {
    std::vector<ConsoleInputRecord> records;
    const auto at = InputParser::Clock::time_point(std::chrono::milliseconds(clock_->now));
    parser_.feed(bytes, at, records);
    // A flush time just past the escape delay settles a pending ESC now, without moving the clock.
    parser_.flush(at + InputParser::kEscapeDelay + std::chrono::milliseconds(1), records);
    for (const ConsoleInputRecord& record : records) post(record);
}

void HeadlessEngine::post(const ConsoleInputRecord& record) {
    if (auto event = toInputEvent(record)) tui_->postInputEvent(*event);
}

void HeadlessEngine::resize(int16_t width, int16_t height) {
    device_->setWindow(width, height);
    model_.resize(width, height);
}

const ScreenModel& HeadlessEngine::screen() {
    const std::vector<std::string>& writes = device_->writes();
    // writesRead_ lasts between calls, so a write reaches the model once; feeding it again would
    // replay its output.
    for (; writesRead_ < writes.size(); ++writesRead_) model_.feed(writes[writesRead_]);
    return model_;
}

}  // namespace vellum
