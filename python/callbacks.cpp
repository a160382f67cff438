#include "python/callbacks.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "python/lifetime.h"

namespace vellum::python {

namespace {

// Live slots, so that interpreter exit can reach all of them. A plain
// pointer: nothing here may be destroyed after the interpreter is gone.
CallableSlot* liveSlots = nullptr;
bool exiting = false;

using SlotList = std::vector<std::weak_ptr<CallableSlot>>;

// Slots by the widget that holds them. Allocated once, never destroyed.
std::unordered_map<const void*, SlotList>& slotsByWidget() {
    static auto* slots = new std::unordered_map<const void*, SlotList>;
    return *slots;
}

std::shared_ptr<CallableSlot> makeSlot(const py::function& callable, const void* owner) {
    auto slot = std::make_shared<CallableSlot>(callable);
    SlotList& list = slotsByWidget()[owner];
    // Slots of released callbacks are swept out only when the list is full,
    // so an owner that collects many (an engine's timers) pays for each once,
    // not for every one it already has at each new one.
    if (list.size() == list.capacity())
        std::erase_if(list, [](const std::weak_ptr<CallableSlot>& s) { return s.expired(); });
    list.push_back(slot);
    return slot;
}

// Events are handed over as new objects (py::cast of the engine's own
// reference would find the caller's object when Python passed it in).

// Calls the slot's callable with the arguments, holding the GIL. A Python
// exception leaves as error_already_set and unwinds the engine to the bound
// call that entered it, which raises it again.
template <typename... Args>
void invoke(const std::shared_ptr<CallableSlot>& slot, Args&&... args) {
    py::gil_scoped_acquire gil;
    enterPythonFromEngine();
    // This local reference keeps the callable alive for the whole call, even if the callable
    // causes its own slot to be released.
    py::object function = slot->function();
    if (function.is_none()) return;
    function(std::forward<Args>(args)...);
}

}  // namespace

CallableSlot::CallableSlot(py::function function) : function_(nullptr) {
    // After exit cleanup a new slot stays empty and unlinked, so its destructor never needs the
    // interpreter.
    if (exiting) return;
    function_ = function.release().ptr();
    next_ = liveSlots;
    if (liveSlots != nullptr) liveSlots->previous_ = this;
    liveSlots = this;
}

CallableSlot::~CallableSlot() {
    release();
}

py::object CallableSlot::function() const {
    if (function_ == nullptr) return py::none();
    return py::reinterpret_borrow<py::object>(function_);
}

int CallableSlot::visit(visitproc visit, void* arg) const {
    Py_VISIT(function_);
    return 0;
}

// Safe to repeat: the slot is unlinked and its pointer cleared before the reference is dropped,
// because Py_DECREF can run Python finalisers that come back here. An already empty slot returns
// before taking the GIL, so it can be destroyed after the interpreter has finalised.
void CallableSlot::release() {
    if (previous_ != nullptr) previous_->next_ = next_;
    if (next_ != nullptr) next_->previous_ = previous_;
    if (liveSlots == this) liveSlots = next_;
    previous_ = next_ = nullptr;
    if (function_ == nullptr) return;
    PyObject* function = function_;
    function_ = nullptr;
    py::gil_scoped_acquire gil;
    Py_DECREF(function);
}

void releaseAllCallables() {
    // Set before the loop so that finalisers run by it cannot link new slots; each release unlinks
    // the head, which is what ends the loop.
    exiting = true;
    while (liveSlots != nullptr) liveSlots->release();
}

MouseCallback makeMouseCallback(const std::optional<py::function>& callable, const void* owner) {
    if (!callable) return {};
    auto slot = makeSlot(*callable, owner);
    return [slot](const MouseEvent& event) {
        // The argument is converted before invoke is entered, so the GIL is needed here already;
        // the second acquisition inside invoke simply nests.
        py::gil_scoped_acquire gil;
        invoke(slot, py::cast(MouseEvent(event)));
    };
}

KeyboardCallback makeKeyboardCallback(const std::optional<py::function>& callable,
                                      const void* owner) {
    if (!callable) return {};
    auto slot = makeSlot(*callable, owner);
    return [slot](const KeyboardEvent& event) {
        py::gil_scoped_acquire gil;
        invoke(slot, py::cast(KeyboardEvent(event)));
    };
}

NotifyCallback makeNotifyCallback(const std::optional<py::function>& callable, const void* owner) {
    if (!callable) return {};
    auto slot = makeSlot(*callable, owner);
    // With no arguments to convert, the GIL taken by invoke is enough.
    return [slot]() { invoke(slot); };
}

TextCallback makeTextCallback(const std::optional<py::function>& callable, const void* owner) {
    if (!callable) return {};
    auto slot = makeSlot(*callable, owner);
    return [slot](const std::string& text) {
        py::gil_scoped_acquire gil;
        invoke(slot, lenientStr(text));
    };
}

FlagCallback makeFlagCallback(const std::optional<py::function>& callable, const void* owner) {
    if (!callable) return {};
    auto slot = makeSlot(*callable, owner);
    return [slot](bool checked) {
        py::gil_scoped_acquire gil;
        invoke(slot, py::bool_(checked));
    };
}

IndexCallback makeIndexCallback(const std::optional<py::function>& callable, const void* owner) {
    if (!callable) return {};
    auto slot = makeSlot(*callable, owner);
    return [slot](int32_t index) {
        py::gil_scoped_acquire gil;
        invoke(slot, py::int_(index));
    };
}

SizeCallback makeSizeCallback(const std::optional<py::function>& callable, const void* owner) {
    if (!callable) return {};
    auto slot = makeSlot(*callable, owner);
    return [slot](int32_t width, int32_t height) {
        py::gil_scoped_acquire gil;
        invoke(slot, py::int_(width), py::int_(height));
    };
}

int visitWidgetCallables(const void* owner, visitproc visit, void* arg) {
    auto& slots = slotsByWidget();
    auto found = slots.find(owner);
    if (found == slots.end()) return 0;
    for (const auto& weak : found->second) {
        if (auto slot = weak.lock()) {
            // A nonzero result from the collector's visitor must stop the traversal and be passed
            // back unchanged.
            if (int result = slot->visit(visit, arg)) return result;
        }
    }
    return 0;
}

void releaseWidgetCallables(const void* owner) {
    auto& slots = slotsByWidget();
    auto found = slots.find(owner);
    if (found == slots.end()) return;
    // Strong references are gathered first because releasing a callable can run Python code that
    // adds or drops callbacks, which would invalidate iterators into the table.
    std::vector<std::shared_ptr<CallableSlot>> live;
    for (const auto& weak : found->second) {
        if (auto slot = weak.lock()) live.push_back(slot);
    }
    for (auto& slot : live) slot->release();
}

void forgetWidgetCallables(const void* owner) {
    // Without this, a new widget allocated at the same address would take over the old entries.
    // Only weak pointers are destroyed, so no Python reference changes.
    slotsByWidget().erase(owner);
}

py::str lenientStr(const std::string& text) {
    // For example, the bytes 61 C3, an "a" followed by half of a two-byte character, decode to "a"
    // and one U+FFFD. Null therefore means a real failure, such as running out of memory.
    PyObject* result =
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
    if (result == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(result);
}

}  // namespace vellum::python
