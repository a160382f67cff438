#pragma once

#include <vector>

namespace vellum {

class Widget;

// The order in which the keyboard moves the focus: the focusable shown
// widgets under a root (the root included), those with a tab index first
// (ascending), then the rest in reading order: a parent before its children,
// siblings top to bottom and left to right by where they sit in their parent,
// ties in the order they are drawn. A disabled widget and what it holds are
// left out.
std::vector<Widget*> focusOrder(Widget* root);

// The root widget above a widget: the last one up the parent chain.
Widget* rootOf(Widget* widget);

// The focusable widget after (forward) or before `from` in the order of
// from's root, wrapping round; `from` itself when it is the only one, null
// when there is none. A `from` that is not in the order (hidden, or not
// focusable) starts the search at the order's beginning or end. Widgets in
// `excluded`'s subtree are skipped, so a widget being hidden is passed over.
Widget* nextInFocusOrder(Widget* from, bool forward, const Widget* excluded = nullptr);

}  // namespace vellum
