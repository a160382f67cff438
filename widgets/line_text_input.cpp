#include "widgets/line_text_input.h"

#include <algorithm>
#include <stdexcept>

#include "core/grapheme.h"
#include "core/key.h"
#include "core/utf8.h"
#include "widgets/painter.h"
#include "widgets/scene.h"
#include "widgets/text_keys.h"
#include "widgets/widget_host.h"

namespace vellum {

namespace {

// The places the cursor stands between. Under Unicode those are the grapheme
// cluster boundaries: a letter with its marks, an emoji sequence or a flag
// is one place, stepped over and deleted whole. Under Fixed every character
// is a place of its own.
int placeBefore(const std::vector<Utf8Char>& chars, int index) {
    if (index <= 0) return 0;
    if (getWidthRule() != WidthRule::Unicode) return index - 1;
    return int(previousGraphemeBoundary(chars.data(), chars.size(), size_t(index)));
}

int placeAfter(const std::vector<Utf8Char>& chars, int index) {
    const int count = int(chars.size());
    if (index >= count) return count;
    if (getWidthRule() != WidthRule::Unicode) return index + 1;
    return int(nextGraphemeBoundary(chars.data(), chars.size(), size_t(index)));
}

// The place at or after `index`: the end of the cluster it lies inside.
int placeAtOrAfter(const std::vector<Utf8Char>& chars, int index) {
    if (index <= 0 || index >= int(chars.size())) return index;
    if (placeAfter(chars, placeBefore(chars, index)) == index) return index;
    return placeAfter(chars, index);
}

// Columns chars[from, to) take, by clusters under Unicode.
int columnsOf(const std::vector<Utf8Char>& chars, int from, int to) {
    if (to <= from) return 0;
    return getPrintWidth(chars.data() + from, size_t(to - from));
}

}  // namespace

LineTextInput::LineTextInput(Widget* parent) : Widget(parent) {
    focusable = true;
    lastBlinkToggle = now_() - kLongAgo;
}

LineTextInput::~LineTextInput() = default;

void LineTextInput::setColors(const Color& field, std::optional<Color> text) {
    ownField_ = field;
    ownText_ = text;
    changed();
}

int64_t LineTextInput::now_() {
    const WidgetHost* host = WidgetHost::current();
    return host != nullptr ? host->now() : 0;
}

void LineTextInput::restartBlink_() {
    cursorShown = true;
    lastBlinkToggle = now_();
}

Size LineTextInput::getMinimumSize() const {
    return {5, 1};
}

// Room for a short entry; a layout stretches it for more.
Size LineTextInput::sizeHint() const {
    return {20, 1};
}

std::string LineTextInput::getText() const {
    return u8cArrayToString(chars);
}

void LineTextInput::setText(const std::string& newText) {
    changed();
    std::vector<Utf8Char> converted = getUtf8Chars(newText);
    if (converted == chars) return;
    chars = std::move(converted);
    ensureCursorVisible();
    typedText.notifyWith(newText);
}

void LineTextInput::notifyTextChanged_() {
    typedText.notify([this] { return getText(); });
}

void LineTextInput::ensureCursorVisible() {
    int count = static_cast<int>(chars.size());
    if (cursor > count) cursor = count;
    if (scrollOffset > count) scrollOffset = count;
    int n = cursor - scrollOffset;
    if (n <= 0) {
        scrollOffset = placeBefore(chars, cursor);
        return;
    }
    int shown = columnsOf(chars, scrollOffset, cursor);
    int w = geometry().width;
    // The overflow is counted in columns but removed in characters, so wide
    // text scrolls a little further than strictly needed; the view starts at
    // a place, never inside a cluster.
    if (shown >= w)
        scrollOffset = placeAtOrAfter(chars, std::min(scrollOffset + (shown - w + 1), cursor));
}

int32_t LineTextInput::addEventListener(const std::string& eventName, std::any callback) {
    if (eventName != "textChanged") return Widget::addEventListener(eventName, std::move(callback));
    return typedText.listen(std::move(callback));
}

EventProcessResult LineTextInput::keyboardEvent(const KeyboardEvent& event) {
    // Listeners and callbacks may destroy the field; stop touching it then.
    LifeGuard guard(*this);
    Widget::keyboardEvent(event);
    if (!guard.alive()) return EventProcessResult::Finished;
    // Keys that belong to the focus, bindings and menus go on up.
    if (textWidgetLeavesKey(event)) {
        typedText.stopTyping();
        return EventProcessResult::PassDown;
    }
    if (event.eventType == KeyboardEventType::CharInput) {
        unsigned char byte = static_cast<unsigned char>(event.keyChar);
        Utf8Char whole;
        if (byte == 8) {
            typedText.stopTyping();
            if (cursor > 0 && cursor <= int(chars.size())) {
                // The place before the cursor goes: a cluster whole.
                const int from = placeBefore(chars, cursor);
                chars.erase(chars.begin() + from, chars.begin() + cursor);
                cursor = from;
            }
        } else if (byte == '\n' || byte == 0) {
            // A line feed has no place in one line; a zero byte would become the
            // empty character, which the canvas reserves for wide-character halves.
            return EventProcessResult::Finished;
        } else if ((byte & 0xC0) == 0x80) {
            if (cursor == 0 || cursor > int(chars.size())) return EventProcessResult::Finished;
            Utf8Char& last = chars[size_t(cursor - 1)];
            int length = last.length();
            if (length < 4) last.bytes[length] = static_cast<char>(byte);
            typedText.type(byte, whole);
        } else {
            if (cursor > int(chars.size())) cursor = int(chars.size());
            chars.insert(chars.begin() + cursor, Utf8Char(static_cast<char>(byte)));
            ++cursor;
            typedText.type(byte, whole);
        }
        restartBlink_();
        // The key events arrive a byte at a time and are stored as they come;
        // listeners hear of the text once the character being typed is whole
        // (or can no longer become one).
        if (typedText.typing()) return EventProcessResult::Finished;
        notifyTextChanged_();
        if (!guard.alive()) return EventProcessResult::Finished;
    } else if (event.eventType == KeyboardEventType::SpecialInput) {
        typedText.stopTyping();
        restartBlink_();
        if (editKey_(event) && !guard.alive()) return EventProcessResult::Finished;
    } else {
        return EventProcessResult::PassDown;
    }
    ensureCursorVisible();
    return EventProcessResult::Finished;
}

bool LineTextInput::editKey_(const KeyboardEvent& event) {
    const int count = static_cast<int>(chars.size());
    cursor = std::clamp(cursor, 0, count);
    const int32_t key = event.virtualKeyCode;
    const bool ctrl = event.ctrlPressed;
    int from = cursor;
    int to = cursor;
    if (isKey(key, Key::Left) && !ctrl) {
        cursor = placeBefore(chars, cursor);
    } else if (isKey(key, Key::Right) && !ctrl) {
        cursor = placeAfter(chars, cursor);
    } else if (isKey(key, Key::Home) || (ctrl && isKey(key, Key::A))) {
        cursor = 0;
    } else if (isKey(key, Key::End) || (ctrl && isKey(key, Key::E))) {
        cursor = count;
    } else if (isKey(key, Key::Delete)) {
        // A character goes with the marks drawn on it: the place after.
        to = placeAfter(chars, cursor);
    } else if (ctrl && isKey(key, Key::U)) {
        from = 0;
    } else if (ctrl && isKey(key, Key::K)) {
        to = count;
    } else if (ctrl && isKey(key, Key::W)) {
        // The spaces before the cursor, then the word before them.
        const Utf8Char space(' ');
        while (from > 0 && chars[size_t(from - 1)] == space) --from;
        while (from > 0 && !(chars[size_t(from - 1)] == space)) --from;
        from = placeAtOrAfter(chars, from);  // a space that carries a mark stays
    }
    if (from == to) return false;
    chars.erase(chars.begin() + from, chars.begin() + to);
    cursor = from;
    ensureCursorVisible();
    notifyTextChanged_();
    return true;
}

int LineTextInput::getCursorPosition() const {
    return std::clamp(cursor, 0, static_cast<int>(chars.size()));
}

void LineTextInput::setCursorPosition(int position) {
    changed();
    cursor = std::clamp(position, 0, static_cast<int>(chars.size()));
    restartBlink_();
    ensureCursorVisible();
}

void LineTextInput::pasteText(std::string_view text) {
    changed();
    LifeGuard guard(*this);
    if (cursor > int(chars.size())) cursor = int(chars.size());
    // Built apart and inserted once: the cost is the size of the paste, not
    // the paste times the text, whatever is listening.
    std::vector<Utf8Char> inserted;
    inserted.reserve(text.size());
    bool changed = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n' && i > 0 && text[i - 1] == '\r') continue;  // CR LF is one break
        if (byte == '\r' || byte == '\n' || byte == '\t') {
            // One line has no breaks: each becomes a space, as a tab does.
            inserted.emplace_back(' ');
        } else if (byte < 0x20 || byte == 0x7F) {
            // Other control bytes type nothing into a field.
            continue;
        } else if ((byte & 0xC0) == 0x80) {
            // A continuation byte completes the character before it, as when
            // typed, possibly the one left of the cursor.
            Utf8Char* last = !inserted.empty() ? &inserted.back()
                             : cursor > 0      ? &chars[size_t(cursor - 1)]
                                               : nullptr;
            if (last == nullptr || last->length() >= 4) continue;
            last->bytes[last->length()] = static_cast<char>(byte);
            changed = true;
        } else {
            inserted.emplace_back(static_cast<char>(byte));
        }
    }
    if (inserted.empty() && !changed) return;
    chars.insert(chars.begin() + cursor, inserted.begin(), inserted.end());
    cursor += int(inserted.size());
    restartBlink_();
    notifyTextChanged_();
    if (!guard.alive()) return;
    ensureCursorVisible();
}

EventProcessResult LineTextInput::mouseEvent(const MouseEvent& event) {
    LifeGuard guard(*this);
    Widget::mouseEvent(event);
    if (!guard.alive()) return EventProcessResult::Finished;
    if (event.eventType != MouseEventType::Click) return EventProcessResult::PassDown;
    int count = static_cast<int>(chars.size());
    int i = placeAtOrAfter(chars, std::clamp(scrollOffset, 0, count));
    int columns = 0;
    GraphemeWalker walk(chars.data(), chars.size(), size_t(i),
                        getWidthRule() == WidthRule::Unicode);
    while (i < count) {
        const int next = int(walk.next());
        const int width = columnsOf(chars, i, next);
        // A click on the right half of a wide character lands before it.
        if (columns >= event.x || (columns + 1 == event.x && width == 2)) break;
        columns += width;
        i = next;
    }
    cursor = std::min(i, count);
    restartBlink_();
    ensureCursorVisible();
    return EventProcessResult::Finished;
}

void LineTextInput::draw() {
    LifeGuard guard(*this);
    Widget::draw();
    if (!guard.alive()) return;
    Rect g = geometry();
    Painter painter(*this);
    WidgetHost* host = WidgetHost::current();
    const std::shared_ptr<const Theme> theme = currentTheme();
    const bool marked = host != nullptr && host->scene().hasFocusMark(this);
    const Color field =
        ownField_ ? *ownField_
                  : theme->slot(marked ? ThemeSlot::FieldFocused : ThemeSlot::FieldBackground);
    painter.fill(Rect(0, 0, g.width, g.height), field);

    int count = static_cast<int>(chars.size());
    int first = std::clamp(scrollOffset, 0, count);
    std::vector<Utf8Char> shown(chars.begin() + first, chars.end());
    painter.drawText(Rect(0, 0, g.width, 1), shown,
                     ownText_ ? *ownText_ : theme->slot(ThemeSlot::FieldText));

    auto now = now_();
    if (host != nullptr && host->scene().focused() == this) {
        if (now - lastBlinkToggle >= kBlinkPeriod) {
            cursorShown = !cursorShown;
            lastBlinkToggle = now;
        }
        // The next toggle needs a frame even when nothing else changes.
        frame_requests::requestFrameIn(lastBlinkToggle + kBlinkPeriod - now);
    } else {
        cursorShown = false;
        lastBlinkToggle = now - kLongAgo;
    }
    if (!cursorShown) return;
    const int x = columnsOf(chars, first, std::min(cursor, count));
    painter.reverseFgBgColor(static_cast<int16_t>(std::min(x, 32767)), 0);
}

}  // namespace vellum
