#pragma once

// tilvar's global shortcuts: every binding of the shortcut store grabbed on
// the X server, kept in step with the store, with each combination another
// program holds recorded as that name's conflict.
//
// Events come from the owner: hand every event of the connection to
// handleEvent(), from whatever loop reads it (feedEvents() does it for a
// window_kit connection). Use a connection without XKB, such as window_kit's:
// a client that selected XKB's map notifications gets no core MappingNotify,
// and then the grabs miss keyboard mapping changes unless the owner calls
// refreshKeyboardMapping() on XKB's notifications itself.

#include <xcb/xcb.h>

#include <QObject>
#include <QString>
#include <optional>
#include <set>
#include <string>

#include "window_kit/connection.h"
#include "window_kit/key_grabber.h"

namespace tilvar {

class ShortcutStore;

class GlobalShortcuts : public QObject {
    Q_OBJECT

  public:
    // Grabs every bound shortcut at once. `connection` and `store` must
    // outlive this object.
    GlobalShortcuts(xcb_connection_t* connection, xcb_window_t root, ShortcutStore& store,
                    QObject* parent = nullptr);
    ~GlobalShortcuts() override;

    // True when the event was the press or release of a grabbed shortcut.
    bool handleEvent(const xcb_generic_event_t& event);
    void refreshKeyboardMapping();

    // While the shortcut recorder records, the keys must reach it: suspend()
    // releases every grab, resume() grabs the store's bindings again.
    void suspend();
    void resume();
    bool isSuspended() const;

    // How the grab of a bound name went; absent for a name without a binding
    // and for a binding whose key cannot be grabbed (see key_chord_conversion.h).
    std::optional<GrabState> grabState(const std::string& name) const;

  signals:
    void activated(const QString& name);
    // After any grab state changed (new bindings, suspend, resume, keyboard
    // mapping change).
    void grabStatesChanged();

  private:
    void grabStoreBindings();
    void recordConflicts();

    ShortcutStore& store_;
    KeyGrabber grabber_;
    // Names this object recorded a conflict for, to clear them when unbound.
    std::set<std::string> conflicted_;
};

// Feeds `shortcuts` with the events of `connection` for as long as the
// subscription lives.
[[nodiscard]] Subscription feedEvents(Connection& connection, GlobalShortcuts& shortcuts);

}  // namespace tilvar
