/*
 * Tests checkAssignment, which decides whether recording a combination, or a removal, for a
 * shortcut name assigns it, changes nothing, or is refused. A refusal means another name already
 * holds the combination. The function takes the bound names and a lookup callback rather than a
 * store, so the test feeds it a plain map. A refusal names the holder and gives a message with the
 * holder's title, or the raw name when the name has no title.
 */
#include "app/shortcuts_pane/shortcut_assignment.h"

#include <gtest/gtest.h>

#include <map>

namespace tilvar {
namespace {

using Outcome = ShortcutAssignment::Outcome;

const QKeyCombination kCtrlAltLeft(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Left);
const QKeyCombination kCtrlAltY(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Y);
const QKeyCombination kArrange(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_A);
const QKeyCombination kCtrlAltShiftLeft(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier,
                                        Qt::Key_Left);

TEST(ShortcutAssignment, OneCombinationServesOneShortcut) {
    // A name no command knows still holds its combination against every other name.
    const std::map<std::string, QKeyCombination> bound{
        {"arrange", kArrange},
        {"window-leftHalf", kCtrlAltLeft},
        {"window-spin", kCtrlAltY},  // a newer version's command
    };
    std::vector<std::string> names;
    for (const auto& entry : bound)
        names.push_back(entry.first);
    // Returns the bound combination, or nullopt for a name not in the map.
    auto lookup = [&](const std::string& name) -> std::optional<QKeyCombination> {
        auto it = bound.find(name);
        return it == bound.end() ? std::nullopt : std::optional(it->second);
    };
    struct Row {
        const char* name;
        const char* recording;
        std::optional<QKeyCombination> combination;
        Outcome outcome;
        const char* holder;
        const char* message;
    };
    const Row rows[] = {
        {"window-rightHalf", "a free combination", kCtrlAltShiftLeft, Outcome::assign, "", ""},
        {"window-leftHalf", "its own combination", kCtrlAltLeft, Outcome::unchanged, "", ""},
        {"window-leftHalf", "removal", std::nullopt, Outcome::assign, "", ""},
        {"window-rightHalf", "removal of nothing", std::nullopt, Outcome::unchanged, "", ""},
        {"window-rightHalf", "a window shortcut's", kCtrlAltLeft, Outcome::refused,
         "window-leftHalf", "Ctrl+Alt+Left is already the shortcut of Left."},
        {"undoArrange", "an arrange shortcut's", kArrange, Outcome::refused, "arrange",
         "Ctrl+Alt+Super+A is already the shortcut of Arrange Windows."},
        {"arrange", "an unknown name's", kCtrlAltY, Outcome::refused, "window-spin",
         "Ctrl+Alt+Y is already the shortcut of window-spin."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " records " + row.recording);
        ShortcutAssignment result = checkAssignment(row.name, row.combination, names, lookup);
        EXPECT_EQ(result.outcome, row.outcome);
        // Holder and message stay empty unless the outcome is refused.
        EXPECT_EQ(result.holder, row.holder);
        EXPECT_EQ(result.message, row.message);
    }
}

}  // namespace
}  // namespace tilvar
