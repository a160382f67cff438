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

namespace vellum {

class Widget;

// The engine: one at a time. Owns the console session, the input reader and
// its queue, the root widget list and stacking order, the focus, the modifier
// state and the canvas of the frame being drawn. It never owns a widget.
class Tui {
public:
    // The process's terminal.
    Tui();
    // Any console device; tests pass the in-memory one.
    explicit Tui(std::unique_ptr<ConsoleDevice> device);
    Tui(const Tui&) = delete;
    Tui& operator=(const Tui&) = delete;
    ~Tui();

    static Tui* instance();

    void init();
    void deinit();
    void loop();
    void processEvents();
    void quit();

    Canvas* getCanvas();
    void addRootWidget(Widget* widget);
    void removeRootWidget(Widget* widget);
    void raiseRootWidget(Widget* widget);
    const std::vector<Widget*>& getRootWidgets() const;
    uint16_t width() const;
    uint16_t height() const;
    void deleteWidgetLater(Widget* widget);
    void focusWidget(Widget* widget);
    bool isFocusedWidget(Widget* widget) const;
    Widget* getFocusedWidget() const;
    bool isCtrlPressed() const;
    bool isAltPressed() const;
    bool isShiftPressed() const;
    bool isMouseHoverWidget(Widget* widget);
    bool isEventLoopShouldQuit() const;
    int32_t getRadioBtnPrintWidth() const;
    int32_t getArrowBtnPrintWidth() const;

    // Appends one record to the input queue, as the reader thread does; safe
    // from any thread. Lets programs and tests feed input without a reader.
    void postInputEvent(const InputEvent& event);

    // Forgets every reference any live engine or its decoder holds to the
    // widget (roots, focus, pending deletes, drag target).
    void forgetWidget(Widget* widget);
    // The same without an engine at hand: the widget destructor calls it
    // whether or not an instance is current, since an engine that is not the
    // current one may still list the widget.
    static void forgetWidgetEverywhere(Widget* widget);

    ConsoleDevice& device();

    // Runs after each turn of the outermost loop, when no engine code is on
    // the stack and no widget is in use: the place to free what the program
    // dropped while the engine was busy. Exceptions from it leave the loop.
    void setBetweenTurns(std::function<void()> hook);

    // Implementation state lives behind this boundary (engine/tui_state.h);
    // the engine's own sources and tests reach it through state().
    struct State;
    State& state() { return *state_; }

private:
    void publishGlyphWidths();
    void stopReader();

    std::unique_ptr<State> state_;
};

}  // namespace vellum
