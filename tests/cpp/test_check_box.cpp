/*
 * Clicks a check box inside a screen harness and follows each toggle through the drawn mark and
 * the checkedChanged event.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/screen_harness.h"
#include "widgets/check_box.h"

namespace vellum {
namespace {

using Rows = std::vector<std::string>;

TEST(CheckBoxDraw, ClickTogglesAndDraws) {
    ScreenHarness h(30, 10);
    CheckBox box("Keep", nullptr);
    box.setGeometry(Rect(0, 8, 10, 1));
    box.show();
    std::vector<bool> seen;
    box.addEventListener("checkedChanged",
                         std::function<void(bool)>([&](bool on) { seen.push_back(on); }));
    h.frame();
    EXPECT_EQ(h.region(0, 8, 10, 1), (Rows{"[ ] Keep  "}));
    // Column 5 is on the label, past the brackets in columns 0 to 2, so a click on the text must
    // toggle too.
    h.click(5, 8);
    h.frame();
    EXPECT_EQ(h.region(0, 8, 10, 1), (Rows{"[x] Keep  "}));
    h.click(5, 8);
    h.pump();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace vellum
