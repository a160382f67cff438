#include "python/lifetime.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/canvas.h"
#include "engine/tui.h"
#include "python/callbacks.h"
#include "widgets/widget.h"

namespace vellum::python {

namespace {

struct Parked {
    void* object;
    const void* address;
    void (*destroy)(void*);
};

// A reference to a widget Python does not own, with a guard that tells
// whether the widget still exists.
struct Borrowed {
    py::weakref ref;
    std::unique_ptr<Widget::LifeGuard> guard;
};

struct FrameView {
    py::weakref ref;
    Canvas* canvas;
    Pixel* cells;
    uint16_t width;
    uint16_t height;
};

struct State {
    int engineDepth = 0;
    bool flushing = false;
    std::vector<Parked> parked;
    // Keyed by object address; an entry counts only while its weak reference
    // still leads to that very object.
    std::unordered_map<PyObject*, Borrowed> borrowed;
    std::unordered_map<PyObject*, FrameView> frameViews;
    // Stand-in classes for references whose object is gone, one for each
    // memory layout (with and without the cycle collector's header).
    PyTypeObject* destroyedType = nullptr;
    PyTypeObject* destroyedTrackedType = nullptr;
};

// Allocated once and never destroyed: nothing in it may run a destructor that
// touches Python after the interpreter has finalised.
State& state() {
    static State* s = new State;
    return *s;
}

struct DestroyedObject {};
struct DestroyedWidget {};

bool isDestroyed(PyObject* object) {
    return Py_TYPE(object) == state().destroyedType ||
           Py_TYPE(object) == state().destroyedTrackedType;
}

const void* valuePointer(PyObject* object) {
    auto* inst = reinterpret_cast<py::detail::instance*>(object);
    for (auto vh : py::detail::values_and_holders(inst)) {
        if (vh) return vh.value_ptr();
    }
    return nullptr;
}

int traverseWidget(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(Py_TYPE(self));
    // Only an owner holds the widget's callables; a reference does not.
    if (!reinterpret_cast<py::detail::instance*>(self)->owned) return 0;
    const void* widget = valuePointer(self);
    return widget != nullptr ? visitWidgetCallables(widget, visit, arg) : 0;
}

int clearWidget(PyObject* self) {
    if (!reinterpret_cast<py::detail::instance*>(self)->owned) return 0;
    if (const void* widget = valuePointer(self)) releaseWidgetCallables(widget);
    return 0;
}

// Turns a non-owning reference into a destroyed-object reference: it leaves
// the registry of live instances, forgets its pointer and changes class, so
// no bound method can be called on it any more.
void detach(PyObject* object) {
    State& s = state();
    if (s.destroyedType == nullptr || isDestroyed(object)) return;
    // The stand-in must have the same memory layout as the object's class.
    PyTypeObject* replacement = PyType_HasFeature(Py_TYPE(object), Py_TPFLAGS_HAVE_GC)
                                    ? s.destroyedTrackedType
                                    : s.destroyedType;
    auto* inst = reinterpret_cast<py::detail::instance*>(object);
    if (inst->owned) return;
    for (auto vh : py::detail::values_and_holders(inst)) {
        if (!vh) continue;
        if (vh.holder_constructed()) return;
        if (vh.instance_registered()) {
            py::detail::deregister_instance(inst, vh.value_ptr(), vh.type);
            vh.set_instance_registered(false);
        }
        vh.value_ptr() = nullptr;
    }
    PyTypeObject* previous = Py_TYPE(object);
    Py_INCREF(reinterpret_cast<PyObject*>(replacement));
    Py_SET_TYPE(object, replacement);
    Py_DECREF(reinterpret_cast<PyObject*>(previous));
}

// Detaches every non-owning reference registered for the object that lived
// at this address (an owned object that was parked may have been handed out
// again as a reference after its owner went away).
void forgetHandlesAt(const void* address) {
    std::vector<py::detail::instance*> found;
    py::detail::with_instance_map(address, [&](py::detail::instance_map& instances) {
        auto range = instances.equal_range(address);
        for (auto it = range.first; it != range.second; ++it) found.push_back(it->second);
    });
    for (auto* inst : found) {
        if (!inst->owned) detach(reinterpret_cast<PyObject*>(inst));
    }
}

void destroyOne(const Parked& item) {
    try {
        item.destroy(item.object);
    } catch (...) {
        // A destructor has nowhere to report to; the object is gone either way.
    }
    forgetHandlesAt(item.address);
    forgetWidgetCallables(item.address);
    sweepReferences();
}

// Destroys parked objects one at a time. Objects released by those
// destructors are parked in turn, so no destructor ever runs inside another.
void flushParked() {
    State& s = state();
    if (s.flushing) return;
    s.flushing = true;
    ++s.engineDepth;
    while (!s.parked.empty()) {
        std::vector<Parked> batch;
        batch.swap(s.parked);
        for (const Parked& item : batch) destroyOne(item);
    }
    --s.engineDepth;
    s.flushing = false;
}

bool frameViewValid(const FrameView& view, Canvas* current) {
    return current != nullptr && view.canvas == current && current->data() == view.cells &&
           current->width() == view.width && current->height() == view.height;
}

void sweepFrameViews() {
    State& s = state();
    if (s.frameViews.empty()) return;
    Tui* tui = Tui::instance();
    Canvas* current = tui != nullptr ? tui->getCanvas() : nullptr;
    std::vector<py::object> gone;
    for (auto it = s.frameViews.begin(); it != s.frameViews.end();) {
        py::object target = it->second.ref();
        bool live = target.ptr() == it->first;
        if (live && frameViewValid(it->second, current)) {
            ++it;
            continue;
        }
        if (live) gone.push_back(target);
        it = s.frameViews.erase(it);
    }
    for (py::object& target : gone) detach(target.ptr());
}

void sweepBorrowed() {
    State& s = state();
    if (s.borrowed.empty()) return;
    std::vector<py::object> gone;
    for (auto it = s.borrowed.begin(); it != s.borrowed.end();) {
        py::object target = it->second.ref();
        bool live = target.ptr() == it->first && !isDestroyed(target.ptr());
        if (live && it->second.guard->alive()) {
            ++it;
            continue;
        }
        if (live) gone.push_back(target);
        it = s.borrowed.erase(it);
    }
    for (py::object& target : gone) detach(target.ptr());
}

void onInterpreterExit() {
    State& s = state();
    flushParked();
    releaseAllCallables();
    s.borrowed.clear();
    s.frameViews.clear();
}

}  // namespace

EngineCall::EngineCall() {
    ++state().engineDepth;
}

EngineCall::~EngineCall() {
    State& s = state();
    --s.engineDepth;
    sweepReferences();
    if (s.engineDepth == 0) flushParked();
}

int engineCallDepth() {
    return state().engineDepth;
}

void freeParkedBetweenTurns() {
    // Runs every frame: nothing to do is the common case. References the
    // freeing leaves stale are swept before Python code next runs.
    State& s = state();
    if (s.engineDepth == 1 && !s.parked.empty()) flushParked();
}

void releaseOwned(void* object, const void* address, void (*destroy)(void*), void (*park)(void*)) {
    State& s = state();
    if (s.engineDepth > 0 && park != nullptr) park(object);
    s.parked.push_back({object, address, destroy});
    if (s.engineDepth == 0) flushParked();
}

void hideWidgetForParking(Widget* widget) {
    try {
        if (widget->isVisible()) widget->hide();
    } catch (...) {
        // Hiding only edits engine lists; a deleter has nowhere to report to.
    }
}

py::object widgetRef(Widget* widget) {
    if (widget == nullptr) return py::none();
    py::object object = py::cast(widget, py::return_value_policy::reference);
    auto* inst = reinterpret_cast<py::detail::instance*>(object.ptr());
    if (inst->owned) return object;
    State& s = state();
    auto found = s.borrowed.find(object.ptr());
    if (found != s.borrowed.end() && found->second.ref().is(object)) return object;
    s.borrowed.insert_or_assign(
        object.ptr(), Borrowed{py::weakref(object), std::make_unique<Widget::LifeGuard>(*widget)});
    return object;
}

void trackFrameView(py::handle view) {
    Tui* tui = Tui::instance();
    Canvas* canvas = tui != nullptr ? tui->getCanvas() : nullptr;
    if (canvas == nullptr) {
        detach(view.ptr());
        return;
    }
    if (isFrameView(view)) return;
    state().frameViews.insert_or_assign(
        view.ptr(),
        FrameView{py::weakref(view), canvas, canvas->data(), canvas->width(), canvas->height()});
}

bool isFrameView(py::handle object) {
    State& s = state();
    auto found = s.frameViews.find(object.ptr());
    return found != s.frameViews.end() && found->second.ref().is(object);
}

void sweepReferences() {
    sweepFrameViews();
    sweepBorrowed();
}

bool isDestroyedReference(py::handle object) {
    return isDestroyed(object.ptr());
}

py::custom_type_setup widgetTypeSetup() {
    return py::custom_type_setup([](PyHeapTypeObject* heapType) {
        PyTypeObject* type = &heapType->ht_type;
        type->tp_flags |= Py_TPFLAGS_HAVE_GC;
        type->tp_traverse = traverseWidget;
        type->tp_clear = clearWidget;
    });
}

namespace {

// Registers a stand-in class and takes it out of the module's namespace.
template <typename Stand, typename... Extra>
PyTypeObject* standIn(py::module_& m, const char* name, const Extra&... extra) {
    py::class_<Stand>(m, name, extra...)
        .def("__getattr__",
             [](py::handle, py::str) -> py::object {
                 PyErr_SetString(PyExc_ReferenceError,
                                 "the object behind this reference has been destroyed");
                 throw py::error_already_set();
             })
        .def("__repr__", [](py::handle) { return "<destroyed vellum object>"; });
    py::object type = m.attr(name);
    py::delattr(m, name);
    return reinterpret_cast<PyTypeObject*>(type.release().ptr());
}

}  // namespace

void registerLifetime(py::module_& m) {
    state().destroyedType = standIn<DestroyedObject>(m, "DestroyedObject");
    state().destroyedTrackedType =
        standIn<DestroyedWidget>(m, "DestroyedWidget", widgetTypeSetup());

    py::module_::import("atexit").attr("register")(py::cpp_function(&onInterpreterExit));

    // An uncaught exception prints its traceback before the exit-time restore
    // leaves the alternate screen, which would wipe it from the user's sight:
    // give the terminal back first, then let the previous hook print.
    py::module_ sys = py::module_::import("sys");
    py::object previous = sys.attr("excepthook");
    sys.attr("excepthook") =
        py::cpp_function([previous](py::object type, py::object value, py::object traceback) {
            if (Tui* tui = Tui::instance()) {
                try {
                    tui->deinit();
                } catch (...) {
                    // The traceback matters more than a failed restore.
                }
            }
            previous(type, value, traceback);
        });
}

}  // namespace vellum::python
