#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/events.h"
#include "core/key_names.h"

namespace vellum {

class Scene;

// One key binding: keys that run a callback, with what the footer and the
// command palette show for it.
struct KeyBinding {
    int32_t id = 0;
    std::vector<KeyChord> keys;
    std::string description;
    bool show = true;
    // Runs before the focused widget sees the key, instead of after no
    // widget on the way to the root took it.
    bool priority = false;
    // Shared, so a callback that unbinds itself (or destroys the widget that
    // holds it) finishes running.
    std::shared_ptr<const std::function<void()>> callback;
};

// The key bindings of one widget or of the whole host, in the order they
// were made. Ids count up within the list and are never handed out twice.
class KeyBindings {
public:
    // Throws std::invalid_argument for a key list that does not parse;
    // nothing is added then.
    int32_t add(std::string_view keys, std::function<void()> callback, std::string description = {},
                bool show = true, bool priority = false);
    bool remove(int32_t id);
    // The binding a key press runs: among those that match it (and are, or
    // are not, priority bindings), the one made last.
    const KeyBinding* find(const KeyboardEvent& event, bool priority) const;
    const std::vector<KeyBinding>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

private:
    std::vector<KeyBinding> entries_;
    int32_t lastId_ = 0;
};

// The bindings in force, innermost first: those of the widget keys go to
// (the focused widget or an open popup) and each of its ancestors, or, with
// nothing focused, of the top-most root; then the host's own. None of them is
// empty.
std::vector<const KeyBindings*> bindingsInForce(const Scene& scene);

// One key binding in force, with the shadowing applied: a key bound further
// in hides the same key bound further out.
struct BindingInForce {
    const KeyBinding* binding;
    // The first of its keys that no binding further in takes.
    KeyChord key;
};
std::vector<BindingInForce> activeBindings(const Scene& scene);

// The binding a key press reaches, innermost first, among the priority
// bindings or the others; none when no binding in force has the key.
const KeyBinding* findBinding(const Scene& scene, const KeyboardEvent& event, bool priority);
// Runs that binding; true when there was one.
bool runBinding(const Scene& scene, const KeyboardEvent& event, bool priority);

}  // namespace vellum
