/*
 * Checks how a widget keeps its event listeners and calls them. Callbacks are registered by event
 * name inside a std::any and get an id; the tests then pass events straight to mouseEvent() or
 * keyboardEvent(), with no screen or event loop. Most callbacks append a tag to a shared log, so
 * the log shows who ran, in which order, and who was left out. The later tests change the lists,
 * throw, or destroy the widget from inside a callback, which a dispatch has to survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/expect_error.h"
#include "widgets/widget.h"

namespace vellum {
namespace {

using MouseFn = std::function<void(const MouseEvent&)>;
using KeyFn = std::function<void(const KeyboardEvent&)>;

const char* const kUnsupported = "不支持的事件类型";
const char* const kMouseExpected = "回调函数类型错误，期望 std::function<void(const MouseEvent&)>";
const char* const kKeyExpected = "回调函数类型错误，期望 std::function<void(const KeyboardEvent&)>";

const std::vector<std::string> kMouseNames = {"mouseEvent", "mouseClicked", "mouseMoved",
                                              "mouseDrag"};

MouseEvent mouse(MouseEventType type) {
    MouseEvent e;
    e.eventType = type;
    return e;
}

// A callback of the right type for the name, logging `tag` when called.
std::any logging(const std::string& name, std::vector<std::string>& log, const std::string& tag) {
    // The result must hold exactly KeyFn or MouseFn, because std::any gives its content back by
    // exact type. The log is captured by reference and has to outlive the widget's dispatches; the
    // tag is copied, so temporaries may be passed.
    if (name == "keyboardEvent")
        return KeyFn([&log, tag](const KeyboardEvent&) { log.push_back(tag); });
    return MouseFn([&log, tag](const MouseEvent&) { log.push_back(tag); });
}

TEST(ListenerIds, EachOfTheFiveListsCountsFromOneOnItsOwn) {
    Widget w;
    std::vector<std::string> log;
    for (const char* name :
         {"mouseEvent", "mouseClicked", "mouseMoved", "mouseDrag", "keyboardEvent"}) {
        // Every call returns 1 although earlier rounds have filled other lists; one counter for
        // the whole widget would give 1 to 5.
        EXPECT_EQ(w.addEventListener(name, logging(name, log, name)), 1) << name;
    }
    EXPECT_EQ(w.addEventListener("mouseClicked", logging("mouseClicked", log, "x")), 2);
    EXPECT_EQ(w.addEventListener("keyboardEvent", logging("keyboardEvent", log, "x")), 2);
}

TEST(ListenerIds, NextIdFollowsTheLastEntryNotAHistory) {
    struct Case {
        int removed;
        int expectedNext;
    };
    // The next id is the last remaining entry's id plus 1. Of 1, 2, 3, removing 2 or 1 leaves 3
    // last, so 4 follows; removing 3 leaves 2 last, so 3 is given out again; 99 removes nothing.
    for (Case c : {Case{2, 4}, Case{3, 3}, Case{1, 4}, Case{99, 4}}) {
        Widget w;
        std::vector<std::string> log;
        for (int i = 0; i < 3; ++i)
            w.addEventListener("mouseMoved", logging("mouseMoved", log, "m"));
        w.removeEventListener("mouseMoved", c.removed);
        EXPECT_EQ(w.addEventListener("mouseMoved", logging("mouseMoved", log, "m")), c.expectedNext)
            << "after removing " << c.removed;
    }
    Widget w;
    std::vector<std::string> log;
    EXPECT_EQ(w.addEventListener("mouseDrag", logging("mouseDrag", log, "a")), 1);
    // An emptied list starts over at 1. A caller that keeps an id after removing it may therefore
    // hold the id of a different listener later on.
    w.removeEventListener("mouseDrag", 1);
    EXPECT_EQ(w.addEventListener("mouseDrag", logging("mouseDrag", log, "b")), 1);
}

TEST(ListenerRegistration, UnknownNamesAreRejectedByBothOperations) {
    Widget w;
    std::vector<std::string> log;
    // Names must match exactly: wrong case, a trailing space, a prefix and a plural are refused
    // like unknown ones.
    for (const char* name : {"windowClose", "buttonClicked", "MouseEvent", "mouseevent",
                             "mouseEvent ", "mouse", "", "keyboardEvents"}) {
        EXPECT_THROW_MESSAGE(w.addEventListener(name, logging("mouseEvent", log, "x")),
                             std::invalid_argument, kUnsupported);
        EXPECT_THROW_MESSAGE(w.removeEventListener(name, 1), std::invalid_argument, kUnsupported);
    }
    // Nothing was registered anywhere.
    EXPECT_EQ(w.addEventListener("mouseEvent", logging("mouseEvent", log, "x")), 1);
}

TEST(ListenerRegistration, WrongCallbackTypeNamesTheExpectedTypeAndChangesNothing) {
    struct Case {
        std::string name;
        std::any callback;
        const char* message;
    };
    // A bare lambda has its own closure type, so inside std::any it is not a MouseFn, although it
    // would convert to one in a direct call.
    auto lambda = [](const MouseEvent&) {};
    std::vector<Case> cases;
    for (const std::string& name : kMouseNames) {
        cases.push_back({name, KeyFn([](const KeyboardEvent&) {}), kMouseExpected});
        cases.push_back({name, std::any(), kMouseExpected});
        cases.push_back({name, std::function<void()>([] {}), kMouseExpected});
        // Taking the event by value makes a different std::function type, so this is refused even
        // though it could be called the same way.
        cases.push_back({name, std::function<void(MouseEvent)>([](MouseEvent) {}), kMouseExpected});
        cases.push_back({name, std::any(lambda), kMouseExpected});
    }
    cases.push_back({"keyboardEvent", MouseFn([](const MouseEvent&) {}), kKeyExpected});
    cases.push_back({"keyboardEvent", std::any(), kKeyExpected});
    cases.push_back({"keyboardEvent", std::any(42), kKeyExpected});

    for (const Case& c : cases) {
        Widget w;
        EXPECT_THROW_MESSAGE(w.addEventListener(c.name, c.callback), std::invalid_argument,
                             c.message);
        std::vector<std::string> log;
        EXPECT_EQ(w.addEventListener(c.name, logging(c.name, log, "x")), 1) << c.name;
    }
}

TEST(ListenerRemoval, RemovesOnlyTheMatchingEntryKeepingTheOrder) {
    Widget w;
    std::vector<std::string> log;
    for (const char* tag : {"a", "b", "c", "d"}) {
        w.addEventListener("mouseEvent", logging("mouseEvent", log, tag));
    }
    // The tags a to d have ids 1 to 4, so 3 takes out c. The other two removals match nothing
    // here: 99 does not exist, and id 1 of mouseClicked is not a's.
    w.removeEventListener("mouseEvent", 3);
    w.removeEventListener("mouseEvent", 99);
    w.removeEventListener("mouseClicked", 1);  // another list: its own ids
    w.mouseEvent(mouse(MouseEventType::Move));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d"}));
}

TEST(Dispatch, EventTypeSelectsTheSecondList) {
    struct Case {
        MouseEventType type;
        std::vector<std::string> expected;
    };
    // The mouseEvent list runs first for each type listed. Move, Click and Drag then run one more
    // list; the rest, DoubleClick and All among them, run none.
    const std::vector<Case> cases = {
        {MouseEventType::Move, {"event1", "event2", "moved"}},
        {MouseEventType::Click, {"event1", "event2", "clicked"}},
        {MouseEventType::DoubleClick, {"event1", "event2"}},
        {MouseEventType::Drag, {"event1", "event2", "drag"}},
        {MouseEventType::LeftButtonDown, {"event1", "event2"}},
        {MouseEventType::LeftButtonUp, {"event1", "event2"}},
        {MouseEventType::RightButtonDown, {"event1", "event2"}},
        {MouseEventType::RightButtonUp, {"event1", "event2"}},
        {MouseEventType::WheelUp, {"event1", "event2"}},
        {MouseEventType::WheelDown, {"event1", "event2"}},
        {MouseEventType::Leave, {"event1", "event2"}},
        {MouseEventType::All, {"event1", "event2"}},
    };
    for (const Case& c : cases) {
        Widget w;
        std::vector<std::string> log;
        // Registered out of dispatch order, so the order seen is the dispatch's.
        w.addEventListener("mouseDrag", logging("mouseDrag", log, "drag"));
        w.addEventListener("mouseClicked", logging("mouseClicked", log, "clicked"));
        w.addEventListener("mouseEvent", logging("mouseEvent", log, "event1"));
        w.addEventListener("mouseMoved", logging("mouseMoved", log, "moved"));
        w.addEventListener("mouseEvent", logging("mouseEvent", log, "event2"));
        w.addEventListener("keyboardEvent", logging("keyboardEvent", log, "key"));
        // PassDown comes back whether or not a second list ran, so listeners do not consume the
        // event here.
        EXPECT_EQ(w.mouseEvent(mouse(c.type)), EventProcessResult::PassDown);
        EXPECT_EQ(log, c.expected) << "type " << int(c.type);
    }
}

TEST(Dispatch, ListenersSeeTheEventAsPassed) {
    Widget w;
    MouseEvent seen;
    w.addEventListener("mouseDrag", MouseFn([&](const MouseEvent& e) { seen = e; }));
    MouseEvent e = mouse(MouseEventType::Drag);
    e.x = 3;
    e.y = -2;
    e.leftButtonPressed = true;
    e.drag_beginX = 7;
    e.drag_lastY = 9;
    w.mouseEvent(e);
    EXPECT_EQ(seen.x, 3);
    EXPECT_EQ(seen.y, -2);
    EXPECT_TRUE(seen.leftButtonPressed);
    EXPECT_EQ(seen.drag_beginX, 7);
    EXPECT_EQ(seen.drag_lastY, 9);
}

TEST(Dispatch, KeyboardListenersRunInOrderForEveryKeyboardType) {
    // Keyboard events have a single list, so the type picks nothing; the mouse listener is there
    // to show that it stays silent.
    for (KeyboardEventType type :
         {KeyboardEventType::KeyDown, KeyboardEventType::KeyUp, KeyboardEventType::CharInput,
          KeyboardEventType::SpecialInput, KeyboardEventType::All}) {
        Widget w;
        std::vector<std::string> log;
        w.addEventListener("mouseEvent", logging("mouseEvent", log, "mouse"));
        for (const char* tag : {"k1", "k2", "k3"}) {
            w.addEventListener("keyboardEvent", logging("keyboardEvent", log, tag));
        }
        KeyboardEvent e;
        e.eventType = type;
        EXPECT_EQ(w.keyboardEvent(e), EventProcessResult::PassDown);
        EXPECT_EQ(log, (std::vector<std::string>{"k1", "k2", "k3"}));
    }
}

TEST(DispatchFailures, EmptyCallbackOrThrowingCallbackStopsTheRestAndLeavesTheListUsable) {
    Widget w;
    std::vector<std::string> log;
    w.addEventListener("mouseEvent", logging("mouseEvent", log, "before"));
    // An empty MouseFn still has the right type, so it is accepted and takes id 2; calling it
    // throws std::bad_function_call.
    EXPECT_EQ(w.addEventListener("mouseEvent", MouseFn()), 2);
    w.addEventListener("mouseEvent", logging("mouseEvent", log, "after"));
    w.addEventListener("mouseClicked", logging("mouseClicked", log, "clicked"));
    // The exception leaves mouseEvent(), so neither "after" nor the mouseClicked list is reached.
    EXPECT_THROW(w.mouseEvent(mouse(MouseEventType::Click)), std::bad_function_call);
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));

    // With the empty entry gone the remaining mouse listeners must run again, which shows that the
    // aborted dispatch left the lists intact.
    w.removeEventListener("mouseEvent", 2);
    w.addEventListener("keyboardEvent",
                       KeyFn([](const KeyboardEvent&) { throw std::runtime_error("boom"); }));
    w.addEventListener("keyboardEvent", logging("keyboardEvent", log, "key after"));
    EXPECT_THROW(w.keyboardEvent(KeyboardEvent()), std::runtime_error);

    log.clear();
    w.mouseEvent(mouse(MouseEventType::Click));
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after", "clicked"}));
}

TEST(DispatchChanges, CallbacksMayEditTheListBeingDispatched) {
    Widget w;
    std::vector<std::string> log;
    // The id is known only once addEventListener() has returned, so the callback reads it by
    // reference when it runs.
    int selfId = 0;
    // Removes itself and a later entry, and adds a new one, on its first call.
    selfId = w.addEventListener("mouseEvent", MouseFn([&](const MouseEvent&) {
                                    log.push_back("editor");
                                    w.removeEventListener("mouseEvent", selfId);
                                    w.removeEventListener("mouseEvent", 3);
                                    w.addEventListener("mouseEvent",
                                                       logging("mouseEvent", log, "added"));
                                }));
    w.addEventListener("mouseEvent", logging("mouseEvent", log, "second"));
    w.addEventListener("mouseEvent", logging("mouseEvent", log, "third"));
    w.mouseEvent(mouse(MouseEventType::Move));
    // Whether "third" or "added" run in this first round is left open; the test fixes just that
    // the editor comes first and that "second" is not skipped.
    EXPECT_EQ(log.front(), "editor");
    EXPECT_NE(std::find(log.begin(), log.end(), "second"), log.end());

    log.clear();
    w.mouseEvent(mouse(MouseEventType::Move));
    // Ids 1 and 3 are gone and 2 was last, so "added" got 3 and the next registration gets 4.
    EXPECT_EQ(log, (std::vector<std::string>{"second", "added"}));
    EXPECT_EQ(w.addEventListener("mouseEvent", logging("mouseEvent", log, "x")), 4);
}

TEST(DispatchChanges, CallbackMayClearEveryListOfItsWidget) {
    Widget w;
    std::vector<std::string> log;
    w.addEventListener("mouseEvent", MouseFn([&](const MouseEvent&) {
                           log.push_back("clearing");
                           for (int id = 1; id <= 3; ++id) {
                               // The mouseClicked list is emptied before the dispatch gets to it,
                               // so "clicked" does not run even for this event, and the second
                               // click finds no listener.
                               w.removeEventListener("mouseEvent", id);
                               w.removeEventListener("mouseClicked", id);
                           }
                       }));
    w.addEventListener("mouseClicked", logging("mouseClicked", log, "clicked"));
    w.mouseEvent(mouse(MouseEventType::Click));
    w.mouseEvent(mouse(MouseEventType::Click));
    EXPECT_EQ(log, (std::vector<std::string>{"clearing"}));
}

TEST(DispatchChanges, NestedDispatchOfTheSameListIsSafe) {
    Widget w;
    std::vector<std::string> log;
    int depth = 0;
    w.addEventListener("mouseEvent", MouseFn([&](const MouseEvent& e) {
                           log.push_back("outer" + std::to_string(depth));
                           // Limits the recursion: the calls at depth 0 and 1 add a listener and
                           // dispatch again, the call at depth 2 logs and returns. The list thus
                           // grows while outer dispatches are still going through it.
                           if (depth++ < 2) {
                               w.addEventListener("mouseEvent", logging("mouseEvent", log, "new"));
                               w.mouseEvent(e);
                           }
                       }));
    w.mouseEvent(mouse(MouseEventType::Move));
    EXPECT_EQ(log.front(), "outer0");
    EXPECT_EQ(std::count(log.begin(), log.end(), "outer2"), 1);
}

// A widget owned by whoever created it may be dropped from inside its own
// callback; the dispatch must neither call further listeners of the dead
// widget nor read its lists.
TEST(DispatchDestruction, WidgetDestroyedByItsOwnListenerStopsTheDispatch) {
    struct Case {
        const char* killerList;
        MouseEventType type;
        std::vector<std::string> expected;
    };
    // In the first case the killer sits in the first list, so mouseClicked is never reached; in
    // the others the whole mouseEvent list has run before the killer's list starts.
    const std::vector<Case> cases = {
        {"mouseEvent", MouseEventType::Click, {"first", "killer"}},
        {"mouseClicked", MouseEventType::Click, {"first", "after first", "killer"}},
        {"mouseDrag", MouseEventType::Drag, {"first", "after first", "killer"}},
    };
    for (const Case& c : cases) {
        auto w = std::make_unique<Widget>();
        std::vector<std::string> log;
        w->addEventListener("mouseEvent", logging("mouseEvent", log, "first"));
        w->addEventListener(c.killerList, MouseFn([&](const MouseEvent&) {
                                log.push_back("killer");
                                w.reset();
                            }));
        if (std::string(c.killerList) != "mouseEvent") {
            // Keeps the order visible: this one ran before the killer's list.
            w->addEventListener("mouseEvent", logging("mouseEvent", log, "after first"));
        }
        w->addEventListener(c.killerList, logging(c.killerList, log, "after killer"));
        w->addEventListener("mouseClicked", logging("mouseClicked", log, "clicked"));
        w->addEventListener("mouseDrag", logging("mouseDrag", log, "dragged"));
        // The call goes through a raw pointer, as w becomes null during it. The return value must
        // come back without the widget being read again.
        Widget* raw = w.get();
        EXPECT_EQ(raw->mouseEvent(mouse(c.type)), EventProcessResult::PassDown);
        EXPECT_EQ(w, nullptr);
        EXPECT_EQ(log, c.expected) << c.killerList;
    }
}

TEST(DispatchDestruction, WidgetDestroyedInsideANestedDispatch) {
    auto w = std::make_unique<Widget>();
    std::vector<std::string> log;
    int calls = 0;
    w->addEventListener("keyboardEvent", KeyFn([&](const KeyboardEvent& e) {
                            ++calls;
                            if (calls == 1) {
                                // The first call dispatches again on the same widget and the
                                // second destroys it, so two dispatches are open when it dies.
                                // Both have to notice: "later" may run in neither.
                                w->keyboardEvent(e);
                            } else {
                                w.reset();
                            }
                        }));
    w->addEventListener("keyboardEvent", logging("keyboardEvent", log, "later"));
    Widget* raw = w.get();
    raw->keyboardEvent(KeyboardEvent());
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace vellum
