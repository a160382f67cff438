// Drives a text area with arbitrary terminal input: the bytes go through the
// terminal input parser, and its key records reach the area as the engine
// delivers them (character input, or special input for control keys), its
// pastes as pastes; some bytes instead resize the area, turn word wrap or the
// width rule over, or click into it. Besides memory safety it checks that the
// text is always well-formed UTF-8, as every text-changed callback saw it,
// and that the cursor stays inside the text.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/input_parser.h"
#include "core/unicode_width.h"
#include "core/utf8.h"
#include "widgets/text_area.h"

using namespace vellum;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool wellFormed(const std::string& text) {
    try {
        for (const Utf8Char& c : getUtf8Chars(text)) {
            if (c.empty() || decodeUtf8Char(c) < 0) return false;
        }
    } catch (const std::invalid_argument&) {
        return false;
    }
    return true;
}

void deliver(TextArea& area, const ConsoleInputRecord& record) {
    if (record.kind == ConsoleInputRecord::Kind::Paste) {
        area.pasteText(record.text);
        return;
    }
    if (record.kind != ConsoleInputRecord::Kind::Key || !record.key.keyDown) return;
    KeyboardEvent event;
    event.keyChar = record.key.asciiChar == '\r' ? '\n' : record.key.asciiChar;
    event.virtualKeyCode = record.key.virtualKeyCode;
    event.ctrlPressed = (record.key.controlKeyState & 0x0C) != 0;
    event.altPressed = (record.key.controlKeyState & 0x03) != 0;
    event.shiftPressed = (record.key.controlKeyState & 0x10) != 0;
    event.eventType = KeyboardEventType::KeyDown;
    area.keyboardEvent(event);
    const auto c = static_cast<unsigned char>(event.keyChar);
    const bool special = (c < 32 && c != 8 && c != 10) || c == 127;
    event.eventType = special ? KeyboardEventType::SpecialInput : KeyboardEventType::CharInput;
    area.keyboardEvent(event);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    setWidthRule(WidthRule::Fixed);
    TextArea area;
    area.setGeometry(Rect(0, 0, 12, 4));
    bool everyReportWhole = true;
    area.addEventListener("textChanged",
                          std::function<void(const std::string&)>([&](const std::string& text) {
                              everyReportWhole = everyReportWhole && wellFormed(text);
                          }));
    InputParser parser;
    std::vector<ConsoleInputRecord> records;
    auto now = InputParser::Clock::time_point();
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange<int>(0, 7)) {
            case 0:
                area.setGeometry(Rect(0, 0, in.ConsumeIntegralInRange<int16_t>(-2, 40),
                                      in.ConsumeIntegralInRange<int16_t>(-2, 12)));
                break;
            case 1:
                area.setWordWrap(!area.getWordWrap());
                break;
            case 2:
                setWidthRule(getWidthRule() == WidthRule::Fixed ? WidthRule::Unicode
                                                                : WidthRule::Fixed);
                break;
            case 3: {
                MouseEvent click;
                click.eventType = MouseEventType::Click;
                click.x = in.ConsumeIntegralInRange<int16_t>(-2, 40);
                click.y = in.ConsumeIntegralInRange<int16_t>(-2, 12);
                area.mouseEvent(click);
                break;
            }
            default: {
                const std::string bytes = in.ConsumeRandomLengthString(64);
                now += std::chrono::milliseconds(in.ConsumeIntegralInRange<int>(0, 1200));
                records.clear();
                parser.feed(bytes, now, records);
                parser.flush(now, records);
                for (const ConsoleInputRecord& record : records) deliver(area, record);
                break;
            }
        }
        const auto [line, column] = area.getCursorPosition();
        require(line >= 0 && line < area.getLineCount() && column >= 0);
    }
    // Whatever is still held (an unfinished paste, a lone ESC) is settled.
    records.clear();
    parser.flush(now + std::chrono::hours(1), records);
    for (const ConsoleInputRecord& record : records) deliver(area, record);
    require(wellFormed(area.getText()));
    require(everyReportWhole);
    setWidthRule(WidthRule::Fixed);
    return 0;
}
