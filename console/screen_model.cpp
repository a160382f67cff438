/*
 * Replays terminal output into a grid of cells, so the resulting screen can be read back as text
 * and colours. Bytes enter through feed, which splits them into control sequences, handled by
 * sequence, and characters, drawn by text at the cursor in the current colours. Cursor, colours
 * and an unfinished tail carry over between calls, so output must be fed in the order it was
 * written.
 */
#include "console/screen_model.h"

#include <algorithm>

#include "core/utf8_char.h"

namespace vellum {

// Both sizes are at least 1, because the cursor clamps need an upper bound of 0 or more.
ScreenModel::ScreenModel(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      cells_(size_t(width_) * size_t(height_)) {}

void ScreenModel::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<ModelCell> cells(size_t(width) * size_t(height));
    // index() still uses the old width_ here, so the members may change only after this copy.
    for (int y = 0; y < std::min(height, height_); ++y)
        for (int x = 0; x < std::min(width, width_); ++x)
            cells[size_t(y) * size_t(width) + size_t(x)] = cells_[index(x, y)];
    cells_ = std::move(cells);
    width_ = width;
    height_ = height;
    cursorX_ = std::min(cursorX_, width_ - 1);
    cursorY_ = std::min(cursorY_, height_ - 1);
}

void ScreenModel::feed(std::string_view input) {
    std::string joined;
    if (!pending_.empty()) {
        // The view is pointed at joined, which therefore has to outlive the loop.
        joined = std::move(pending_) + std::string(input);
        pending_.clear();
        input = joined;
    }
    size_t i = 0;
    while (i < input.size()) {
        const auto b = static_cast<unsigned char>(input[i]);
        if (b == 0x1B) {
            if (i + 1 >= input.size()) break;
            if (input[i + 1] != '[') {  // other escapes do not draw
                i += 2;
                continue;
            }
            size_t j = i + 2;
            while (j < input.size() && !(input[j] >= 0x40 && input[j] <= 0x7E)) ++j;
            if (j >= input.size()) break;
            sequence(input[j], input.substr(i + 2, j - i - 2));
            i = j + 1;
            continue;
        }
        if (b < 0x20 || b == 0x7F) {  // the encoder writes no control characters
            ++i;
            continue;
        }
        const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // A character cut by the end of the input waits for the next call: after E2 82, len is 3
        // with 2 bytes left, so both are kept until AC arrives.
        if (len > input.size() - i) break;
        text(input.substr(i, len));
        i += len;
    }
    pending_ = std::string(input.substr(i));
}

void ScreenModel::sequence(char final, std::string_view params) {
    if (!params.empty() && params[0] == '?') return;  // private modes do not draw
    std::vector<int> numbers;
    int value = 0;
    bool any = false;
    for (char c : params) {
        if (c == ';') {
            numbers.push_back(any ? value : 0);
            value = 0;
            any = false;
        } else if (c >= '0' && c <= '9') {
            // The cap keeps the multiplication within int however many digits come.
            value = std::min(value * 10 + (c - '0'), 100000);
            any = true;
        }
    }
    // An empty parameter counts as 0: "5;" gives 5, 0, while an empty string gives no numbers at
    // all.
    if (any || !params.empty()) numbers.push_back(any ? value : 0);

    if (final == 'H') {
        // Positions arrive 1-based with the row first, and a missing or zero one means 1: "12;5"
        // sets cursorY_ to 11 and cursorX_ to 4 if the screen is large enough.
        cursorY_ =
            std::clamp((numbers.size() > 0 && numbers[0] > 0 ? numbers[0] : 1) - 1, 0, height_ - 1);
        cursorX_ =
            std::clamp((numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : 1) - 1, 0, width_ - 1);
    } else if (final == 'C') {
        const int columns = numbers.empty() || numbers[0] == 0 ? 1 : numbers[0];
        cursorX_ = std::min(cursorX_ + columns, width_ - 1);
    } else if (final == 'J' && !numbers.empty() && numbers[0] == 2) {
        for (ModelCell& c : cells_) c = ModelCell{Cell{" ", fg_, bg_}};
    } else if (final == 'm') {
        if (numbers.empty() || (numbers.size() == 1 && numbers[0] == 0)) {
            fg_ = Color(255, 255, 255);
            bg_ = Color(0, 0, 0);
        } else if (numbers.size() == 10 && numbers[0] == 48 && numbers[5] == 38) {
            // Only this ten-number form sets colours, background first:
            // 48;2;0;0;255;38;2;255;255;0 gives yellow on blue. Other lists, apart from a reset,
            // leave both colours as they were.
            bg_ = Color(uint8_t(numbers[2]), uint8_t(numbers[3]), uint8_t(numbers[4]));
            fg_ = Color(uint8_t(numbers[7]), uint8_t(numbers[8]), uint8_t(numbers[9]));
        }
    }
}

void ScreenModel::text(std::string_view ch) {
    Utf8Char u8c;
    for (size_t k = 0; k < ch.size() && k < 4; ++k) u8c.bytes[k] = ch[k];
    const int columns = widths_.columns(u8c);
    if (columns <= 0) return;  // not drawn by a terminal, and never written by the encoder

    // At width 80, a one-column character at column 79 fits and leaves cursorX_ at 80; the wrap
    // comes only with the next character.
    if (cursorX_ + columns > width_) {  // the terminal wraps before the character
        cursorX_ = 0;
        ++cursorY_;
    }
    // The model does not scroll: text below the last row is dropped until the cursor is moved back
    // up.
    if (cursorY_ >= height_) return;

    // Overwriting half of a wide character blanks its other half: the left
    // half of one whose right half is the first cell written, the right half
    // of one whose left half is the last cell written.
    ModelCell& target = cells_[index(cursorX_, cursorY_)];
    // With wide characters at columns 4-5 and 6-7, writing a wide one at 5 blanks 4 and 7 and
    // fills 5-6.
    const int last = cursorX_ + columns - 1;
    if (target.rightHalf && cursorX_ > 0)
        cells_[index(cursorX_ - 1, cursorY_)] = ModelCell{Cell{" ", fg_, bg_}};
    if (cells_[index(last, cursorY_)].wide && last + 1 < width_ && !(columns == 2 && target.wide))
        cells_[index(last + 1, cursorY_)] = ModelCell{Cell{" ", fg_, bg_}};

    target = ModelCell{Cell{std::string(ch), fg_, bg_}, columns == 2, false};
    if (columns == 2)
        cells_[index(cursorX_ + 1, cursorY_)] = ModelCell{Cell{"", fg_, bg_}, false, true};
    cursorX_ += columns;
}

std::vector<std::string> ScreenModel::rows() const {
    std::vector<std::string> rows;
    for (int y = 0; y < height_; ++y) {
        std::string row;
        for (int x = 0; x < width_; ++x) row += cells_[index(x, y)].cell.text;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace vellum
