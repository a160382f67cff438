// Themes: the roles and parts of a theme, widgets taking the colours of the
// theme in force, a program's own colours beating the theme, and a switch
// reaching the whole screen in the next frame.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/theme.h"
#include "support/screen_harness.h"
#include "support/test_host.h"
#include "widgets/button.h"
#include "widgets/check_box.h"
#include "widgets/label.h"
#include "widgets/line_text_input.h"
#include "widgets/list_view.h"
#include "widgets/progress_bar.h"
#include "widgets/radio_button.h"
#include "widgets/text_area.h"
#include "widgets/window.h"

namespace vellum {
namespace {

using testing::TestHost;
using R = ThemeRole;

// Puts the default theme back whatever a test does.
class ThemeGuard {
public:
    explicit ThemeGuard(const Theme& theme) { setCurrentTheme(theme); }
    // Restores classic, not the theme that was in force before the guard. Guards therefore do not
    // nest: an inner one would leave the rest of the outer one's scope in classic. Being a
    // destructor, it also runs when a failed ASSERT returns from the test early.
    ~ThemeGuard() { setCurrentTheme(Theme::classic()); }
};

TEST(Theme, RolesByNameAndSetColorReachesTheParts) {
    // Round trip over the whole enum: a role whose name was missing, or shared with an earlier
    // role, would come back as something else here.
    for (size_t i = 0; i < kThemeRoleCount; ++i)
        EXPECT_EQ(Theme::roleNamed(Theme::roleName(ThemeRole(i))), ThemeRole(i));
    // A name that matches no role gives no value; the lookup does not fall back to some default
    // role.
    EXPECT_EQ(Theme::roleNamed("Background"), std::nullopt);
    EXPECT_EQ(Theme::roleNamed(""), std::nullopt);

    // Taken by value on purpose: the elements of an initializer list are const, and setColor needs
    // a theme it can change. Each round edits its own copy, so the current theme is not touched.
    for (Theme theme : {Theme::classic(), Theme::dark(), Theme::light()}) {
        // Has to differ from the list background of all three themes, or the last check of the
        // loop would fail without setColor having leaked into another role.
        const Color pink(250, 10, 200);
        theme.setColor(R::Selection, pink);
        EXPECT_EQ(theme.color(R::Selection), pink) << theme.name();
        EXPECT_EQ(theme.slot(ThemeSlot::ListSelection), pink) << theme.name();
        // The palette choice for 16 colours gives way to the nearest colour.
        EXPECT_EQ(theme.slot16(ThemeSlot::ListSelection), std::nullopt) << theme.name();
        // Parts of other roles keep their colour.
        EXPECT_NE(theme.slot(ThemeSlot::ListBackground), pink) << theme.name();
    }
    Theme a = Theme::dark();
    // Copies must be independent. If two themes shared their colour storage, the change to b would
    // show up in a, and the two would still compare equal.
    Theme b = a;
    b.setColor(R::Primary, Color(1, 2, 3));
    EXPECT_NE(a.color(R::Primary), Color(1, 2, 3));
    EXPECT_FALSE(a == b);
}

// The parts that must stay apart on a 16-colour terminal.
TEST(Theme, SixteenColourChoicesKeepTheMainPartsApart) {
    for (const Theme& theme : {Theme::classic(), Theme::dark(), Theme::light()}) {
        // Each part is compared with those before it, so the six parts make fifteen pairs. Adding
        // a part here demands a palette entry of its own from every theme in the loop.
        const ThemeSlot parts[] = {
            ThemeSlot::Desktop,    ThemeSlot::WindowBackground,     ThemeSlot::TitleBar,
            ThemeSlot::ButtonFace, ThemeSlot::ListSelectionFocused, ThemeSlot::ListSelection};
        std::vector<int> seen;
        for (ThemeSlot s : parts) {
            // Must be an ASSERT: the lines below dereference the optional, which is undefined when
            // it is empty.
            ASSERT_TRUE(theme.slot16(s).has_value()) << theme.name();
            for (int other : seen) EXPECT_NE(other, *theme.slot16(s)) << theme.name();
            seen.push_back(*theme.slot16(s));
        }
        // Text stays readable on its own backgrounds.
        EXPECT_NE(theme.slot16(ThemeSlot::ButtonText), theme.slot16(ThemeSlot::ButtonFace));
        // These checks compare optionals, not numbers: if neither side had a 16-colour choice, the
        // two would count as equal and the check would fail.
        EXPECT_NE(theme.slot16(ThemeSlot::ListText), theme.slot16(ThemeSlot::ListBackground));
        EXPECT_NE(theme.slot16(ThemeSlot::TitleText), theme.slot16(ThemeSlot::TitleBar));
    }
}

// One cell to look at after drawing and the theme part whose colour it must show. The coordinates
// are those of the host's screen, not of the widget.
struct Probe {
    int x, y;
    bool background;  // else the foreground
    ThemeSlot part;
};

// A small scene and what to check in it. The build function puts its widgets into the vector,
// which keeps them alive after it returns, through the drawing and the probes.
struct WidgetCase {
    const char* name;
    std::function<void(TestHost&, std::vector<std::shared_ptr<Widget>>&)> build;
    std::vector<Probe> probes;
};

// Creates a widget, places and shows it, and hands its ownership to `keep`. The returned reference
// stays good when the vector grows, because only the shared pointers move, not the widgets. The
// widget is already visible when the caller sets its text or value.
template <typename W, typename... Args>
W& make(std::vector<std::shared_ptr<Widget>>& keep, Rect where, Args&&... args) {
    auto w = std::make_shared<W>(std::forward<Args>(args)...);
    w->setGeometry(where);
    w->show();
    keep.push_back(w);
    return *w;
}

// The table is built once, on the first call, and holds functions rather than widgets. So the same
// cases can run under several themes, each run creating its widgets afresh.
const std::vector<WidgetCase>& widgetCases() {
    static const std::vector<WidgetCase> cases = {
        {"window",
         [](TestHost& host, auto& keep) {
             auto& w = make<Window>(keep, Rect(0, 0, 20, 5));
             w.setTitle("T");
             host.scene().focus(&w);
             // The probes in row 6 expect the inactive title colours, so showing this second
             // window must not take the focus from the first.
             make<Window>(keep, Rect(0, 6, 20, 2)).setTitle("U");
         },
         {{5, 2, true, ThemeSlot::WindowBackground},
          {5, 0, true, ThemeSlot::TitleBar},
          {1, 0, false, ThemeSlot::TitleText},
          {5, 6, true, ThemeSlot::TitleBarInactive},
          {1, 6, false, ThemeSlot::TitleTextInactive}}},
        {"button",
         [](TestHost&, auto& keep) { make<Button>(keep, Rect(0, 0, 8, 1), "Go"); },
         {{0, 0, true, ThemeSlot::ButtonFace}, {3, 0, false, ThemeSlot::ButtonText}}},
        {"focused button",
         [](TestHost& host, auto& keep) {
             host.scene().focus(&make<Button>(keep, Rect(0, 0, 8, 1), "Go"));
         },
         {{0, 0, false, ThemeSlot::ButtonFocusMark}}},
        {"line text input",
         [](TestHost&, auto& keep) { make<LineTextInput>(keep, Rect(0, 0, 8, 1)).setText("ab"); },
         {{5, 0, true, ThemeSlot::FieldBackground}, {0, 0, false, ThemeSlot::FieldText}}},
        {"list view",
         [](TestHost& host, auto& keep) {
             // One list can show only one of the two selection colours, hence two lists. This one
             // has no focus and its second row is selected, so row 1 shows ListSelection; the
             // other has the focus and shows ListSelectionFocused in row 4. Column 5 lies past the
             // one-letter texts, where only the background counts.
             auto& list = make<ListView>(keep, Rect(0, 0, 10, 3));
             list.setItems({"a", "b"});
             list.setSelectedIndex(1);
             auto& other = make<ListView>(keep, Rect(0, 4, 10, 3));
             other.setItems({"c"});
             other.setSelectedIndex(0);
             host.scene().focusByKeyboard(&other);
         },
         {{5, 0, true, ThemeSlot::ListBackground},
          {0, 0, false, ThemeSlot::ListText},
          {5, 1, true, ThemeSlot::ListSelection},
          {5, 4, true, ThemeSlot::ListSelectionFocused}}},
        {"progress bar",
         [](TestHost&, auto& keep) { make<ProgressBar>(keep, Rect(0, 0, 10, 1)).setValue(50); },
         {{1, 0, true, ThemeSlot::BarFill}, {8, 0, true, ThemeSlot::BarTrack}}},
        {"text area",
         [](TestHost&, auto& keep) { make<TextArea>(keep, Rect(0, 0, 10, 3)).setText("x"); },
         {{3, 1, true, ThemeSlot::AreaBackground},
          {0, 0, false, ThemeSlot::AreaText},
          {8, 1, true, ThemeSlot::ScrollTrack}}},
        {"check box and radio button",
         [](TestHost&, auto& keep) {
             make<CheckBox>(keep, Rect(0, 0, 10, 1), "c");
             make<RadioButton>(keep, Rect(0, 1, 10, 1), "r");
         },
         {{4, 0, false, ThemeSlot::ToggleText}, {1, 1, false, ThemeSlot::ToggleText}}},
        {"label",
         [](TestHost&, auto& keep) { make<Label>(keep, Rect(0, 0, 10, 1), "hi"); },
         {{0, 0, false, ThemeSlot::LabelText}}},
    };
    return cases;
}

TEST(Theme, EveryWidgetTakesTheThemesParts) {
    for (const Theme& theme : {Theme::dark(), Theme::light()}) {
        // In force before any widget is built, so widgets that pick up colours when created and
        // those that do so when drawn are both covered.
        ThemeGuard guard(theme);
        for (const WidgetCase& c : widgetCases()) {
            TestHost host(24, 8);
            // Declared after the host and so destroyed before it: the widgets never outlive the
            // screen they were shown on.
            std::vector<std::shared_ptr<Widget>> keep;
            c.build(host, keep);
            host.draw();
            for (const Probe& p : c.probes) {
                const TestHost::Cell cell = host.cell(p.x, p.y);
                EXPECT_EQ(p.background ? cell.bg : cell.fg, theme.slot(p.part))
                    << theme.name() << ", " << c.name << " at " << p.x << "," << p.y;
            }
            // Hidden in reverse order of creation, while the host still exists and before the next
            // case shows its own widgets.
            for (auto it = keep.rbegin(); it != keep.rend(); ++it) (*it)->hide();
        }
    }
}

// A modern theme's parts come from its roles: changing a role reaches them.
TEST(Theme, ModernPartsFollowTheirRoles) {
    // This theme is never made current: the checks read the parts straight from the object, so no
    // guard is needed.
    Theme theme = Theme::dark();
    EXPECT_EQ(theme.slot(ThemeSlot::WindowBackground), theme.color(R::Surface));
    EXPECT_EQ(theme.slot(ThemeSlot::ButtonFace), theme.color(R::Panel));
    EXPECT_EQ(theme.slot(ThemeSlot::ListSelectionFocused), theme.color(R::Primary));
    EXPECT_EQ(theme.slot(ThemeSlot::Desktop), theme.color(R::Background));
    theme.setColor(R::Background, Color(9, 9, 9));
    // Inset fields sit in the background's colour, their focus a shade off it.
    EXPECT_EQ(theme.slot(ThemeSlot::FieldBackground), Color(9, 9, 9));
    // The focused shade must not collapse into the plain field colour for a background this dark,
    // or the focus could not be seen.
    EXPECT_NE(theme.slot(ThemeSlot::FieldFocused), Color(9, 9, 9));
}

TEST(Theme, OwnColoursBeatTheTheme) {
    const Color own(11, 22, 33);
    const Color ownText(44, 55, 66);
    for (const Theme& theme : {Theme::classic(), Theme::dark()}) {
        ThemeGuard guard(theme);
        // All widgets share this one screen, so their rectangles must not overlap; a widget
        // covering another would give the probes below the wrong colour.
        TestHost host(30, 12);
        Button button("Go");
        button.setGeometry(Rect(0, 0, 6, 1));
        button.setColors(own, ownText);
        button.show();
        LineTextInput input;
        input.setGeometry(Rect(8, 0, 6, 1));
        input.setText("ab");
        // Only the background is given here, so only the background is probed below: the field
        // covers columns 8 to 13 and \"ab\" takes the first two, which leaves column 13 blank.
        input.setColors(own);
        input.show();
        ListView list;
        list.setGeometry(Rect(0, 2, 10, 3));
        list.setItems({"a", "b"});
        list.setBackgroundColor(own);
        list.setTextColor(ownText);
        list.setSelectedIndex(1);
        list.setSelectionColor(Color(7, 7, 7));
        list.show();
        ProgressBar bar;
        bar.setGeometry(Rect(12, 2, 10, 1));
        bar.setValue(50);
        bar.setBackgroundColor(own);
        bar.setBarColor(ownText);
        bar.show();
        TextArea area;
        area.setGeometry(Rect(12, 4, 10, 3));
        area.setText("t");
        area.setBackgroundColor(own);
        area.setTextColor(ownText);
        area.show();
        CheckBox box("c");
        box.setGeometry(Rect(0, 8, 6, 1));
        box.setBackgroundColor(own);
        box.setTextColor(ownText);
        box.show();
        Window window;
        window.setGeometry(Rect(0, 10, 20, 2));
        window.setBackgroundColor(own);
        // The text colour comes first, the bar's background second; the probe at (0, 10) checks
        // the second.
        window.setTitleColor(ownText, Color(1, 1, 1));
        window.show();
        host.draw();
        const std::string n = theme.name();
        EXPECT_EQ(host.cell(0, 0).bg, own) << n;
        EXPECT_EQ(host.cell(2, 0).fg, ownText) << n;
        EXPECT_EQ(host.cell(13, 0).bg, own) << n;
        EXPECT_EQ(host.cell(5, 2).bg, own) << n;
        EXPECT_EQ(host.cell(0, 2).fg, ownText) << n;
        // Row 3 is the list's second item, the selected one: there the selection colour wins over
        // the list's own background, which row 2 still shows.
        EXPECT_EQ(host.cell(5, 3).bg, Color(7, 7, 7)) << n;
        // The bar covers columns 12 to 21. At a value of 50, column 12 must lie in the filled half
        // and column 20 in the track.
        EXPECT_EQ(host.cell(20, 2).bg, own) << n;
        EXPECT_EQ(host.cell(12, 2).bg, ownText) << n;
        EXPECT_EQ(host.cell(15, 5).bg, own) << n;
        EXPECT_EQ(host.cell(12, 4).fg, ownText) << n;
        EXPECT_EQ(host.cell(5, 8).bg, own) << n;
        EXPECT_EQ(host.cell(4, 8).fg, ownText) << n;
        EXPECT_EQ(host.cell(5, 11).bg, own) << n;
        EXPECT_EQ(host.cell(0, 10).bg, Color(1, 1, 1)) << n;
        // Turning the background off leaves even the theme's fill out.
        window.disableBackgroundColor();
        host.draw();
        // The expected value is the background of a default Pixel, the same under both themes, and
        // not the theme's WindowBackground.
        EXPECT_EQ(host.cell(5, 11).bg, Pixel().backgroundColor) << n;
        window.hide();
        box.hide();
        area.hide();
        bar.hide();
        list.hide();
        input.hide();
        button.hide();
    }
}

TEST(Theme, ItemColoursStayWithTheirRowsAndClear) {
    TestHost host(12, 6);
    ListView list;
    list.setGeometry(Rect(0, 0, 12, 6));
    list.setItems({"a", "b", "c"});
    const Color red(200, 0, 0), blue(0, 0, 200);
    list.setItemColor(1, red, blue);
    list.show();
    // Draws first, then reads one pair per row: the text colour from column 0, where each item
    // begins, and the background from column 5, past the longest item, \"last\", which ends in
    // column 3.
    auto colours = [&] {
        host.draw();
        std::vector<std::pair<Color, Color>> out;
        for (int y = 0; y < list.getItemCount(); ++y)
            out.push_back({host.cell(0, y).fg, host.cell(5, y).bg});
        return out;
    };
    // No guard here: the test counts on classic being in force, which is what the guards of other
    // tests leave behind.
    const Theme classic = Theme::classic();
    const Color text = classic.slot(ThemeSlot::ListText);
    const Color field = classic.slot(ThemeSlot::ListBackground);
    using Rows = std::vector<std::pair<Color, Color>>;
    EXPECT_EQ(colours(), (Rows{{text, field}, {red, blue}, {text, field}}));
    // Inserting above the coloured row moves it from index 1 to 2, and appending does not move it.
    // Removing index 1 afterwards takes out \"a\", so the colours return to index 1 along with
    // \"b\".
    list.insertItem(0, "new");
    list.addItem("last");
    EXPECT_EQ(colours(),
              (Rows{{text, field}, {text, field}, {red, blue}, {text, field}, {text, field}}));
    list.removeItem(1);
    EXPECT_EQ(colours(), (Rows{{text, field}, {red, blue}, {text, field}, {text, field}}));
    list.setItemColor(3, blue);  // text only: the row keeps the list's background
    EXPECT_EQ(colours(), (Rows{{text, field}, {red, blue}, {text, field}, {blue, field}}));
    // Without a colour the call clears both the text colour and the background of the row.
    list.setItemColor(1, std::nullopt);
    EXPECT_EQ(colours(), (Rows{{text, field}, {text, field}, {text, field}, {blue, field}}));
    // Four rows are left, so 4 is the first index past the end. The next line shows that clearing
    // checks the range as setting does.
    EXPECT_THROW(list.setItemColor(4, red), std::out_of_range);
    EXPECT_THROW(list.setItemColor(-1, std::nullopt), std::out_of_range);
    list.setItems({"x"});
    EXPECT_EQ(colours(), (Rows{{text, field}}));
    list.hide();
}

// A modern theme marks the focus however it came; classic only after a key.
TEST(Theme, ModernThemesAlwaysMarkTheFocus) {
    ScreenHarness h(30, 6);
    CheckBox box("Box");
    box.setGeometry(Rect(0, 0, 10, 1));
    box.show();
    // The focus comes from the mouse here, so classic must leave the text in its normal colours.
    h.click(5, 0);
    h.frame();
    const Color toggle = Theme::classic().slot(ThemeSlot::ToggleText);
    EXPECT_EQ(h.cell(4, 0).fg, toggle);
    // Nothing is clicked or typed after the switch: the focus the box already has must become
    // visible through the theme alone.
    ThemeGuard guard(Theme::dark());
    h.frame();
    // Reversed: the text's colour becomes the cell's background.
    EXPECT_EQ(h.cell(4, 0).bg, Theme::dark().slot(ThemeSlot::ToggleText));
}

TEST(Theme, ASwitchRedrawsTheWholeScreenInTheNextFrame) {
    ScreenHarness h(30, 8);
    Window window;
    window.setGeometry(Rect(2, 1, 20, 5));
    window.setTitle("Files");
    window.show();
    Button button("Go", &window);
    // Relative to the window's area below its title: the button lands at columns 3 to 8 of screen
    // row 3 (2 + 1 across, 1 + 1 + 1 down). So (4, 3) probes the button and (10, 3) the window
    // beside it.
    button.setGeometry(Rect(1, 1, 6, 1));
    button.show();
    h.frame();
    EXPECT_EQ(h.cell(0, 7).bg, Color(0, 0, 0));
    EXPECT_EQ(h.cell(10, 3).bg, Theme::classic().slot(ThemeSlot::WindowBackground));
    // Each theme differs from the one before it, starting from classic, so every round is a real
    // switch. Classic comes last, which puts the default back without a guard.
    for (const Theme& theme : {Theme::light(), Theme::dark(), Theme::classic()}) {
        setCurrentTheme(theme);
        // A single frame has to be enough, even for the desktop cells at (0, 7) and (29, 0), which
        // no widget covers.
        h.frame();
        EXPECT_EQ(h.cell(0, 7).bg, theme.color(R::Background)) << theme.name();
        EXPECT_EQ(h.cell(29, 0).bg, theme.color(R::Background)) << theme.name();
        EXPECT_EQ(h.cell(10, 3).bg, theme.slot(ThemeSlot::WindowBackground)) << theme.name();
        EXPECT_EQ(h.cell(4, 3).bg, theme.slot(ThemeSlot::ButtonFace)) << theme.name();
    }
}

TEST(Theme, ModernTitleBarsDrawSymbolsClassicSquares) {
    for (const Theme& theme : {Theme::classic(), Theme::light()}) {
        ThemeGuard guard(theme);
        TestHost host(20, 3);
        Window window;
        window.setGeometry(Rect(0, 0, 20, 3));
        window.setTitle("T");
        window.show();
        // Needed for the last check: an unfocused window would draw its bar in TitleBarInactive
        // instead of TitleBar.
        host.scene().focus(&window);
        host.draw();
        const std::string row = host.rows(0, 0, 20, 1).front();
        if (theme.titleGlyphs() == TitleGlyphs::Squares) {
            // The squares are coloured cells without characters, so the row reads as the title
            // followed by blanks, and only the background of the last cell shows the red one.
            EXPECT_EQ(row, "T                   ");
            EXPECT_EQ(host.cell(19, 0).bg, Color(255, 0, 0));
        } else {
            EXPECT_NE(row.find("×"), std::string::npos) << row;
            EXPECT_NE(row.find("□"), std::string::npos) << row;
            EXPECT_EQ(host.cell(19, 0).bg, theme.slot(ThemeSlot::TitleBar));
        }
        window.hide();
    }
}

TEST(AutoTheme, AsksTheTerminalOnceAndTurnsLightOnALightReply) {
    // The xterm control sequence OSC 11 with \"?\" in place of a colour asks the terminal for its
    // background colour; ESC and a backslash end it.
    const std::string query = "\x1b]11;?\x1b\\";
    {
        // Only a theme that follows the terminal asks.
        ScreenHarness h(40, 8);
        h.frame();
        EXPECT_EQ(h.device().output().find(query), std::string::npos);
    }
    // Set before the harness exists, so the query must go out during start-up; the output is read
    // before the first frame to show that.
    ThemeGuard guard(Theme::automatic());
    ScreenHarness h(40, 8);
    const std::string atInit = h.device().output();
    EXPECT_NE(atInit.find(query), std::string::npos);
    h.frame();
    // Until the terminal answers, the automatic theme looks like dark.
    EXPECT_EQ(h.cell(39, 7).bg, Theme::dark().color(R::Background));
    h.device().setBackgroundColorReply(Color(250, 250, 245));
    h.frame();
    EXPECT_EQ(h.cell(39, 7).bg, Theme::light().color(R::Background));
    // The theme keeps its own name while it shows light's colours; showsLight tells which of the
    // two looks it has.
    EXPECT_EQ(currentTheme()->name(), "auto");
    EXPECT_TRUE(currentTheme()->showsLight());
    // A dark reply turns it back; the query went out once.
    h.device().setBackgroundColorReply(Color(10, 10, 10));
    h.frame();
    EXPECT_EQ(h.cell(39, 7).bg, Theme::dark().color(R::Background));
    const std::string all = h.device().output();
    // The search resumes one byte after the first match, so a second query anywhere later in the
    // output would be found.
    EXPECT_EQ(all.find(query, all.find(query) + 1), std::string::npos);

    // Another theme is left alone whatever the terminal says.
    setCurrentTheme(Theme::dark());
    // A reply nobody asked for under this theme: it must change neither the theme in force nor its
    // look.
    h.device().setBackgroundColorReply(Color(255, 255, 255));
    h.frame();
    EXPECT_EQ(currentTheme()->name(), "dark");
    EXPECT_FALSE(currentTheme()->showsLight());
}

TEST(AutoTheme, SetAfterInitAsksAtTheNextTurn) {
    ScreenHarness h(40, 8);
    // This frame runs under classic, so start-up is over before the automatic theme is set and its
    // query cannot have gone out then.
    h.frame();
    ThemeGuard guard(Theme::automatic());
    h.device().setBackgroundColorReply(Color(255, 255, 255));
    h.frame();
    EXPECT_NE(h.device().output().find("\x1b]11;?\x1b\\"), std::string::npos);
    // The colour is checked only after a second frame: the first one sends the query, and the
    // answer may take until the next turn to be read.
    h.frame();
    EXPECT_EQ(h.cell(39, 7).bg, Theme::light().color(R::Background));
}

}  // namespace
}  // namespace vellum
