#pragma once

#include <string>
#include <string_view>

namespace vellum::demo {

// The whole UTF-8 characters of text, in order. A character still being typed
// (or one whose bytes were interrupted by another key) is left out, so that
// drawing never meets a broken sequence.
inline std::string wholeCharacters(std::string_view text) {
    auto isContinuation = [](unsigned char byte) { return (byte & 0xC0) == 0x80; };
    std::string whole;
    size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        const size_t length = lead < 0x80   ? 1
                              : lead < 0xC0 ? 0
                              : lead < 0xE0 ? 2
                              : lead < 0xF0 ? 3
                                            : 4;
        bool complete = length > 0 && length <= text.size() - pos;
        for (size_t i = 1; complete && i < length; ++i) {
            complete = isContinuation(static_cast<unsigned char>(text[pos + i]));
        }
        if (!complete) {
            ++pos;
            continue;
        }
        whole.append(text.substr(pos, length));
        pos += length;
    }
    return whole;
}

}  // namespace vellum::demo
