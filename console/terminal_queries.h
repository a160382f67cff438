#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

namespace vellum {

// What the program asked the terminal and has not had answered yet. A
// terminal answers in its input, in the order it was asked, whenever it
// gets to it; nothing waits for it. A reply is taken as one only while its
// query is outstanding, since the same bytes mean something else otherwise
// (Shift+F3 sends what looks like a cursor report). A query is given up at
// its deadline, or when the device attributes reply sent after it comes
// first: every terminal answers that query, so its reply says the ones
// before it got none.
class TerminalQueries {
public:
    using Clock = std::chrono::steady_clock;

    enum class Kind : uint8_t {
        CursorPosition,
        DeviceAttributes,
    };

    struct Reply {
        Kind kind = Kind::CursorPosition;
        uint32_t token = 0;   // what the asker gave the query
        uint32_t row = 0;     // cursor position: 1-based
        uint32_t column = 0;  // cursor position: 1-based
    };

    // A query just sent, and until when its reply is awaited.
    void expect(Kind kind, uint32_t token, Clock::time_point deadline);
    // Whether the next reply the terminal sends may be one to `kind` at
    // `now`; the queries past their deadline are given up first.
    bool awaiting(Kind kind, Clock::time_point now);
    // The reply to the oldest outstanding query of `kind`: it is kept for
    // take(), and the queries before it are given up. A reply nobody waits
    // for changes nothing.
    void answer(Kind kind, Clock::time_point now, uint32_t row = 0, uint32_t column = 0);
    // The replies received since the last call, in order.
    std::vector<Reply> take();
    bool empty() const { return outstanding_.empty(); }

    // More than this many queries outstanding: the oldest are given up.
    static constexpr size_t kMaxOutstanding = 64;

private:
    struct Query {
        Kind kind;
        uint32_t token;
        Clock::time_point deadline;
    };
    void dropExpired(Clock::time_point now);

    std::deque<Query> outstanding_;
    std::vector<Reply> replies_;
};

}  // namespace vellum
