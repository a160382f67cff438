#include "console/screen_model.h"

#include <algorithm>
#include <cstring>

#include "core/color_palette.h"
#include "core/utf8.h"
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
    for (int y = 0; y < std::min(height, height_); ++y)
        for (int x = 0; x < std::min(width, width_); ++x)
            cells[size_t(y) * size_t(width) + size_t(x)] = cells_[index(x, y)];
    cells_ = std::move(cells);
    width_ = width;
    joinable_ = -1;
    height_ = height;
    cursorX_ = std::min(cursorX_, width_ - 1);
    cursorY_ = std::min(cursorY_, height_ - 1);
}

void ScreenModel::feed(std::string_view input) {
    std::string joined;
    if (!pending_.empty()) {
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
            joinable_ = -1;
            i = j + 1;
            continue;
        }
        if (b < 0x20 || b == 0x7F) {  // the encoder writes no control characters
            ++i;
            continue;
        }
        const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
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
            value = std::min(value * 10 + (c - '0'), 100000);
            any = true;
        }
    }
    if (any || !params.empty()) numbers.push_back(any ? value : 0);

    if (final == 'H') {
        cursorY_ =
            std::clamp((numbers.size() > 0 && numbers[0] > 0 ? numbers[0] : 1) - 1, 0, height_ - 1);
        cursorX_ =
            std::clamp((numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : 1) - 1, 0, width_ - 1);
    } else if (final == 'C') {
        const int columns = numbers.empty() || numbers[0] == 0 ? 1 : numbers[0];
        cursorX_ = std::min(cursorX_ + columns, width_ - 1);
    } else if (final == 'J' && !numbers.empty() && numbers[0] == 2) {
        for (ModelCell& c : cells_) c = ModelCell{blank()};
    } else if (final == 'm') {
        selectGraphicRendition(numbers);
    }
}

void ScreenModel::selectGraphicRendition(const std::vector<int>& numbers) {
    const auto& palette = xtermPalette();
    if (numbers.empty()) {
        fg_ = Color(255, 255, 255);
        bg_ = Color(0, 0, 0);
        attributes_ = Attr::None;
        return;
    }
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int n = numbers[i];
        if (n == 38 || n == 48) {
            Color& target = n == 38 ? fg_ : bg_;
            if (i + 2 < numbers.size() && numbers[i + 1] == 5) {
                target = palette[size_t(std::clamp(numbers[i + 2], 0, 255))];
                i += 2;
            } else if (i + 4 < numbers.size() && numbers[i + 1] == 2) {
                target = Color(uint8_t(numbers[i + 2]), uint8_t(numbers[i + 3]),
                               uint8_t(numbers[i + 4]));
                i += 4;
            } else {
                return;  // a malformed colour: the rest cannot be read
            }
            continue;
        }
        switch (n) {
            case 0:
                fg_ = Color(255, 255, 255);
                bg_ = Color(0, 0, 0);
                attributes_ = Attr::None;
                break;
            case 1:
                attributes_ |= Attr::Bold;
                break;
            case 2:
                attributes_ |= Attr::Dim;
                break;
            case 3:
                attributes_ |= Attr::Italic;
                break;
            case 4:
                attributes_ |= Attr::Underline;
                break;
            case 7:
                attributes_ |= Attr::Reverse;
                break;
            case 9:
                attributes_ |= Attr::Strikethrough;
                break;
            case 21:
                attributes_ |= Attr::DoubleUnderline;
                break;
            case 53:
                attributes_ |= Attr::Overline;
                break;
            case 22:
                attributes_ &= ~(Attr::Bold | Attr::Dim);
                break;
            case 23:
                attributes_ &= ~Attr::Italic;
                break;
            case 24:
                attributes_ &= ~(Attr::Underline | Attr::DoubleUnderline);
                break;
            case 27:
                attributes_ &= ~Attr::Reverse;
                break;
            case 29:
                attributes_ &= ~Attr::Strikethrough;
                break;
            case 55:
                attributes_ &= ~Attr::Overline;
                break;
            case 39:
                fg_ = Color(255, 255, 255);
                break;
            case 49:
                bg_ = Color(0, 0, 0);
                break;
            default:
                if (n >= 30 && n <= 37)
                    fg_ = palette[size_t(n - 30)];
                else if (n >= 90 && n <= 97)
                    fg_ = palette[size_t(n - 90 + 8)];
                else if (n >= 40 && n <= 47)
                    bg_ = palette[size_t(n - 40)];
                else if (n >= 100 && n <= 107)
                    bg_ = palette[size_t(n - 100 + 8)];
                break;
        }
    }
}

void ScreenModel::text(std::string_view ch) {
    Utf8Char u8c;
    for (size_t k = 0; k < ch.size() && k < 4; ++k) u8c.bytes[k] = ch[k];
    const int columns = widths_.columns(u8c);
    if (columns < 0) return;  // never written by the encoder
    // A terminal that knows grapheme clusters adds a character that
    // continues the cluster just written to its cell, which may then widen
    // (an emoji presentation selector, the second half of a flag).
    const GraphemeProperties props = graphemeProperties(u8c);
    if (joinable_ >= 0 && !breaker_.breakBefore(props)) {
        ModelCell& cell = cells_[size_t(joinable_)];
        const int narrow = cell.wide ? 2 : 1;
        cell.cell.text.append(ch);
        Utf8Char first;
        const size_t firstLength = std::min<size_t>(utf8CharLength(cell.cell.text, 0), 4);
        std::memcpy(first.bytes, cell.cell.text.data(), firstLength);
        const int joined =
            getGraphemePrintWidth(first, std::string_view(cell.cell.text).substr(firstLength));
        const int x = joinable_ % width_;
        if (joined == 2 && narrow == 1 && x + 1 < width_) {
            cell.wide = true;
            cells_[size_t(joinable_ + 1)] =
                ModelCell{Cell{"", cell.cell.fg, cell.cell.bg, cell.cell.attributes}, false, true};
            cursorX_ = x + 2;
        }
        return;
    }
    if (columns == 0) {  // not drawn by a terminal on its own
        joinable_ = -1;
        return;
    }
    breaker_ = GraphemeBreaker();
    breaker_.breakBefore(props);

    if (cursorX_ + columns > width_) {  // the terminal wraps before the character
        cursorX_ = 0;
        ++cursorY_;
    }
    if (cursorY_ >= height_) return;

    // Overwriting half of a wide character blanks its other half: the left
    // half of one whose right half is the first cell written, the right half
    // of one whose left half is the last cell written.
    ModelCell& target = cells_[index(cursorX_, cursorY_)];
    const int last = cursorX_ + columns - 1;
    if (target.rightHalf && cursorX_ > 0)
        cells_[index(cursorX_ - 1, cursorY_)] = ModelCell{blank()};
    if (cells_[index(last, cursorY_)].wide && last + 1 < width_ && !(columns == 2 && target.wide))
        cells_[index(last + 1, cursorY_)] = ModelCell{blank()};

    target = ModelCell{Cell{std::string(ch), fg_, bg_, attributes_}, columns == 2, false};
    joinable_ = int(index(cursorX_, cursorY_));
    if (columns == 2)
        cells_[index(cursorX_ + 1, cursorY_)] =
            ModelCell{Cell{"", fg_, bg_, attributes_}, false, true};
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
