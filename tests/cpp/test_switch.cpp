// Switch: the toggle's picture in both states and themes, and what flips it.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/theme.h"
#include "support/screen_harness.h"
#include "support/test_host.h"
#include "widgets/switch.h"

namespace vellum {
namespace {

using testing::ColorKey;
using testing::TestHost;
using Rows = std::vector<std::string>;

// Sets the current theme for a scope. The destructor puts back the classic theme, not the one set
// before, so nested guards would not restore the outer one.
class ThemeGuard {
public:
    explicit ThemeGuard(const Theme& theme) { setCurrentTheme(theme); }
    ~ThemeGuard() { setCurrentTheme(Theme::classic()); }
};

TEST(SwitchDraw, KnobSideAndColourFollowTheState) {
    for (const Theme& theme : {Theme::classic(), Theme::dark()}) {
        // Declared first in the loop body, the guard sets the theme before the host and switches
        // are made and resets it after they are gone.
        ThemeGuard guard(theme);
        TestHost host(12, 2);
        Switch off("Wi-Fi");
        off.setGeometry(Rect(0, 0, 12, 1));
        off.show();
        Switch on;
        on.setOn(true);
        on.setGeometry(Rect(0, 1, 12, 1));
        on.show();
        host.draw();
        EXPECT_EQ(host.rows(0, 0, 12, 2), (Rows{"[■ ] Wi-Fi  ", "[ ■]        "})) << theme.name();
        // The colours are looked up in the theme under test, so the same pictures hold for both
        // themes.
        const std::vector<ColorKey> keys{{'s', theme.slot(ThemeSlot::Success)},
                                         {'t', theme.slot(ThemeSlot::ToggleText)},
                                         {'b', theme.slot(ThemeSlot::Border)}};
        // Off: a muted track, the knob and text in the text colour; on: all success.
        EXPECT_EQ(host.foregroundPicture(0, 0, 4, 1, keys)[0], "bttb") << theme.name();
        // The text starts at column 5, after four cells of toggle and one blank.
        EXPECT_EQ(host.foregroundPicture(5, 0, 5, 1, keys)[0], "ttttt") << theme.name();
        EXPECT_EQ(host.foregroundPicture(0, 1, 4, 1, keys)[0], "ssss") << theme.name();
    }
}

TEST(SwitchDraw, SizeWithAndWithoutText) {
    EXPECT_EQ(Switch().getMinimumSize(), Size(4, 1));
    // 4 cells of toggle, 1 blank and 2 letters make 7.
    EXPECT_EQ(Switch("On").getMinimumSize(), Size(7, 1));
}

TEST(SwitchInput, ClickEnterAndSpaceFlipAndReportEachChange) {
    ScreenHarness h(30, 10);
    Switch sw("Sound");
    sw.setGeometry(Rect(0, 8, 12, 1));
    sw.show();
    std::vector<bool> seen;
    sw.addEventListener("checkedChanged",
                        std::function<void(bool)>([&](bool on) { seen.push_back(on); }));
    // The click comes first: no call here focuses the switch before the keys are sent.
    h.click(1, 8);
    h.pump();
    EXPECT_TRUE(sw.isOn());
    h.key(13, '\r');
    h.key(32, ' ');
    h.pump();
    sw.setOn(true);  // no change, no report
    // From off, the click turns it on, Enter off and Space on again, so setOn(true) finds it
    // already on and adds no fourth entry.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace vellum
