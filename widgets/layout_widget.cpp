/*
 * Validates and stores the spacing, padding and alignment that layouts share, and keeps the record
 * that lets a line of content-sized children stay as it is. Setters check their arguments before
 * storing, so a throw leaves the old settings whole, and then mark the layout pending. That mark
 * makes needsArranging answer true and rules look at the children afresh, until arrangedFor clears
 * it.
 */
#include "widgets/layout_widget.h"

#include <algorithm>
#include <stdexcept>

namespace vellum {

namespace {

constexpr int32_t kMaxGap = 1000;

void checkAlign(Align a) {
    if (a != Align::Start && a != Align::Center && a != Align::End && a != Align::Stretch)
        throw std::invalid_argument("invalid alignment");
}

}  // namespace

void LayoutWidget::setSpacing(int32_t cells) {
    if (cells < 0 || cells > kMaxGap)
        throw std::invalid_argument("spacing must be 0 to 1000 cells");
    spacing_ = int16_t(cells);
    settingsChosen_ = true;
    markLayoutPending();
    updateGeometry();
}

void LayoutWidget::setPadding(int32_t top, int32_t right, int32_t bottom, int32_t left) {
    for (int32_t v : {top, right, bottom, left}) {
        if (v < 0 || v > kMaxGap) throw std::invalid_argument("padding must be 0 to 1000 cells");
    }
    padTop_ = int16_t(top);
    padRight_ = int16_t(right);
    padBottom_ = int16_t(bottom);
    padLeft_ = int16_t(left);
    settingsChosen_ = true;
    markLayoutPending();
    updateGeometry();
}

void LayoutWidget::setAlignment(Align main, Align cross) {
    checkAlign(main);
    checkAlign(cross);
    mainAlign_ = main;
    crossAlign_ = cross;
    settingsChosen_ = true;
    // No updateGeometry, unlike the setters above: alignment moves children inside the container,
    // but lineSizeHint does not read it.
    markLayoutPending();
}

Rect LayoutWidget::contentArea(const Rect& g) const {
    const int32_t w = std::max<int32_t>(g.width - padLeft_ - padRight_, 0);
    const int32_t h = std::max<int32_t>(g.height - padTop_ - padBottom_, 0);
    return Rect(padLeft_, padTop_, int16_t(w), int16_t(h));
}

bool LayoutWidget::needsArranging(const Rect& g) const {
    // Only the size is compared: children are placed in the layout's own coordinates, so moving
    // the layout leaves them right.
    return layoutPending() || !arrangedOnce_ || g.width != arrangedRect_.width ||
           g.height != arrangedRect_.height;
}

void LayoutWidget::arrangedFor(const Rect& g) {
    arrangedOnce_ = true;
    arrangedRect_ = g;
    ++arrangeCount_;
    clearLayoutPending();
}

LayoutWidget::Rules LayoutWidget::rules() {
    // The mark is not cleared here, so while it stands each call looks again.
    if (rulesKnown_ && !layoutPending()) return rules_;
    Rules r;
    for (const Widget* kid : getChildren()) {
        if (kid->sizedByContent()) {
            r.policiesOnly = false;
        } else {
            r.anyPolicyChild = true;
        }
    }
    if (settingsChosen_) r.policiesOnly = false;
    rules_ = r;
    rulesKnown_ = true;
    return r;
}

}  // namespace vellum
