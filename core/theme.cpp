/*
 * Builds the colour themes and holds the one in force for the whole process. Static tables give
 * each role a 24-bit colour and a 16-colour index, and tie each widget part to a role.
 * ThemeBuilder fills a Theme from them: the classic look copies fixed part colours, while the
 * others compute the parts from the roles in derive_(), which runs again after a role is set.
 * Reading a part picks between its two colours by the colour depth in force. Switching themes
 * publishes an immutable copy under a mutex, then counts the switch and reports the change.
 */
#include "core/theme.h"

#include <atomic>
#include <mutex>

#include "core/color_depth.h"
#include "core/color_palette.h"
#include "core/frame_requests.h"

namespace vellum {

namespace {

using R = ThemeRole;
using S = ThemeSlot;

// Indexed by ThemeRole, so the order must follow the enum. A name left out would still compile and
// leave a null pointer at the end for roleNamed to compare.
constexpr const char* kRoleNames[kThemeRoleCount] = {
    "background", "surface",          "panel",    "text",      "textMuted", "primary", "accent",
    "border",     "borderFocused",    "focus",    "selection", "success",   "warning", "error",
    "titleBar",   "titleBarInactive", "titleText"};

// Each widget part, the role it belongs to, and its classic colour and
// 16-colour choice. The classic colours are the ones the widgets always drew;
// the 16-colour choices keep desktop, windows, title bars, buttons, focus and
// selection apart where the nearest palette colour would merge them.
struct SlotInfo {
    ThemeSlot slot;
    ThemeRole role;
    // The two classic values are read only when the classic theme is built; derive_() takes just
    // the slot and role from a row.
    Color classic;
    int16_t classic16;
};

// Rows are placed by their slot field, so their order is free, but every part needs its own row. A
// missing one would leave a zeroed row at the end, which names slot 0 and would overwrite Desktop
// in the classic theme.
const SlotInfo kSlots[kThemeSlotCount] = {
    {S::Desktop, R::Background, {0, 0, 0}, 0},
    {S::WindowBackground, R::Surface, {50, 50, 50}, 8},
    {S::MessageBoxBackground, R::Surface, {70, 70, 70}, 8},
    {S::TitleBar, R::TitleBar, {255, 255, 255}, 15},
    {S::TitleBarInactive, R::TitleBarInactive, {255, 255, 255}, 15},
    {S::TitleText, R::TitleText, {0, 0, 0}, 0},
    {S::TitleTextInactive, R::TitleText, {0, 0, 0}, 0},
    {S::CloseButton, R::Error, {255, 0, 0}, 9},
    {S::MaximizeButton, R::Accent, {0, 162, 232}, 6},
    {S::ResizeToggle, R::TextMuted, {127, 127, 127}, 7},
    {S::ResizeToggleOn, R::Success, {0, 200, 0}, 10},
    {S::ResizeHandle, R::Success, {0, 255, 0}, 10},
    {S::TitleGlyph, R::Text, {255, 255, 255}, 15},
    {S::ButtonFace, R::Panel, {90, 90, 90}, 4},
    {S::ButtonPressed, R::Background, {30, 30, 30}, 0},
    {S::ButtonText, R::Text, {255, 255, 255}, 15},
    {S::ButtonFocusMark, R::Text, {255, 255, 255}, 15},
    {S::VariantText, R::Text, {255, 255, 255}, 15},
    {S::FieldBackground, R::Panel, {200, 200, 200}, 7},
    {S::FieldFocused, R::Focus, {255, 255, 255}, 15},
    {S::FieldText, R::Text, {0, 0, 0}, 0},
    {S::ListBackground, R::Surface, {30, 30, 30}, 0},
    {S::ListText, R::Text, {255, 255, 255}, 15},
    {S::ListSelection, R::Selection, {80, 80, 80}, 6},
    {S::ListSelectionFocused, R::Primary, {0, 110, 200}, 12},
    {S::BarTrack, R::Panel, {60, 60, 60}, 0},
    {S::BarTrackFocused, R::Focus, {95, 95, 95}, 8},
    {S::BarFill, R::Success, {0, 150, 70}, 2},
    {S::BarText, R::Text, {255, 255, 255}, 15},
    {S::AreaBackground, R::Panel, {200, 200, 200}, 7},
    {S::AreaFocused, R::Focus, {255, 255, 255}, 15},
    {S::AreaText, R::Text, {0, 0, 0}, 0},
    {S::ToggleText, R::Text, {255, 255, 255}, 15},
    {S::ScrollTrack, R::Panel, {100, 100, 100}, 8},
    {S::ScrollThumb, R::TextMuted, {200, 200, 200}, 7},
    {S::ScrollThumbFocused, R::Focus, {90, 160, 255}, 12},
    {S::ScrollArrow, R::Text, {255, 255, 255}, 15},
    {S::LabelText, R::Text, {255, 255, 255}, 15},
    {S::MessageText, R::Text, {255, 255, 255}, 15},
    {S::TerminalBackground, R::Background, {0, 0, 0}, 0},
    {S::TerminalText, R::Text, {255, 255, 255}, 15},
    {S::Border, R::Border, {127, 127, 127}, 7},
    {S::BorderFocused, R::BorderFocused, {90, 160, 255}, 14},
    {S::FrameTitle, R::Text, {255, 255, 255}, 15},
    {S::Primary, R::Primary, {0, 110, 200}, 12},
    {S::Success, R::Success, {0, 150, 70}, 2},
    {S::Warning, R::Warning, {255, 201, 14}, 3},
    {S::Error, R::Error, {255, 0, 0}, 1},
};

// Holds the same pair as Theme::Entry, which is private to Theme and cannot be named by these
// tables. Rows carry no role of their own: position alone ties them to ThemeRole.
struct RoleValue {
    Color rgb;
    int16_t ansi16;
};
using RoleTable = std::array<RoleValue, kThemeRoleCount>;

// The classic roles: the colour each role's most visible part always had.
const RoleTable kClassicRoles = {{
    {{0, 0, 0}, 0},         // background: the desktop
    {{50, 50, 50}, 8},      // surface: a window
    {{90, 90, 90}, 4},      // panel: a button
    {{255, 255, 255}, 15},  // text
    {{127, 127, 127}, 7},   // textMuted
    {{0, 110, 200}, 12},    // primary: the focused list's selection
    {{0, 162, 232}, 6},     // accent: the maximise button
    {{127, 127, 127}, 7},   // border
    {{90, 160, 255}, 14},   // borderFocused: the focused scroll thumb
    {{90, 160, 255}, 12},   // focus
    {{80, 80, 80}, 6},      // selection
    {{0, 150, 70}, 2},      // success: the progress bar
    {{255, 201, 14}, 3},    // warning
    {{255, 0, 0}, 1},       // error: the close button
    {{255, 255, 255}, 15},  // titleBar
    {{255, 255, 255}, 15},  // titleBarInactive
    {{0, 0, 0}, 0},         // titleText
}};

// Also the starting colours of the automatic theme. Several roles share an index here, such as
// panel and textMuted at 7, so on 16 colours they look alike.
const RoleTable kDarkRoles = {{
    {{18, 19, 26}, 0},      // background
    {{32, 35, 46}, 8},      // surface
    {{52, 57, 74}, 7},      // panel
    {{224, 227, 236}, 15},  // text
    {{138, 145, 166}, 7},   // textMuted
    {{1, 120, 212}, 12},    // primary
    {{255, 166, 43}, 3},    // accent
    {{74, 81, 104}, 7},     // border
    {{88, 166, 255}, 14},   // borderFocused
    {{88, 166, 255}, 14},   // focus
    {{40, 82, 128}, 6},     // selection
    {{78, 191, 113}, 2},    // success
    {{255, 166, 43}, 3},    // warning
    {{232, 72, 96}, 1},     // error
    {{30, 72, 128}, 4},     // titleBar
    {{44, 48, 62}, 7},      // titleBarInactive
    {{240, 242, 248}, 15},  // titleText
}};

const RoleTable kLightRoles = {{
    {{228, 231, 238}, 7},   // background
    {{250, 250, 252}, 15},  // surface
    {{214, 219, 229}, 6},   // panel
    {{28, 30, 38}, 0},      // text
    {{96, 102, 120}, 8},    // textMuted
    {{0, 102, 204}, 12},    // primary
    {{196, 100, 0}, 3},     // accent
    {{160, 166, 182}, 8},   // border
    {{0, 102, 204}, 4},     // borderFocused
    {{0, 102, 204}, 4},     // focus
    {{190, 214, 244}, 14},  // selection
    {{24, 138, 66}, 2},     // success
    {{184, 116, 0}, 3},     // warning
    {{198, 40, 60}, 1},     // error
    {{0, 92, 184}, 4},      // titleBar
    {{206, 211, 222}, 7},   // titleBarInactive
    {{255, 255, 255}, 15},  // titleText
}};

// a + (b - a) * percent / 100, per channel.
Color mix(const Color& a, const Color& b, int percent) {
    // Works in int because the difference may be negative, and drops the fraction. For the dark
    // theme's AreaFocused, red goes from 18 towards 88 by 10 percent: 18 + 70 * 10 / 100 = 25.
    // With percent from 0 to 100 the result stays between the two inputs, so it fits a byte.
    auto channel = [&](uint8_t x, uint8_t y) {
        return uint8_t(int(x) + (int(y) - int(x)) * percent / 100);
    };
    return Color(channel(a.r(), b.r()), channel(a.g(), b.g()), channel(a.b(), b.b()));
}

// Guards the pointer in currentSlot(), not the theme it points to, which is const and may be read
// without the lock.
std::mutex currentMutex;
// Returns a reference to the shared pointer itself, so callers must hold currentMutex for as long
// as they use it. The first call puts the classic theme in force.
std::shared_ptr<const Theme>& currentSlot() {
    static std::shared_ptr<const Theme> theme = std::make_shared<const Theme>(Theme::classic());
    return theme;
}
std::atomic<uint64_t> revision{0};

}  // namespace

// Stays outside the unnamed namespace because Theme befriends vellum::ThemeBuilder; a class of
// that name inside it would be a different type without access to the private members.
class ThemeBuilder {
public:
    static Theme classic() {
        Theme t;
        t.name_ = "classic";
        for (size_t i = 0; i < kThemeRoleCount; ++i)
            t.roles_[i] = {kClassicRoles[i].rgb, kClassicRoles[i].ansi16};
        for (const SlotInfo& s : kSlots) t.slots_[size_t(s.slot)] = {s.classic, s.classic16};
        return t;
    }
    // The roles must be filled before derive_() runs, since it reads them all. Setting derived_
    // makes later setColor calls recompute the parts instead of overwriting them one by one.
    static Theme modern(const char* name, const RoleTable& roles) {
        Theme t;
        t.name_ = name;
        for (size_t i = 0; i < kThemeRoleCount; ++i) t.roles_[i] = {roles[i].rgb, roles[i].ansi16};
        t.titleGlyphs_ = TitleGlyphs::Symbols;
        t.focusAlwaysMarked_ = true;
        t.windowBorder_ = true;
        t.titleAttributes_ = Attr::Bold;
        t.focusAttributes_ = Attr::Bold;
        t.fadesDisabled_ = true;
        t.derived_ = true;
        t.derive_();
        return t;
    }
    // Copies colours and nothing else, so the target keeps its name, style choices and whether it
    // follows the terminal.
    static void takeColours(Theme& t, const Theme& from) {
        t.roles_ = from.roles_;
        t.slots_ = from.slots_;
    }
};

// Every part from the roles: mostly the role's colour itself, with a few
// shades where one role must show two states.
void Theme::derive_() {
    // First gives each part its role's entry; the calls below then override some of them, so this
    // pass must come first.
    for (const SlotInfo& s : kSlots) slots_[size_t(s.slot)] = roles_[size_t(s.role)];
    auto role = [&](ThemeRole r) { return roles_[size_t(r)]; };
    auto set = [&](ThemeSlot s, Color c, int16_t ansi16) { slots_[size_t(s)] = {c, ansi16}; };
    const Entry background = role(R::Background);
    const Entry panel = role(R::Panel);
    const Entry focus = role(R::Focus);
    const Entry text = role(R::Text);
    // Needed for BarTrack: when panel and surface share a 16-colour index, the track would match
    // the window behind it, so it takes the background's index. Dark has 7 and 8, so the track
    // keeps 7. Two roles set by a program both hold -1 and count as equal.
    const Entry surface = role(R::Surface);
    // Lists, text areas and fields sit inset, in the desktop's colour.
    set(S::ListBackground, background.rgb, background.ansi16);
    set(S::AreaBackground, background.rgb, background.ansi16);
    set(S::AreaFocused, mix(background.rgb, focus.rgb, 10), background.ansi16);
    set(S::FieldBackground, background.rgb, background.ansi16);
    set(S::FieldFocused, mix(background.rgb, focus.rgb, 14), background.ansi16);
    set(S::ButtonPressed, mix(panel.rgb, background.rgb, 60), background.ansi16);
    set(S::BarTrack, panel.rgb, panel.ansi16 == surface.ansi16 ? background.ansi16 : panel.ansi16);
    set(S::BarTrackFocused, mix(panel.rgb, focus.rgb, 30), panel.ansi16);
    set(S::BarFill, role(R::Primary).rgb, role(R::Primary).ansi16);
    set(S::TerminalBackground, background.rgb, background.ansi16);
    set(S::MessageBoxBackground, surface.rgb, surface.ansi16);
    set(S::TitleTextInactive, role(R::TextMuted).rgb, 0);
    set(S::TitleGlyph, role(R::TitleText).rgb, role(R::TitleText).ansi16);
    set(S::ButtonFocusMark, focus.rgb, focus.ansi16);
    set(S::ScrollThumb, role(R::TextMuted).rgb, role(R::TextMuted).ansi16);
    set(S::FrameTitle, text.rgb, text.ansi16);
    // Variant labels stay white whatever the Text role holds, also in the light theme, where text
    // is nearly black.
    const Color white(255, 255, 255);
    set(S::VariantText, white, 15);
    // On a 16-colour terminal a light grey button face takes black text.
    if (panel.ansi16 == 7 || panel.ansi16 == 6) {
        // Changes only the palette index; the 24-bit colour remains the Text role's. Dark has
        // panel index 7, so its button text goes from 15 to 0, while light already has 0.
        slots_[size_t(S::ButtonText)].ansi16 = 0;
    }
}

Theme Theme::classic() {
    return ThemeBuilder::classic();
}

Theme Theme::dark() {
    return ThemeBuilder::modern("dark", kDarkRoles);
}

Theme Theme::light() {
    Theme t = ThemeBuilder::modern("light", kLightRoles);
    t.light_ = true;
    return t;
}

Theme Theme::automatic() {
    Theme t = ThemeBuilder::modern("auto", kDarkRoles);
    t.followsTerminal_ = true;
    return t;
}

// Replaces all roles and parts, including colours set through setColor before. It changes this
// object only: the theme in force is a separate copy, so the result shows once it is passed to
// setCurrentTheme.
void Theme::adoptTerminalBackground(bool light) {
    if (!followsTerminal_) return;
    ThemeBuilder::takeColours(*this, light ? Theme::light() : Theme::dark());
    light_ = light;
}

void Theme::setColor(ThemeRole role, const Color& color) {
    if (role >= ThemeRole::Count) return;
    // Index -1 means no palette choice: slot() then returns the 24-bit colour at any depth and
    // slot16() returns nothing.
    roles_[size_t(role)] = {color, -1};
    // Everything is derived again because a role reaches beyond its own parts: Background also
    // colours ListBackground, which belongs to Surface.
    if (derived_) {
        derive_();
        return;
    }
    // In the classic theme, parts that had different shades of one role end up with the same
    // colour. Setting Surface, for example, gives windows, message boxes and lists one background.
    for (const SlotInfo& s : kSlots)
        if (s.role == role) slots_[size_t(s.slot)] = {color, -1};
}

// The depth is read on each call, so one theme can answer differently over time. Classic
// WindowBackground is (50, 50, 50), but palette entry 8 when 16 colours are in force. The slot is
// not range-checked and must be below Count.
Color Theme::slot(ThemeSlot s) const {
    const Entry& e = slots_[size_t(s)];
    if (e.ansi16 >= 0 && colorDepthInForce() == ColorDepth::Colors16)
        return xtermPalette()[size_t(e.ansi16)];
    return e.rgb;
}

std::optional<uint8_t> Theme::slot16(ThemeSlot s) const {
    const int16_t v = slots_[size_t(s)].ansi16;
    if (v < 0) return std::nullopt;
    return uint8_t(v);
}

// The match is exact and case-sensitive: "textMuted" is found, "textmuted" gives nullopt.
std::optional<ThemeRole> Theme::roleNamed(std::string_view name) {
    for (size_t i = 0; i < kThemeRoleCount; ++i)
        if (name == kRoleNames[i]) return ThemeRole(i);
    return std::nullopt;
}

const char* Theme::roleName(ThemeRole role) {
    return role < ThemeRole::Count ? kRoleNames[size_t(role)] : "";
}

// Palette indexes count as well as colours. Setting a role to the colour it already has turns its
// index into -1, so the theme no longer equals its former self.
bool Theme::operator==(const Theme& other) const {
    auto same = [](const auto& a, const auto& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].rgb != b[i].rgb || a[i].ansi16 != b[i].ansi16) return false;
        return true;
    };
    return name_ == other.name_ && same(roles_, other.roles_) && same(slots_, other.slots_) &&
           titleGlyphs_ == other.titleGlyphs_ && focusAlwaysMarked_ == other.focusAlwaysMarked_ &&
           windowBorder_ == other.windowBorder_ && derived_ == other.derived_ &&
           titleAttributes_ == other.titleAttributes_ &&
           focusAttributes_ == other.focusAttributes_ && fadesDisabled_ == other.fadesDisabled_ &&
           followsTerminal_ == other.followsTerminal_ && light_ == other.light_;
}

// A value without a row, such as Count, falls back to Text.
ThemeRole roleOfSlot(ThemeSlot slot) {
    for (const SlotInfo& s : kSlots)
        if (s.slot == slot) return s.role;
    return ThemeRole::Text;
}

// Copies the pointer under the lock; the caller's copy keeps that theme alive and unchanged after
// a switch.
std::shared_ptr<const Theme> currentTheme() {
    std::lock_guard<std::mutex> lock(currentMutex);
    return currentSlot();
}

void setCurrentTheme(const Theme& theme) {
    // The copy is made before the lock is taken, which keeps the locked part to a pointer swap.
    // After the swap this variable holds the old theme, released on return, outside the lock.
    auto next = std::make_shared<const Theme>(theme);
    {
        std::lock_guard<std::mutex> lock(currentMutex);
        currentSlot().swap(next);
    }
    // Counted after the swap, and also when the new theme equals the old one.
    revision.fetch_add(1, std::memory_order_relaxed);
    // Every widget reads the theme as it draws.
    frame_requests::noteChange();
}

// Relaxed order is enough for a bare counter; the theme pointer itself is protected by
// currentMutex.
uint64_t themeRevision() {
    return revision.load(std::memory_order_relaxed);
}

}  // namespace vellum
