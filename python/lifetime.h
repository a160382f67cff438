#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <type_traits>

namespace vellum {
class Widget;
}  // namespace vellum

namespace vellum::python {

namespace py = pybind11;

// Object lifetime across the language boundary.
//
// Engine objects created from Python (widgets, the engine, radio groups) are
// owned by their Python objects. The engine keeps plain pointers to them and
// its code may be running on one of them when Python drops the last
// reference (a button's click callback closing its own window). So while any
// bound call is inside the engine, such objects are parked instead of
// destroyed: a parked widget is hidden at once, so it leaves the screen as the
// program expects, and is destroyed when the outermost bound call returns to
// Python. Destructors of widgets detach them from parents, children, the
// engine and radio groups.
//
// References the engine hands back for objects Python does not own (the
// frame's canvas, the widgets a message box builds, the debug window) are
// turned into destroyed-object references when the object behind them goes
// away: their class is swapped for one on which every attribute access raises
// ReferenceError, so no call can reach freed memory.

// Brackets every bound call that may run engine code.
class EngineCall {
public:
    EngineCall();
    ~EngineCall();
    EngineCall(const EngineCall&) = delete;
    EngineCall& operator=(const EngineCall&) = delete;
};

// The call guard that every engine-reaching method carries.
using EngineGuard = py::call_guard<EngineCall>;

// Destroys an owned engine object now, or parks it while the engine is busy.
void releaseOwned(void* object, const void* address, void (*destroy)(void*), void (*park)(void*));

// Hides a widget that is being parked, so that it leaves the screen now.
void hideWidgetForParking(Widget* widget);

template <typename T>
struct DeferredDelete {
    void operator()(T* object) const noexcept {
        if (object == nullptr) return;
        const void* address = object;
        void (*park)(void*) = nullptr;
        if constexpr (std::is_polymorphic_v<T>) address = dynamic_cast<const void*>(object);
        if constexpr (std::is_base_of_v<Widget, T>) {
            park = [](void* p) { hideWidgetForParking(static_cast<T*>(p)); };
        }
        releaseOwned(
            object, address, [](void* p) { delete static_cast<T*>(p); }, park);
    }
};

// The holder of every engine class that the engine may be running when its
// Python owner goes away.
template <typename T>
using Holder = std::unique_ptr<T, DeferredDelete<T>>;

// The Python object for a widget the engine refers to: its owner when Python
// created it, otherwise a reference of its most-derived class that is
// detached once the widget is destroyed (widgets the engine builds itself:
// a window's resize handles, a message box's contents, the debug window).
py::object widgetRef(Widget* widget);

// The frame's canvas and views into it are valid only while that frame is
// being drawn; they are tracked and detached once the frame is gone.
void trackFrameView(py::handle view);
bool isFrameView(py::handle object);

// Detaches the tracked references whose objects are gone. Runs whenever
// control is about to return to Python code.
void sweepReferences();

// Frees what was parked while the engine was busy, when the only engine call
// on the stack is the running loop itself: a long-running loop then does not
// keep every widget the program dropped until it returns.
void freeParkedBetweenTurns();

// How many bound calls that may run engine code are on the stack.
int engineCallDepth();

// Called before the engine runs Python code (overrides and callbacks).
inline void enterPythonFromEngine() {
    sweepReferences();
}

// Makes a widget class visible to Python's cycle collector: an owned widget
// reports the callables its callbacks hold, so cycles through callbacks (a
// window whose button's callback is one of the window's methods) are
// collected. Used by every widget class.
py::custom_type_setup widgetTypeSetup();

// True when the Python object is a reference whose object has been destroyed.
bool isDestroyedReference(py::handle object);

// Registers the destroyed-reference class and the interpreter-exit hook.
void registerLifetime(py::module_& m);

}  // namespace vellum::python
