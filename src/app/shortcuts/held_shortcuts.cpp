/*
 * Builds the notice shown when other programs hold tilvar's shortcuts. shortcutReadings() reads
 * each command's shown shortcut from the store. heldShortcutsNotice() keeps the held ones and
 * picks which presets to offer. noticeMessage() and noticeSummary() turn that notice into a long
 * and a short text. Presets are offered only when a held shortcut belongs to a window command and
 * a preset other than none is in use.
 */
#include "app/shortcuts/held_shortcuts.h"

#include <algorithm>

#include "app/commands/command.h"
#include "app/commands/command_title.h"
#include "app/shortcuts/shortcut_store.h"

namespace tilvar {
namespace {

// More keys than this make the message too long to read in passing.
constexpr std::size_t kKeysListed = 5;

// A name that does not parse as a command counts as not a window shortcut.
bool isWindowShortcut(const std::string& name) {
    auto command = Command::fromShortcutName(name);
    return command && command->kind() == Command::Kind::window;
}

std::vector<ShortcutPreset> offersFor(ShortcutPreset preset, bool windowShortcutHeld) {
    // Without a preset the window shortcuts are the user's own: a preset
    // would throw them away, so nothing is offered.
    if (!windowShortcutHeld || preset == ShortcutPreset::none) return {};
    // Example: with presets none, A and B, and A in use, the offers are B, then none; none always
    // comes last.
    std::vector<ShortcutPreset> offers;
    for (ShortcutPreset other : allShortcutPresets) {
        if (other != preset && other != ShortcutPreset::none) offers.push_back(other);
    }
    offers.push_back(ShortcutPreset::none);
    return offers;
}

std::string keyAndTitle(const ShortcutReading& reading) {
    return reading.shortcut.keys + " (" + shortcutTitle(reading.name) + ")";
}

std::string heldList(const std::vector<ShortcutReading>& held) {
    std::string list;
    // Example: seven held shortcuts list the first five, followed by and 2 more.
    const std::size_t shown = std::min(held.size(), kKeysListed);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) list += ", ";
        list += keyAndTitle(held[i]);
    }
    if (held.size() > shown) list += " and " + std::to_string(held.size() - shown) + " more";
    return list;
}

// Example: offers B and none give Settings › Shortcuts can switch the window shortcuts to B or
// turn them off. Offering none alone gives can turn the window shortcuts off. The leading space
// lets the sentence follow the message.
std::string offerSentence(const std::vector<ShortcutPreset>& offers) {
    if (offers.empty()) return " Settings \u203A Shortcuts can change them.";
    std::string presets;
    bool turnOff = false;
    for (ShortcutPreset preset : offers) {
        if (preset == ShortcutPreset::none) {
            turnOff = true;
            continue;
        }
        if (!presets.empty()) presets += " or ";
        presets += std::string(title(preset));
    }
    std::string sentence = " Settings \u203A Shortcuts can ";
    if (!presets.empty()) sentence += "switch the window shortcuts to " + presets;
    if (turnOff)
        sentence += presets.empty() ? "turn the window shortcuts off" : " or turn them off";
    return sentence + ".";
}

}  // namespace

// Gives one reading per command in allCommands order, including commands with no keys;
// heldShortcutsNotice() filters them.
std::vector<ShortcutReading> shortcutReadings(const ShortcutStore& store) {
    std::vector<ShortcutReading> readings;
    for (const Command& command : allCommands) {
        const std::string name = command.shortcutName();
        readings.push_back({name, shownShortcut(store, name)});
    }
    return readings;
}

std::optional<HeldShortcutsNotice> heldShortcutsNotice(
    ShortcutPreset preset, const std::vector<ShortcutReading>& readings) {
    HeldShortcutsNotice notice{preset, {}, {}};
    for (const ShortcutReading& reading : readings) {
        // A held reading with empty keys is skipped, since there would be no key to name.
        if (reading.shortcut.held && !reading.shortcut.keys.empty()) notice.held.push_back(reading);
    }
    if (notice.held.empty()) return std::nullopt;
    const bool windowShortcutHeld =
        std::any_of(notice.held.begin(), notice.held.end(),
                    [](const ShortcutReading& reading) { return isWindowShortcut(reading.name); });
    notice.offers = offersFor(preset, windowShortcutHeld);
    return notice;
}

std::string noticeMessage(const HeldShortcutsNotice& notice) {
    std::string message;
    if (notice.held.size() == 1) {
        message = "Another program holds " + keyAndTitle(notice.held.front()) +
                  ", so it does nothing in tilvar.";
    } else {
        message = "Another program holds " + std::to_string(notice.held.size()) +
                  " of tilvar's shortcuts, so they do nothing in tilvar: " + heldList(notice.held) +
                  ".";
    }
    return message + offerSentence(notice.offers);
}

std::string noticeSummary(const HeldShortcutsNotice& notice) {
    // Precondition: notice.held is not empty, which heldShortcutsNotice() ensures by returning
    // nullopt otherwise.
    const std::string& first = notice.held.front().shortcut.keys;
    std::string summary = notice.held.size() == 1
                              ? first + " is taken by another program"
                              : std::to_string(notice.held.size()) +
                                    " shortcuts are taken by another program, " + first +
                                    " among them";
    if (notice.offers.empty()) return summary + " \u00B7 change them in Settings \u203A Shortcuts";
    std::string offers;
    for (ShortcutPreset preset : notice.offers) {
        if (!offers.empty()) offers += " or ";
        // Here none shows as the word none, while noticeMessage() phrases it as turning the
        // shortcuts off.
        offers += preset == ShortcutPreset::none ? "none" : std::string(title(preset));
    }
    return summary + " \u00B7 Settings \u203A Shortcuts offers " + offers;
}

}  // namespace tilvar
