/*
 * Turns a stream of UTF-16 key records into one-byte UTF-8 records. translate sorts each unit into
 * high half, low half or complete character; only a high half is held back, in the slot for its
 * direction, and the rest goes out through emit in the same call. A pair may span two calls, so
 * records must pass through one object in the order they arrived.
 */
#include "console/wide_key_translator.h"

namespace vellum {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

bool isLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Returns the number of bytes written, 1 to 4; `out` needs room for four. The range is not checked
// here: translate passes no surrogates and nothing above 0x10FFFF. U+20AC becomes E2 82 AC.
int utf8Encode(char32_t c, unsigned char* out) {
    if (c < 0x80) {
        out[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
}

}  // namespace

void WideKeyTranslator::translate(const WideKeyRecord& record,
                                  std::vector<ConsoleInputRecord>& out) {
    const int direction = record.keyDown ? 1 : 0;
    const char16_t unit = record.unit;
    if (isHighSurrogate(unit)) {
        // A high half already waiting can no longer be completed, so it goes out before its slot
        // is overwritten.
        flushOrphan(record.keyDown, out);
        pendingHigh_[direction] = record;
        hasPendingHigh_[direction] = true;
        return;
    }
    if (isLowSurrogate(unit)) {
        if (!hasPendingHigh_[direction]) {
            emit(record, kReplacement, out);
            return;
        }
        hasPendingHigh_[direction] = false;
        const char16_t high = pendingHigh_[direction].unit;
        // D83D then DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, sent as F0 9F 98 80.
        const char32_t joined = 0x10000 + ((char32_t(high) - 0xD800) << 10) + (unit - 0xDC00);
        emit(record, joined, out);
        return;
    }
    flushOrphan(record.keyDown, out);
    // A key without a character has unit 0 and still yields one record, so its key code gets
    // through.
    emit(record, unit, out);
}

void WideKeyTranslator::flushOrphan(bool keyDown, std::vector<ConsoleInputRecord>& out) {
    const int direction = keyDown ? 1 : 0;
    if (!hasPendingHigh_[direction]) return;
    hasPendingHigh_[direction] = false;
    emit(pendingHigh_[direction], kReplacement, out);
}

void WideKeyTranslator::emit(const WideKeyRecord& record, char32_t codePoint,
                             std::vector<ConsoleInputRecord>& out) const {
    unsigned char bytes[4];
    const int count = utf8Encode(codePoint, bytes);
    for (int i = 0; i < count; ++i) {
        ConsoleInputRecord converted;
        converted.kind = ConsoleInputRecord::Kind::Key;
        converted.key.keyDown = record.keyDown;
        converted.key.virtualKeyCode = record.virtualKeyCode;
        converted.key.asciiChar = static_cast<char>(bytes[i]);
        converted.key.controlKeyState = record.controlKeyState;
        out.push_back(converted);
    }
}

}  // namespace vellum
