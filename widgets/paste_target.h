#pragma once

#include <string_view>

namespace vellum {

// A widget that takes a paste as one edit. When the terminal marks a paste
// (bracketed paste), the engine hands its text to the focused widget through
// this interface if the widget has it; any other focused widget gets the
// pasted text typed as keys, as if the paste were not marked.
class PasteTarget {
public:
    // The pasted bytes, UTF-8 as the terminal sent them, control bytes and
    // line breaks included: the widget decides what they become.
    virtual void pasteText(std::string_view text) = 0;

protected:
    ~PasteTarget() = default;
};

}  // namespace vellum
