#pragma once

#include <cstdint>

#include "core/look_options.h"
#include "core/rect.h"
#include "widgets/widget.h"

namespace vellum {

// What the layout widgets share: spacing between children, padding inside
// the edges, alignment along and across, and the record of the size they last
// arranged for, so that the content-sized rules arrange only after a change.
class LayoutWidget : public Widget {
public:
    explicit LayoutWidget(Widget* parent = nullptr) : Widget(parent) {}
    ~LayoutWidget() override = default;

    void setSpacing(int32_t cells);
    void setPadding(int32_t top, int32_t right, int32_t bottom, int32_t left);
    void setPadding(int32_t all) { setPadding(all, all, all, all); }
    void setAlignment(Align main, Align cross = Align::Stretch);

    int32_t spacing() const { return spacing_; }
    Align mainAlignment() const { return mainAlign_; }
    Align crossAlignment() const { return crossAlign_; }
    // The rectangle inside the padding, in the layout's own coordinates (never
    // negative in size).
    Rect contentArea(const Rect& g) const;
    int32_t horizontalPadding() const { return padLeft_ + padRight_; }
    int32_t verticalPadding() const { return padTop_ + padBottom_; }
    // Whether a program chose spacing, padding or alignment.
    bool settingsChosen() const { return settingsChosen_; }
    // How many times the content-sized rules arranged the children: lets tests
    // and benchmarks see that an unchanged layout is left alone.
    uint64_t arrangeCount() const { return arrangeCount_; }

    // True when the children must be arranged again: something the layout was
    // told about changed, or its own rectangle differs from the last one.
    bool needsArranging(const Rect& g) const;
    // Records that the children were just arranged for `g`.
    void arrangedFor(const Rect& g);

    // Which rules the children are placed by, looked at again only after a
    // change was marked: the size-policy arithmetic alone when no settings
    // were chosen and every child has its size chosen; and whether any child
    // follows the policies (then the layout arranges at every draw, as that
    // arithmetic always has).
    struct Rules {
        bool policiesOnly = true;
        bool anyPolicyChild = false;
    };
    Rules rules();

private:
    int16_t spacing_ = 0;
    int16_t padTop_ = 0;
    int16_t padRight_ = 0;
    int16_t padBottom_ = 0;
    int16_t padLeft_ = 0;
    Align mainAlign_ = Align::Start;
    Align crossAlign_ = Align::Stretch;
    bool settingsChosen_ = false;
    bool arrangedOnce_ = false;
    Rect arrangedRect_;
    uint64_t arrangeCount_ = 0;
    Rules rules_;
    bool rulesKnown_ = false;
};

}  // namespace vellum
