/*
 * Shows a vertical list of text items with one selectable row, a view that scrolls over the items
 * and optional colours per row. Key presses and clicks become a target index for select_, which
 * clamps it, moves the view after it and then calls the selection listeners; the wheel moves the
 * view alone. Edits to the items adjust the selected index and call the same listeners when it
 * changes. The state shared by all of this is the first row in view, the selected index (-1 for
 * none) and a colour table that is either empty or exactly as long as the items. Drawing clamps
 * the view once more and paints just the rows in it.
 */
#include "widgets/list_view.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/color_depth.h"
#include "core/key.h"
#include "core/utf8.h"
#include "widgets/painter.h"
#include "widgets/scene.h"
#include "widgets/scroll_bar.h"
#include "widgets/widget_host.h"

namespace vellum {

namespace {

const char* const kOutOfRange = "item index out of range";

// Only the first line of an item is shown.
std::string_view firstLine(const std::string& text) {
    std::string_view view(text);
    // Without a line feed find gives npos and substr returns the whole text. The view borrows from
    // the item's string, so it must not outlive a change to the items.
    return view.substr(0, view.find('\n'));
}

}  // namespace

ListView::ListView(Widget* parent) : Widget(parent) {
    focusable = true;
}

Size ListView::getMinimumSize() const {
    return {10, 3};
}

// A few rows, wide enough for the widest item and the scroll bar.
Size ListView::sizeHint() const {
    int32_t widest = 0;
    for (const std::string& item : items_) widest = std::max(widest, getPrintWidth(item));
    // An empty list asks for 10 columns, a widest item of 25 for 26, one of 60 for 40.
    return {std::clamp(widest + 1, 10, 40), 5};
}

int32_t ListView::visibleRows_() const {
    // At least one row, even at height 0: with none, keepSelectionInView_ would put the top one
    // past the selected row and a page step would have no size to start from.
    return std::max<int32_t>(geometry().height, 1);
}

bool ListView::hasScrollBar_() const {
    return getItemCount() > geometry().height;
}

void ListView::clampTop_() {
    // The last page stays full: with 20 items and 5 rows the top goes no further than 15. When the
    // items all fit, the upper limit is 0.
    top_ = std::clamp(top_, 0, std::max(getItemCount() - visibleRows_(), 0));
}

// Scrolls by the least that shows the selected row. With 5 rows, top 3 and row 12 selected, the
// top becomes 8 and rows 8 to 12 are in view; a selection already in view leaves the top as it is.
void ListView::keepSelectionInView_() {
    if (selected_ >= 0) {
        if (selected_ < top_) top_ = selected_;
        if (selected_ >= top_ + visibleRows_()) top_ = selected_ - visibleRows_() + 1;
    }
    clampTop_();
}

// Takes 64 bits so that callers may add or subtract a page without overflow, and clamps, so a step
// past either end lands on the first or last item. An empty list keeps its selection of none.
void ListView::select_(int64_t index) {
    if (items_.empty()) return;
    const auto chosen =
        static_cast<int32_t>(std::clamp<int64_t>(index, 0, int64_t(items_.size()) - 1));
    // Choosing the selected row again brings it back into view, after the wheel has moved away
    // from it for instance, but listeners hear nothing.
    if (chosen == selected_) {
        keepSelectionInView_();
        return;
    }
    changed();
    selected_ = chosen;
    keepSelectionInView_();
    // Called last, when index and view already agree, so a listener reads the finished state and
    // nothing here touches the list after it.
    selectionListeners.call(selected_);
}

void ListView::activate_() {
    if (selected_ >= 0) activationListeners.call(selected_);
}

int32_t ListView::addItem(const std::string& text) {
    changed();
    // Indices are int32_t, so the count has to fit one as well.
    if (items_.size() >= size_t(INT32_MAX)) throw std::length_error("too many items");
    items_.push_back(text);
    // An empty colour table means no row has its own colours and needs no upkeep; once filled it
    // has to grow and shrink with the items, or colours would slide to other rows.
    if (!itemColors_.empty()) itemColors_.emplace_back();
    return getItemCount() - 1;
}

void ListView::insertItem(int32_t index, const std::string& text) {
    changed();
    if (index < 0 || index > getItemCount()) throw std::out_of_range(kOutOfRange);
    if (items_.size() >= size_t(INT32_MAX)) throw std::length_error("too many items");
    items_.insert(items_.begin() + index, text);
    if (!itemColors_.empty()) itemColors_.insert(itemColors_.begin() + index, std::nullopt);
    // The selection stays on the same item.
    if (selected_ >= index) {
        // With row 3 selected, an insert at 3 or above it makes the index 4. Listeners are told
        // because the number changed, though the item did not. A selection of -1 never gets here,
        // since the index is at least 0.
        ++selected_;
        selectionListeners.call(selected_);
    }
}

void ListView::removeItem(int32_t index) {
    changed();
    if (index < 0 || index >= getItemCount()) throw std::out_of_range(kOutOfRange);
    items_.erase(items_.begin() + index);
    if (!itemColors_.empty()) itemColors_.erase(itemColors_.begin() + index);
    // The list got shorter, so the top may now lie past the last full page; this is settled before
    // the listeners run.
    clampTop_();
    if (selected_ == index) {
        // Removing the selected item leaves nothing selected instead of passing the selection to a
        // neighbour. Removing one above it lowers the index by one, so the same item stays
        // selected.
        selected_ = -1;
        selectionListeners.call(selected_);
    } else if (selected_ > index) {
        --selected_;
        selectionListeners.call(selected_);
    }
}

void ListView::setItems(std::vector<std::string> items) {
    updateGeometry();
    changed();
    if (items.size() > size_t(INT32_MAX)) throw std::length_error("too many items");
    items_ = std::move(items);
    // Row colours belong to the old items and are dropped, so a refresh has to set them again.
    itemColors_.clear();
    // A refresh of the rows keeps the view and the selected index where the
    // new rows still reach them, so a program redrawing its data every second
    // does not lose the user's place.
    clampTop_();
    // It is the index that is kept, not the item: with row 4 selected, six new rows leave it at 4
    // without a call to the listeners, while three new rows clear it and tell them.
    if (selected_ >= getItemCount()) {
        selected_ = -1;
        selectionListeners.call(selected_);
    }
}

void ListView::setItemColor(int32_t index, std::optional<Color> text,
                            std::optional<Color> background) {
    if (index < 0 || index >= getItemCount()) throw std::out_of_range(kOutOfRange);
    changed();
    // Passing no text colour clears the row's entry as a whole, its background included.
    if (!text) {
        if (!itemColors_.empty()) itemColors_[size_t(index)].reset();
        return;
    }
    // The table is made at the first colour set, at full length, so lists without row colours
    // carry none.
    if (itemColors_.empty()) itemColors_.resize(items_.size());
    itemColors_[size_t(index)] = ItemColor{*text, background};
}

void ListView::clear() {
    changed();
    setItems({});
}

void ListView::setTopIndex(int32_t index) {
    // Index 0 is accepted for an empty list too. Other valid indices may still be pulled back:
    // with 20 items and 5 rows, 18 becomes 15.
    if (index < 0 || (index >= getItemCount() && index != 0)) throw std::out_of_range(kOutOfRange);
    top_ = index;
    clampTop_();
}

void ListView::scrollBy_(int32_t rows) {
    // The sum is taken in 64 bits and brought back into range before the narrowing; clampTop_ then
    // applies the real limit.
    top_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t(top_) + rows, 0, INT32_MAX));
    clampTop_();
}

void ListView::setSelectedIndex(int32_t index) {
    changed();
    if (index < -1 || index >= getItemCount()) throw std::out_of_range(kOutOfRange);
    // Clearing the selection bypasses select_, which would clamp -1 to row 0. The view stays where
    // it is.
    if (index == -1) {
        if (selected_ == -1) return;
        selected_ = -1;
        selectionListeners.call(selected_);
        return;
    }
    select_(index);
}

int32_t ListView::addEventListener(const std::string& eventName, std::any callback) {
    ListenerList<void(int32_t)>* list = nullptr;
    if (eventName == "selectionChanged") list = &selectionListeners;
    if (eventName == "itemActivated") list = &activationListeners;
    if (list == nullptr) return Widget::addEventListener(eventName, std::move(callback));
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must
    // match exactly: a bare lambda has to be wrapped in an IndexCallback before it goes into the
    // any.
    auto* fn = std::any_cast<IndexCallback>(&callback);
    if (fn == nullptr)
        throw std::invalid_argument("回调函数类型错误，应该为 std::function<void(int32_t)>");
    return list->add(std::move(*fn));
}

void ListView::removeEventListener(const std::string& eventName, int32_t listenerId) {
    if (eventName == "selectionChanged") {
        selectionListeners.remove(listenerId);
    } else if (eventName == "itemActivated") {
        activationListeners.remove(listenerId);
    } else {
        Widget::removeEventListener(eventName, listenerId);
    }
}

EventProcessResult ListView::keyboardEvent(const KeyboardEvent& event) {
    LifeGuard guard(*this);
    Widget::keyboardEvent(event);
    // A listener run by the base class may have destroyed the list, so no member is read until
    // this is checked.
    if (!guard.alive()) return EventProcessResult::Finished;
    if (event.eventType != KeyboardEventType::KeyDown || event.ctrlPressed || event.altPressed)
        return EventProcessResult::PassDown;
    const int32_t key = event.virtualKeyCode;
    // A page is one row less than the view, so one row carries over: 5 rows step by 4. In a view
    // of one row the step is still 1.
    const int64_t page = std::max(visibleRows_() - 1, 1);
    const int64_t at = selected_;
    if (isKey(key, Key::Up)) {
        select_(at < 0 ? 0 : at - 1);
    } else if (isKey(key, Key::Down)) {
        select_(at + 1);
    } else if (isKey(key, Key::PageUp)) {
        select_(at - page);
    } else if (isKey(key, Key::PageDown)) {
        select_(at < 0 ? page - 1 : at + page);
    } else if (isKey(key, Key::Home)) {
        select_(0);
    } else if (isKey(key, Key::End)) {
        select_(int64_t(items_.size()) - 1);
    } else if (isKey(key, Key::Enter)) {
        activate_();
    } else {
        return EventProcessResult::PassDown;
    }
    // A handled key is finished even when the selection could not move, so Up on the first row
    // does not travel on.
    return EventProcessResult::Finished;
}

EventProcessResult ListView::mouseEvent(const MouseEvent& event) {
    // The list acts on the event before the mouse listeners hear it, so a
    // click listener reading the selection sees the row that was clicked.
    LifeGuard guard(*this);
    const EventProcessResult result = ownMouseEvent_(event);
    if (!guard.alive()) return EventProcessResult::Finished;
    Widget::mouseEvent(event);
    return guard.alive() ? result : EventProcessResult::Finished;
}

EventProcessResult ListView::ownMouseEvent_(const MouseEvent& event) {
    const Rect g = geometry();
    // Columns of the bar count as such only while one is shown; otherwise they belong to the rows.
    const bool onBar = hasScrollBar_() && event.x >= g.width - scroll_bar::kWidth;
    const int64_t row = int64_t(top_) + event.y;
    const int64_t at = selected_;
    switch (event.eventType) {
        // The wheel moves the view and leaves the selection where it is.
        case MouseEventType::WheelUp:
            scrollBy_(-scroll_bar::kWheelStep);
            return EventProcessResult::Finished;
        case MouseEventType::WheelDown:
            scrollBy_(scroll_bar::kWheelStep);
            return EventProcessResult::Finished;
        case MouseEventType::Click:
            if (onBar) {
                // The arrows step, the track pages towards the click, as on
                // the scroll widget.
                const int64_t page = std::max(visibleRows_() - 1, 1);
                // Unlike the wheel, the bar's arrows and track move the selection, and the view
                // follows it through select_. A click on the thumb itself does nothing.
                switch (scroll_bar::viewBar(g.height, getItemCount(), top_).partAt(event.y)) {
                    case scroll_bar::Part::UpArrow:
                        select_(at - 1);
                        break;
                    case scroll_bar::Part::DownArrow:
                        select_(at + 1);
                        break;
                    case scroll_bar::Part::AboveThumb:
                        select_(at - page);
                        break;
                    case scroll_bar::Part::BelowThumb:
                        select_(at + page);
                        break;
                    case scroll_bar::Part::Thumb:
                        break;
                }
            } else if (event.y >= 0 && row < getItemCount()) {
                select_(row);
            }
            return EventProcessResult::Finished;
        case MouseEventType::DoubleClick:
            // Activates just the row that is already selected, so a double click elsewhere does
            // nothing here.
            if (!onBar && event.y >= 0 && row < getItemCount() && row == selected_) activate_();
            return EventProcessResult::Finished;
        default:
            return EventProcessResult::PassDown;
    }
}

void ListView::draw() {
    LifeGuard guard(*this);
    Widget::draw();
    if (!guard.alive() || !visible) return;
    // The height may have changed since the top was set: growing from 5 to 10 rows with 20 items,
    // a top of 15 goes back to 10 so that no blank rows show.
    clampTop_();
    Painter painter(*this);
    const Rect g = geometry();
    const int h = g.height;
    const bool bar = hasScrollBar_();
    // Kept at 0 or more because it is cast to unsigned below, where a negative width would turn
    // into a huge limit.
    const int textWidth = std::max(g.width - (bar ? scroll_bar::kWidth : 0), 0);
    const std::shared_ptr<const Theme> theme = currentTheme();
    painter.fill(Rect(0, 0, g.width, g.height),
                 hasBackground ? background : theme->slot(ThemeSlot::ListBackground));
    WidgetHost* host = WidgetHost::current();
    const bool marked = host != nullptr && host->scene().hasFocusMark(this);
    const Color textColor = textColor_ ? *textColor_ : theme->slot(ThemeSlot::ListText);
    // The two selection colours are separate: which one applies depends on the focus mark, and
    // each falls back to its own theme slot.
    const Color selected =
        marked ? (focusColor_ ? *focusColor_ : theme->slot(ThemeSlot::ListSelectionFocused))
               : (selectionColor_ ? *selectionColor_ : theme->slot(ThemeSlot::ListSelection));

    // Only the rows in view are touched: the cost of a frame does not depend
    // on how many items there are.
    const int count = getItemCount();
    for (int y = 0; y < h && top_ + y < count; ++y) {
        const int index = top_ + y;
        const auto row = static_cast<int16_t>(y);
        // The size test comes first because the table may be empty. The pointer is good for this
        // pass of the loop, which does not alter the table.
        const ItemColor* own = size_t(index) < itemColors_.size() && itemColors_[size_t(index)]
                                   ? &*itemColors_[size_t(index)]
                                   : nullptr;
        const Rect line(0, row, static_cast<int16_t>(textWidth), 1);
        // The selection shows over a row's own background.
        const bool isSelected = index == selected_;
        if (isSelected) {
            painter.fill(line, selected, selectionMark());
        } else if (own != nullptr && own->background) {
            painter.fill(line, *own->background);
        }
        const std::string_view text =
            limitStrPrintWidth(firstLine(items_[size_t(index)]), static_cast<uint32_t>(textWidth));
        // A row's own text colour is kept under the selection; its background is what gives way.
        painter.drawText(line, text, own != nullptr ? own->text : textColor,
                         isSelected ? selectionMark() : Attr::None);
    }

    if (bar) {
        scroll_bar::drawVertical(painter, int16_t(g.width - scroll_bar::kWidth),
                                 scroll_bar::viewBar(h, count, top_));
    }
}

}  // namespace vellum
