/*
 * Exercises the widget tree: how showing, hiding, reparenting and destroying widgets keep parent
 * pointers, child lists, the engine's root list and the focus in step. Having a parent and being
 * listed are separate facts: show() puts a widget on its parent's list, or on the engine's root
 * list if it has no parent, and hide() takes an entry out again. Further tests change the tree
 * during drawing, refuse cycles, destroy widgets in many orders and follow life guards. No test
 * hands the engine to a widget; the fixture just keeps one alive, and tests without it check
 * widgets alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "console/virtual_device.h"
#include "engine/tui.h"
#include "support/expect_error.h"
#include "widgets/widget.h"

namespace vellum {
namespace {

const char* const kCycle = "控件不能成为它自身或其后代控件的子控件";

using Widgets = std::vector<Widget*>;

// Gives each test its own engine on a virtual device, so the root list and the focus start empty.
// Widgets local to a test body are destroyed before the fixture, hence while the engine still
// exists, unless the test resets tui itself.
class WidgetTree : public ::testing::Test {
protected:
    std::unique_ptr<Tui> tui = std::make_unique<Tui>(std::make_unique<VirtualDevice>());
};

TEST_F(WidgetTree, NewWidgetIsHiddenAndUnlistedUntilShown) {
    Widget p;
    Widget a(&p);
    Widget b(&p);
    EXPECT_EQ(a.getParent(), &p);
    EXPECT_FALSE(a.isVisible());
    EXPECT_TRUE(p.getChildren().empty());
    EXPECT_TRUE(tui->getRootWidgets().empty());

    b.show();
    a.show();
    a.show();
    EXPECT_TRUE(a.isVisible());
    // List order follows the show() calls, not construction, and the second a.show() adds no
    // second entry. Widgets with a parent stay off the engine's root list.
    EXPECT_EQ(p.getChildren(), (Widgets{&b, &a}));
    EXPECT_TRUE(tui->getRootWidgets().empty());
}

TEST_F(WidgetTree, RootShowAppendsToTheEngineWithoutADuplicateCheck) {
    Widget r1;
    Widget r2;
    r1.show();
    r2.show();
    r1.show();
    EXPECT_EQ(tui->getRootWidgets(), (Widgets{&r1, &r2, &r1}));
    r1.hide();
    // hide() takes out just the first matching entry, so [r1, r2, r1] becomes [r2, r1], and r1 is
    // still listed although it is no longer visible.
    EXPECT_EQ(tui->getRootWidgets(), (Widgets{&r2, &r1}));
    EXPECT_FALSE(r1.isVisible());
}

TEST(WidgetWithoutEngine, ShowHideAndDeleteLaterOnlyTouchTheWidget) {
    // This test has no fixture because it needs a process without an engine; an engine left over
    // from elsewhere would make the checks below meaningless.
    ASSERT_EQ(Tui::instance(), nullptr);
    Widget w;
    w.show();
    EXPECT_TRUE(w.isVisible());
    // With no engine to carry it out, the request has no visible effect, and w, which lives on the
    // stack, goes on being used below.
    w.deleteLater();
    w.hide();
    EXPECT_FALSE(w.isVisible());
    Widget child(&w);
    child.show();
    EXPECT_EQ(w.getChildren(), (Widgets{&child}));
}

TEST_F(WidgetTree, HideThenShowMovesAChildToTheTop) {
    Widget p;
    Widget a(&p), b(&p), c(&p);
    for (Widget* w : {&a, &b, &c}) w->show();
    a.hide();
    EXPECT_EQ(p.getChildren(), (Widgets{&b, &c}));
    // Hiding takes the widget off the list but keeps its parent pointer, which is how a later
    // show() knows where to put it back.
    EXPECT_EQ(a.getParent(), &p);
    a.show();
    EXPECT_EQ(p.getChildren(), (Widgets{&b, &c, &a}));
}

TEST_F(WidgetTree, HideDropsTheFocusOnlyFromTheFocusedWidget) {
    Widget p;
    Widget a(&p), b(&p);
    a.show();
    b.show();
    tui->focusWidget(&a);
    b.hide();
    EXPECT_EQ(tui->getFocusedWidget(), &a);
    a.hide();
    EXPECT_EQ(tui->getFocusedWidget(), nullptr);

    Widget root;
    root.show();
    tui->focusWidget(&root);
    root.hide();
    EXPECT_EQ(tui->getFocusedWidget(), nullptr);
    EXPECT_TRUE(tui->getRootWidgets().empty());
}

TEST_F(WidgetTree, SetParentMovesShownWidgetsAndOnlyRetargetsHiddenOnes) {
    Widget p, q;
    Widget other(&p);
    Widget hidden(&p);
    // A hidden widget is on no list, so there is nothing to move and just the parent pointer
    // changes.
    hidden.setParent(&q);
    EXPECT_EQ(hidden.getParent(), &q);
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_TRUE(q.getChildren().empty());

    Widget qFirst(&q);
    qFirst.show();
    Widget moving(&p);
    moving.show();
    other.show();
    tui->focusWidget(&moving);
    // For a shown widget setParent() acts as hide, retarget, show: moving leaves p's list, lands
    // at the end of q's list and loses the focus on the way.
    moving.setParent(&q);
    EXPECT_TRUE(moving.isVisible());
    EXPECT_EQ(p.getChildren(), (Widgets{&other}));
    EXPECT_EQ(q.getChildren(), (Widgets{&qFirst, &moving}));
    EXPECT_EQ(tui->getFocusedWidget(), nullptr) << "moving passes through hide()";

    // Shown beforehand so that the next step proves a child turned into a root is appended after
    // the existing roots.
    Widget bottomRoot;
    bottomRoot.show();
    moving.setParent(nullptr);
    EXPECT_EQ(moving.getParent(), nullptr);
    EXPECT_EQ(q.getChildren(), (Widgets{&qFirst}));
    EXPECT_EQ(tui->getRootWidgets(), (Widgets{&bottomRoot, &moving}));

    moving.setParent(&p);
    EXPECT_EQ(tui->getRootWidgets(), (Widgets{&bottomRoot}));
    EXPECT_EQ(p.getChildren(), (Widgets{&other, &moving}));
}

// setParent goes through the virtual hide, as a subclass override sees.
TEST_F(WidgetTree, SetParentOfAShownWidgetCallsTheHideOverride) {
    struct Counting : Widget {
        using Widget::Widget;
        void hide() override {
            // Counts the call and then does the base work, without which the widget would stay on
            // its old parent's list.
            ++hides;
            Widget::hide();
        }
        int hides = 0;
    };
    Widget p, q;
    Counting c(&p);
    // The widget is still hidden here, so setParent() has no entry to remove and does not call
    // hide(). After show(), the move back to p calls it exactly once.
    c.setParent(&q);
    EXPECT_EQ(c.hides, 0);
    c.show();
    c.setParent(&p);
    EXPECT_EQ(c.hides, 1);
}

TEST_F(WidgetTree, AddChildAndRemoveChildEditOnlyTheList) {
    Widget p, stranger;
    Widget a(&p);
    // addChild() changes the list and neither the child's parent nor its visibility. Adding a
    // twice leaves one entry, and a widget with no parent may be listed too.
    p.addChild(&a);
    p.addChild(&a);
    p.addChild(&stranger);
    EXPECT_EQ(p.getChildren(), (Widgets{&a, &stranger}));
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(stranger.getParent(), nullptr);

    // These three calls change nothing: p is not on its own list, and a null pointer is neither
    // removed nor added.
    p.removeChild(&p);
    p.removeChild(nullptr);
    p.addChild(nullptr);
    EXPECT_EQ(p.getChildren(), (Widgets{&a, &stranger}));

    a.show();  // already listed: stays where it is
    EXPECT_EQ(p.getChildren(), (Widgets{&a, &stranger}));
    p.removeChild(&a);
    // removeChild() leaves the visible flag alone, so a counts as visible although p no longer
    // lists it.
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(p.getChildren(), (Widgets{&stranger}));
}

TEST_F(WidgetTree, BaseGettersAndSetters) {
    Widget w;
    w.setGeometry(Rect(7, 3, 20, 5));
    EXPECT_EQ(w.geometry(), Rect(7, 3, 20, 5));
    // The area is in the widget's own coordinates, so the position (7, 3) is dropped and the size
    // 20 by 5 remains. The base version gives the same answer whichever child is passed, null
    // included.
    EXPECT_EQ(w.getChildDrawableArea(nullptr), Rect(0, 0, 20, 5));
    EXPECT_EQ(w.getChildDrawableArea(&w), Rect(0, 0, 20, 5));
    w.setGeometry(Rect(-4, -9, -1, 0));  // stored as given
    EXPECT_EQ(w.geometry(), Rect(-4, -9, -1, 0));

    EXPECT_EQ(w.getVerticalSizePolicy(), SizePolicy::Fixed);
    EXPECT_EQ(w.getHorizontalSizePolicy(), SizePolicy::Fixed);
    w.setVerticalSizePolicy(SizePolicy::Expanding);
    w.setHorizontalSizePolicy(SizePolicy::Shrink);
    EXPECT_EQ(w.getVerticalSizePolicy(), SizePolicy::Expanding);
    EXPECT_EQ(w.getHorizontalSizePolicy(), SizePolicy::Shrink);
    EXPECT_EQ(w.getMinimumSize().width, 0);
    w.setMinimumSize(Size(4, 2));
    EXPECT_EQ(w.getMinimumSize().width, 4);
    EXPECT_EQ(w.getMinimumSize().height, 2);
}

// The geometry the base class reads for itself is the virtual one.
TEST_F(WidgetTree, ChildAreaFollowsAnOverriddenGeometry) {
    struct Reported : Widget {
        Rect geometry() const override { return Rect(0, 0, 11, 6); }
    };
    Reported w;
    w.setGeometry(Rect(1, 1, 2, 2));
    // Reading the stored rectangle would give 2 by 2, so 11 by 6 shows that the override was
    // called.
    EXPECT_EQ(w.getChildDrawableArea(nullptr), Rect(0, 0, 11, 6));
}

// --- drawing order, without a frame: no background means no painter --------

struct Probe : Widget {
    using Widget::Widget;
    // Logs first, runs the action next, and calls the base draw last because that is what visits
    // the shown children. An action must not destroy the probe it belongs to, since the base draw
    // still runs on it afterwards.
    void draw() override {
        log->push_back(name);
        if (action) action();
        Widget::draw();
    }
    // Owned by the test and must be set before draw(), which dereferences it without a check.
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void()> action;
};

TEST_F(WidgetTree, DrawVisitsShownChildrenInOrderAndSkipsHiddenSubtrees) {
    std::vector<std::string> log;
    Probe root;
    Probe a(&root), b(&root), aa(&a), stray(&root);
    for (auto [p, n] :
         {std::pair{&root, "root"}, {&a, "a"}, {&b, "b"}, {&aa, "aa"}, {&stray, "stray"}}) {
        p->log = &log;
        p->name = n;
    }
    aa.show();
    b.show();
    a.show();
    root.show();
    root.addChild(&stray);  // listed but not visible: not drawn
    root.draw();
    // Drawing goes depth first, each parent before its children and siblings in the order they
    // were shown: b came before a, and aa follows a directly.
    EXPECT_EQ(log, (std::vector<std::string>{"root", "b", "a", "aa"}));

    log.clear();
    root.hide();
    // The qualified call bypasses the override, so root itself logs nothing and an empty log means
    // that no child was drawn.
    root.Widget::draw();  // a hidden widget draws none of its shown children
    EXPECT_TRUE(log.empty());
    root.show();
    a.hide();
    root.draw();
    // Hiding a removes aa from the picture as well, although aa is itself still visible and on a's
    // list.
    EXPECT_EQ(log, (std::vector<std::string>{"root", "b"}));
}

TEST_F(WidgetTree, ChildDrawMayChangeTheChildrenList) {
    std::vector<std::string> log;
    Probe root;
    root.log = &log;
    root.name = "root";
    // Held on the heap so that an action can destroy it in the middle of a draw.
    auto late = std::make_unique<Probe>(&root);
    Probe first(&root), second(&root), added(&root);
    for (auto [p, n] : {std::pair{&first, "first"},
                        {&second, "second"},
                        {late.get(), "late"},
                        {&added, "added"}}) {
        p->log = &log;
        p->name = n;
    }
    // Both changes happen while root.draw() is part way through [first, second, late]. The walk
    // must not touch the destroyed late, must still reach second, and draws the newly appended
    // added in the same pass.
    first.action = [&] {
        late.reset();  // a later sibling goes away
        added.show();  // and another joins at the end
    };
    first.show();
    second.show();
    late->show();
    root.show();
    root.draw();
    EXPECT_EQ(log, (std::vector<std::string>{"root", "first", "second", "added"}));
    EXPECT_EQ(root.getChildren(), (Widgets{&first, &second, &added}));
}

TEST_F(WidgetTree, ChildDrawMayDestroyItsParent) {
    std::vector<std::string> log;
    auto parent = std::make_unique<Probe>();
    Probe killer(parent.get()), after(parent.get());
    killer.log = after.log = parent->log = &log;
    parent->name = "parent";
    killer.name = "killer";
    after.name = "after";
    // The reset runs inside the parent's own draw(), so when killer returns the parent is gone and
    // its walk must stop without reading it again. That is why after, though alive and shown, is
    // not drawn.
    killer.action = [&] { parent.reset(); };
    killer.show();
    after.show();
    parent->show();
    // Serves just to start the draw; it dangles once the call returns and must not be used after
    // that.
    Probe* raw = parent.get();
    raw->draw();
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "killer"}));
    EXPECT_EQ(killer.getParent(), nullptr);
    EXPECT_EQ(after.getParent(), nullptr);
}

// --- cycles ---------------------------------------------------------------

TEST_F(WidgetTree, CyclesAreRefusedAndChangeNothing) {
    Widget a;
    Widget b(&a);
    Widget c(&b);
    b.show();
    c.show();

    EXPECT_THROW_MESSAGE(a.setParent(&a), std::invalid_argument, kCycle);
    EXPECT_THROW_MESSAGE(a.setParent(&c), std::invalid_argument, kCycle);
    // Hidden, c is off b's list but still has b as its parent, and setParent() must refuse on the
    // strength of that pointer alone.
    c.hide();
    EXPECT_THROW_MESSAGE(b.setParent(&c), std::invalid_argument, kCycle);
    // The refused calls must leave parents and lists exactly as they were, so the check has to
    // come before any change.
    EXPECT_EQ(b.getParent(), &a);
    EXPECT_EQ(a.getParent(), nullptr);
    EXPECT_EQ(a.getChildren(), (Widgets{&b}));
    c.show();

    EXPECT_THROW_MESSAGE(a.addChild(&a), std::invalid_argument, kCycle);
    EXPECT_THROW_MESSAGE(c.addChild(&a), std::invalid_argument, kCycle);
    EXPECT_TRUE(c.getChildren().empty());

    // A list entry made by addChild counts too: x lists a, so a cannot take x.
    Widget x;
    Widget y(&x);
    x.addChild(&a);
    // The parents run from c through b to a, and a is listed in x, so putting x under c would
    // close the ring x, a, b, c.
    EXPECT_THROW_MESSAGE(c.addChild(&x), std::invalid_argument, kCycle);
    Widget z(&c);
    // Accepted because z is hidden and c does not list it yet. Showing z would enter it in c's
    // list and close the ring x, a, b, c, z, so show() is what refuses, leaving z hidden and c's
    // list empty.
    z.addChild(&x);
    EXPECT_THROW_MESSAGE(z.show(), std::invalid_argument, kCycle);
    EXPECT_FALSE(z.isVisible());
    EXPECT_TRUE(c.getChildren().empty());
    y.show();
    EXPECT_EQ(x.getChildren(), (Widgets{&a, &y}));
}

// The cycle check looks at each widget above the attachment point at most
// once, and not at all when the widget attached lists nothing below it: a
// chain built top down costs nothing, and attaching a subtree under a chain
// costs its depth, however many lists hold each level.
TEST_F(WidgetTree, CycleCheckWorkIsLinearInTheDepth) {
    // Each new widget is shown under the previous one while it still has nothing below it, which
    // is the case where the check needs no walk.
    auto buildChain = [](std::vector<std::unique_ptr<Widget>>& chain, int depth) {
        chain.push_back(std::make_unique<Widget>());
        for (int i = 1; i < depth; ++i) {
            chain.push_back(std::make_unique<Widget>(chain.back().get()));
            chain.back()->show();
        }
    };
    // The subtree needs a shown leaf, because attaching a widget with an empty list would skip the
    // walk this test wants to measure.
    Widget subtree;
    Widget leaf(&subtree);
    leaf.show();

    constexpr int kDepth = 3000;
    std::vector<std::unique_ptr<Widget>> chain;
    // The counter is a running total shared by all widgets, so only the difference between two
    // readings means anything.
    uint64_t before = Widget::cycleCheckVisits();
    buildChain(chain, kDepth);
    EXPECT_EQ(Widget::cycleCheckVisits() - before, 0u);
    before = Widget::cycleCheckVisits();
    chain.back()->addChild(&subtree);
    EXPECT_LE(Widget::cycleCheckVisits() - before, uint64_t(kDepth));
    // The leaf now hangs below the end of the chain, so adding the head beneath it would close a
    // ring of 3000 + 2 = 3002 widgets.
    EXPECT_THROW_MESSAGE(leaf.addChild(chain.front().get()), std::invalid_argument, kCycle);
    chain.back()->removeChild(&subtree);

    // Every level also listed in a second container one level up (addChild):
    // the walk meets each level by two ways but looks at it once, where
    // following every way would take 2^depth steps.
    constexpr int kLadder = 200;
    std::vector<std::unique_ptr<Widget>> ladder, extra;
    buildChain(ladder, kLadder);
    // Each extra container lists level i and is itself listed in level i - 1, so two ways lead up
    // from every level but the top: straight to the one above, or through the container.
    for (int i = 1; i < kLadder; ++i) {
        extra.push_back(std::make_unique<Widget>());
        extra.back()->addChild(ladder[size_t(i)].get());
        ladder[size_t(i - 1)]->addChild(extra.back().get());
    }
    before = Widget::cycleCheckVisits();
    ladder.back()->addChild(&subtree);
    // There are 200 levels and 199 containers, 399 widgets in all, so a walk that looks at each at
    // most once stays within the limit of 400.
    EXPECT_LE(Widget::cycleCheckVisits() - before, uint64_t(2 * kLadder));
    ladder.back()->removeChild(&subtree);
}

// --- destruction never leaves a pointer behind -------------------------------

// Every widget still alive must point only at live widgets.
void expectNoDanglingPointers(const std::vector<Widget*>& live, const Tui& tui) {
    // Pointers are only compared with this set and not followed, so a stale one shows up as a
    // failed expectation instead of a read of freed memory.
    std::set<Widget*> alive(live.begin(), live.end());
    for (Widget* w : live) {
        if (w->getParent() != nullptr) {
            EXPECT_TRUE(alive.count(w->getParent()));
        }
        for (Widget* c : w->getChildren()) EXPECT_TRUE(alive.count(c));
    }
    for (Widget* r : tui.getRootWidgets()) EXPECT_TRUE(alive.count(r));
    if (tui.getFocusedWidget() != nullptr) {
        EXPECT_TRUE(alive.count(tui.getFocusedWidget()));
    }
}

TEST_F(WidgetTree, EveryOrderOfDestructionLeavesNoDanglingPointer) {
    // root -> mid -> leaf by parent, plus leaf and a stranger listed in root
    // by addChild, plus a hidden child of mid; the leaf has the focus.
    std::array<int, 5> order = {0, 1, 2, 3, 4};
    // The order starts out sorted, so next_permutation runs through all 5! = 120 orders before it
    // returns false. Each round builds the whole tree afresh.
    do {
        std::array<std::unique_ptr<Widget>, 5> w;
        w[0] = std::make_unique<Widget>();
        w[1] = std::make_unique<Widget>(w[0].get());
        w[2] = std::make_unique<Widget>(w[1].get());
        w[3] = std::make_unique<Widget>(w[1].get());  // stays hidden
        w[4] = std::make_unique<Widget>();
        w[0]->show();
        w[1]->show();
        w[2]->show();
        w[0]->addChild(w[2].get());
        w[0]->addChild(w[4].get());
        // Leaves a deletion request pending, so that destroying a widget directly while it still
        // has one is covered too.
        w[4]->deleteLater();
        tui->focusWidget(w[2].get());

        for (int victim : order) {
            w[size_t(victim)].reset();
            std::vector<Widget*> live;
            for (auto& p : w) {
                if (p) live.push_back(p.get());
            }
            expectNoDanglingPointers(live, *tui);
            // Hiding and showing sends each survivor through its parent's list or the engine's
            // root list, where a stale entry or parent pointer would do harm. Widgets that have
            // lost their parent become roots here.
            for (Widget* l : live) {  // the survivors keep working
                l->hide();
                l->show();
            }
        }
        // The survivors shown above were put back on lists, so this also proves that each later
        // destruction cleared those new entries.
        EXPECT_TRUE(tui->getRootWidgets().empty());
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(WidgetTree, DestroyedParentOrphansItsChildrenShownOrNot) {
    Widget shown, hidden;
    {
        Widget p;
        shown.setParent(&p);
        // This widget stays hidden and so is not on p's list, yet p must still clear its parent
        // pointer on destruction. The child list alone is therefore not enough for p to find its
        // children.
        hidden.setParent(&p);
        shown.show();
    }
    EXPECT_EQ(shown.getParent(), nullptr);
    EXPECT_EQ(hidden.getParent(), nullptr);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_TRUE(tui->getRootWidgets().empty()) << "an orphan is not promoted on its own";
    // Showing again after a hide is what enters the orphan in the root list, now that it has no
    // parent.
    shown.hide();
    shown.show();
    EXPECT_EQ(tui->getRootWidgets(), (Widgets{&shown}));
}

// The bookkeeping follows setParent: a widget that moved on is not touched
// by its former parent's destruction.
TEST_F(WidgetTree, FormerParentsForgetAWidgetThatMovedOn) {
    Widget w;
    auto p = std::make_unique<Widget>();
    auto q = std::make_unique<Widget>();
    w.setParent(p.get());
    w.setParent(q.get());
    // If p still counted w among its own, its destruction would wipe the parent pointer that now
    // names q.
    p.reset();
    EXPECT_EQ(w.getParent(), q.get());
    w.show();
    w.setParent(nullptr);
    EXPECT_EQ(tui->getRootWidgets(), (Widgets{&w}));
    w.setParent(q.get());
    EXPECT_TRUE(tui->getRootWidgets().empty());
    q.reset();
    EXPECT_EQ(w.getParent(), nullptr);
}

TEST_F(WidgetTree, DestroyingTheFocusedOrRootWidgetClearsTheEngine) {
    auto root = std::make_unique<Widget>();
    auto child = std::make_unique<Widget>(root.get());
    root->show();
    // The second call puts root on the engine's list twice. Destruction must remove both entries,
    // where a single hide() would remove one.
    root->show();
    child->show();
    tui->focusWidget(child.get());
    child.reset();
    EXPECT_EQ(tui->getFocusedWidget(), nullptr);
    EXPECT_TRUE(root->getChildren().empty());
    tui->focusWidget(root.get());
    root.reset();
    EXPECT_EQ(tui->getFocusedWidget(), nullptr);
    EXPECT_TRUE(tui->getRootWidgets().empty());
}

TEST_F(WidgetTree, WidgetsMayOutliveTheEngine) {
    Widget root;
    Widget child(&root);
    root.show();
    child.show();
    // From here on hide() and show() have no engine to report to and change just the widgets
    // themselves.
    tui.reset();
    child.hide();
    root.hide();
    root.show();
    // A new engine starts with an empty root list and does not pick up root, although root is
    // visible at this point.
    tui = std::make_unique<Tui>(std::make_unique<VirtualDevice>());
    EXPECT_TRUE(tui->getRootWidgets().empty());
}

}  // namespace
}  // namespace vellum

namespace vellum {
namespace {

// The guards of a widget are the one record of whether it is alive: every
// guard on it reads dead once it is destroyed, wherever the guard lives, and
// a guard moved to another widget no longer answers for the first.
TEST(LifeGuard, EveryGuardOnADestroyedWidgetReadsDeadAndResetMovesAGuard) {
    auto first = std::make_unique<Widget>();
    auto second = std::make_unique<Widget>();
    Widget::LifeGuard onStack(*first);
    auto onHeap = std::make_unique<Widget::LifeGuard>(*first);
    // A guard can be made from a reference or from a pointer. One made from null reads dead until
    // reset() gives it a widget.
    Widget::LifeGuard moved(first.get());
    Widget::LifeGuard none(nullptr);
    EXPECT_FALSE(none.alive());

    // Both guards are aimed at second before first is destroyed, so first's end must not make them
    // read dead.
    moved.reset(second.get());
    none.reset(second.get());
    first.reset();
    EXPECT_FALSE(onStack.alive());
    EXPECT_FALSE(onHeap->alive());
    EXPECT_EQ(onHeap->get(), nullptr);
    ASSERT_TRUE(moved.alive());
    EXPECT_EQ(moved.get(), second.get());

    // A guard that goes first leaves the others on the widget intact.
    onHeap.reset();
    // Detaching this guard leaves moved still watching second, so the destruction on the next line
    // must still reach moved.
    none.reset(nullptr);
    second.reset();
    EXPECT_FALSE(moved.alive());
}

}  // namespace
}  // namespace vellum
