#pragma once

#include <pybind11/pybind11.h>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/events.h"

namespace vellum::python {

namespace py = pybind11;

// A Python callable held by an engine callback. Copies of the callback share
// one slot, so copying never touches Python; the reference is dropped (under
// the GIL) with the last copy, or earlier by releaseAllCallables at
// interpreter exit, after which the callback does nothing.
class CallableSlot {
public:
    explicit CallableSlot(py::function function);
    ~CallableSlot();
    CallableSlot(const CallableSlot&) = delete;
    CallableSlot& operator=(const CallableSlot&) = delete;

    // A new reference to the callable, or None once released.
    py::object function() const;
    // Reports the held callable to the cycle collector.
    int visit(visitproc visit, void* arg) const;
    void release();

private:
    PyObject* function_;
    CallableSlot* previous_ = nullptr;
    CallableSlot* next_ = nullptr;
};

// Drops every callable held by any engine callback. Runs at interpreter exit,
// while Python can still run the callables' finalisers.
void releaseAllCallables();

// The engine callback types and their adapters for Python callables; None
// gives an empty callback.
using MouseCallback = std::function<void(const MouseEvent&)>;
using KeyboardCallback = std::function<void(const KeyboardEvent&)>;
using NotifyCallback = std::function<void()>;
using TextCallback = std::function<void(const std::string&)>;
using FlagCallback = std::function<void(bool)>;
using IndexCallback = std::function<void(int32_t)>;
using SizeCallback = std::function<void(int32_t, int32_t)>;

//
// `owner` is the address of the widget that will hold the callback: the
// callables a widget holds are reported to Python's cycle collector as
// references of the widget's Python object, so a widget whose callback
// refers back to it can be collected.
MouseCallback makeMouseCallback(const std::optional<py::function>& callable, const void* owner);
KeyboardCallback makeKeyboardCallback(const std::optional<py::function>& callable,
                                      const void* owner);
NotifyCallback makeNotifyCallback(const std::optional<py::function>& callable, const void* owner);
TextCallback makeTextCallback(const std::optional<py::function>& callable, const void* owner);
FlagCallback makeFlagCallback(const std::optional<py::function>& callable, const void* owner);
IndexCallback makeIndexCallback(const std::optional<py::function>& callable, const void* owner);
SizeCallback makeSizeCallback(const std::optional<py::function>& callable, const void* owner);

// The callables held by the widget at this address, for the cycle collector.
int visitWidgetCallables(const void* owner, visitproc visit, void* arg);
// Drops them (the collector clearing a garbage cycle); the callbacks stay
// registered and do nothing.
void releaseWidgetCallables(const void* owner);
// The widget at this address is gone.
void forgetWidgetCallables(const void* owner);

// Registers a callback through the widget's virtual addEventListener, so
// that class-specific event names apply, and returns the listener id.
template <typename WidgetType, typename Callback>
int32_t listen(WidgetType& widget, const char* eventName, Callback callback) {
    return widget.addEventListener(eventName, std::any(std::move(callback)));
}

// The key a widget's callables are filed under: its most-derived address,
// which is also the address its Python object refers to.
template <typename WidgetType>
const void* ownerKey(WidgetType& widget) {
    return dynamic_cast<const void*>(&widget);
}

// UTF-8 text from the engine as a str; an incomplete or broken sequence (a
// text input holding half of a typed character) becomes replacement
// characters instead of an error.
py::str lenientStr(const std::string& text);

}  // namespace vellum::python
