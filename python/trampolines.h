#pragma once

#include "python/bindings.h"
#include "widgets/widget.h"

// Override trampolines: each `Py<Class>` derives from the engine class and
// routes a fixed set of virtual operations to a Python method of the same
// name when the object's Python class defines one. pybind11's override lookup
// ignores the bound engine method itself and a call made from inside the
// Python override of the same name on the same object, so `super().draw()`
// inside `draw` reaches the engine's implementation instead of recursing.
// Without an override the trampoline's base class implementation runs. A
// Python exception leaves as error_already_set and unwinds the engine to the
// bound call that entered it; a result of the wrong type (None included)
// raises the framework's cast error, which reaches Python as RuntimeError.

#define VELLUM_ROUTE(ret, base, name, ...)                                    \
    do {                                                                      \
        ::pybind11::gil_scoped_acquire gil;                                   \
        ::pybind11::function override =                                       \
            ::pybind11::get_override(static_cast<const base*>(this), #name);  \
        if (override) {                                                       \
            ::vellum::python::enterPythonFromEngine();                        \
            return ::pybind11::detail::cast_safe<ret>(override(__VA_ARGS__)); \
        }                                                                     \
    } while (false)

#define VELLUM_ROUTE_DRAW(base)         \
    void draw() override {              \
        VELLUM_ROUTE(void, base, draw); \
        base::draw();                   \
    }

#define VELLUM_ROUTE_GEOMETRY(base)                   \
    ::vellum::Rect geometry() const override {        \
        VELLUM_ROUTE(::vellum::Rect, base, geometry); \
        return base::geometry();                      \
    }

#define VELLUM_ROUTE_SET_GEOMETRY(base)                            \
    void setGeometry(const ::vellum::Rect& newGeometry) override { \
        VELLUM_ROUTE(void, base, setGeometry, newGeometry);        \
        base::setGeometry(newGeometry);                            \
    }

// The child goes to Python as its existing object, or a reference to it.
#define VELLUM_ROUTE_CHILD_AREA(base)                                                   \
    ::vellum::Rect getChildDrawableArea(::vellum::Widget* childWidget) const override { \
        VELLUM_ROUTE(::vellum::Rect, base, getChildDrawableArea,                        \
                     ::vellum::python::widgetRef(childWidget));                         \
        return base::getChildDrawableArea(childWidget);                                 \
    }

#define VELLUM_ROUTE_MOUSE(base)                                                          \
    ::vellum::EventProcessResult mouseEvent(const ::vellum::MouseEvent& event) override { \
        VELLUM_ROUTE(::vellum::EventProcessResult, base, mouseEvent, event);              \
        return base::mouseEvent(event);                                                   \
    }

#define VELLUM_ROUTE_KEYBOARD(base)                                                             \
    ::vellum::EventProcessResult keyboardEvent(const ::vellum::KeyboardEvent& event) override { \
        VELLUM_ROUTE(::vellum::EventProcessResult, base, keyboardEvent, event);                 \
        return base::keyboardEvent(event);                                                      \
    }

#define VELLUM_ROUTE_HIDE(base)         \
    void hide() override {              \
        VELLUM_ROUTE(void, base, hide); \
        base::hide();                   \
    }

#define VELLUM_ROUTE_POLICIES(base)                                        \
    ::vellum::SizePolicy getVerticalSizePolicy() const override {          \
        VELLUM_ROUTE(::vellum::SizePolicy, base, getVerticalSizePolicy);   \
        return base::getVerticalSizePolicy();                              \
    }                                                                      \
    ::vellum::SizePolicy getHorizontalSizePolicy() const override {        \
        VELLUM_ROUTE(::vellum::SizePolicy, base, getHorizontalSizePolicy); \
        return base::getHorizontalSizePolicy();                            \
    }

#define VELLUM_ROUTE_MINIMUM_SIZE(base)                              \
    ::vellum::Size getMinimumSize() const override {                 \
        VELLUM_ROUTE(::vellum::Size, base, getMinimumSize);          \
        return base::getMinimumSize();                               \
    }                                                                \
    void setMinimumSize(const ::vellum::Size& newMinSize) override { \
        VELLUM_ROUTE(void, base, setMinimumSize, newMinSize);        \
        base::setMinimumSize(newMinSize);                            \
    }
