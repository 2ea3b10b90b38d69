/*
 * Builds the JSON that answers a status request from one StatusInputs bundle. statusJson reads
 * window access from the connection, then fills each section in turn, using null or an empty array
 * when the shortcut store, tray or connection is absent. The shortcut list walks every command in
 * allCommands and merges its binding, title, held flag and grab state. The held-shortcuts section
 * comes from heldShortcutsNotice over the store's readings and the given preset. The helpers here
 * only turn enum values and notices into JSON.
 */
#include "app/resident/status_report.h"

#include "app/commands/command.h"
#include "app/commands/command_title.h"
#include "app/shortcuts/global_shortcuts.h"
#include "app/shortcuts/held_shortcuts.h"
#include "app/shortcuts/shortcut.h"
#include "app/shortcuts/shortcut_store.h"
#include "app/version.h"
#include "window_kit/connection.h"
#include "window_kit/window_access.h"

namespace tilvar {
namespace {

using json = nlohmann::json;

const char* grabStateName(GrabState state) {
    switch (state) {
        case GrabState::grabbed:
            return "grabbed";
        case GrabState::conflict:
            return "conflict";
        case GrabState::noKey:
            return "noKey";
        case GrabState::duplicate:
            return "duplicate";
        case GrabState::suspended:
            return "suspended";
        case GrabState::failed:
            return "failed";
    }
    // Reached only for a value outside the listed states, which then reads as failed.
    return "failed";
}

json shortcutsJson(const ShortcutStore& shortcuts, const GlobalShortcuts* grabs) {
    json list = json::array();
    // Entries follow the order of allCommands, so the list has one entry per command, bound or
    // not.
    for (const Command& command : allCommands) {
        const std::string name = command.shortcutName();
        auto shortcut = shortcuts.shortcut(name);
        json entry = {{"name", name},
                      {"title", commandTitle(command)},
                      {"shortcut", nullptr},
                      {"grab", nullptr},
                      {"held", shownShortcut(shortcuts, name).held}};
        if (shortcut) entry["shortcut"] = shortcutText(*shortcut).toStdString();
        // A grab state from this process wins; without one, a conflict the store records still
        // shows as "conflict", and otherwise "grab" stays null.
        std::optional<GrabState> state = grabs ? grabs->grabState(name) : std::nullopt;
        if (state) {
            entry["grab"] = grabStateName(*state);
        } else if (shortcuts.conflict(name)) {
            entry["grab"] = "conflict";
        }
        list.push_back(std::move(entry));
    }
    return list;
}

json heldJson(const ShortcutStore& shortcuts, ShortcutPreset preset) {
    auto notice = heldShortcutsNotice(preset, shortcutReadings(shortcuts));
    // No notice means nothing is held, so the section is null rather than an empty object.
    if (!notice) return nullptr;
    json held = json::array();
    for (const ShortcutReading& reading : notice->held)
        held.push_back(reading.name);
    json offers = json::array();
    for (ShortcutPreset offer : notice->offers)
        offers.push_back(std::string(rawValue(offer)));
    return {{"preset", std::string(rawValue(notice->preset))},
            {"held", std::move(held)},
            {"offers", std::move(offers)},
            {"message", noticeMessage(*notice)}};
}

}  // namespace

json statusJson(const StatusInputs& inputs) {
    // Access is read once up front, so "allowed" and "windowManager" come from the same reading;
    // the problem text is asked for separately.
    WindowAccessState access = WindowAccess::check(inputs.connection);
    json status = {
        {"ok", true},
        {"running", inputs.running},
        {"pid", inputs.pid ? json(*inputs.pid) : json(nullptr)},
        {"display", inputs.connection ? json(inputs.connection->displayName()) : json(nullptr)},
        {"windowAccess",
         {{"allowed", access.isTrusted},
          {"windowManager",
           access.windowManagerName ? json(*access.windowManagerName) : json(nullptr)},
          {"problem", WindowAccess::diagnosis(inputs.connection)}}},
        {"settingsFile", inputs.settingsFile.string()},
        {"shortcuts",
         inputs.shortcuts ? shortcutsJson(*inputs.shortcuts, inputs.grabs) : json::array()},
        {"heldShortcuts",
         inputs.shortcuts ? heldJson(*inputs.shortcuts, inputs.preset) : json(nullptr)},
        {"tray", inputs.tray
                     ? json{{"found", inputs.tray->found}, {"iconShown", inputs.tray->iconShown}}
                     : json(nullptr)},
        {"version", kVersion},
    };
    return status;
}

}  // namespace tilvar
