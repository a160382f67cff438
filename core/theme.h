#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/color.h"
#include "core/text_attributes.h"

namespace vellum {

// The named colours a program sees and sets on a theme.
enum class ThemeRole : uint8_t {
    Background,
    Surface,
    Panel,
    Text,
    TextMuted,
    Primary,
    Accent,
    Border,
    BorderFocused,
    Focus,
    Selection,
    Success,
    Warning,
    Error,
    TitleBar,
    TitleBarInactive,
    TitleText,
    Count
};

// The colour of one part of one widget. Each belongs to a role: setting the
// role sets it. The classic theme gives each part the exact colour the
// widgets always had, so several parts of one role differ there.
enum class ThemeSlot : uint8_t {
    Desktop,
    WindowBackground,
    MessageBoxBackground,
    TitleBar,
    TitleBarInactive,
    TitleText,
    TitleTextInactive,
    CloseButton,
    MaximizeButton,
    ResizeToggle,
    ResizeToggleOn,
    ResizeHandle,
    TitleGlyph,
    ButtonFace,
    ButtonPressed,
    ButtonText,
    ButtonFocusMark,
    VariantText,
    FieldBackground,
    FieldFocused,
    FieldText,
    ListBackground,
    ListText,
    ListSelection,
    ListSelectionFocused,
    BarTrack,
    BarTrackFocused,
    BarFill,
    BarText,
    AreaBackground,
    AreaFocused,
    AreaText,
    ToggleText,
    ScrollTrack,
    ScrollThumb,
    ScrollThumbFocused,
    ScrollArrow,
    LabelText,
    MessageText,
    TerminalBackground,
    TerminalText,
    Border,
    BorderFocused,
    FrameTitle,
    Primary,
    Success,
    Warning,
    Error,
    Count
};

inline constexpr size_t kThemeRoleCount = size_t(ThemeRole::Count);
inline constexpr size_t kThemeSlotCount = size_t(ThemeSlot::Count);

// How a window's title bar shows its three buttons: coloured squares, or
// symbols (× close, □ maximise) in the title's colours.
enum class TitleGlyphs : uint8_t { Squares, Symbols };

// A look for every widget: the role colours, the colour of each widget part
// (derived from the roles in the modern themes, fixed in the classic one),
// the colours chosen for 16-colour terminals, and a few style choices.
// A value type; the theme in force is a process-wide copy (setTheme).
class Theme {
public:
    // The look widgets always had; the default.
    static Theme classic();
    static Theme dark();
    static Theme light();
    // Dark until the terminal says its background is light.
    static Theme automatic();

    const std::string& name() const { return name_; }
    // The role's 24-bit colour.
    Color color(ThemeRole role) const { return roles_[size_t(role)].rgb; }
    // Sets the role and every widget part of it; the 16-colour choices made
    // for them give way to the nearest palette colour of the new one.
    void setColor(ThemeRole role, const Color& color);

    // A widget part's colour as the terminal in force shows it: the 24-bit
    // colour, or on a 16-colour terminal the palette colour chosen for it.
    Color slot(ThemeSlot s) const;
    // The part's 24-bit colour whatever the terminal.
    Color slotTrueColor(ThemeSlot s) const { return slots_[size_t(s)].rgb; }
    // The 16-colour palette index chosen for the part, if any.
    std::optional<uint8_t> slot16(ThemeSlot s) const;

    // Style choices.
    TitleGlyphs titleGlyphs() const { return titleGlyphs_; }
    // Whether a focused widget shows its focus however it got it (the
    // classic look marks it only after the keyboard moved it).
    bool focusAlwaysMarked() const { return focusAlwaysMarked_; }
    // Attributes of window and frame titles (bold in the modern themes).
    Attr titleAttributes() const { return titleAttributes_; }
    void setTitleAttributes(Attr attributes) { titleAttributes_ = attributes; }
    // Attributes of the text of a widget that shows its focus (a button's
    // label; bold in the modern themes).
    Attr focusAttributes() const { return focusAttributes_; }
    void setFocusAttributes(Attr attributes) { focusAttributes_ = attributes; }
    // Whether a disabled widget is drawn faded (the modern themes; the
    // classic look shows no difference).
    bool fadesDisabled() const { return fadesDisabled_; }
    void setFadesDisabled(bool fades) { fadesDisabled_ = fades; }
    // Whether windows draw a border of their own by default.
    bool windowBorder() const { return windowBorder_; }
    // Whether widgets name the focused window's title bar apart from others.
    bool isModern() const { return derived_; }
    // Whether the theme follows the terminal's background (automatic()).
    bool followsTerminal() const { return followsTerminal_; }
    // An automatic theme takes the light or dark colours, keeping its name.
    void adoptTerminalBackground(bool light);
    // Whether the theme has the light colours (of the light or automatic theme).
    bool showsLight() const { return light_; }

    // Role names as programs write them ("background", "textMuted", ...).
    static std::optional<ThemeRole> roleNamed(std::string_view name);
    static const char* roleName(ThemeRole role);

    bool operator==(const Theme& other) const;

private:
    friend class ThemeBuilder;
    struct Entry {
        Color rgb;
        int16_t ansi16 = -1;  // palette index for 16-colour terminals; -1: nearest
    };

    void derive_();

    std::string name_;
    std::array<Entry, kThemeRoleCount> roles_{};
    std::array<Entry, kThemeSlotCount> slots_{};
    TitleGlyphs titleGlyphs_ = TitleGlyphs::Squares;
    bool focusAlwaysMarked_ = false;
    bool windowBorder_ = false;
    Attr titleAttributes_ = Attr::None;
    Attr focusAttributes_ = Attr::None;
    bool fadesDisabled_ = false;
    // Modern themes compute every part from the roles again when one changes.
    bool derived_ = false;
    bool followsTerminal_ = false;
    bool light_ = false;
};

// The role each widget part belongs to.
ThemeRole roleOfSlot(ThemeSlot slot);

// The theme in force, shared: a widget holds it for one draw. Switching
// never changes a theme a draw already holds.
std::shared_ptr<const Theme> currentTheme();
void setCurrentTheme(const Theme& theme);
// Counts switches, so an engine can tell that every widget must be drawn again.
uint64_t themeRevision();

}  // namespace vellum
