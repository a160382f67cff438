/*
 * Keeps sent queries in the order asked and turns answered ones into replies that take() hands
 * over. Deadlines are checked only in awaiting() and answer(), so an expired query can keep
 * empty() false until one of them runs.
 */
#include "console/terminal_queries.h"

#include <algorithm>

namespace vellum {

void TerminalQueries::expect(Kind kind, uint32_t token, Clock::time_point deadline) {
    if (outstanding_.size() >= kMaxOutstanding) outstanding_.pop_front();
    outstanding_.push_back(Query{kind, token, deadline});
}

void TerminalQueries::dropExpired(Clock::time_point now) {
    // Scans the whole queue, as callers choose the deadlines and they need not ascend.
    outstanding_.erase(std::remove_if(outstanding_.begin(), outstanding_.end(),
                                      [now](const Query& q) { return q.deadline <= now; }),
                       outstanding_.end());
}

bool TerminalQueries::awaiting(Kind kind, Clock::time_point now) {
    dropExpired(now);
    // Replies come in the order asked: only the oldest query can be answered next.
    return !outstanding_.empty() && outstanding_.front().kind == kind;
}

void TerminalQueries::answer(Kind kind, Clock::time_point now, uint32_t row, uint32_t column) {
    dropExpired(now);
    auto it = std::find_if(outstanding_.begin(), outstanding_.end(),
                           [kind](const Query& q) { return q.kind == kind; });
    if (it == outstanding_.end()) return;
    // With 64 replies untaken a further one is dropped, yet its query still ends.
    if (replies_.size() < kMaxOutstanding) replies_.push_back(Reply{kind, it->token, row, column});
    // With position, attributes, position queued, an attributes reply erases the first two and
    // leaves the third.
    outstanding_.erase(outstanding_.begin(), it + 1);
}

std::vector<TerminalQueries::Reply> TerminalQueries::take() {
    std::vector<Reply> replies;
    replies.swap(replies_);
    return replies;
}

}  // namespace vellum
