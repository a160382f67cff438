#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/console_device.h"
#include "core/canvas.h"
#include "core/color_depth.h"
#include "core/events.h"
#include "engine/engine_clock.h"
#include "widgets/widget_host.h"

namespace vellum {

class Scene;
class Widget;

// How an engine runs. The defaults are the documented behaviour.
struct TuiOptions {
    // Write only the cells that changed since the last frame, pace turns to
    // 16 ms measured after the sleep, and wait up to 100 ms between turns
    // while nothing changes (waking at once for input, a timer or a resize).
    bool efficient = false;
    // The debug window shown while the loop runs, and its key log.
    bool debugWindow = true;
    // The colours written to the console. Auto asks the console device (a
    // terminal tells by the environment); the engine settles it when it is
    // made, so getColorDepth never answers Auto.
    ColorDepth colorDepth = ColorDepth::Auto;
    // Ask the terminal at init() to report the keys its legacy bytes cannot
    // say (Ctrl+Shift+letter, Ctrl+digit, Ctrl+Enter) with their modifiers;
    // deinit() and an abnormal exit give the terminal back as it was.
    bool extendedKeys = false;
    // The frame counter, rate, pointer position, screen size and colour ramps
    // in the top-left corner of every frame.
    bool statisticsOverlay = true;
};

// The engine: one at a time. Owns the console session, the input reader and
// its queue, the input decoder, the scene (roots, stacking, focus) and the
// canvas of the frame being drawn. It never owns a widget. The
// widgets reach it only as their host.
class Tui final : public WidgetHost {
public:
    // The process's terminal.
    Tui();
    explicit Tui(TuiOptions options);
    // Any console device; tests pass the in-memory one.
    explicit Tui(std::unique_ptr<ConsoleDevice> device, TuiOptions options = {});
    // With a clock of the caller's: a test harness's time that moves only
    // when the harness says so, and pacing that does not sleep.
    Tui(std::unique_ptr<ConsoleDevice> device, EngineClock clock, TuiOptions options = {});
    Tui(const Tui&) = delete;
    Tui& operator=(const Tui&) = delete;
    ~Tui() override;

    // The current host when it is an engine: one slot, WidgetHost's.
    static Tui* instance();

    void init();
    void deinit();
    // A turn runs on one thread at a time: loop and processEvents called on
    // another thread while a turn runs throw std::runtime_error. Widgets may
    // still be made, changed and dropped on any thread between turns.
    void loop();
    void processEvents() override;
    void quit();

    Canvas* getCanvas() override;
    uint16_t width() const override;
    uint16_t height() const override;
    bool isAltPressed() const override;
    bool isMouseHoverWidget(Widget* widget) override;
    bool isEventLoopShouldQuit() const override;
    // Milliseconds of the engine's steady clock (the one timers keep).
    int64_t now() const override;
    // The roots, their stacking, the focus and the hit test.
    Scene& scene() override;

    // The scene's roots and focus, under the names programs know.
    void addRootWidget(Widget* widget);
    void removeRootWidget(Widget* widget);
    void raiseRootWidget(Widget* widget);
    const std::vector<Widget*>& getRootWidgets() const;
    void deleteWidgetLater(Widget* widget);
    void focusWidget(Widget* widget);
    bool isFocusedWidget(Widget* widget) const;
    Widget* getFocusedWidget() const;
    void focusWidgetByKeyboard(Widget* widget);
    bool hasFocusMark(const Widget* widget) const;
    // Tab / Shift+Tab: the next or previous focusable widget of the focused
    // widget's root, or the first one of the top-most root that has one.
    void moveFocus(bool forward);
    void restoreFocus(Widget* widget, bool marked);
    bool isCtrlPressed() const;
    bool isShiftPressed() const;
    // The colour depth the engine writes in: TrueColor, Colors256, Colors16
    // or Monochrome.
    ColorDepth getColorDepth() const;
    int32_t getRadioBtnPrintWidth() const;
    int32_t getArrowBtnPrintWidth() const;

    // Timers: the callback runs on the engine's thread in a later turn (of
    // loop, processEvents or a message box waiting), once after the delay or
    // every `milliseconds` (a slow callback is not run again to catch up).
    // Ids are never reused; cancelTimer is false when the timer is not
    // pending. Negative delays throw std::invalid_argument.
    int32_t callLater(int64_t milliseconds, std::function<void()> callback);
    int32_t callEvery(int64_t milliseconds, std::function<void()> callback);
    bool cancelTimer(int32_t id);

    // Called with the new width and height in the turn that finds the console
    // at another size than the turn before (not for the first measurement),
    // after roots were moved for a shrink and before the frame is drawn.
    using ResizeCallback = std::function<void(int32_t, int32_t)>;
    int32_t on_resize(ResizeCallback callback);
    // "resize" only; other names throw std::invalid_argument "不支持的事件类型".
    // False when no listener has that id.
    bool removeEventListener(const std::string& eventName, int32_t listenerId);

    // Key bindings of the whole program: in force whatever has the focus
    // (also with nothing focused), after those of the focused widget and its
    // ancestors (Widget::bind, which says how keys are named and when a
    // binding runs). Ctrl+C ends the loop unless a priority binding takes it.
    int32_t bind(std::string_view keys, std::function<void()> callback,
                 std::string description = {}, bool show = true, bool priority = false);
    // False when no binding of the engine has that id.
    bool unbind(int32_t id);

    // Appends one record to the input queue, as the reader thread does; safe
    // from any thread. Lets programs and tests feed input without a reader.
    void postInputEvent(const InputEvent& event);

    ConsoleDevice& device();

    // Runs after each turn of the outermost loop, when no engine code is on
    // the stack and no widget is in use: the place to free what the program
    // dropped while the engine was busy. Exceptions from it leave the loop.
    void setBetweenTurns(std::function<void()> hook);

    // Runs each blocking wait of the engine (the pacing sleep, the idle
    // wait, writing a frame) through `wrapper`, which calls the wait it is given: a program
    // that embeds the engine lets its other threads run meanwhile (the Python
    // module releases the GIL) and takes back what it let go before the
    // wrapper returns.
    void setWaitWrapper(std::function<void(const std::function<void()>&)> wrapper);
    // Called at the start of every turn and after every wait; what it throws
    // leaves the turn like a callback's exception (the Python module raises
    // the exception of a signal handler here).
    void setSignalCheck(std::function<void()> check);

    // Message boxes: while `widget`, a root, waits for an answer, raising
    // another root puts it just below the widget, never above it; a root
    // pinned later (a box opened from a callback) may rise above it.
    void pinRootWidget(Widget* widget);
    void unpinRootWidget(Widget* widget);

    // Implementation state lives behind this boundary (engine/tui_state.h).
    // The engine's own sources reach it through stateOf(); tests, benchmarks
    // and fuzzers through the test-only TuiProbe (engine/tui_probe.h).
    struct State;

private:
    friend State& stateOf(Tui& tui);

    // Drops the widget from the scene and the decoder.
    void forgetWidget(Widget* widget) override;
    void stopReader();

    std::unique_ptr<State> state_;
};

}  // namespace vellum
