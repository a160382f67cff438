#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "engine/headless.h"
#include "engine/tui.h"
#include "python/bindings.h"

namespace vellum::python {

namespace {

constexpr int64_t kLatestTestTime = int64_t(1) << 40;

// The input the test has queued, and what the pacing hook needs to feed a
// loop the pilot did not start or to tell that it waits for input nobody will
// send. Shared with the engine's clock, which may outlive the console object
// when the program keeps the engine.
struct PilotState {
    HeadlessEngine* headless = nullptr;  // none once the console object is gone
    Tui* engine = nullptr;
    // One entry per user action (a key, a click, a drag): the bytes a
    // terminal sends for it.
    std::deque<std::string> pending;
    bool inTurn = false;  // the pilot's own processEvents is running
    uint64_t posted = 0;  // actions handed to the engine so far
    std::optional<uint64_t>
        idleMark;                 // `posted` at the last pacing of a loop the pilot did not start
    int idleDepth = 0;            // the bound-call depth of that loop
    int idleCount = 0;            // its pacings since then allowed for a quit
    PyObject* stalled = nullptr;  // the exception class raised for such a loop (kept alive)

    // Hands the next queued action to the engine, through the console's parser.
    bool postNext() {
        if (pending.empty() || headless == nullptr) return false;
        const std::string bytes = std::move(pending.front());
        pending.pop_front();
        headless->send(bytes);
        ++posted;
        return true;
    }
};

HeadlessEngine::Options pilotOptions(int width, int height, ColorDepth colorDepth,
                                     bool statisticsOverlay) {
    if (width < 1 || height < 1 || width > 1000 || height > 1000)
        throw py::value_error("the pilot's console is 1 to 1000 cells each way");
    HeadlessEngine::Options options;
    options.width = int16_t(width);
    options.height = int16_t(height);
    options.engine.statisticsOverlay = statisticsOverlay;
    // Never the environment's depth: a test draws the same screen on every
    // machine.
    options.engine.colorDepth = colorDepth == ColorDepth::Auto ? ColorDepth::TrueColor : colorDepth;
    return options;
}

// The engine of vellum.testing.Pilot: the library's headless engine (a Tui
// on the in-memory console, with a clock that moves only when the test
// advances it), its Tui owned by a Python object. Input arrives as the bytes
// a terminal would send, through the console's own parser; the screen is
// read back from the bytes the engine wrote, through a terminal model.
class PilotConsole {
public:
    PilotConsole(int width, int height, py::object stalled, ColorDepth colorDepth,
                 bool statisticsOverlay)
        : state_(std::make_shared<PilotState>()),
          headless_(pilotOptions(width, height, colorDepth, statisticsOverlay)) {
        // The class lives as long as the process; the engine's clock may be
        // called after this object is gone.
        state_->stalled = stalled.release().ptr();
        state_->headless = &headless_;
        std::shared_ptr<PilotState> state = state_;
        // The frame pacing does not sleep. Widgets read the engine's steady
        // clock (a text cursor's blink), so this one clock is all they see.
        headless_.clock()->sleep = [state](int64_t) { paced(*state); };

        Holder<Tui> tui(headless_.releaseTui().release());
        tui->setBetweenTurns(freeParkedBetweenTurns);
        engine_ = tui.get();
        state_->engine = engine_;
        tui_ = py::cast(std::move(tui));
        engine_->init();
    }

    ~PilotConsole() { state_->headless = nullptr; }

    py::object tui() const { return tui_; }

    // Queues one action: the bytes a terminal sends for it. Each turn hands
    // the engine the next action, as a person acts once per frame they see.
    void queue(const std::string& bytes) {
        checkEngine();
        state_->pending.push_back(bytes);
    }
    size_t pending() const { return state_->pending.size(); }

    // One turn of the engine, as the program's loop would run it.
    void turn() {
        checkEngine();
        state_->postNext();
        state_->inTurn = true;
        state_->idleMark.reset();
        try {
            tui_.attr("processEvents")();
        } catch (...) {
            state_->inTurn = false;
            throw;
        }
        state_->inTurn = false;
    }

    void advance(int64_t milliseconds) {
        if (milliseconds < 0) throw py::value_error("time only moves forward");
        // The engine keeps times as nanoseconds too, which end near 2**63 ns;
        // the test clock stops well before, instead of wrapping round.
        if (milliseconds > kLatestTestTime - headless_.now())
            throw py::value_error("the test clock ends at 2**40 ms (about 35 years)");
        headless_.advance(milliseconds);
    }
    int64_t now() const { return headless_.now(); }

    void resize(int width, int height) {
        if (width < 1 || height < 1 || width > 1000 || height > 1000)
            throw py::value_error("the pilot's console is 1 to 1000 cells each way");
        headless_.resize(int16_t(width), int16_t(height));
    }

    std::vector<std::string> rows() { return headless_.screen().rows(); }

    py::tuple cell(int x, int y) {
        const ScreenModel& screen = headless_.screen();
        if (x < 0 || y < 0 || x >= screen.width() || y >= screen.height())
            throw py::index_error("cell outside the screen");
        const ScreenModel::Cell& c = screen.cell(x, y);
        return py::make_tuple(c.text, c.fg, c.bg, c.attributes);
    }

    int width() { return headless_.screen().width(); }
    int height() { return headless_.screen().height(); }

private:
    // Called where the engine would sleep to pace a frame. The pilot's own
    // turn ends right after; any other loop (a message box waiting for its
    // answer, a loop the program runs itself) comes back for more, and gets
    // the next queued action. A second pacing of such a loop with nothing
    // queued in between means it waits for input the test never sent: with
    // no timer due on a clock that stands still, it would wait for ever.
    static void paced(PilotState& time) {
        const int depth = engineCallDepth();
        if (time.inTurn && depth <= 1) return;
        if (time.postNext()) return;
        // Only the same loop pacing again is stuck: a loop that ended (a box
        // answered or quit) paced last, then the loop around it paces once
        // before it sees the answer. A quit is seen by a loop only after the
        // pacing of the turn that asked for it, so it allows one more.
        if (time.idleMark && *time.idleMark == time.posted && time.idleDepth == depth) {
            if (time.engine->isEventLoopShouldQuit() && time.idleCount++ == 0) return;
            time.idleMark.reset();
            py::gil_scoped_acquire gil;
            PyErr_SetString(time.stalled,
                            "a loop is waiting for input and nothing is queued: queue the keys or "
                            "clicks that answer it before the turn that opens it");
            throw py::error_already_set();
        }
        time.idleMark = time.posted;
        time.idleDepth = depth;
        time.idleCount = 0;
    }

    void checkEngine() const {
        if (Tui::instance() != engine_)
            throw py::value_error("the pilot's engine is no longer the current one");
    }

    std::shared_ptr<PilotState> state_;
    HeadlessEngine headless_;
    Tui* engine_ = nullptr;
    py::object tui_;
};

}  // namespace

// Not part of the public names: vellum.testing builds on it.
void registerPilot(py::module_& m) {
    py::class_<PilotConsole>(m, "_PilotConsole")
        .def(py::init<int, int, py::object, ColorDepth, bool>(), py::arg("width"),
             py::arg("height"), py::arg("stalled"), py::arg("colorDepth"),
             py::arg("statisticsOverlay"))
        .def_property_readonly("tui", &PilotConsole::tui)
        .def("queue", &PilotConsole::queue, py::arg("bytes"))
        .def_property_readonly("pending", &PilotConsole::pending)
        .def("turn", &PilotConsole::turn)
        .def("advance", &PilotConsole::advance, py::arg("milliseconds"))
        .def_property_readonly("now", &PilotConsole::now)
        .def("resize", &PilotConsole::resize, py::arg("width"), py::arg("height"))
        .def("rows", &PilotConsole::rows)
        .def("cell", &PilotConsole::cell, py::arg("x"), py::arg("y"))
        .def_property_readonly("width", &PilotConsole::width)
        .def_property_readonly("height", &PilotConsole::height);
}

}  // namespace vellum::python
