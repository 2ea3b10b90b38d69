/*
 * Turns the way the JSON store opened its settings file into one message for the user, or nothing
 * when there is nothing to tell, and reportSettingsFileProblem prints that message as a single
 * line.
 */
#include "app/settings/settings_file_report.h"

#include <ostream>

namespace tilvar {

std::optional<std::string> settingsFileReport(const JsonStore& store) {
    using Kind = JsonStore::Opening::Kind;
    const JsonStore::Opening& opening = store.opening();
    const std::string file = "The settings file " + store.file().string();
    const std::string defaults = "tilvar uses the default settings.";
    // Missing and loaded give no message; every other kind names the file and its problem, then
    // says where the file went: moved aside to the given path, left because the store is
    // read-only, left because moving it failed, or left because it is not a regular file.
    switch (opening.kind) {
        case Kind::missing:
        case Kind::loaded:
            return std::nullopt;
        case Kind::keptAside:
            return file + " can't be used: " + opening.problem + ". It was moved to " +
                   opening.keptAsidePath.string() + ", and " + defaults;
        case Kind::ignored:
            if (store.access() == JsonStore::Access::readOnly) {
                return file + " can't be used: " + opening.problem + ". It is left as it is, and " +
                       defaults;
            }
            return file + " can't be used: " + opening.problem +
                   ". It could not be moved aside, so it stays where it is, and " + defaults;
        case Kind::refused:
            return file + " is not read: " + opening.problem +
                   ", not a regular file. It is left alone, and " + defaults;
    }
    // Reached only if opening.kind holds none of the kinds listed in the switch.
    return std::nullopt;
}

void reportSettingsFileProblem(const JsonStore& store, std::ostream& out) {
    if (auto report = settingsFileReport(store)) out << "tilvar: " << *report << "\n";
}

}  // namespace tilvar
