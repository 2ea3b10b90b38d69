#pragma once

// One connection to an X server: the atoms, the root window, and the event
// queue shared by everything that listens on it. Pass it explicitly; there
// is no global connection. Everything runs on one thread.

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "window_kit/atoms.h"

namespace tilvar {

class Connection;

// Keeps an event handler registered for as long as it lives.
class Subscription {
  public:
    Subscription() = default;
    Subscription(Connection* connection, std::uint64_t id) : connection_(connection), id_(id) {}
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

  private:
    void release();
    Connection* connection_ = nullptr;
    std::uint64_t id_ = 0;
};

// Keeps an event mask selected on a window for as long as it lives. Several
// selections on one window add up; X keeps only one mask per client and
// window, so the connection combines them.
class InputSelection {
  public:
    InputSelection() = default;
    InputSelection(Connection* connection, xcb_window_t window, std::uint32_t mask)
        : connection_(connection), window_(window), mask_(mask) {}
    InputSelection(InputSelection&& other) noexcept;
    InputSelection& operator=(InputSelection&& other) noexcept;
    InputSelection(const InputSelection&) = delete;
    InputSelection& operator=(const InputSelection&) = delete;
    ~InputSelection();

  private:
    void release();
    Connection* connection_ = nullptr;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    std::uint32_t mask_ = 0;
};

class Connection {
  public:
    using EventHandler = std::function<void(const xcb_generic_event_t&)>;

    // Opens `displayName`, or $DISPLAY when it is null. Null when no X server
    // answers there.
    static std::unique_ptr<Connection> open(const char* displayName = nullptr);

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    xcb_connection_t* xcb() const { return connection_; }
    xcb_window_t root() const { return root_; }
    const Atoms& atoms() const { return atoms_; }
    // ":1" or whatever the display was opened as.
    const std::string& displayName() const { return displayName_; }
    // RandR 1.5 monitors are available.
    bool hasMonitors() const { return hasMonitors_; }
    // For an event loop to watch. See dispatchPending().
    int fileDescriptor() const;
    // True once the server went away; every later reply is then absent.
    bool isBroken() const;
    void flush();

    // Every event, and every error of an unchecked request (response type 0),
    // goes to every handler, in subscription order. Handlers may subscribe and
    // unsubscribe while being called.
    [[nodiscard]] Subscription subscribe(EventHandler handler);

    // Hands every queued event to the handlers. Call it when the file
    // descriptor turns readable and also before the loop goes to sleep: a
    // reply wait reads the events that came before the reply into xcb's queue,
    // where they no longer make the descriptor readable. Returns how many
    // events it handed out.
    int dispatchPending();

    // Selects `mask` on `window` in addition to what this connection already
    // selects there. A window that no longer exists is fine: its error is
    // dropped, and the caller learns of the loss from its next reply.
    [[nodiscard]] InputSelection selectInput(xcb_window_t window, std::uint32_t mask);

  private:
    friend class Subscription;
    friend class InputSelection;

    Connection(xcb_connection_t* connection, int screenNumber, std::string displayName);
    void unsubscribe(std::uint64_t id);
    void deselectInput(xcb_window_t window, std::uint32_t mask);
    void applyMask(xcb_window_t window);

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    Atoms atoms_;
    std::string displayName_;
    bool hasMonitors_ = false;
    bool dispatching_ = false;
    std::uint64_t nextSubscriptionID_ = 1;
    std::map<std::uint64_t, std::shared_ptr<EventHandler>> handlers_;
    // Every mask selected on a window, one entry per live InputSelection.
    std::map<xcb_window_t, std::vector<std::uint32_t>> selectedMasks_;
};

// The event's type without the "sent by a client" bit; 0 for an error.
inline std::uint8_t eventType(const xcb_generic_event_t& event) {
    return event.response_type & 0x7f;
}

}  // namespace tilvar
