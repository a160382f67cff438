/*
 * Unwraps a type-erased text callback into the listener list.
 */
#include "widgets/typed_text.h"

#include <stdexcept>
#include <utility>

namespace vellum {

int32_t TypedText::listen(std::any callback) {
    // Only the exact stored type matches: a bare lambda or an empty any gives null.
    auto* fn = std::any_cast<TextChangedCallback>(&callback);
    if (fn == nullptr) {
        throw std::invalid_argument(
            "回调函数类型错误，应该为 std::function<void(const std::string&)>");
    }
    return listeners_.add(std::move(*fn));
}

}  // namespace vellum
