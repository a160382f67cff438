#include "engine/tui.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "console/input_reader.h"
#include "core/frame_requests.h"
#include "core/theme.h"
#include "core/utf8.h"
#include "engine/debug_terminal.h"
#include "engine/frame_renderer.h"
#include "engine/input_decoder.h"
#include "engine/root_placement.h"
#include "engine/tui_state.h"
#include "widgets/scene.h"
#include "widgets/terminal_window.h"
#include "widgets/widget.h"

namespace vellum {

namespace {

// The engine between its init() and deinit(): the terminal is its until it
// gives it back, so no other engine may replace it or prepare the terminal
// again meanwhile.
std::atomic<Tui*> preparedEngine{nullptr};

const char* const kAnotherEnginePrepared =
    "another Tui is initialised (between its init() and deinit()); call its deinit() before "
    "making or initialising another";

void refuseWhileAnotherPrepared(const Tui* self) {
    Tui* prepared = preparedEngine.load();
    if (prepared != nullptr && prepared != self) throw std::runtime_error(kAnotherEnginePrepared);
}

// The process's console for a new engine, asked for only once no other
// engine holds the terminal: a device given up again would give the
// terminal back under that engine.
std::unique_ptr<ConsoleDevice> processConsoleForNewEngine() {
    refuseWhileAnotherPrepared(nullptr);
    return createConsoleDevice();
}

const char* const kTurnOnAnotherThread =
    "the engine is running a turn (loop or processEvents) on another thread; "
    "its turns run on one thread at a time";

// Holds the engine's turn for the calling thread: turns (loop, processEvents)
// nest on one thread, as a message box's loop does, but never overlap across
// threads, since two frames drawn at once would free each other's canvas.
class TurnClaim {
public:
    explicit TurnClaim(Tui::State& st) : st_(st) {
        const std::thread::id me = std::this_thread::get_id();
        std::thread::id none;
        if (!st.turnThread.compare_exchange_strong(none, me) && none != me)
            throw std::runtime_error(kTurnOnAnotherThread);
        ++st.turnDepth;
    }
    ~TurnClaim() {
        if (--st_.turnDepth == 0) st_.turnThread.store(std::thread::id{});
    }
    TurnClaim(const TurnClaim&) = delete;
    TurnClaim& operator=(const TurnClaim&) = delete;

private:
    Tui::State& st_;
};

// Runs the timers that fell due before the next queued record arrived, so a
// turn that starts late (its frame's write waited for a terminal that had
// stopped reading) hands out timers and input in the order they came: a box
// a timer opens gets the key pressed after it was due. Says whether any ran.
bool runTimersDueBeforeNextInput(Tui::State& st) {
    if (st.timers.empty()) return false;
    const std::optional<int64_t> age = st.inputQueue.frontAge();
    const std::optional<int64_t> due = st.timers.nextDue();
    if (!age || !due) return false;
    const int64_t arrived = st.clock.steady() - *age;
    return *due < arrived && st.timers.runDue(arrived - 1) > 0;
}

// Hands the decoder the records queued when the turn began, in order, until
// the turn's input budget is spent; the rest wait for the next turn, so the
// screen keeps being drawn while input is backed up. Says whether it handled
// any.
bool handleQueuedInput(Tui& tui, Tui::State& st) {
    const size_t queued = st.inputQueue.size();
    if (queued == 0) return false;
    const int64_t budgetEnd = st.clock.now() + kInputBudget;
    DecoderContext context{st.scene, st.clock, st.inputQueue, [&tui] { tui.quit(); }, {}, nullptr};
    if (st.debugTerminal) {
        context.logKeyDown = [&st](const KeyboardEvent& key) {
            if (st.debugTerminal) st.debugTerminal->logKeyDown(key);
        };
        context.skippedRoot = &st.debugTerminal->window();
    }
    for (size_t handled = 0; handled < queued; ++handled) {
        runTimersDueBeforeNextInput(st);
        auto event = st.inputQueue.tryPop();
        if (!event) return handled > 0;
        st.decoder.decode(context, *event);
        if (st.clock.now() >= budgetEnd) return true;
    }
    return queued > 0;
}

// Runs one blocking wait of the engine through the embedding program's
// wrapper, then lets pending signals act.
void blockingWait(Tui::State& st, const std::function<void()>& wait) {
    if (st.waitWrapper) {
        st.waitWrapper(wait);
    } else {
        wait();
    }
    if (st.signalCheck) st.signalCheck();
}

void sleepFor(Tui::State& st, int64_t milliseconds) {
    blockingWait(st, [&st, milliseconds] { st.clock.sleep(milliseconds); });
}

void startReader(Tui::State& st) {
    st.readerStop = false;
    st.inputThread =
        std::thread(readInputLoop, std::ref(*st.device), st.session.inputHandle(),
                    std::ref(st.inputQueue), std::cref(st.quitRequested), std::cref(st.readerStop));
    st.readerRunning = true;
}

// Outside loop no reader thread runs: a turn reads what arrived since the
// last one itself, on the engine's thread and only while it runs, so a
// program that reads the terminal between its turns keeps its keys.
bool readsOwnInput(const Tui::State& st) {
    return !st.inputThread.joinable() && st.session.initialized();
}

void readOwnInput(Tui::State& st, int32_t timeoutMs) {
    pumpInput(*st.device, st.session.inputHandle(), st.inputQueue, timeoutMs, kOwnInputBatches);
}

// Ends an idle wait early, whether it waits on the queue (a reader runs) or
// on the device itself; a running reader looks at its flags again.
void wakeIdleWait(Tui::State& st) {
    st.inputQueue.wake();
    st.device->wakeReader();
}

// Ends an idle wait early for a new timer. A running reader is left alone:
// the engine then waits on the queue, and the reader has nothing new to look
// at, so a thread adding timers all the time costs it nothing.
void wakeForTimer(Tui::State& st) {
    st.inputQueue.wake();
    if (!st.readerRunning.load()) st.device->wakeReader();
}

// An efficient engine's pause after a turn: one turn per frame period, the
// timestamp taken after the sleep; after a few quiet turns in a row a longer
// wait that input, a wake-up (resize, quit, new timer) or the next timer's
// due time cuts short.
void paceEfficiently(Tui::State& st, bool active) {
    st.quietTurns = active ? 0 : st.quietTurns + 1;
    if (st.quietTurns >= kQuietTurnsBeforeIdle) {
        int64_t wait = kIdleWait;
        if (auto due = st.timers.nextDue()) wait = std::min(wait, *due - st.clock.steady());
        if (st.frameDue) wait = std::min(wait, *st.frameDue - st.clock.steady());
        if (wait > 0) {
            blockingWait(st, [&st, wait] {
                if (st.clock.wait) {
                    st.clock.wait(wait);
                } else if (readsOwnInput(st)) {
                    readOwnInput(st, int32_t(wait));
                } else {
                    st.inputQueue.waitFor(wait);
                }
            });
        }
    } else {
        const int64_t wait = st.lastFrameTime + kFramePeriod - st.clock.now();
        if (wait > 0) sleepFor(st, wait);
    }
    st.lastFrameTime = st.clock.now();
}

// Whether an efficient engine's turn without input, timers or a resize has
// anything new to draw: a change noted or a frame asked for since the last
// frame, a frame asked for in advance that is due, or a screen that was
// erased or never drawn.
bool frameWanted(Tui::State& st) {
    if (frame_requests::takeRequest()) return true;
    if (frame_requests::changeCount() != st.changesDrawn) return true;
    if (st.frameDue && *st.frameDue <= st.clock.steady()) return true;
    return st.session.clearPending() || st.frames.front() == nullptr;
}

// Draws and presents a frame. A request made while it is drawn (update()
// from a draw, a blink's next toggle) is for the frame after this one.
void drawFrame(Tui& tui, Tui::State& st) {
    frame_requests::takeRequest();
    frame_requests::takeDelay();
    renderFrame(tui);
    const int64_t delay = frame_requests::takeDelay();
    st.frameDue = delay >= 0 ? std::optional<int64_t>(st.clock.steady() + delay) : std::nullopt;
}

// A turn after the terminal was given back still keeps its period (an
// efficient engine its idle wait), so a loop waiting for quit() does not spin.
void paceWithoutScreen(Tui::State& st) {
    if (st.options.efficient) {
        paceEfficiently(st, false);
        return;
    }
    const int64_t wait = st.lastFrameTime + kFramePeriod - st.clock.now();
    if (wait > 0) sleepFor(st, wait);
    st.lastFrameTime = st.clock.now();
}

}  // namespace

Tui::Tui() : Tui(processConsoleForNewEngine()) {}

Tui::Tui(TuiOptions options) : Tui(processConsoleForNewEngine(), options) {}

Tui::Tui(std::unique_ptr<ConsoleDevice> device, TuiOptions options)
    : state_(std::make_unique<State>(std::move(device), options)) {
    try {
        refuseWhileAnotherPrepared(nullptr);
    } catch (...) {
        withdraw();
        throw;
    }
    // Settled once: the environment a program starts in is the terminal's.
    const ColorDepth depth =
        options.colorDepth == ColorDepth::Auto ? state_->device->colorDepth() : options.colorDepth;
    state_->encoder.setColorDepth(depth);
    if (DebugTerminal::kDebugMode && options.debugWindow)
        state_->debugTerminal = std::make_unique<DebugTerminal>();
}

Tui::Tui(std::unique_ptr<ConsoleDevice> device, EngineClock clock, TuiOptions options)
    : Tui(std::move(device), options) {
    state_->clock = std::move(clock);
}

Tui::~Tui() {
    stopReader();
    deinit();
    // Callbacks go while the engine is still whole: dropping one may run
    // program code (a finaliser) that reaches the engine.
    state_->timers.clear();
    state_->resizeListeners.clear();
    state_->scene.keyBindings().clear();
    // Destroying the window below forgets it in every live host, this one
    // included (it may have been shown while another engine was current);
    // then this engine leaves the hosts before its state goes.
    state_->debugTerminal.reset();
    retire();
    setMeasuredGlyphWidths(0, 0);
}

Tui* Tui::instance() {
    return dynamic_cast<Tui*>(WidgetHost::current());
}

void Tui::init() {
    refuseWhileAnotherPrepared(this);
    // Measured into locals and kept in one place, core's text measurement,
    // which the frame encoder reads too.
    int32_t radioWidth = measuredRadioGlyphWidth();
    int32_t arrowWidth = measuredArrowGlyphWidth();
    try {
        state_->session.init(radioWidth, arrowWidth);
    } catch (...) {
        setMeasuredGlyphWidths(radioWidth, arrowWidth);
        throw;
    }
    setMeasuredGlyphWidths(radioWidth, arrowWidth);
    if (state_->session.initialized()) {
        preparedEngine = this;
        setColorDepthInForce(state_->encoder.colorDepth());
    }
    state_->terminalBackground.query(state_->session);
    state_->released = false;
}

void Tui::deinit() {
    State& st = *state_;
    if (st.session.initialized()) st.released = true;
    // The reader goes first: it reads the terminal the restore hands back.
    stopReader();
    st.session.deinit();
    Tui* self = this;
    // Only the engine in force gives the depth back: one never initialised
    // (or refused) leaves the running engine's alone.
    if (preparedEngine.compare_exchange_strong(self, nullptr))
        setColorDepthInForce(ColorDepth::TrueColor);
}

ColorDepth Tui::getColorDepth() const {
    return state_->encoder.colorDepth();
}

void Tui::loop() {
    State& st = *state_;
    TurnClaim claim(st);
    // Only the outermost loop runs a reader; a loop entered from a callback
    // inside it shares that reader and its queue.
    const bool outermost = st.loopDepth == 0;
    if (outermost && !st.inputThread.joinable()) startReader(st);
    ++st.loopDepth;
    if (outermost && st.debugTerminal) st.debugTerminal->show();
    try {
        do {
            processEvents();
            if (outermost && st.betweenTurns) st.betweenTurns();
        } while (!st.quitRequested.load());
    } catch (...) {
        --st.loopDepth;
        // Leaving by an exception: no reader may outlive the loop that owns it.
        if (outermost) stopReader();
        throw;
    }
    --st.loopDepth;
    if (outermost && st.debugTerminal) st.debugTerminal->hide();
    if (outermost && st.inputThread.joinable()) {
        st.inputThread.join();
        st.readerRunning = false;
    }
}

void Tui::setBetweenTurns(std::function<void()> hook) {
    state_->betweenTurns = std::move(hook);
}

void Tui::setWaitWrapper(std::function<void(const std::function<void()>&)> wrapper) {
    state_->waitWrapper = std::move(wrapper);
}

void Tui::setSignalCheck(std::function<void()> check) {
    state_->signalCheck = std::move(check);
}

// The roots, their stacking and the focus (with its mark) are drawn: each
// change of them notes one for an efficient engine's next turn.
void Tui::pinRootWidget(Widget* widget) {
    state_->scene.pin(widget);
}

void Tui::unpinRootWidget(Widget* widget) {
    state_->scene.unpin(widget);
}

void Tui::stopReader() {
    State& st = *state_;
    if (!st.inputThread.joinable()) return;
    st.readerStop = true;
    st.device->wakeReader();
    st.inputThread.join();
    st.readerRunning = false;
    st.readerStop = false;
}

void Tui::processEvents() {
    State& st = *state_;
    TurnClaim claim(st);
    if (!st.started) {
        st.started = true;
        const int64_t now = st.clock.now();
        st.lastFrameTime = now;
        st.decoder.startClickTimer(now);
    }
    if (st.signalCheck) st.signalCheck();
    if (readsOwnInput(st)) readOwnInput(st, 0);

    // The console's answer to init()'s glyph measurement comes whenever it
    // comes, with the input; widths that differ redraw the screen.
    int32_t radioWidth = measuredRadioGlyphWidth();
    int32_t arrowWidth = measuredArrowGlyphWidth();
    if (!st.released && st.session.takeGlyphWidths(radioWidth, arrowWidth) &&
        (radioWidth != measuredRadioGlyphWidth() || arrowWidth != measuredArrowGlyphWidth())) {
        setMeasuredGlyphWidths(radioWidth, arrowWidth);
        // What the screen shows was laid out by the old widths: start afresh.
        st.session.clearConsole(true);
    }

    // Whether this turn had anything to do besides drawing the same frame.
    bool active = handleQueuedInput(*this, st);
    if (!st.timers.empty() && st.timers.runDue(st.clock.steady()) > 0) active = true;

    if (st.released) {
        // A callback gave the terminal back: the screen is the user's again.
        paceWithoutScreen(st);
        return;
    }

    const int32_t oldWidth = st.screenWidth;
    const int32_t oldHeight = st.screenHeight;
    st.session.checkConsole(st.screenWidth, st.screenHeight,
                            [&st](int32_t oldW, int32_t oldH, int32_t newW, int32_t newH) {
                                relocateRootWidgets(st.scene.roots(), oldW, oldH, newW, newH);
                            });
    const bool measuredBefore = oldWidth != 0 || oldHeight != 0;
    if (st.screenWidth != oldWidth || st.screenHeight != oldHeight) {
        active = true;
        if (measuredBefore) st.resizeListeners.call(st.screenWidth, st.screenHeight);
    }
    // A reply to the background query can switch an automatic theme.
    st.terminalBackground.query(st.session);
    if (st.terminalBackground.follow(*st.device)) active = true;

    if (st.options.efficient) {
        if (active || frameWanted(st)) {
            followScreen(st.scene.roots(), st.screenWidth, st.screenHeight);
            keepRootWidgetsOnScreen(st.scene.roots(), st.screenWidth, st.screenHeight);
            drawFrame(*this, st);
        } else {
            st.frameChanged = false;
        }
        paceEfficiently(st, active || st.frameChanged);
        return;
    }
    followScreen(st.scene.roots(), st.screenWidth, st.screenHeight);
    keepRootWidgetsOnScreen(st.scene.roots(), st.screenWidth, st.screenHeight);
    drawFrame(*this, st);

    // The timestamp is taken before the sleep, so a light frame alternates
    // between a full period of sleep and none.
    const int64_t now = st.clock.now();
    const int64_t wait = st.lastFrameTime + kFramePeriod - now;
    st.lastFrameTime = now;
    if (wait > 0) sleepFor(st, wait);
}

void Tui::quit() {
    state_->quitRequested = true;
    // The reader would otherwise wait for one more key or mouse movement, and
    // an idle engine for the end of its wait.
    wakeIdleWait(*state_);
}

Canvas* Tui::getCanvas() {
    return state_->frames.drawing;
}

Scene& Tui::scene() {
    return state_->scene;
}

int64_t Tui::now() const {
    return state_->clock.steady();
}

void Tui::addRootWidget(Widget* widget) {
    state_->scene.addRoot(widget);
}

void Tui::removeRootWidget(Widget* widget) {
    state_->scene.remove(widget);
}

void Tui::raiseRootWidget(Widget* widget) {
    state_->scene.raise(widget);
}

const std::vector<Widget*>& Tui::getRootWidgets() const {
    return state_->scene.roots();
}

uint16_t Tui::width() const {
    return uint16_t(state_->screenWidth);
}

uint16_t Tui::height() const {
    return uint16_t(state_->screenHeight);
}

void Tui::deleteWidgetLater(Widget* widget) {
    state_->scene.deleteLater(widget);
}

void Tui::focusWidget(Widget* widget) {
    state_->scene.focus(widget);
}

void Tui::focusWidgetByKeyboard(Widget* widget) {
    state_->scene.focusByKeyboard(widget);
}

bool Tui::hasFocusMark(const Widget* widget) const {
    return state_->scene.hasFocusMark(widget);
}

void Tui::moveFocus(bool forward) {
    State& st = *state_;
    // The engine's own debug window is not where a program's user starts.
    st.scene.moveFocus(forward, st.debugTerminal ? &st.debugTerminal->window() : nullptr);
}

void Tui::restoreFocus(Widget* widget, bool marked) {
    state_->scene.restoreFocus(widget, marked);
}

bool Tui::isFocusedWidget(Widget* widget) const {
    return state_->scene.focused() == widget;
}

Widget* Tui::getFocusedWidget() const {
    return state_->scene.focused();
}

bool Tui::isCtrlPressed() const {
    return state_->decoder.ctrlPressed();
}

bool Tui::isAltPressed() const {
    return state_->decoder.altPressed();
}

bool Tui::isShiftPressed() const {
    return state_->decoder.shiftPressed();
}

bool Tui::isMouseHoverWidget(Widget* widget) {
    const InputDecoder& decoder = state_->decoder;
    return widget != nullptr &&
           state_->scene.widgetAt(decoder.mouseX(), decoder.mouseY()) == widget;
}

bool Tui::isEventLoopShouldQuit() const {
    return state_->quitRequested.load();
}

int32_t Tui::getRadioBtnPrintWidth() const {
    return measuredRadioGlyphWidth();
}

int32_t Tui::getArrowBtnPrintWidth() const {
    return measuredArrowGlyphWidth();
}

int32_t Tui::callLater(int64_t milliseconds, std::function<void()> callback) {
    if (milliseconds < 0) throw std::invalid_argument("timer delay must not be negative");
    State& st = *state_;
    const int32_t id =
        st.timers.add(st.clock.steady(), milliseconds, std::nullopt, std::move(callback));
    // An idle engine waits until its earliest timer: let it see this one.
    wakeForTimer(st);
    return id;
}

int32_t Tui::callEvery(int64_t milliseconds, std::function<void()> callback) {
    if (milliseconds < 0) throw std::invalid_argument("timer interval must not be negative");
    State& st = *state_;
    const int32_t id =
        st.timers.add(st.clock.steady(), milliseconds, milliseconds, std::move(callback));
    wakeForTimer(st);
    return id;
}

bool Tui::cancelTimer(int32_t id) {
    return state_->timers.cancel(id);
}

int32_t Tui::on_resize(ResizeCallback callback) {
    return state_->resizeListeners.add(std::move(callback));
}

bool Tui::removeEventListener(const std::string& eventName, int32_t listenerId) {
    if (eventName != "resize") throw std::invalid_argument("不支持的事件类型");
    return state_->resizeListeners.remove(listenerId);
}

int32_t Tui::bind(std::string_view keys, std::function<void()> callback, std::string description,
                  bool show, bool priority) {
    return state_->scene.keyBindings().add(keys, std::move(callback), std::move(description), show,
                                           priority);
}

bool Tui::unbind(int32_t id) {
    return state_->scene.keyBindings().remove(id);
}

void Tui::postInputEvent(const InputEvent& event) {
    state_->inputQueue.push(event);
}

void Tui::forgetWidget(Widget* widget) {
    state_->scene.forget(widget);
    state_->decoder.forget(widget);
}

ConsoleDevice& Tui::device() {
    return *state_->device;
}

}  // namespace vellum
