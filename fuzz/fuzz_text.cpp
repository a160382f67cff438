// Drives the UTF-8 walkers and the canvas drawing with arbitrary text, widths,
// start positions and rectangles (negative ones included), under both width
// rules. The documented
// errors are expected outcomes; anything else, a sanitizer report or a broken
// invariant is a finding.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/canvas.h"
#include "core/unicode_width.h"
#include "core/utf8.h"

using namespace vellum;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool isBadSequence(const std::invalid_argument& e) {
    return std::strcmp(e.what(), "不正确的UTF-8序列") == 0;
}

// Width by the cut's own rule: under Fixed ASCII 1 and every other character
// 2 (the measured glyph widths are not used); under Unicode what drawing uses,
// by grapheme clusters.
uint64_t cutWidth(std::string_view s) {
    if (getWidthRule() == WidthRule::Unicode) return uint64_t(getPrintWidth(s));
    uint64_t sum = 0;
    for (const Utf8Char& c : getUtf8Chars(s)) sum += c.isAscii() ? 1 : 2;
    return sum;
}

// A cluster tail holds only whole, well-formed characters that are no
// control characters, at most the canvas's limit.
void checkTail(std::string_view tail) {
    require(tail.size() <= Canvas::kMaxClusterTail);
    for (const Utf8Char& c : getUtf8Chars(tail)) {
        const int32_t cp = decodeUtf8Char(c);
        require(cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp <= 0x9F));
    }
}

void checkText(std::string_view text, uint32_t width, size_t beginByte) {
    bool valid = true;
    try {
        const std::vector<Utf8Char> chars = getUtf8Chars(text);
        require(u8cArrayToString(chars) == text || text.find('\0') != std::string_view::npos);
        require(getPrintWidth(chars) == getPrintWidth(text));
    } catch (const std::invalid_argument& e) {
        require(isBadSequence(e));
        valid = false;
    }
    // Every walker agrees on whether the text is valid.
    try {
        getPrintWidth(text);
        require(valid);
    } catch (const std::invalid_argument& e) {
        require(isBadSequence(e) && !valid);
    }
    try {
        const auto [rows, widest] = getMultiRowPrintSize(text);
        require(rows == 1 + std::count(text.begin(), text.end(), '\n'));
        require(widest >= 0);
    } catch (const std::invalid_argument& e) {
        require(isBadSequence(e));
    }
    try {
        const std::string_view cut = limitStrPrintWidth(text, width, beginByte);
        require(beginByte <= text.size());
        require(cut.data() == text.data() + beginByte);
        require(cut.size() <= text.size() - beginByte);
        require(cutWidth(cut) <= width);
        // Under Unicode a cut ends between two clusters, never inside one.
        if (getWidthRule() == WidthRule::Unicode && beginByte + cut.size() < text.size()) {
            const std::string_view rest = text.substr(beginByte);
            size_t pos = 0;
            while (pos < cut.size()) pos += graphemeCellLength(rest, pos);
            require(pos == cut.size());
        }
    } catch (const std::out_of_range& e) {
        require(beginByte > text.size());
        require(std::strcmp(e.what(), "invalid string_view position") == 0);
    } catch (const std::invalid_argument& e) {
        require(isBadSequence(e));
    }
}

// Draws into a canvas of marked cells and checks that nothing outside the
// rectangle's visible part changed.
void checkCanvas(FuzzedDataProvider& in, std::string_view text) {
    const uint16_t w = in.ConsumeIntegralInRange<uint16_t>(0, 24);
    const uint16_t h = in.ConsumeIntegralInRange<uint16_t>(0, 12);
    const Rect rect(in.ConsumeIntegral<int16_t>(), in.ConsumeIntegral<int16_t>(),
                    in.ConsumeIntegral<int16_t>(), in.ConsumeIntegral<int16_t>());
    const int op = in.ConsumeIntegralInRange<int>(0, 4);

    Canvas canvas(w, h);
    const Pixel mark(Color(1, 2, 3), Color(4, 5, 6), Utf8Char('#'));
    for (int i = 0; i < w * h; ++i) canvas.data()[i] = mark;

    try {
        switch (op) {
            case 0:
                canvas.fill(rect, Pixel(Color(9, 9, 9), Color(8, 8, 8), Utf8Char('*')));
                break;
            case 1:
                canvas.fill(rect, Color(7, 7, 7));
                break;
            case 2:
                canvas.drawText(rect, text, Color(1, 1, 1), Color(2, 2, 2));
                break;
            case 3:
                canvas.drawText(rect, text, Color(1, 1, 1));
                break;
            default:
                canvas.drawText(rect, text);
                break;
        }
    } catch (const std::invalid_argument& e) {
        require(isBadSequence(e) && op >= 2);
    }

    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inside = rect.isPointInRect(int16_t(x), int16_t(y));
            const Pixel& p = canvas.at(x, y);
            checkTail(canvas.clusterTail(x, y));
            if (!inside) {
                require(p.character == mark.character &&
                        p.foregroundColor == mark.foregroundColor &&
                        p.backgroundColor == mark.backgroundColor);
            } else if (op == 0) {
                require(p.character == Utf8Char('*') && p.backgroundColor == Color(8, 8, 8));
            } else if (op == 1) {
                require(p.character == Utf8Char(' ') && p.backgroundColor == Color(7, 7, 7) &&
                        p.foregroundColor == Color(0, 0, 0));
            } else if (op == 4) {
                // Character-only drawing never touches a colour.
                require(p.foregroundColor == mark.foregroundColor &&
                        p.backgroundColor == mark.backgroundColor);
            }
        }
    }
    // Bounds checks hold at and just past every edge.
    for (const auto& [x, y] : {std::pair<int, int>{-1, 0}, {0, -1}, {w, 0}, {0, h}}) {
        try {
            canvas.getPixel(int16_t(x), int16_t(y));
            std::abort();
        } catch (const std::out_of_range&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    setWidthRule(in.ConsumeBool() ? WidthRule::Unicode : WidthRule::Fixed);
    setMeasuredGlyphWidths(in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>());
    const uint32_t width = in.ConsumeBool() ? in.ConsumeIntegralInRange<uint32_t>(0, 64)
                                            : in.ConsumeIntegral<uint32_t>();
    const uint16_t beginSeed = in.ConsumeIntegral<uint16_t>();
    const std::vector<uint8_t> canvasData =
        in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 16));
    // The text is the rest, in a buffer of exactly its size so that any read
    // past its end is reported.
    const std::vector<char> bytes = in.ConsumeRemainingBytes<char>();
    const std::string_view text(bytes.data(), bytes.size());
    // Any start: inside characters, at the end, and up to two bytes past it.
    const size_t beginByte = beginSeed % (text.size() + 3);

    checkText(text, width, beginByte);
    FuzzedDataProvider rectInput(canvasData.data(), canvasData.size());
    checkCanvas(rectInput, text);
    return 0;
}
