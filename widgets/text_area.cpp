/*
 * Edits text stored as one vector of characters per line, with the cursor at character index
 * column_ of line line_. rows_() lays the lines out as screen rows, each a range [begin, end) of
 * one line, and cursor moves, clicks, scrolling and drawing work on those rows. Edits change
 * lines_ and the cursor first and then call changed_(), which makes the rows stale, brings the
 * cursor into view and tells the "textChanged" listeners. Steps within a line go through
 * placeBefore() and placeAfter(), so that a grapheme cluster is not split.
 */
#include "widgets/text_area.h"

#include <algorithm>
#include <stdexcept>

#include "core/grapheme.h"
#include "core/key.h"
#include "core/utf8.h"
#include "widgets/painter.h"
#include "widgets/scene.h"
#include "widgets/scroll_bar.h"
#include "widgets/text_keys.h"
#include "widgets/widget_host.h"

namespace vellum {

namespace {

const Utf8Char kSpace(' ');

// A character that prints in no column still counts as one, so walking over it always moves x on.
int width(const Utf8Char& c) {
    return std::max<int>(getPrintWidth(c), 1);
}

using Chars = std::vector<Utf8Char>;

// The places of a line the cursor stands between: under Unicode the grapheme
// cluster boundaries (a letter with its marks, an emoji sequence or a flag
// is one place, laid out, stepped over and deleted whole), under Fixed
// every character.
int32_t placeAfter(const Chars& chars, int32_t i) {
    const auto n = int32_t(chars.size());
    if (i >= n) return n;
    if (getWidthRule() != WidthRule::Unicode) return i + 1;
    return int32_t(nextGraphemeBoundary(chars.data(), chars.size(), size_t(i)));
}

int32_t placeBefore(const Chars& chars, int32_t i) {
    if (i <= 0) return 0;
    if (getWidthRule() != WidthRule::Unicode) return i - 1;
    return int32_t(previousGraphemeBoundary(chars.data(), chars.size(), size_t(i)));
}

// The place at or after i: the end of the cluster i lies inside.
int32_t placeAtOrAfter(const Chars& chars, int32_t i) {
    if (i <= 0 || i >= int32_t(chars.size())) return i;
    // Stepping back and forth again tells whether i is a boundary. For "e", a combining mark and
    // "x", i = 1 goes back to 0 and forward to 2, so 1 lies inside a cluster and 2 is the answer.
    if (placeAfter(chars, placeBefore(chars, i)) == i) return i;
    return placeAfter(chars, i);
}

// Walks a line's places from the place `from`, each character read once.
GraphemeWalker places(const Chars& chars, int32_t from) {
    return GraphemeWalker(chars.data(), chars.size(), size_t(from),
                          getWidthRule() == WidthRule::Unicode);
}

// Columns of the place [i, end): at least one, as for every character.
int placeWidth(const Chars& chars, int32_t i, int32_t end) {
    // A cluster of several characters is measured as a whole, since its width is not the sum of
    // its parts.
    if (end == i + 1) return width(chars[size_t(i)]);
    return std::max<int>(getGraphemePrintWidth(chars.data() + i, size_t(end - i)), 1);
}

// Text split into lines of characters; "\r\n" is one break and zero bytes
// (the canvas's empty character) are dropped.
std::vector<std::vector<Utf8Char>> splitLines(const std::string& text) {
    // Starting with one line means that even an empty text yields a line, which insertText()
    // relies on when it reads pieces[0]. "a\r\nb\n" gives three lines: "a", "b" and an empty one.
    std::vector<std::vector<Utf8Char>> lines(1);
    for (const Utf8Char& c : getUtf8Chars(text)) {
        if (c.bytes[0] == '\n') {
            // Only a '\r' that ends the line here is taken off; one in the middle of a line stays
            // as a character.
            if (!lines.back().empty() && lines.back().back() == Utf8Char('\r'))
                lines.back().pop_back();
            lines.emplace_back();
        } else if (!c.empty()) {
            lines.back().push_back(c);
        }
    }
    return lines;
}

}  // namespace

TextArea::TextArea(Widget* parent) : Widget(parent) {
    focusable = true;
}

Size TextArea::getMinimumSize() const {
    return {10, 3};
}

Size TextArea::sizeHint() const {
    return {30, 5};
}

// Lines are joined with a bare '\n', so a text set with "\r\n" breaks comes back with '\n'.
std::string TextArea::getText() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += '\n';
        text += u8cArrayToString(lines_[i]);
    }
    return text;
}

void TextArea::setText(const std::string& text) {
    changed();
    auto lines = splitLines(text);
    // Setting the text already held keeps the cursor and the view where they are and notifies
    // nobody.
    if (lines == lines_) return;
    lines_ = std::move(lines);
    line_ = 0;
    column_ = 0;
    topRow_ = 0;
    leftColumn_ = 0;
    // A negative goalX_ means that no column is being remembered for vertical moves; see
    // moveToRow_().
    goalX_ = -1;
    changed_();
}

// The line is split at the cursor: its head takes the first piece, and the last piece takes its
// tail. Inserting "x\ny" at column 2 of "abcd" gives "abx" and "ycd", with the cursor at column 1
// of the second line.
void TextArea::insertText(const std::string& text) {
    changed();
    auto pieces = splitLines(text);
    if (pieces.size() == 1 && pieces[0].empty()) return;
    std::vector<Utf8Char>& current = lines_[size_t(line_)];
    // The tail is copied out before the erase, which would otherwise lose it.
    std::vector<Utf8Char> tail(current.begin() + column_, current.end());
    current.erase(current.begin() + column_, current.end());
    current.insert(current.end(), pieces[0].begin(), pieces[0].end());
    // One range insert: the lines after the cursor move once, however many
    // lines the text brings.
    lines_.insert(lines_.begin() + line_ + 1, std::make_move_iterator(pieces.begin() + 1),
                  std::make_move_iterator(pieces.end()));
    line_ += int32_t(pieces.size()) - 1;
    // The line is looked up again because the insert above may have moved the vectors and left
    // `current` dangling. With a single piece it is the same line as before.
    std::vector<Utf8Char>& last = lines_[size_t(line_)];
    // The column is read before the tail goes back on, so the cursor ends up right after the
    // inserted text.
    column_ = int32_t(last.size());
    last.insert(last.end(), tail.begin(), tail.end());
    goalX_ = -1;
    changed_();
}

// Brings foreign text into the form the area stores, then inserts it in one step, so listeners are
// told once. "a\r\nb\tc" becomes "a\nb c"; other control characters are dropped.
void TextArea::pasteText(std::string_view text) {
    changed();
    std::string clean;
    clean.reserve(text.size());
    Utf8Assembler assembler;
    Utf8Char whole;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            // Bytes of a multi-byte character are held back until it is whole, so a broken
            // sequence adds nothing.
            if (assembler.feed(byte, whole)) clean.append(whole.bytes, size_t(whole.length()));
            continue;
        }
        // An ASCII byte ends a sequence still under way; without the reset its first bytes could
        // join with later ones.
        assembler.reset();
        if (byte == '\r') {
            clean += '\n';
            // The '\n' of a "\r\n" pair is skipped, or one break would become two.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (byte == '\n') {
            clean += '\n';
        } else if (byte == '\t') {
            clean += ' ';
        } else if (byte >= 0x20 && byte != 0x7F) {
            clean += char(byte);
        }
    }
    insertText(clean);
}

void TextArea::setWordWrap(bool wrap) {
    changed();
    wordWrap_ = wrap;
    // Wrapped rows are never shifted sideways, and without wrapping keepCursorInView_() finds the
    // shift again from zero.
    leftColumn_ = 0;
    keepCursorInView_();
}

void TextArea::setCursorPosition(int32_t line, int32_t column) {
    changed();
    // The line is settled first, because the limit for the column is the length of that line.
    line_ = std::clamp(line, 0, getLineCount() - 1);
    column_ = std::clamp(column, 0, int32_t(lines_[size_t(line_)].size()));
    goalX_ = -1;
    keepCursorInView_();
}

int32_t TextArea::addEventListener(const std::string& eventName, std::any callback) {
    if (eventName != "textChanged") return Widget::addEventListener(eventName, std::move(callback));
    return typed_.listen(std::move(callback));
}

void TextArea::removeEventListener(const std::string& eventName, int32_t listenerId) {
    if (eventName != "textChanged") {
        Widget::removeEventListener(eventName, listenerId);
        return;
    }
    typed_.unlisten(listenerId);
}

void TextArea::changed_() {
    // The revision must move before keepCursorInView_(), which would otherwise work on the rows of
    // the old text.
    ++revision_;
    keepCursorInView_();
    // Listeners come last, when text, cursor and view agree again.
    typed_.notify([this] { return getText(); });
}

int TextArea::textWidth_() const {
    // The scroll bar's columns are set aside even when all rows fit. The minimum of one keeps a
    // very narrow widget from laying out rows of no width.
    return std::max(geometry().width - scroll_bar::kWidth, 1);
}

// Returns a reference into the cache: rows taken from it are good only until the text, the width
// or the width rule changes and the next call fills it again.
const std::vector<TextArea::Row>& TextArea::rows_() const {
    // Zero stands for "no wrapping" and cannot be mistaken for a wrapped width, as textWidth_() is
    // at least 1.
    const int w = wordWrap_ ? textWidth_() : 0;
    // Widths depend on the rule, which may change between any two frames.
    const WidthRule rule = getWidthRule();
    if (rowsRevision_ == revision_ && rowsWidth_ == w && rowsRule_ == rule) return rows_cache_;
    rows_cache_.clear();
    for (size_t l = 0; l < lines_.size(); ++l) {
        const std::vector<Utf8Char>& chars = lines_[l];
        const auto n = int32_t(chars.size());
        const auto line = int32_t(l);
        int32_t begin = 0;
        if (wordWrap_) {
            int used = 0;
            int32_t lastSpace = -1;
            GraphemeWalker walk = places(chars, 0);
            for (int32_t i = 0; i < n;) {
                const int32_t end = int32_t(walk.next());
                const int cw = placeWidth(chars, i, end);
                // The test i > begin gives a row at least one place, even one wider than the row,
                // so no empty row is made. With w = 5, "ab cdef" overflows at "e": the last space
                // is at 2, so the first row is [0, 3) and the next one starts at "c".
                if (used + cw > w && i > begin) {
                    // Break after the last space of the row, or inside a
                    // word longer than the row (between two places).
                    const int32_t at = lastSpace >= begin ? lastSpace + 1 : i;
                    rows_cache_.push_back({line, begin, at});
                    begin = at;
                    used = 0;
                    // The places between the break and i move to the new row, so their width is
                    // counted again; in the example that is "cd", 2 columns.
                    GraphemeWalker again = places(chars, begin);
                    for (int32_t j = begin; j < i;) {
                        const int32_t next = int32_t(again.next());
                        used += placeWidth(chars, j, next);
                        j = next;
                    }
                    // The break was made after the last space seen, so the part carried over holds
                    // none.
                    lastSpace = -1;
                }
                used += cw;
                // A space that carries a mark is no place to break.
                if (end == i + 1 && chars[size_t(i)] == kSpace) lastSpace = i;
                i = end;
            }
        }
        // The rest of the line, or all of it without wrapping. An empty line gets the row [0, 0),
        // so the cursor has a row to stand on.
        rows_cache_.push_back({line, begin, n});
    }
    rowsRevision_ = revision_;
    rowsWidth_ = w;
    rowsRule_ = rule;
    return rows_cache_;
}

// The last row of the cursor's line that starts at or before the cursor.
int32_t TextArea::cursorRow_() const {
    const std::vector<Row>& rows = rows_();
    // Rows are sorted by line and then by begin, so the row wanted is the one before the first
    // that starts after the cursor. With rows [0, 3) and [3, 7), column 3 belongs to the second.
    auto it = std::upper_bound(rows.begin(), rows.end(), std::pair(line_, column_),
                               [](const std::pair<int32_t, int32_t>& at, const Row& row) {
                                   return at.first < row.line ||
                                          (at.first == row.line && at.second < row.begin);
                               });
    return std::max(int32_t(it - rows.begin()) - 1, 0);
}

// Measures the screen columns from the start of the row to `column`; a column past the end of the
// row gives the full width of the row. row.begin must be a place, since the walk starts there.
int32_t TextArea::columnsBefore_(const Row& row, int32_t column) const {
    const std::vector<Utf8Char>& chars = lines_[size_t(row.line)];
    int32_t x = 0;
    GraphemeWalker walk = places(chars, row.begin);
    for (int32_t i = row.begin; i < column && i < row.end;) {
        const int32_t end = int32_t(walk.next());
        x += placeWidth(chars, i, end);
        i = end;
    }
    return x;
}

int32_t TextArea::columnAt_(const Row& row, int32_t x) const {
    const std::vector<Utf8Char>& chars = lines_[size_t(row.line)];
    // Only the last row of a line can hold the cursor after its last character.
    const bool lastOfLine = row.end == int32_t(chars.size());
    int32_t used = 0;
    int32_t i = row.begin;
    GraphemeWalker walk = places(chars, row.begin);
    while (i < row.end) {
        const int32_t end = int32_t(walk.next());
        const int cw = placeWidth(chars, i, end);
        // Stops at the place that covers x, so either half of a wide character leads to its start:
        // with widths 1, 2, 1 and x = 2 the result is the second character.
        if (used + cw > x) break;
        used += cw;
        i = end;
    }
    // The end of a wrapped row is the start of the next one.
    if (!lastOfLine && i == row.end && i > row.begin) i = placeBefore(chars, i);
    return i;
}

void TextArea::moveToRow_(int64_t row) {
    const std::vector<Row>& rows = rows_();
    const Row& from = rows[size_t(cursorRow_())];
    // The screen column is stored at the first vertical move and reused by the next ones, so a
    // short row on the way does not lose it: from column 10 through a row of 3 the cursor returns
    // to 10 on a longer row.
    if (goalX_ < 0) goalX_ = columnsBefore_(from, column_);
    // Callers may ask for a row outside the text; paging past either end stops at the first or
    // last row.
    const Row& to = rows[size_t(std::clamp<int64_t>(row, 0, int64_t(rows.size()) - 1))];
    line_ = to.line;
    column_ = columnAt_(to, goalX_);
}

void TextArea::keepCursorInView_() {
    const int h = std::max<int>(geometry().height, 1);
    const int32_t row = cursorRow_();
    if (row < topRow_) topRow_ = row;
    // Scrolls just far enough: with 5 rows in view from row 0, a cursor on row 7 makes row 3 the
    // top.
    if (row >= topRow_ + h) topRow_ = row - h + 1;
    // After rows have been removed, this pulls the view back so that it does not end in blank rows
    // while others are hidden above.
    topRow_ = std::clamp(topRow_, 0, std::max(int32_t(rows_().size()) - h, 0));
    if (wordWrap_) {
        leftColumn_ = 0;
        return;
    }
    // This also brings leftColumn_ back into the line when the cursor has moved to a shorter one,
    // which the walk below needs.
    if (column_ < leftColumn_) leftColumn_ = column_;
    const std::vector<Utf8Char>& chars = lines_[size_t(line_)];
    // The left edge may lie inside a cluster of the new line; moving it to a boundary keeps the
    // cluster from being drawn in part.
    leftColumn_ = placeAtOrAfter(chars, leftColumn_);
    int shown = columnsBefore_({line_, leftColumn_, column_}, column_);
    GraphemeWalker walk = places(chars, leftColumn_);
    // Drops places on the left until the cursor has a cell of its own: with a width of 10 and the
    // cursor 12 columns in, three narrow characters go and the cursor stands in column 9.
    while (shown >= textWidth_() && leftColumn_ < column_) {
        const int32_t next = int32_t(walk.next());
        shown -= placeWidth(chars, leftColumn_, next);
        leftColumn_ = next;
    }
}

void TextArea::typeByte_(unsigned char byte) {
    // Only whole, well-formed characters are stored: getText() is always UTF-8.
    Utf8Char complete;
    // A character of several bytes arrives over several events; nothing is inserted until the last
    // one completes it.
    if (!typed_.type(byte, complete)) return;
    std::vector<Utf8Char>& chars = lines_[size_t(line_)];
    chars.insert(chars.begin() + column_, complete);
    ++column_;
    goalX_ = -1;
    changed_();
}

// Handles the keys that are not typed characters and returns true when the text was changed. Moves
// alone end in keepCursorInView_(), changes in changed_().
bool TextArea::editKey_(const KeyboardEvent& event) {
    const int32_t key = event.virtualKeyCode;
    const bool ctrl = event.ctrlPressed;
    std::vector<Utf8Char>& chars = lines_[size_t(line_)];
    const auto n = int32_t(chars.size());
    // A page is one row less than the height, so a row of the old view stays visible for
    // orientation.
    const int page = std::max<int>(geometry().height - 1, 1);
    const bool lastLine = line_ + 1 == getLineCount();
    if (isKey(key, Key::Up) || isKey(key, Key::Down) || isKey(key, Key::PageUp) ||
        isKey(key, Key::PageDown)) {
        const int64_t step = isKey(key, Key::Up)       ? -1
                             : isKey(key, Key::Down)   ? 1
                             : isKey(key, Key::PageUp) ? -page
                                                       : page;
        moveToRow_(int64_t(cursorRow_()) + step);
        keepCursorInView_();
        return false;
    }
    // Any key but the vertical ones ends a run of vertical moves, so the next run remembers a new
    // column.
    goalX_ = -1;
    if (isKey(key, Key::Left) && !ctrl) {
        if (column_ > 0) {
            column_ = placeBefore(chars, column_);
        } else if (line_ > 0) {
            --line_;
            column_ = int32_t(lines_[size_t(line_)].size());
        }
    } else if (isKey(key, Key::Right) && !ctrl) {
        if (column_ < n) {
            column_ = placeAfter(chars, column_);
        } else if (!lastLine) {
            ++line_;
            column_ = 0;
        }
    } else if (isKey(key, Key::Home) || (ctrl && isKey(key, Key::A))) {
        column_ = 0;
    } else if (isKey(key, Key::End) || (ctrl && isKey(key, Key::E))) {
        column_ = n;
    } else if (isKey(key, Key::Delete) || (ctrl && isKey(key, Key::K))) {
        // Delete takes the place after the cursor, Ctrl+K the rest of the line. At the end of the
        // line both give `to` equal to column_, which leads to the joining branch.
        const int32_t to = isKey(key, Key::Delete) ? placeAfter(chars, column_) : n;
        if (to > column_) {
            chars.erase(chars.begin() + column_, chars.begin() + to);
        } else if (!lastLine) {
            // At the end of a line both join the next one.
            std::vector<Utf8Char> next = std::move(lines_[size_t(line_ + 1)]);
            lines_.erase(lines_.begin() + line_ + 1);
            lines_[size_t(line_)].insert(lines_[size_t(line_)].end(), next.begin(), next.end());
        } else {
            // At the end of the last line there is nothing to delete, so listeners are not called.
            return false;
        }
        changed_();
        return true;
    } else if (ctrl && (isKey(key, Key::U) || isKey(key, Key::W))) {
        int32_t from = 0;
        if (isKey(key, Key::W)) {
            // Ctrl+W first passes the spaces before the cursor and then the word: at the end of
            // "foo bar  " it goes from 9 to 7 to 4 and leaves "foo ". Ctrl+U keeps `from` at 0 and
            // clears back to the start of the line.
            from = column_;
            while (from > 0 && chars[size_t(from - 1)] == kSpace) --from;
            while (from > 0 && !(chars[size_t(from - 1)] == kSpace)) --from;
            from = placeAtOrAfter(chars, from);  // a space that carries a mark stays
        }
        // At the start of a line neither key joins it to the line above, as Backspace does.
        if (from == column_) return false;
        chars.erase(chars.begin() + from, chars.begin() + column_);
        column_ = from;
        changed_();
        return true;
    }
    keepCursorInView_();
    return false;
}

EventProcessResult TextArea::keyboardEvent(const KeyboardEvent& event) {
    // The base handler may end this widget's life, so no member is read after it until the guard
    // has been asked.
    LifeGuard guard(*this);
    Widget::keyboardEvent(event);
    if (!guard.alive()) return EventProcessResult::Finished;
    // Keys that belong to the focus, bindings and menus go on up.
    if (textWidgetLeavesKey(event)) {
        typed_.stopTyping();
        return EventProcessResult::PassDown;
    }
    if (event.eventType == KeyboardEventType::CharInput) {
        const auto byte = static_cast<unsigned char>(event.keyChar);
        // 8 is the ASCII backspace, which comes in as a character and not as a special key.
        if (byte == 8) {
            typed_.stopTyping();
            goalX_ = -1;
            std::vector<Utf8Char>& chars = lines_[size_t(line_)];
            if (column_ > 0) {
                // The place before the cursor goes: a cluster whole.
                const int32_t from = placeBefore(chars, column_);
                chars.erase(chars.begin() + from, chars.begin() + column_);
                column_ = from;
            } else if (line_ > 0) {
                // The line is moved out before the erase, after which `chars` no longer refers to
                // it. Backspace at the start of "cd" below "ab" gives "abcd" with the cursor at
                // column 2, where the two meet.
                std::vector<Utf8Char> joined = std::move(chars);
                lines_.erase(lines_.begin() + line_);
                --line_;
                column_ = int32_t(lines_[size_t(line_)].size());
                lines_[size_t(line_)].insert(lines_[size_t(line_)].end(), joined.begin(),
                                             joined.end());
            } else {
                return EventProcessResult::Finished;
            }
            changed_();
        } else if (byte == '\n') {
            typed_.stopTyping();
            insertText("\n");
        } else if (byte != 0) {
            typeByte_(byte);
        }
        return EventProcessResult::Finished;
    }
    if (event.eventType == KeyboardEventType::SpecialInput) {
        // The result is not needed: a key counts as handled here even if it changed nothing.
        editKey_(event);
        return EventProcessResult::Finished;
    }
    return EventProcessResult::PassDown;
}

EventProcessResult TextArea::mouseEvent(const MouseEvent& event) {
    LifeGuard guard(*this);
    Widget::mouseEvent(event);
    if (!guard.alive()) return EventProcessResult::Finished;
    const Rect g = geometry();
    const int h = std::max<int>(g.height, 1);
    const auto rowCount = int32_t(rows_().size());
    // Moves the view and leaves the cursor alone, so the cursor may go out of sight until the next
    // key or click brings it back. With 20 rows and a height of 5, the top row stays between 0 and
    // 15.
    auto scroll = [&](int64_t by) {
        topRow_ = int32_t(
            std::clamp<int64_t>(int64_t(topRow_) + by, 0, std::max<int64_t>(rowCount - h, 0)));
    };
    switch (event.eventType) {
        case MouseEventType::WheelUp:
            scroll(-scroll_bar::kWheelStep);
            return EventProcessResult::Finished;
        case MouseEventType::WheelDown:
            scroll(scroll_bar::kWheelStep);
            return EventProcessResult::Finished;
        case MouseEventType::Click: {
            if (event.x >= g.width - scroll_bar::kWidth) {
                // The arrows step, the track pages towards the click.
                switch (scroll_bar::viewBar(g.height, rowCount, topRow_).partAt(event.y)) {
                    case scroll_bar::Part::UpArrow:
                        scroll(-1);
                        break;
                    case scroll_bar::Part::DownArrow:
                        scroll(1);
                        break;
                    case scroll_bar::Part::AboveThumb:
                        // Pages keep one row of the old view, as the page keys do.
                        scroll(-(h - 1));
                        break;
                    case scroll_bar::Part::BelowThumb:
                        scroll(h - 1);
                        break;
                    case scroll_bar::Part::Thumb:
                        break;
                }
                return EventProcessResult::Finished;
            }
            const std::vector<Row>& rows = rows_();
            // A click below the last row counts as one on that row.
            const int64_t index = std::clamp<int64_t>(int64_t(topRow_) + event.y, 0, rowCount - 1);
            const Row& row = rows[size_t(index)];
            line_ = row.line;
            // Without wrapping the view starts at leftColumn_, so the columns hidden on the left
            // are added: with 4 hidden, a click at x = 2 means column 6 of the line.
            const int32_t scrolled =
                wordWrap_ ? 0 : columnsBefore_({row.line, 0, row.end}, leftColumn_);
            column_ = columnAt_(row, std::max<int32_t>(event.x, 0) + scrolled);
            goalX_ = -1;
            keepCursorInView_();
            return EventProcessResult::Finished;
        }
        default:
            return EventProcessResult::PassDown;
    }
}

void TextArea::draw() {
    LifeGuard guard(*this);
    Widget::draw();
    if (!guard.alive() || !visible) return;
    Painter painter(*this);
    const Rect g = geometry();
    const int h = g.height;
    const int w = textWidth_();
    WidgetHost* host = WidgetHost::current();
    // The two are asked for separately: the focus decides whether the cursor is drawn, the focus
    // mark only which colour fills the field.
    const bool focused = host != nullptr && host->scene().focused() == this;
    const bool marked = host != nullptr && host->scene().hasFocusMark(this);
    const std::shared_ptr<const Theme> theme = currentTheme();
    const Color field = marked
                            ? (focusColor_ ? *focusColor_ : theme->slot(ThemeSlot::AreaFocused))
                            : (hasBackground ? background : theme->slot(ThemeSlot::AreaBackground));
    const Color kText = textColor_ ? *textColor_ : theme->slot(ThemeSlot::AreaText);
    painter.fill(Rect(0, 0, g.width, g.height), field);

    const std::vector<Row>& rows = rows_();
    const auto rowCount = int32_t(rows.size());
    // The height or the wrapping may have changed since the cursor last moved, so the top row is
    // limited again before it is used as an index.
    topRow_ = std::clamp(topRow_, 0, std::max(rowCount - std::max(h, 1), 0));
    const int32_t cursorRow = cursorRow_();
    // Only the rows in view are drawn.
    for (int y = 0; y < h && topRow_ + y < rowCount; ++y) {
        const Row& row = rows[size_t(topRow_ + y)];
        const std::vector<Utf8Char>& chars = lines_[size_t(row.line)];
        // A line that ends left of the shifted view gets an empty range and not one that starts
        // past its end.
        const int32_t first = wordWrap_ ? row.begin : std::min(leftColumn_, row.end);
        std::vector<Utf8Char> shown;
        int used = 0;
        GraphemeWalker walk = places(chars, first);
        for (int32_t i = first; i < row.end;) {
            const int32_t end = int32_t(walk.next());
            used += placeWidth(chars, i, end);
            // A wide place that would cross the right edge is left out whole.
            if (used > w) break;
            shown.insert(shown.end(), chars.begin() + i, chars.begin() + end);
            i = end;
        }
        painter.drawText(Rect(0, int16_t(y), int16_t(w), 1), shown, kText);
        if (focused && topRow_ + y == cursorRow) {
            const int32_t x = columnsBefore_({row.line, first, row.end}, column_);
            // After a full row the cursor would stand at x = w, on the scroll bar; it is shown on
            // the last text cell, so with w = 20 an x of 20 becomes 19.
            painter.reverseFgBgColor(int16_t(std::min(x, w - 1)), int16_t(y));
        }
    }

    // mouseEvent() builds its bar from the same height, row count and top row, so a click meets
    // the part that is drawn there.
    scroll_bar::drawVertical(painter, int16_t(g.width - scroll_bar::kWidth),
                             scroll_bar::viewBar(h, rowCount, topRow_));
}

}  // namespace vellum
