/*
 * Links buttons to a group from both sides: the group keeps the button with its listener id, and
 * the button keeps the group in groups_, so either can undo the link when destroyed. A button's
 * checked report runs its callback, which leads to uncheckOthers_.
 */
#include "widgets/radio_button_group.h"

#include <algorithm>
#include <functional>

#include "core/frame_requests.h"
#include "widgets/radio_button.h"

namespace vellum {

// self_ owns only a small cell holding this address, not the group. It expires with the group,
// which is how callbacks and uncheckOthers_ notice the destruction.
RadioButtonGroup::RadioButtonGroup() : self_(std::make_shared<RadioButtonGroup*>(this)) {}

RadioButtonGroup::~RadioButtonGroup() {
    for (auto& [listenerId, button] : listenerIds) {
        button->removeEventListener("checkedChanged", listenerId);
        auto& groups = button->groups_;
        auto it = std::find(groups.begin(), groups.end(), this);
        if (it != groups.end()) groups.erase(it);
    }
}

void RadioButtonGroup::addButton(RadioButton* button, int id) {
    frame_requests::noteChange();
    if (button == nullptr) return;
    std::weak_ptr<RadioButtonGroup*> weakSelf = self_;
    std::function<void(bool)> onChecked = [weakSelf, button](bool nowChecked) {
        // The setChecked(false) calls made by uncheckOthers_ come back through these callbacks and
        // end here, so there is no endless recursion.
        if (!nowChecked) return;
        RadioButtonGroup* group = nullptr;
        if (auto self = weakSelf.lock()) group = *self;
        // The lock is released before the call so that a group destroyed by
        // one of the callbacks it triggers is seen as gone.
        if (group != nullptr) group->uncheckOthers_(button);
    };
    int32_t listenerId = button->addEventListener("checkedChanged", onChecked);
    buttons.push_back(button);
    buttonIds[button] = id;
    listenerIds.emplace_back(listenerId, button);
    button->groups_.push_back(this);
}

void RadioButtonGroup::uncheckOthers_(RadioButton* checkedButton) {
    // The callbacks of an unchecked button may remove or destroy buttons of
    // this group, or the group itself: walk a copy and re-check membership.
    std::weak_ptr<RadioButtonGroup*> alive = self_;
    auto snapshot = buttons;
    for (RadioButton* other : snapshot) {
        // This test must come before buttons is read, since buttons is a member of the group that
        // may be gone.
        if (alive.expired()) return;
        if (other == checkedButton) continue;
        if (std::find(buttons.begin(), buttons.end(), other) == buttons.end()) continue;
        other->setChecked(false);
    }
}

void RadioButtonGroup::removeButton(RadioButton* button) {
    frame_requests::noteChange();
    auto it = std::find(buttons.begin(), buttons.end(), button);
    if (it != buttons.end()) buttons.erase(it);
    buttonIds.erase(button);
    auto entry = std::find_if(listenerIds.begin(), listenerIds.end(),
                              [button](const auto& e) { return e.second == button; });
    // A null pointer or a button that was never added leaves here, before button is dereferenced.
    if (entry == listenerIds.end()) return;
    button->removeEventListener("checkedChanged", entry->first);
    listenerIds.erase(entry);
    auto& groups = button->groups_;
    auto g = std::find(groups.begin(), groups.end(), this);
    if (g != groups.end()) groups.erase(g);
}

// Erases repeated memberships in one go, so a second call for the same group during the button's
// destruction finds nothing to do.
void RadioButtonGroup::forgetButton_(RadioButton* button) {
    std::erase(buttons, button);
    buttonIds.erase(button);
    std::erase_if(listenerIds, [button](const auto& e) { return e.second == button; });
    std::erase(button->groups_, this);
}

RadioButton* RadioButtonGroup::getCheckedButton() const {
    for (RadioButton* button : buttons) {
        if (button->isChecked()) return button;
    }
    return nullptr;
}

}  // namespace vellum
