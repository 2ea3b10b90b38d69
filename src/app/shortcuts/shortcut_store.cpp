/*
 * Keeps the bindings as a JSON object mirrored into the settings store, and the grab conflicts in
 * an in-memory map. Entries are parsed on each read, so entries that are not strings, or that Qt
 * cannot read, count as unbound but stay in the object. A write assigns each binding, saves the
 * whole object once, and only then emits the change signals. A changed binding also clears that
 * name's conflict.
 */
#include "app/shortcuts/shortcut_store.h"

#include "app/settings/stored_values.h"
#include "app/shortcuts/shortcut.h"

namespace tilvar {

using nlohmann::json;

ShortcutStore::ShortcutStore(JsonStore& store, QObject* parent) : QObject(parent), store_(store) {
    const json* stored = store_.find(kKey);
    // A missing key or any non-object value starts empty, which keeps entries_ an object for find,
    // erase and iteration.
    entries_ = stored && stored->is_object() ? *stored : json::object();
}

std::optional<QKeyCombination> ShortcutStore::shortcut(const std::string& name) const {
    auto it = entries_.find(name);
    if (it == entries_.end() || !it->is_string()) return std::nullopt;
    return shortcutFromPortableText(QString::fromStdString(it->get<std::string>()));
}

bool ShortcutStore::assign(const std::string& name, std::optional<QKeyCombination> shortcut) {
    // Compared by parsed value, so removing an entry Qt cannot read counts as no change, though
    // the entry is still erased and saved.
    const bool changed = this->shortcut(name) != shortcut;
    if (shortcut) {
        entries_[name] = portableText(*shortcut).toStdString();
    } else {
        entries_.erase(name);
    }
    // A new binding needs a new grab; whatever was refused before no longer applies.
    if (changed) setConflict(name, std::nullopt);
    return changed;
}

WriteResult ShortcutStore::setShortcut(const std::string& name,
                                       std::optional<QKeyCombination> shortcut) {
    return setShortcuts({{name, shortcut}});
}

WriteResult ShortcutStore::setShortcuts(const std::vector<Binding>& bindings) {
    std::vector<std::string> changed;
    for (const auto& [name, shortcut] : bindings) {
        if (assign(name, shortcut)) changed.push_back(name);
    }
    // Saves even when nothing changed. The signals go out whatever the result, and a failed write
    // is reported through writeFailed inside save.
    WriteResult result = save();
    for (const std::string& name : changed)
        emit shortcutChanged(QString::fromStdString(name));
    return result;
}

// nlohmann's default object keeps its keys in a std::map, so iteration is sorted. Entries that do
// not parse are dropped.
std::vector<std::string> ShortcutStore::boundNames() const {
    std::vector<std::string> names;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (shortcut(it.key())) names.push_back(it.key());
    }
    return names;
}

bool ShortcutStore::isInitialized() const {
    return readBooleanLoosely(store_.find(kInitializedKey));
}

WriteResult ShortcutStore::setInitialized(bool initialized) {
    WriteResult result = store_.set(kInitializedKey, initialized);
    if (!result.ok()) emit writeFailed(QString::fromStdString(result.error));
    return result;
}

void ShortcutStore::setConflict(const std::string& name, std::optional<QKeyCombination> refused) {
    auto it = conflicts_.find(name);
    std::optional<QKeyCombination> current;
    if (it != conflicts_.end()) current = it->second;
    // Returning on an equal record keeps conflictChanged from firing when the same refusal is
    // reported again, or when a name without a record is cleared.
    if (current == refused) return;
    if (refused) {
        conflicts_[name] = *refused;
    } else {
        conflicts_.erase(name);
    }
    emit conflictChanged(QString::fromStdString(name));
}

std::optional<QKeyCombination> ShortcutStore::conflict(const std::string& name) const {
    auto it = conflicts_.find(name);
    if (it == conflicts_.end()) return std::nullopt;
    return it->second;
}

WriteResult ShortcutStore::save() {
    WriteResult result = store_.set(kKey, entries_);
    if (!result.ok()) emit writeFailed(QString::fromStdString(result.error));
    return result;
}

}  // namespace tilvar
