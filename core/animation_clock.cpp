/*
 * Tells the time through one replaceable, process-wide function.
 */
#include "core/animation_clock.h"

#include <utility>

namespace vellum {

namespace {

// Created on first use, so start-up order does not matter; empty means the steady clock.
AnimationClock::Source& source() {
    static AnimationClock::Source current;
    return current;
}

}  // namespace

AnimationClock::TimePoint AnimationClock::now() {
    const Source& current = source();
    return current ? current() : std::chrono::steady_clock::now();
}

void AnimationClock::setSource(Source newSource) {
    source() = std::move(newSource);
}

}  // namespace vellum
