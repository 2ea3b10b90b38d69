/*
 * Picks the one note shown for a shortcut. A recorded conflict comes first, since it names the
 * refused keys even without a grab state. Otherwise the note is chosen by the grab state of the
 * current binding, and is empty for states that need none.
 */
#include "app/shortcuts_pane/grab_note.h"

#include "app/shortcuts/shortcut.h"
#include "app/shortcuts_pane/shortcut_sections.h"

namespace tilvar {

std::string grabNote(const GrabReading& reading) {
    if (reading.conflict) {
        return "Another program holds " + shortcutText(*reading.conflict).toStdString() +
               ", so it does nothing here.";
    }
    if (!reading.shortcut || !reading.state) return {};
    const std::string keys = shortcutText(*reading.shortcut).toStdString();
    switch (*reading.state) {
        case GrabState::noKey:
            return "No key of this keyboard types " + keys + ".";
        case GrabState::duplicate:
            // Without the name of the shortcut that gets the combination there is nothing useful
            // to say, so the note stays empty.
            if (reading.sharedWith.empty()) return {};
            return keys + " is also the shortcut of " + shortcutTitle(reading.sharedWith) +
                   ", which gets it.";
        case GrabState::grabbed:
        case GrabState::conflict:  // told by the store's record, read above
        case GrabState::suspended:
        case GrabState::failed:
            return {};
    }
    return {};
}

}  // namespace tilvar
