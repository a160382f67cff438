#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vellum {

template <typename Signature>
class ListenerList;

// An ordered list of callbacks with ids unique within the list: 1 for the
// first entry, the last id plus one after that.
//
// Dispatch walks a shared snapshot of the entries: a callback may add or
// remove listeners of this very list (they take effect from the next
// dispatch), and the callback being run stays alive even if it removes
// itself. The entries are copied only when the list changes during a
// dispatch, so an ordinary dispatch allocates nothing. If the list itself is
// destroyed by a callback (its widget went away), the dispatch stops at once.
template <typename... Args>
class ListenerList<void(Args...)> {
public:
    using Callback = std::function<void(Args...)>;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    ~ListenerList() {
        for (Dispatch* d = dispatches_; d != nullptr; d = d->outer) d->listGone = true;
    }

    int32_t add(Callback callback) {
        Entries& list = writable();
        int32_t id = list.empty() ? 1 : list.back().id + 1;
        list.push_back({id, std::move(callback)});
        return id;
    }

    // False when no entry has that id.
    bool remove(int32_t id) {
        if (!entries_) return false;
        for (size_t i = 0; i < entries_->size(); ++i) {
            if ((*entries_)[i].id == id) {
                Entries& list = writable();
                list.erase(list.begin() + std::ptrdiff_t(i));
                return true;
            }
        }
        return false;
    }

    // Calls every entry in list order with the arguments.
    template <typename... CallArgs>
    void call(CallArgs&&... args) const {
        if (!entries_ || entries_->empty()) return;
        std::shared_ptr<const Entries> snapshot = entries_;
        Dispatch dispatch(*this);
        for (const Entry& entry : *snapshot) {
            entry.callback(args...);
            if (dispatch.listGone) return;
        }
    }

    // Calls every entry in list order with the argument make() returns just
    // before its turn, so each sees what the callbacks before it changed.
    template <typename Make>
    void callEach(Make&& make) const {
        static_assert(sizeof...(Args) == 1, "one argument, made afresh for each callback");
        if (!entries_ || entries_->empty()) return;
        std::shared_ptr<const Entries> snapshot = entries_;
        Dispatch dispatch(*this);
        for (const Entry& entry : *snapshot) {
            entry.callback(make());
            if (dispatch.listGone) return;
        }
    }

    bool empty() const { return !entries_ || entries_->empty(); }
    size_t size() const { return entries_ ? entries_->size() : 0; }
    void clear() { entries_.reset(); }

private:
    struct Entry {
        int32_t id;
        Callback callback;
    };
    using Entries = std::vector<Entry>;

    // One running call(); dispatches of one list nest strictly.
    struct Dispatch {
        explicit Dispatch(const ListenerList& l) : list(l), outer(l.dispatches_) {
            l.dispatches_ = this;
        }
        ~Dispatch() {
            if (!listGone) list.dispatches_ = outer;
        }
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;

        const ListenerList& list;
        Dispatch* outer;
        bool listGone = false;
    };

    // The entries, unshared: a dispatch still walking the old ones keeps them.
    Entries& writable() {
        if (!entries_) {
            entries_ = std::make_shared<Entries>();
        } else if (entries_.use_count() > 1) {
            entries_ = std::make_shared<Entries>(*entries_);
        }
        return *entries_;
    }

    std::shared_ptr<Entries> entries_;
    mutable Dispatch* dispatches_ = nullptr;
};

}  // namespace vellum
