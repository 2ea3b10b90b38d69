/*
 * Holds the built-in key bindings as constant tables and hands them out as spans over static
 * storage. The arrange defaults are one table shared by every preset; each window preset has its
 * own action table, and none maps to an empty span. Raw values and titles come from switches, and
 * parsing searches allShortcutPresets by raw value, so a new preset needs a case in each switch
 * and an entry in that array.
 */
#include "app/commands/shortcut_preset.h"

namespace tilvar {

namespace {

using A = WindowAction;

// Modifier sets built once for the tables below; Super is Qt::MetaModifier.
constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers kCtrlAltShift = kCtrlAlt | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrlAltSuper = kCtrlAlt | Qt::MetaModifier;
constexpr Qt::KeyboardModifiers kAltSuper = Qt::AltModifier | Qt::MetaModifier;
constexpr Qt::KeyboardModifiers kCtrlSuper = Qt::ControlModifier | Qt::MetaModifier;
constexpr Qt::KeyboardModifiers kCtrlShiftSuper = kCtrlSuper | Qt::ShiftModifier;

// Every arrange default uses Ctrl+Alt+Super; the bracket keys cycle layouts.
constexpr std::array<CommandShortcut, 5> kArrangeDefaults{{
    {Command::arrange(), QKeyCombination(kCtrlAltSuper, Qt::Key_A)},
    {Command::nextLayout(), QKeyCombination(kCtrlAltSuper, Qt::Key_BracketRight)},
    {Command::previousLayout(), QKeyCombination(kCtrlAltSuper, Qt::Key_BracketLeft)},
    {Command::rotate(), QKeyCombination(kCtrlAltSuper, Qt::Key_R)},
    {Command::undo(), QKeyCombination(kCtrlAltSuper, Qt::Key_Z)},
}};

// The same two combinations that nextDisplay and previousDisplay have in both window presets.
constexpr std::array<CommandShortcut, 2> kLegacyLayoutCycling{{
    {Command::nextLayout(), QKeyCombination(kCtrlAltSuper, Qt::Key_Right)},
    {Command::previousLayout(), QKeyCombination(kCtrlAltSuper, Qt::Key_Left)},
}};

// Twenty-one entries in action declaration order; maximizeHeight is the only binding here that
// adds Shift.
constexpr std::array<ActionShortcut, 21> kRectangle{{
    {A::leftHalf, QKeyCombination(kCtrlAlt, Qt::Key_Left)},
    {A::rightHalf, QKeyCombination(kCtrlAlt, Qt::Key_Right)},
    {A::topHalf, QKeyCombination(kCtrlAlt, Qt::Key_Up)},
    {A::bottomHalf, QKeyCombination(kCtrlAlt, Qt::Key_Down)},
    {A::topLeft, QKeyCombination(kCtrlAlt, Qt::Key_U)},
    {A::topRight, QKeyCombination(kCtrlAlt, Qt::Key_I)},
    {A::bottomLeft, QKeyCombination(kCtrlAlt, Qt::Key_J)},
    {A::bottomRight, QKeyCombination(kCtrlAlt, Qt::Key_K)},
    {A::firstThird, QKeyCombination(kCtrlAlt, Qt::Key_D)},
    {A::centerThird, QKeyCombination(kCtrlAlt, Qt::Key_F)},
    {A::lastThird, QKeyCombination(kCtrlAlt, Qt::Key_G)},
    {A::firstTwoThirds, QKeyCombination(kCtrlAlt, Qt::Key_E)},
    {A::lastTwoThirds, QKeyCombination(kCtrlAlt, Qt::Key_T)},
    {A::maximize, QKeyCombination(kCtrlAlt, Qt::Key_Return)},
    {A::maximizeHeight, QKeyCombination(kCtrlAltShift, Qt::Key_Up)},
    {A::larger, QKeyCombination(kCtrlAlt, Qt::Key_Equal)},
    {A::smaller, QKeyCombination(kCtrlAlt, Qt::Key_Minus)},
    {A::center, QKeyCombination(kCtrlAlt, Qt::Key_C)},
    {A::restore, QKeyCombination(kCtrlAlt, Qt::Key_Backspace)},
    {A::nextDisplay, QKeyCombination(kCtrlAltSuper, Qt::Key_Right)},
    {A::previousDisplay, QKeyCombination(kCtrlAltSuper, Qt::Key_Left)},
}};

// Sixteen entries with no thirds, so windowShortcut gives nullopt for firstThird through
// lastTwoThirds; maximizeHeight, restore and the display moves use the same keys as kRectangle.
constexpr std::array<ActionShortcut, 16> kSpectacle{{
    {A::leftHalf, QKeyCombination(kAltSuper, Qt::Key_Left)},
    {A::rightHalf, QKeyCombination(kAltSuper, Qt::Key_Right)},
    {A::topHalf, QKeyCombination(kAltSuper, Qt::Key_Up)},
    {A::bottomHalf, QKeyCombination(kAltSuper, Qt::Key_Down)},
    {A::topLeft, QKeyCombination(kCtrlSuper, Qt::Key_Left)},
    {A::topRight, QKeyCombination(kCtrlSuper, Qt::Key_Right)},
    {A::bottomLeft, QKeyCombination(kCtrlShiftSuper, Qt::Key_Left)},
    {A::bottomRight, QKeyCombination(kCtrlShiftSuper, Qt::Key_Right)},
    {A::maximize, QKeyCombination(kAltSuper, Qt::Key_F)},
    {A::maximizeHeight, QKeyCombination(kCtrlAltShift, Qt::Key_Up)},
    {A::larger, QKeyCombination(kCtrlAltShift, Qt::Key_Right)},
    {A::smaller, QKeyCombination(kCtrlAltShift, Qt::Key_Left)},
    {A::center, QKeyCombination(kAltSuper, Qt::Key_C)},
    {A::restore, QKeyCombination(kCtrlAlt, Qt::Key_Backspace)},
    {A::nextDisplay, QKeyCombination(kCtrlAltSuper, Qt::Key_Right)},
    {A::previousDisplay, QKeyCombination(kCtrlAltSuper, Qt::Key_Left)},
}};

}  // namespace

std::string_view rawValue(ShortcutPreset preset) {
    switch (preset) {
        case ShortcutPreset::spectacle:
            return "spectacle";
        case ShortcutPreset::rectangle:
            return "rectangle";
        case ShortcutPreset::none:
            return "none";
    }
    // Only for a preset value outside the enumerators, which is then named as none.
    return "none";
}

// Linear search over the three presets; an unknown or differently cased string gives nullopt.
std::optional<ShortcutPreset> shortcutPresetFromRawValue(std::string_view raw) {
    for (ShortcutPreset preset : allShortcutPresets) {
        if (rawValue(preset) == raw) return preset;
    }
    return std::nullopt;
}

std::string_view title(ShortcutPreset preset) {
    switch (preset) {
        case ShortcutPreset::spectacle:
            return "Alt+Super + arrows";
        case ShortcutPreset::rectangle:
            return "Ctrl+Alt + arrows";
        case ShortcutPreset::none:
            return "No window shortcuts";
    }
    return "No window shortcuts";
}

// The spans view namespace-scope constexpr arrays, so they stay valid for the program's whole run.
std::span<const CommandShortcut> arrangeDefaults() {
    return kArrangeDefaults;
}

std::span<const CommandShortcut> legacyLayoutCycling() {
    return kLegacyLayoutCycling;
}

std::span<const ActionShortcut> windowShortcuts(ShortcutPreset preset) {
    switch (preset) {
        case ShortcutPreset::spectacle:
            return kSpectacle;
        case ShortcutPreset::rectangle:
            return kRectangle;
        case ShortcutPreset::none:
            // An empty span: none binds no window action, so windowShortcut gives nullopt for
            // every action.
            return {};
    }
    return {};
}

// Linear scan returning the first match; each table lists an action at most once. For example,
// (spectacle, center) gives Alt+Super+C and (spectacle, firstThird) gives nullopt.
std::optional<QKeyCombination> windowShortcut(ShortcutPreset preset, WindowAction action) {
    for (const ActionShortcut& entry : windowShortcuts(preset)) {
        if (entry.action == action) return entry.shortcut;
    }
    return std::nullopt;
}

}  // namespace tilvar
