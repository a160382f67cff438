#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace vellum {

template <typename Signature>
class ListenerList;

// An ordered list of callbacks with ids unique within the list: 1 for the
// first entry, the last id plus one after that.
template <typename... Args>
class ListenerList<void(Args...)> {
public:
    using Callback = std::function<void(Args...)>;

    int32_t add(Callback callback) {
        int32_t id = entries.empty() ? 1 : entries.back().id + 1;
        entries.push_back({id, std::move(callback)});
        return id;
    }

    void remove(int32_t id) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->id == id) {
                entries.erase(it);
                return;
            }
        }
    }

    // Walks a snapshot, so a callback may add or remove listeners of this very
    // list (or destroy the widget holding it) without invalidating the walk.
    template <typename... CallArgs>
    void call(CallArgs&&... args) const {
        if (entries.empty()) return;
        auto snapshot = entries;
        for (auto& entry : snapshot) entry.callback(args...);
    }

    bool empty() const { return entries.empty(); }
    size_t size() const { return entries.size(); }
    void clear() { entries.clear(); }

private:
    struct Entry {
        int32_t id;
        Callback callback;
    };
    std::vector<Entry> entries;
};

}  // namespace vellum
