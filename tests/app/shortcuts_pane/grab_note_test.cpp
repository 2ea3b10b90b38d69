/*
 * Tests grabNote, which turns a GrabReading into the note shown for a shortcut: the binding, a
 * recorded conflict, an optional grab state and the name of a shortcut sharing the key. A recorded
 * conflict gives its note under the conflict and suspended states and with no grab state at all.
 * Grabbed, suspended, unbound and ungrabbed readings without a conflict give empty text. A missing
 * key and a shared key each have their own note, the latter naming the other shortcut by its
 * title.
 */
#include "app/shortcuts_pane/grab_note.h"

#include <gtest/gtest.h>

namespace tilvar {
namespace {

const QKeyCombination kCtrlAltLeft(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Left);
// Used for the row where no key of the keyboard types the combination.
const QKeyCombination kSuperF13(Qt::MetaModifier, Qt::Key_F13);

TEST(GrabNote, SaysWhyAShortcutDoesNothing) {
    struct Row {
        const char* name;
        // In order: binding, recorded conflict, grab state, and the name of the shortcut sharing
        // the key.
        GrabReading reading;
        const char* note;
    };
    const Row rows[] = {
        {"grabbed", {kCtrlAltLeft, std::nullopt, GrabState::grabbed, ""}, ""},
        {"held by another program",
         {kCtrlAltLeft, kCtrlAltLeft, GrabState::conflict, ""},
         "Another program holds Ctrl+Alt+Left, so it does nothing here."},
        // Recorded by the grabs, and kept while they are suspended.
        {"held, while recording",
         {kCtrlAltLeft, kCtrlAltLeft, GrabState::suspended, ""},
         "Another program holds Ctrl+Alt+Left, so it does nothing here."},
        {"held, without grabs",
         {kCtrlAltLeft, kCtrlAltLeft, std::nullopt, ""},
         "Another program holds Ctrl+Alt+Left, so it does nothing here."},
        {"no such key",
         {kSuperF13, std::nullopt, GrabState::noKey, ""},
         "No key of this keyboard types Super+F13."},
        {"shared with another shortcut",
         {kCtrlAltLeft, std::nullopt, GrabState::duplicate, "nextLayout"},
         "Ctrl+Alt+Left is also the shortcut of Next Layout, which gets it."},
        {"suspended", {kCtrlAltLeft, std::nullopt, GrabState::suspended, ""}, ""},
        {"unbound", {std::nullopt, std::nullopt, std::nullopt, ""}, ""},
        {"without grabs", {kCtrlAltLeft, std::nullopt, std::nullopt, ""}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(grabNote(row.reading), row.note);
    }
}

}  // namespace
}  // namespace tilvar
