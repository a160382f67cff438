#pragma once

#include <cstdint>
#include <span>

#include "widgets/widget.h"

namespace vellum {

// One run of cells along an axis that the content-sized layouts size: a line
// layout's child, or a grid's column or row.
struct Track {
    int32_t size = 0;  // in: the content or fixed size; out: the size given
    int32_t minimum = 0;
    int32_t maximum = kUnboundedSize;
    int32_t weight = 0;   // > 0: this many shares of the free space
    bool clamped = true;  // false: an expanding child of the policy rules, limits unread
    bool shrinks = true;  // gives up cells down to its minimum when the content overflows
};

// Sizes the tracks to share `available` cells: the weighted ones split what
// the others leave (each held inside its limits, the cells a split leaves over
// going to the largest fractions, earlier tracks first on a tie), and when
// the content is larger than the room the shrinkable tracks give up cells in
// proportion to what they can spare. The total may still exceed `available`:
// the caller cuts what runs past the end.
void sizeTracks(std::span<Track> tracks, int32_t available);

// Splits `amount` cells in proportion to the weights, the cells left over
// going to the largest fractions, earlier first on a tie.
void splitByWeight(std::span<const int32_t> weights, int32_t amount, std::span<int32_t> out);

}  // namespace vellum
