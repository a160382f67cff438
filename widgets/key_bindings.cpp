/*
 * Keeps lists of key bindings and decides which one a key press runs. The search goes level by
 * level, from the widget that gets the keys up through its parents to the scene's own bindings,
 * and the newest match in the nearest level wins. runBinding() acts on that search, while
 * activeBindings() goes through the same levels to list the bindings that still have a key left to
 * them.
 */
#include "widgets/key_bindings.h"

#include <algorithm>
#include <utility>

#include "widgets/scene.h"
#include "widgets/widget.h"

namespace vellum {

// The keys are parsed before an id is drawn or anything is stored, so if parseKeyList() throws,
// the set is unchanged.
int32_t KeyBindings::add(std::string_view keys, std::function<void()> callback,
                         std::string description, bool show, bool priority) {
    KeyBinding binding;
    binding.keys = parseKeyList(keys);
    binding.id = ++lastId_;
    binding.description = std::move(description);
    binding.show = show;
    binding.priority = priority;
    binding.callback = std::make_shared<const std::function<void()>>(std::move(callback));
    entries_.push_back(std::move(binding));
    return entries_.back().id;
}

bool KeyBindings::remove(int32_t id) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [id](const KeyBinding& b) { return b.id == id; });
    if (it == entries_.end()) return false;
    // Erasing moves the later entries, so a pointer from find() must not be kept across this call.
    entries_.erase(it);
    return true;
}

const KeyBinding* KeyBindings::find(const KeyboardEvent& event, bool priority) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->priority != priority) continue;
        for (const KeyChord& key : it->keys) {
            if (key.matches(event)) return &*it;
        }
    }
    return nullptr;
}

std::vector<const KeyBindings*> bindingsInForce(const Scene& scene) {
    std::vector<const KeyBindings*> levels;
    const Widget* start = scene.keyTarget();
    // With no key target, the last root stands in for it.
    if (start == nullptr && !scene.roots().empty()) start = scene.roots().back();
    for (int depth = 0; start != nullptr && depth <= kMaxTreeDepth;
         ++depth, start = start->getParent()) {
        // A disabled widget takes no input, its bindings included.
        if (!start->isEnabled()) continue;
        const KeyBindings* own = start->keyBindings();
        if (own != nullptr && !own->empty()) levels.push_back(own);
    }
    if (!scene.keyBindings().empty()) levels.push_back(&scene.keyBindings());
    return levels;
}

std::vector<BindingInForce> activeBindings(const Scene& scene) {
    std::vector<KeyChord> taken;
    auto isTaken = [&taken](const KeyChord& key) {
        return std::find(taken.begin(), taken.end(), key) != taken.end();
    };
    // Innermost level first; within a level the binding made last wins.
    std::vector<std::vector<BindingInForce>> perLevel;
    for (const KeyBindings* level : bindingsInForce(scene)) {
        std::vector<BindingInForce> found;
        const auto& entries = level->entries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            // If the focused widget binds F2 and the scene binds F2 and F3 together, the scene's
            // binding is listed with F3. Had it F2 alone, it would be left out.
            const KeyChord* free = nullptr;
            for (const KeyChord& key : it->keys) {
                if (free == nullptr && !isTaken(key)) free = &key;
            }
            // Added after the search above, so a binding's own keys do not count against it.
            taken.insert(taken.end(), it->keys.begin(), it->keys.end());
            if (free != nullptr) found.push_back({&*it, *free});
        }
        // The entries were read newest first; reversing puts them back in the order they were
        // added.
        std::reverse(found.begin(), found.end());
        perLevel.push_back(std::move(found));
    }
    // Shown outermost first: the program's own keys keep their places while
    // those of the focused part come and go after them.
    std::vector<BindingInForce> all;
    for (auto level = perLevel.rbegin(); level != perLevel.rend(); ++level)
        all.insert(all.end(), level->begin(), level->end());
    return all;
}

const KeyBinding* findBinding(const Scene& scene, const KeyboardEvent& event, bool priority) {
    for (const KeyBindings* level : bindingsInForce(scene)) {
        if (const KeyBinding* binding = level->find(event, priority)) return binding;
    }
    return nullptr;
}

bool runBinding(const Scene& scene, const KeyboardEvent& event, bool priority) {
    const KeyBinding* binding = findBinding(scene, event, priority);
    if (binding == nullptr) return false;
    // The binding may go while it runs (unbound, its widget destroyed).
    std::shared_ptr<const std::function<void()>> callback = binding->callback;
    // An empty callback is skipped but the result is still true, so the key counts as handled.
    if (*callback) (*callback)();
    return true;
}

}  // namespace vellum
