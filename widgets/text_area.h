#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/utf8.h"
#include "core/utf8_char.h"
#include "widgets/paste_target.h"
#include "widgets/typed_text.h"
#include "widgets/widget.h"

namespace vellum {

// Multi-line editable text with a vertical scroll bar. Typing inserts at the
// cursor (a multi-byte character once it is complete), Enter breaks the line,
// Backspace and Delete join lines at their ends; the arrows, Home/End
// (Ctrl+A/Ctrl+E), Page Up/Down move the cursor; Ctrl+U, Ctrl+K and Ctrl+W
// delete to the line's start, to its end (or the line break) and the word
// before the cursor. Lines wrap at word boundaries unless word wrap is off,
// when the view scrolls sideways instead. Each edit reports the whole text
// to the "textChanged" callbacks once. Tab passes on, so the focus can move.
class TextArea : public Widget, public PasteTarget {
public:
    using TextChangedCallback = TypedText::TextChangedCallback;

    explicit TextArea(Widget* parent = nullptr);
    ~TextArea() override = default;

    void draw() override;
    int32_t addEventListener(const std::string& eventName, std::any callback) override;
    void removeEventListener(const std::string& eventName, int32_t listenerId) override;
    EventProcessResult mouseEvent(const MouseEvent& event) override;
    EventProcessResult keyboardEvent(const KeyboardEvent& event) override;
    Size getMinimumSize() const override;
    Size sizeHint() const override;

    // Lines are separated by "\n" ("\r\n" is read as one break).
    std::string getText() const;
    void setText(const std::string& text);
    // Inserts text at the cursor as one edit, line breaks kept (a paste).
    void insertText(const std::string& text);
    // A bracketed paste: one edit with its line breaks kept (CR LF and CR read
    // as one break, a tab as a space); other control bytes and broken UTF-8
    // are dropped, since a terminal's paste is outside input.
    void pasteText(std::string_view text) override;

    // The text's colour and the focused field's, in place of the theme's
    // (setBackgroundColor gives the field's).
    void setTextColor(const Color& color) {
        textColor_ = color;
        changed();
    }
    void setFocusColor(const Color& color) {
        focusColor_ = color;
        changed();
    }

    void setWordWrap(bool wrap);
    bool getWordWrap() const { return wordWrap_; }

    // The cursor as (line, column), both counted in characters from 0.
    std::pair<int32_t, int32_t> getCursorPosition() const { return {line_, column_}; }
    // Kept within the text.
    void setCursorPosition(int32_t line, int32_t column);
    int32_t getLineCount() const { return static_cast<int32_t>(lines_.size()); }
    // The first visual row in view.
    int32_t getTopRow() const { return topRow_; }

protected:
    std::vector<std::vector<Utf8Char>> lines_{1};
    int32_t line_ = 0;
    int32_t column_ = 0;
    bool wordWrap_ = true;

private:
    // One visual row: characters [begin, end) of a line.
    struct Row {
        int32_t line;
        int32_t begin;
        int32_t end;
    };

    int textWidth_() const;
    const std::vector<Row>& rows_() const;
    int32_t cursorRow_() const;
    int32_t columnsBefore_(const Row& row, int32_t column) const;
    int32_t columnAt_(const Row& row, int32_t x) const;
    void moveToRow_(int64_t row);
    void keepCursorInView_();
    void changed_();
    bool editKey_(const KeyboardEvent& event);
    void typeByte_(unsigned char byte);

    int32_t topRow_ = 0;
    int32_t leftColumn_ = 0;  // with word wrap off: the first character in view
    int32_t goalX_ = -1;      // the column Up and Down aim for
    TypedText typed_;         // a character still arriving; the "textChanged" callbacks

    // The rows for the text and width they were made for.
    mutable std::vector<Row> rows_cache_;
    std::optional<Color> textColor_;
    std::optional<Color> focusColor_;
    mutable uint64_t rowsRevision_ = ~uint64_t(0);
    mutable int rowsWidth_ = -1;
    mutable WidthRule rowsRule_ = WidthRule::Fixed;
    uint64_t revision_ = 0;
};

}  // namespace vellum
