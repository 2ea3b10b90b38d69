#pragma once

// The storage side of tilvar's global shortcuts: one binding per shortcut
// name, kept in the settings file under "shortcuts" as an object from name
// to Qt portable key-sequence text, e.g.
//   "shortcuts": {"arrange": "Meta+Ctrl+Alt+A", "window-leftHalf": "Ctrl+Alt+Left"}
// An absent name has no binding. Entries this version does not understand
// (names of newer commands, texts Qt cannot read) are kept as they are.
//
// Conflicts (a binding another program already holds) are recorded here by
// the key grabs so that every view of a shortcut can show them; they are not
// saved.

#include <QKeyCombination>
#include <QObject>
#include <QString>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/command.h"
#include "app/settings/json_store.h"
#include "app/settings/write_result.h"

namespace tilvar {

class ShortcutStore : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* kKey = "shortcuts";
    // True once the default shortcuts were installed on a first launch.
    static constexpr const char* kInitializedKey = "shortcutsInitialized";

    using Binding = std::pair<std::string, std::optional<QKeyCombination>>;

    // `store` must outlive this object.
    explicit ShortcutStore(JsonStore& store, QObject* parent = nullptr);

    std::optional<QKeyCombination> shortcut(const std::string& name) const;
    std::optional<QKeyCombination> shortcut(const Command& command) const {
        return shortcut(command.shortcutName());
    }
    // Sets a binding, or removes it when `shortcut` is absent, and saves.
    WriteResult setShortcut(const std::string& name, std::optional<QKeyCombination> shortcut);
    WriteResult setShortcut(const Command& command, std::optional<QKeyCombination> shortcut) {
        return setShortcut(command.shortcutName(), shortcut);
    }
    // Several bindings with a single save, in the given order.
    WriteResult setShortcuts(const std::vector<Binding>& bindings);
    // The names that have a usable binding, sorted.
    std::vector<std::string> boundNames() const;

    // "shortcutsInitialized", read as a Boolean store reading.
    bool isInitialized() const;
    WriteResult setInitialized(bool initialized);

    // The combination a grab for `name` was refused with, or none to clear.
    void setConflict(const std::string& name, std::optional<QKeyCombination> refused);
    std::optional<QKeyCombination> conflict(const std::string& name) const;

  signals:
    // After a binding was added, changed or removed (not when set to what it was).
    void shortcutChanged(const QString& name);
    void conflictChanged(const QString& name);
    void writeFailed(const QString& message);

  private:
    // Changes one entry in memory; true when its binding changed.
    bool assign(const std::string& name, std::optional<QKeyCombination> shortcut);
    WriteResult save();

    JsonStore& store_;
    nlohmann::json entries_;  // always an object
    std::map<std::string, QKeyCombination> conflicts_;
};

}  // namespace tilvar
