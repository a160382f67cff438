#pragma once

#include <cstdint>

namespace vellum {

// How an efficient engine knows that a turn has something new to draw, so an
// idle program costs no frames at all. Whatever changes what a frame shows
// says so here: a widget setter, show, hide, a new parent, a destroyed
// widget, the focus, the stacking or the width rule note a change; a widget
// that wants to be drawn again asks for a frame (asked while a frame is being
// drawn, it gets the next one); a drawing that changes by itself at a known
// time (a blinking cursor) asks for a frame that many milliseconds on.
// Process-wide and safe from any thread: one engine runs at a time, and a
// change noted when no engine is drawing costs at most one frame.
namespace frame_requests {

void noteChange() noexcept;
void requestFrame() noexcept;
void requestFrameIn(int64_t milliseconds) noexcept;

// The engine's side. Changes are counted; a frame is due when the count
// differs from the one read after the last frame was drawn.
uint64_t changeCount() noexcept;
// Whether a frame was asked for since the last call.
bool takeRequest() noexcept;
// The shortest delay asked for since the last call, or -1 for none.
int64_t takeDelay() noexcept;

}  // namespace frame_requests

}  // namespace vellum
