#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "widgets/listener_list.h"
#include "widgets/widget.h"

namespace vellum {

// A list of one-line texts with one selected row (or none, -1). Clicks, the
// arrows, Page Up/Down, Home and End move the selection and keep it in view;
// the wheel scrolls the view alone; a double click or Enter activates it. A scroll bar like the
// scroll widget's shows on the right while the rows do not all fit. A frame
// draws only the rows in view, so its cost does not grow with the number of
// items. Focus moved by the keyboard shows as a brighter selection.
class ListView : public Widget {
public:
    using IndexCallback = std::function<void(int32_t)>;

    explicit ListView(Widget* parent = nullptr);
    ~ListView() override = default;

    void draw() override;
    int32_t addEventListener(const std::string& eventName, std::any callback) override;
    void removeEventListener(const std::string& eventName, int32_t listenerId) override;
    EventProcessResult mouseEvent(const MouseEvent& event) override;
    EventProcessResult keyboardEvent(const KeyboardEvent& event) override;
    Size getMinimumSize() const override;
    Size sizeHint() const override;

    // Indexes out of range raise std::out_of_range and change nothing.
    int32_t addItem(const std::string& text);
    void insertItem(int32_t index, const std::string& text);
    void removeItem(int32_t index);
    void setItems(std::vector<std::string> items);
    const std::vector<std::string>& getItems() const { return items_; }
    int32_t getItemCount() const { return static_cast<int32_t>(items_.size()); }
    void clear();

    int32_t getSelectedIndex() const { return selected_; }
    // -1 clears the selection.
    void setSelectedIndex(int32_t index);
    // One row's own text and (if given) background colour, kept with the
    // row when rows around it come and go; none gives it the theme's again.
    void setItemColor(int32_t index, std::optional<Color> text,
                      std::optional<Color> background = std::nullopt);
    void setTextColor(const Color& color) {
        textColor_ = color;
        changed();
    }
    // The selected row's background, without and with the focus mark.
    void setSelectionColor(const Color& color) {
        selectionColor_ = color;
        changed();
    }
    void setFocusColor(const Color& color) {
        focusColor_ = color;
        changed();
    }

    // The first row in view. Setting it scrolls without selecting; the view
    // stops where the last row reaches the bottom.
    int32_t getTopIndex() const { return top_; }
    void setTopIndex(int32_t index);

protected:
    std::vector<std::string> items_;
    int32_t selected_ = -1;
    int32_t top_ = 0;
    ListenerList<void(int32_t)> selectionListeners;
    ListenerList<void(int32_t)> activationListeners;

    struct ItemColor {
        Color text;
        std::optional<Color> background;
    };
    // Empty until a row is given a colour; then one entry per item.
    std::vector<std::optional<ItemColor>> itemColors_;
    std::optional<Color> textColor_;
    std::optional<Color> selectionColor_;
    std::optional<Color> focusColor_;

private:
    int32_t visibleRows_() const;
    bool hasScrollBar_() const;
    void clampTop_();
    void keepSelectionInView_();
    void scrollBy_(int32_t rows);
    EventProcessResult ownMouseEvent_(const MouseEvent& event);
    // Selects index (clamped to the items) and reports a change.
    void select_(int64_t index);
    void activate_();
};

}  // namespace vellum
