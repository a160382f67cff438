#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "python/bindings.h"
#include "widgets/widget.h"

// Override trampolines: each `Py<Class>` derives from the engine class and
// routes a fixed set of virtual operations to a Python method of the same
// name when the object's Python class defines one. Event, rectangle and size
// arguments reach Python as new objects, so changes the override makes to
// them stay there. pybind11's override lookup
// ignores the bound engine method itself and a call made from inside the
// Python override of the same name on the same object, so `super().draw()`
// inside `draw` reaches the engine's implementation instead of recursing.
// Without an override the trampoline's base class implementation runs. A
// Python exception leaves as error_already_set and unwinds the engine to the
// bound call that entered it; a result of the wrong type (None included)
// raises the framework's cast error, which reaches Python as RuntimeError.

namespace vellum::python {

// Converts an override's result to the operation's return type. None where a
// value is needed is reported as a cast error naming the operation (the
// framework's own reference cast error would be taken for a mismatch of the
// outer call's arguments).
template <typename Result>
Result overrideResult(::pybind11::object&& result, const char* operation, const char* type) {
    if constexpr (!std::is_void_v<Result>) {
        if (result.is_none()) {
            throw ::pybind11::cast_error(std::string(operation) + "() override returned None, " +
                                         "expected " + type);
        }
    }
    return ::pybind11::detail::cast_safe<Result>(std::move(result));
}

}  // namespace vellum::python

#define VELLUM_ROUTE(ret, typeName, base, name, ...)                                              \
    do {                                                                                          \
        ::pybind11::gil_scoped_acquire gil;                                                       \
        ::pybind11::function override =                                                           \
            ::pybind11::get_override(static_cast<const base*>(this), #name);                      \
        if (override) {                                                                           \
            ::vellum::python::enterPythonFromEngine();                                            \
            return ::vellum::python::overrideResult<ret>(override(__VA_ARGS__), #name, typeName); \
        }                                                                                         \
    } while (false)

#define VELLUM_ROUTE_DRAW(base)             \
    void draw() override {                  \
        VELLUM_ROUTE(void, "", base, draw); \
        base::draw();                       \
    }

#define VELLUM_ROUTE_GEOMETRY(base)                           \
    ::vellum::Rect geometry() const override {                \
        VELLUM_ROUTE(::vellum::Rect, "Rect", base, geometry); \
        return base::geometry();                              \
    }

#define VELLUM_ROUTE_SET_GEOMETRY(base)                                         \
    void setGeometry(const ::vellum::Rect& newGeometry) override {              \
        VELLUM_ROUTE(void, "", base, setGeometry, ::vellum::Rect(newGeometry)); \
        base::setGeometry(newGeometry);                                         \
    }

// The child goes to Python as its existing object, or a reference to it.
#define VELLUM_ROUTE_CHILD_AREA(base)                                                   \
    ::vellum::Rect getChildDrawableArea(::vellum::Widget* childWidget) const override { \
        VELLUM_ROUTE(::vellum::Rect, "Rect", base, getChildDrawableArea,                \
                     ::vellum::python::widgetRef(childWidget));                         \
        return base::getChildDrawableArea(childWidget);                                 \
    }

#define VELLUM_ROUTE_MOUSE(base)                                                           \
    ::vellum::EventProcessResult mouseEvent(const ::vellum::MouseEvent& event) override {  \
        VELLUM_ROUTE(::vellum::EventProcessResult, "EventProcessResult", base, mouseEvent, \
                     ::vellum::MouseEvent(event));                                         \
        return base::mouseEvent(event);                                                    \
    }

#define VELLUM_ROUTE_KEYBOARD(base)                                                             \
    ::vellum::EventProcessResult keyboardEvent(const ::vellum::KeyboardEvent& event) override { \
        VELLUM_ROUTE(::vellum::EventProcessResult, "EventProcessResult", base, keyboardEvent,   \
                     ::vellum::KeyboardEvent(event));                                           \
        return base::keyboardEvent(event);                                                      \
    }

#define VELLUM_ROUTE_HIDE(base)             \
    void hide() override {                  \
        VELLUM_ROUTE(void, "", base, hide); \
        base::hide();                       \
    }

#define VELLUM_ROUTE_POLICIES(base)                                                      \
    ::vellum::SizePolicy getVerticalSizePolicy() const override {                        \
        VELLUM_ROUTE(::vellum::SizePolicy, "SizePolicy", base, getVerticalSizePolicy);   \
        return base::getVerticalSizePolicy();                                            \
    }                                                                                    \
    ::vellum::SizePolicy getHorizontalSizePolicy() const override {                      \
        VELLUM_ROUTE(::vellum::SizePolicy, "SizePolicy", base, getHorizontalSizePolicy); \
        return base::getHorizontalSizePolicy();                                          \
    }

#define VELLUM_ROUTE_MINIMUM_SIZE(base)                                           \
    ::vellum::Size getMinimumSize() const override {                              \
        VELLUM_ROUTE(::vellum::Size, "Size", base, getMinimumSize);               \
        return base::getMinimumSize();                                            \
    }                                                                             \
    void setMinimumSize(const ::vellum::Size& newMinSize) override {              \
        VELLUM_ROUTE(void, "", base, setMinimumSize, ::vellum::Size(newMinSize)); \
        base::setMinimumSize(newMinSize);                                         \
    }

// A content-sized layout asks for it while arranging, so an override runs
// then and whenever a layout above measures this widget.
#define VELLUM_ROUTE_SIZE_HINT(base)                          \
    ::vellum::Size sizeHint() const override {                \
        VELLUM_ROUTE(::vellum::Size, "Size", base, sizeHint); \
        return base::sizeHint();                              \
    }
