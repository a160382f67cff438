#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "console/console_device.h"
#include "core/canvas.h"
#include "core/events.h"
#include "engine/engine_clock.h"
#include "widgets/widget_host.h"

namespace vellum {

class Widget;

// The engine: one at a time. Owns the console session, the input reader and
// its queue, the input decoder, the root widget list and stacking order, the
// focus and the canvas of the frame being drawn. It never owns a widget. The
// widgets reach it only as their host.
class Tui final : public WidgetHost {
public:
    // The process's terminal.
    Tui();
    // Any console device; tests pass the in-memory one.
    explicit Tui(std::unique_ptr<ConsoleDevice> device);
    // With a clock of the caller's: a test harness's time that moves only
    // when the harness says so, and pacing that does not sleep.
    Tui(std::unique_ptr<ConsoleDevice> device, EngineClock clock);
    Tui(const Tui&) = delete;
    Tui& operator=(const Tui&) = delete;
    ~Tui() override;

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
    void addRootWidget(Widget* widget) override;
    void removeRootWidget(Widget* widget) override;
    void raiseRootWidget(Widget* widget) override;
    const std::vector<Widget*>& getRootWidgets() const override;
    uint16_t width() const override;
    uint16_t height() const override;
    void deleteWidgetLater(Widget* widget) override;
    void focusWidget(Widget* widget) override;
    bool isFocusedWidget(Widget* widget) const;
    Widget* getFocusedWidget() const override;
    void focusWidgetByKeyboard(Widget* widget) override;
    bool hasFocusMark(const Widget* widget) const override;
    // Tab / Shift+Tab: the next or previous focusable widget of the focused
    // widget's root, or the first one of the top-most root that has one.
    void moveFocus(bool forward);
    void focusLeaving(Widget* widget) override;
    void restoreFocus(Widget* widget, bool marked) override;
    bool isCtrlPressed() const;
    bool isAltPressed() const override;
    bool isShiftPressed() const;
    bool isMouseHoverWidget(Widget* widget) override;
    bool isEventLoopShouldQuit() const override;
    int32_t getRadioBtnPrintWidth() const;
    int32_t getArrowBtnPrintWidth() const;

    // Appends one record to the input queue, as the reader thread does; safe
    // from any thread. Lets programs and tests feed input without a reader.
    void postInputEvent(const InputEvent& event);

    ConsoleDevice& device();

    // Runs after each turn of the outermost loop, when no engine code is on
    // the stack and no widget is in use: the place to free what the program
    // dropped while the engine was busy. Exceptions from it leave the loop.
    void setBetweenTurns(std::function<void()> hook);

    // Implementation state lives behind this boundary (engine/tui_state.h).
    // The engine's own sources reach it through stateOf(); tests, benchmarks
    // and fuzzers through the test-only TuiProbe (engine/tui_probe.h).
    struct State;

private:
    friend State& stateOf(Tui& tui);

    // Drops the widget from the roots, the focus, the pending deletes and the
    // decoder's drag target.
    void forgetWidget(Widget* widget) override;
    void stopReader();

    std::unique_ptr<State> state_;
};

}  // namespace vellum
