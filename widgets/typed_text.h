#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "core/utf8.h"
#include "core/utf8_char.h"
#include "widgets/listener_list.h"

namespace vellum {

// What the text widgets (LineTextInput, TextArea) share: the assembly of
// typed bytes, which arrive one key at a time, into whole UTF-8 characters,
// and the "textChanged" callbacks, on a ListenerList, registered by name with
// the library's type check.
class TypedText {
public:
    using TextChangedCallback = std::function<void(const std::string&)>;

    // True when the typed byte completes a well-formed character (an ASCII
    // byte at once), then in `whole`; bytes that can never become one are
    // dropped.
    bool type(unsigned char byte, Utf8Char& whole) { return assembler_.feed(byte, whole); }
    // Whether a multi-byte character is still arriving.
    bool typing() const { return assembler_.pending(); }
    // Forgets a character still arriving (an edit key came between its bytes).
    void stopTyping() { assembler_.reset(); }

    // The id of a new "textChanged" callback; throws std::invalid_argument
    // "回调函数类型错误，应该为 std::function<void(const std::string&)>" for
    // any other callable.
    int32_t listen(std::any callback);
    bool unlisten(int32_t id) { return listeners_.remove(id); }
    // Every callback with text() as it is when its turn comes, so one that
    // edits the text is seen by the callbacks after it. Stops at once if a
    // callback destroyed the widget (and with it this helper).
    template <typename Text>
    void notify(Text&& text) const {
        listeners_.callEach(text);
    }
    // Every callback with the same text.
    void notifyWith(const std::string& text) const { listeners_.call(text); }

private:
    Utf8Assembler assembler_;
    ListenerList<void(const std::string&)> listeners_;
};

}  // namespace vellum
