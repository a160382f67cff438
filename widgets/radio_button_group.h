#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vellum {

class RadioButton;

// Makes a set of radio buttons mutually exclusive: it listens to each button's
// "checkedChanged" and unchecks the others when one becomes checked. Not a
// widget; it owns none of the buttons. A button destroyed while it is still in
// the group simply leaves it.
class RadioButtonGroup {
public:
    RadioButtonGroup();
    RadioButtonGroup(const RadioButtonGroup&) = delete;
    RadioButtonGroup& operator=(const RadioButtonGroup&) = delete;
    ~RadioButtonGroup();

    void addButton(RadioButton* button, int id);
    void removeButton(RadioButton* button);
    RadioButton* getCheckedButton() const;

    const std::vector<RadioButton*>& getButtons() const { return buttons; }

private:
    friend class RadioButton;
    // Called by a button that is being destroyed: forget every trace of it.
    void forgetButton_(RadioButton* button);
    void uncheckOthers_(RadioButton* checkedButton);

    std::vector<RadioButton*> buttons;
    std::unordered_map<RadioButton*, int> buttonIds;
    std::vector<std::pair<int32_t, RadioButton*>> listenerIds;
    // The group's callbacks hold this weakly: a callback already taken for a
    // dispatch when the group is destroyed then does nothing.
    std::shared_ptr<RadioButtonGroup*> self_;
};

}  // namespace vellum
