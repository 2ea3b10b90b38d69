/*
 * Turns the store's bindings into key chords for a KeyGrabber, emits a grabbed press as
 * activated(name) and writes grab conflicts back into the store. Any store change re-grabs
 * everything. Conflicts this object recorded are cleared when they end or when it is destroyed.
 */
#include "app/shortcuts/global_shortcuts.h"

#include <map>
#include <utility>

#include "app/shortcuts/key_chord_conversion.h"
#include "app/shortcuts/shortcut_store.h"

namespace tilvar {

GlobalShortcuts::GlobalShortcuts(xcb_connection_t* connection, xcb_window_t root,
                                 ShortcutStore& store, QObject* parent)
    : QObject(parent),
      store_(store),
      grabber_(connection, root,
               KeyGrabber::Callbacks{[this](const std::string& name) {
                                         emit activated(QString::fromStdString(name));
                                     },
                                     [this] {
                                         recordConflicts();
                                         emit grabStatesChanged();
                                     }}) {
    // Any shortcutChanged rebuilds the whole binding map rather than patching one entry.
    connect(&store_, &ShortcutStore::shortcutChanged, this, [this] { grabStoreBindings(); });
    grabStoreBindings();
}

GlobalShortcuts::~GlobalShortcuts() {
    // The conflicts describe grabs that end here.
    for (const std::string& name : conflicted_)
        store_.setConflict(name, std::nullopt);
}

bool GlobalShortcuts::handleEvent(const xcb_generic_event_t& event) {
    return grabber_.handle(event);
}

void GlobalShortcuts::refreshKeyboardMapping() {
    grabber_.refreshMapping();
}

void GlobalShortcuts::suspend() {
    grabber_.suspend();
}

void GlobalShortcuts::resume() {
    grabber_.resume();
}

bool GlobalShortcuts::isSuspended() const {
    return grabber_.isSuspended();
}

std::optional<GrabState> GlobalShortcuts::grabState(const std::string& name) const {
    return grabber_.state(name);
}

void GlobalShortcuts::grabStoreBindings() {
    std::map<std::string, KeyChord> bindings;
    for (const std::string& name : store_.boundNames()) {
        auto combination = store_.shortcut(name);
        // Names without a combination, and combinations with no key chord, are left out, so they
        // have no grab state.
        if (!combination) continue;
        if (auto chord = keyChordFromCombination(*combination)) bindings[name] = *chord;
    }
    grabber_.setBindings(std::move(bindings));
}

void GlobalShortcuts::recordConflicts() {
    // While suspended nothing is known about other programs: keep what the
    // last grab found until resume() grabs again.
    if (grabber_.isSuspended()) return;
    // Rebuilt from scratch each time. Each conflicting name's record is set to its current
    // combination, and names that conflicted before but no longer do are cleared.
    std::set<std::string> conflicted;
    for (const auto& [name, state] : grabber_.states()) {
        if (state != GrabState::conflict) continue;
        conflicted.insert(name);
        store_.setConflict(name, store_.shortcut(name));
    }
    for (const std::string& name : conflicted_) {
        if (conflicted.count(name) == 0) store_.setConflict(name, std::nullopt);
    }
    conflicted_ = std::move(conflicted);
}

// The lambda holds a reference to shortcuts, so the subscription must end before shortcuts is
// destroyed; handleEvent's result is ignored.
Subscription feedEvents(Connection& connection, GlobalShortcuts& shortcuts) {
    return connection.subscribe(
        [&shortcuts](const xcb_generic_event_t& event) { shortcuts.handleEvent(event); });
}

}  // namespace tilvar
