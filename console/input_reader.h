#pragma once

#include <atomic>
#include <cstddef>
#include <optional>

#include "console/console_device.h"
#include "console/input_queue.h"
#include "core/events.h"

namespace vellum {

// Records per console read.
inline constexpr size_t kInputBatchSize = 128;

// The queued form of one key or mouse record; nothing for the other kinds
// (window size, menu, focus), which never reach the queue.
std::optional<InputEvent> toInputEvent(const ConsoleInputRecord& record);

// Body of the reader thread: reads batches from the console and appends each
// key and mouse record to the queue, in console order, until `quit` or `stop`
// is seen between two reads; a Ctrl+C key press drops the records queued
// before it (the program is quitting). It touches nothing else.
void readInputLoop(ConsoleDevice& device, ConsoleHandle input, InputQueue& queue,
                   const std::atomic<bool>& quit, const std::atomic<bool>& stop);

// Appends read records to the queue as the reader thread does; a size change
// among them wakes whoever waits on the queue.
void queueRecords(const ConsoleInputRecord* records, size_t count, InputQueue& queue);

// The engine's own read when no reader thread runs: what the device has now
// (waiting at most `timeoutMs` for the first record), up to `maxBatches`
// reads, queued as the reader would. Returns how many records were read.
size_t pumpInput(ConsoleDevice& device, ConsoleHandle input, InputQueue& queue, int32_t timeoutMs,
                 int maxBatches);

}  // namespace vellum
