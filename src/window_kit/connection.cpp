/*
 * Owns one xcb connection. Opening it finds the root of the chosen screen, interns the atoms and
 * probes for RandR 1.5, and it fails as a whole if any step fails. Afterwards the connection fans
 * every queued event out to its subscribed handlers and merges per-window event masks into one
 * selection. Subscription and InputSelection are move-only handles holding a raw pointer back to
 * the Connection, and they undo their registration when destroyed, so they must not outlive it.
 */
#include "window_kit/connection.h"

#include <xcb/randr.h>

#include <cstdlib>
#include <utility>

#include "window_kit/reply.h"

namespace tilvar {
namespace {

// ORs every mask together. An empty list gives 0, and {0x1, 0x4, 0x1} gives 0x5.
std::uint32_t combined(const std::vector<std::uint32_t>& masks) {
    std::uint32_t mask = 0;
    for (std::uint32_t m : masks)
        mask |= m;
    return mask;
}

// Reads the extension data xcb caches, then asks for version 1.5. An absent extension, no reply,
// or an answer of 1.4 or lower all mean no monitors.
bool queryMonitorSupport(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_randr_id);
    if (extension == nullptr || extension->present == 0) return false;
    auto version = waitReply(connection, xcb_randr_query_version_reply,
                             xcb_randr_query_version(connection, 1, 5));
    return version && (version->major_version > 1 ||
                       (version->major_version == 1 && version->minor_version >= 5));
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const char* displayName) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(displayName, &screenNumber);
    // xcb_connect hands back a connection object even on failure, so that object is still
    // disconnected.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // Records the name as given or as read from $DISPLAY at this moment. It stays empty when both
    // are missing.
    std::string name;
    if (displayName != nullptr) {
        name = displayName;
    } else if (const char* fromEnvironment = std::getenv("DISPLAY")) {
        name = fromEnvironment;
    }
    // From here the unique_ptr owns the xcb connection, so each early return below disconnects it
    // through the destructor.
    std::unique_ptr<Connection> result(new Connection(connection, screenNumber, std::move(name)));
    // A screen number past the end of the setup's screens leaves root_ as none.
    if (result->root_ == XCB_WINDOW_NONE) return nullptr;
    auto atoms = Atoms::intern(connection);
    if (!atoms) return nullptr;
    result->atoms_ = *atoms;
    result->hasMonitors_ = queryMonitorSupport(connection);
    return result;
}

Connection::Connection(xcb_connection_t* connection, int screenNumber, std::string displayName)
    : connection_(connection), displayName_(std::move(displayName)) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps screenNumber times through the setup's screens, stopping early if they run out.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem > 0) root_ = screens.data->root;
}

Connection::~Connection() {
    xcb_disconnect(connection_);
}

int Connection::fileDescriptor() const {
    return xcb_get_file_descriptor(connection_);
}

bool Connection::isBroken() const {
    return xcb_connection_has_error(connection_) != 0;
}

void Connection::flush() {
    xcb_flush(connection_);
}

Subscription Connection::subscribe(EventHandler handler) {
    // Ids only grow from 1, so an erased id is not handed out again, and map order follows
    // subscription order.
    std::uint64_t id = nextSubscriptionID_++;
    handlers_.emplace(id, std::make_shared<EventHandler>(std::move(handler)));
    return Subscription(this, id);
}

void Connection::unsubscribe(std::uint64_t id) {
    handlers_.erase(id);
}

int Connection::dispatchPending() {
    // A handler that waits for a reply may call back in here through its
    // own loop; the outer call keeps draining, so the inner one can return.
    if (dispatching_) return 0;
    // Reset only after the queue is empty, so nested calls made by handlers return 0 throughout.
    dispatching_ = true;
    int count = 0;
    while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
        ++count;
        std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(raw);
        // Copied once per event, so handlers can subscribe or unsubscribe mid-loop. A handler
        // added now first sees the next event, and the shared_ptr keeps a removed handler alive
        // while it runs.
        std::vector<std::pair<std::uint64_t, std::shared_ptr<EventHandler>>> snapshot(
            handlers_.begin(), handlers_.end());
        for (const auto& [id, handler] : snapshot) {
            // Skips a handler that was unsubscribed earlier while this same event was being handed
            // out.
            if (handlers_.count(id) != 0) (*handler)(*event);
        }
    }
    dispatching_ = false;
    return count;
}

InputSelection Connection::selectInput(xcb_window_t window, std::uint32_t mask) {
    // A window seen for the first time gets an empty list here.
    auto& masks = selectedMasks_[window];
    std::uint32_t before = combined(masks);
    masks.push_back(mask);
    // The server is told only when the union changes. For example, adding 0x4 to an existing {0x4}
    // sends nothing.
    if (combined(masks) != before) applyMask(window);
    return InputSelection(this, window, mask);
}

void Connection::deselectInput(xcb_window_t window, std::uint32_t mask) {
    auto found = selectedMasks_.find(window);
    if (found == selectedMasks_.end()) return;
    auto& masks = found->second;
    std::uint32_t before = combined(masks);
    // Removes just one equal entry, so two selections of the same mask keep it selected until both
    // are released.
    for (auto it = masks.begin(); it != masks.end(); ++it) {
        if (*it == mask) {
            masks.erase(it);
            break;
        }
    }
    // Applied before the entry is erased. An empty list still makes applyMask send 0, which clears
    // this client's selection on the window.
    if (combined(masks) != before) applyMask(window);
    if (masks.empty()) selectedMasks_.erase(found);
}

void Connection::applyMask(xcb_window_t window) {
    auto found = selectedMasks_.find(window);
    std::uint32_t mask = found == selectedMasks_.end() ? 0 : combined(found->second);
    // Checked and then discarded: a window that is gone by now answers
    // BadWindow, which must not reach the event queue as a stray error.
    xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &mask);
    xcb_discard_reply(connection_, cookie.sequence);
}

Subscription::Subscription(Subscription&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)), id_(other.id_) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Drops this handle's own registration before taking over the other's.
        release();
        connection_ = std::exchange(other.connection_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

Subscription::~Subscription() {
    release();
}

void Subscription::release() {
    // Clearing the pointer makes a second release, such as the destructor after a move-assign, a
    // no-op.
    if (connection_ != nullptr) connection_->unsubscribe(id_);
    connection_ = nullptr;
}

InputSelection::InputSelection(InputSelection&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)),
      window_(other.window_),
      mask_(other.mask_) {}

InputSelection& InputSelection::operator=(InputSelection&& other) noexcept {
    if (this != &other) {
        release();
        connection_ = std::exchange(other.connection_, nullptr);
        window_ = other.window_;
        mask_ = other.mask_;
    }
    return *this;
}

InputSelection::~InputSelection() {
    release();
}

void InputSelection::release() {
    if (connection_ != nullptr) connection_->deselectInput(window_, mask_);
    connection_ = nullptr;
}

}  // namespace tilvar
