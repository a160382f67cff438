#include "widgets/track_sizing.h"

#include <algorithm>
#include <vector>

namespace vellum {

namespace {

int32_t clampTo(const Track& t, int32_t value) {
    if (!t.clamped) return value;
    // A minimum above the maximum wins: content must stay usable.
    return std::max(std::min(value, t.maximum), t.minimum);
}

}  // namespace

void splitByWeight(std::span<const int32_t> weights, int32_t amount, std::span<int32_t> out) {
    int64_t total = 0;
    for (int32_t w : weights) total += std::max(w, 0);
    std::fill(out.begin(), out.end(), 0);
    if (total == 0 || amount <= 0) return;
    std::vector<int64_t> fraction(weights.size(), 0);
    int64_t given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const int64_t exact = int64_t(amount) * std::max(weights[i], 0);
        out[i] = int32_t(exact / total);
        fraction[i] = exact % total;
        given += out[i];
    }
    // The cells left (fewer than the weighted tracks) go one each to the
    // largest fractions; the stable sort keeps earlier tracks first on a tie.
    std::vector<size_t> order;
    for (size_t i = 0; i < weights.size(); ++i)
        if (weights[i] > 0) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&fraction](size_t a, size_t b) { return fraction[a] > fraction[b]; });
    int64_t left = amount - given;
    for (size_t k = 0; k < order.size() && left > 0; ++k, --left) ++out[order[k]];
}

void sizeTracks(std::span<Track> tracks, int32_t available) {
    int32_t used = 0;
    std::vector<size_t> flexible;
    for (size_t i = 0; i < tracks.size(); ++i) {
        Track& t = tracks[i];
        if (t.weight > 0) {
            flexible.push_back(i);
        } else {
            t.size = clampTo(t, t.size);
            used += t.size;
        }
    }
    // Flexible tracks start at their minimum (the policy rules' expanding
    // children at the size they were given) and share what is left, a track
    // that a share would push past a limit held there while the others split
    // the rest again.
    for (size_t i : flexible)
        tracks[i].size = clampTo(tracks[i], tracks[i].clamped ? 0 : tracks[i].size);
    const int32_t free = available - used;
    if (free > 0 && !flexible.empty()) {
        std::vector<bool> frozen(flexible.size(), false);
        for (size_t round = 0; round <= flexible.size(); ++round) {
            std::vector<int32_t> weights(flexible.size(), 0);
            std::vector<int32_t> shares(flexible.size(), 0);
            int32_t room = free;
            for (size_t k = 0; k < flexible.size(); ++k) {
                if (frozen[k]) {
                    room -= tracks[flexible[k]].size;
                } else {
                    weights[k] = tracks[flexible[k]].weight;
                }
            }
            splitByWeight(weights, std::max(room, 0), shares);
            int64_t violation = 0;
            for (size_t k = 0; k < flexible.size(); ++k) {
                if (frozen[k]) continue;
                violation += clampTo(tracks[flexible[k]], shares[k]) - shares[k];
            }
            bool froze = false;
            for (size_t k = 0; k < flexible.size(); ++k) {
                if (frozen[k]) continue;
                Track& t = tracks[flexible[k]];
                const int32_t held = clampTo(t, shares[k]);
                t.size = shares[k];
                const bool below = held > shares[k];
                const bool above = held < shares[k];
                if ((violation > 0 && below) || (violation < 0 && above)) {
                    t.size = held;
                    frozen[k] = true;
                    froze = true;
                }
            }
            if (!froze) break;
        }
    }
    int64_t total = 0;
    for (const Track& t : tracks) total += t.size;
    const int64_t overflow = total - available;
    if (overflow <= 0) return;
    std::vector<int32_t> spare(tracks.size(), 0);
    int64_t spareTotal = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const Track& t = tracks[i];
        if (t.shrinks && t.clamped) spare[i] = std::max(t.size - t.minimum, 0);
        spareTotal += spare[i];
    }
    if (spareTotal == 0) return;
    std::vector<int32_t> taken(tracks.size(), 0);
    splitByWeight(spare, int32_t(std::min(overflow, spareTotal)), taken);
    for (size_t i = 0; i < tracks.size(); ++i) tracks[i].size -= std::min(taken[i], spare[i]);
}

}  // namespace vellum
