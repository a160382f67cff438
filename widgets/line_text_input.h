#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/utf8_char.h"
#include "widgets/paste_target.h"
#include "widgets/typed_text.h"
#include "widgets/widget.h"

namespace vellum {

// A single-line text field: assembles UTF-8 characters byte by byte from typed
// input, edits at a cursor that clicks and arrow keys move, scrolls sideways to
// keep the cursor in view and blinks a block cursor while it has the focus.
// Under WidthRule::Unicode the cursor steps over, and Backspace and Delete
// remove, whole grapheme clusters (a letter with its marks, an emoji
// sequence, a flag).
// Home/End (Ctrl+A/Ctrl+E), Delete, Ctrl+U, Ctrl+K and Ctrl+W edit as in a
// shell; Tab passes on so that the focus can move. Focus moved by the
// keyboard shows as a white field instead of a light grey one.
//
// getText() returns the bytes as typed. While a multi-byte character is still
// arriving the text ends in an incomplete UTF-8 sequence; callers that need a
// decoded string (the Python layer) decode it with replacement characters.
//
// A paste is inserted at the cursor as one edit with one text-changed
// notification; its line breaks become spaces.
class LineTextInput : public Widget, public PasteTarget {
public:
    using TextChangedCallback = TypedText::TextChangedCallback;

    explicit LineTextInput(Widget* parent = nullptr);
    ~LineTextInput() override;

    void draw() override;
    int32_t addEventListener(const std::string& eventName, std::any callback) override;
    EventProcessResult mouseEvent(const MouseEvent& event) override;
    EventProcessResult keyboardEvent(const KeyboardEvent& event) override;
    Size getMinimumSize() const override;
    Size sizeHint() const override;

    // The field's and (if given) the text's colours, in place of the
    // theme's; the background of setBackgroundColor stays hidden.
    void setColors(const Color& field, std::optional<Color> text = std::nullopt);
    void setTextColor(const Color& color) {
        ownText_ = color;
        changed();
    }

    std::string getText() const;
    void setText(const std::string& newText);
    void ensureCursorVisible();
    void pasteText(std::string_view text) override;

    int getCursor() const { return cursor; }
    // The cursor in characters from the start, kept within the text.
    int getCursorPosition() const;
    void setCursorPosition(int position);
    int getScrollOffset() const { return scrollOffset; }
    const std::vector<Utf8Char>& getChars() const { return chars; }

protected:
    std::vector<Utf8Char> chars;
    int cursor = 0;
    int scrollOffset = 0;
    int64_t lastBlinkToggle = 0;  // host milliseconds
    bool cursorShown = true;
    // Tells when a character typed byte by byte is whole; the "textChanged"
    // callbacks.
    TypedText typedText;

private:
    std::optional<Color> ownField_;
    std::optional<Color> ownText_;
    // Pushes the last toggle far enough back that the next focused frame
    // toggles at once and so starts with the cursor visible.
    static constexpr int64_t kLongAgo = 9'999;
    static constexpr int64_t kBlinkPeriod = 500;

    // The host's time; a widget drawn without a host does not blink.
    static int64_t now_();
    void restartBlink_();
    void notifyTextChanged_();
    // Cursor movement and deletion keys; true when the text changed (the
    // text-changed callbacks have run and may have destroyed the field).
    bool editKey_(const KeyboardEvent& event);
};

}  // namespace vellum
