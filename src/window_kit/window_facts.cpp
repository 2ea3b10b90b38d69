/*
 * Gathers what is known about a window in two phases. Each request's constructor sends its X
 * queries, and collect waits for the replies, so queries for many windows can be in flight
 * together. GeometryRequest works out the client's bordered rectangle in root coordinates, its
 * frame extents (from _NET_FRAME_EXTENTS or by walking up the window tree) and GTK shadow margins.
 * WindowFactsRequest adds type, state, actions, desktop, opacity, pid, class, title, transience
 * and size hints. The free functions at the end derive type, resizability, minimum outer size and
 * size steps from the collected facts.
 */
#include "window_kit/window_facts.h"

#include <algorithm>

#include "window_kit/connection.h"
#include "window_kit/frame_geometry.h"
#include "window_kit/properties.h"
#include "window_kit/size_hints.h"

namespace tilvar {

Rect WindowGeometry::outer() const {
    return outerFrame(client, extents, shadow);
}

// Example: an 800x600 window with a 2-pixel border has client.w 804, and 804 - 4 = 800, so an
// outer frame of 820x640 gives decorations of 20x40.
Size WindowGeometry::decorations() const {
    // The size hints speak of the client inside its X border.
    Rect visible = outer();
    double border = 2.0 * borderWidth;
    return Size{visible.w - (client.w - border), visible.h - (client.h - border)};
}

// All five requests are sent here; nothing waits until collect.
GeometryRequest::GeometryRequest(Connection& connection, xcb_window_t window)
    : connection_(&connection),
      window_(window),
      geometry_(xcb_get_geometry(connection.xcb(), window)),
      position_(xcb_translate_coordinates(connection.xcb(), window, connection.root(), 0, 0)),
      extents_(requestProperty(connection, window, connection.atoms()._NET_FRAME_EXTENTS, 4)),
      // One more than a valid value holds, so that a longer one shows as wrong.
      shadow_(requestProperty(connection, window, connection.atoms()._GTK_FRAME_EXTENTS, 5)) {}

std::optional<WindowGeometry> GeometryRequest::collect(std::uint8_t* errorCode) {
    xcb_connection_t* c = connection_->xcb();
    auto geometry = waitReply(c, xcb_get_geometry_reply, geometry_);
    auto position = waitReply(c, xcb_translate_coordinates_reply, position_);
    Property extents = Property::collect(*connection_, extents_);
    Property shadow = Property::collect(*connection_, shadow_);
    // All four replies are awaited before the failure check, so none is left pending.
    if (!geometry || !position) {
        // Only the reply that failed supplies the code: if the position is present, GetGeometry is
        // the one that failed.
        if (errorCode != nullptr) {
            // TranslateCoordinates names a window (BadWindow, 3); GetGeometry
            // any drawable (BadDrawable, 9).
            *errorCode = position ? geometry.errorCode() : position.errorCode();
        }
        return std::nullopt;
    }
    double border = geometry->border_width;
    WindowGeometry result;
    // Translation gives the corner inside the border, and the rectangle grows outward by the
    // border. Origin (100, 50) with border 1 and size 640x480 gives (99, 49, 642, 482).
    result.client = Rect{position->dst_x - border, position->dst_y - border,
                         geometry->width + 2 * border, geometry->height + 2 * border};
    result.borderWidth = geometry->border_width;
    // Parsed extents are used, and malformed ones count as zero. An absent property is measured
    // below, but one whose read failed with an error is left alone.
    if (auto values = extents.cardinals()) {
        result.extents = frameExtentsFromValues(*values).value_or(Insets::zero());
    } else if (extents.errorCode() == 0) {
        // Rare (i3, and the moment before a manager decorates a new window):
        // a few round trips up the window tree.
        auto measured = measureExtents(result.client);
        result.extentsMeasured = measured.has_value();
        result.extents = measured.value_or(Insets::zero());
    }
    if (auto values = shadow.cardinals()) {
        // The margins are judged against the size without the X border.
        result.shadow = shadowMarginsFromValues(
                            *values, Size{double(geometry->width), double(geometry->height)})
                            .value_or(Insets::zero());
    }
    return result;
}

std::optional<Insets> GeometryRequest::measureExtents(const Rect& client) {
    xcb_connection_t* c = connection_->xcb();
    // At most a few levels: a frame, perhaps a container around it.
    constexpr int deepest = 8;
    // The walk stops at the child of the root, which is the frame a reparenting manager puts
    // around the client.
    xcb_window_t current = window_;
    for (int level = 0; level < deepest; ++level) {
        auto tree = waitReply(c, xcb_query_tree_reply, xcb_query_tree(c, current));
        if (!tree) return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) break;
        current = tree->parent;
    }
    // The window is itself a child of the root, so nothing surrounds it.
    if (current == window_) return Insets::zero();
    // A child of the root: its position is in root coordinates already.
    auto frame = waitReply(c, xcb_get_geometry_reply, xcb_get_geometry(c, current));
    if (!frame) return std::nullopt;
    double border = frame->border_width;
    Rect outer{frame->x - 0.0, frame->y - 0.0, frame->width + 2 * border,
               frame->height + 2 * border};
    // Example with a borderless frame: client (100, 50, 800, 600) inside frame (96, 20, 808, 634)
    // gives top 30, left 4, bottom 4 and right 4.
    Insets insets{client.minY() - outer.minY(), client.minX() - outer.minX(),
                  outer.maxY() - client.maxY(), outer.maxX() - client.maxX()};
    // A frame that does not surround its client is no frame to measure by.
    if (insets.top < 0 || insets.left < 0 || insets.bottom < 0 || insets.right < 0) {
        return Insets::zero();
    }
    return insets;
}

bool WindowFacts::hasState(xcb_atom_t state) const {
    return std::find(states.begin(), states.end(), state) != states.end();
}

WindowFactsRequest::WindowFactsRequest(Connection& connection, xcb_window_t window)
    : connection_(&connection), window_(window), geometry_(connection, window) {
    const Atoms& atoms = connection.atoms();
    type_ = requestProperty(connection, window, atoms._NET_WM_WINDOW_TYPE, 32);
    state_ = requestProperty(connection, window, atoms._NET_WM_STATE, 32);
    allowedActions_ = requestProperty(connection, window, atoms._NET_WM_ALLOWED_ACTIONS, 64);
    desktop_ = requestProperty(connection, window, atoms._NET_WM_DESKTOP, 1);
    opacity_ = requestProperty(connection, window, atoms._NET_WM_WINDOW_OPACITY, 1);
    pid_ = requestProperty(connection, window, atoms._NET_WM_PID, 1);
    wmClass_ = requestProperty(connection, window, XCB_ATOM_WM_CLASS, 256);
    netName_ = requestProperty(connection, window, atoms._NET_WM_NAME, 1024);
    name_ = requestProperty(connection, window, XCB_ATOM_WM_NAME, 1024);
    transientFor_ = requestProperty(connection, window, XCB_ATOM_WM_TRANSIENT_FOR, 1);
    // Eighteen 32-bit fields make up a full ICCCM WM_NORMAL_HINTS value.
    normalHints_ = requestProperty(connection, window, XCB_ATOM_WM_NORMAL_HINTS, 18);
}

WindowFacts WindowFactsRequest::collect() {
    Connection& connection = *connection_;
    WindowFacts facts;
    facts.window = window_;
    facts.geometry = geometry_.collect();
    // Missing type or state lists become empty. Allowed actions stay optional, because isResizable
    // tells an absent list from an empty one.
    facts.types = Property::collect(connection, type_).atoms().value_or(std::vector<xcb_atom_t>{});
    facts.states =
        Property::collect(connection, state_).atoms().value_or(std::vector<xcb_atom_t>{});
    facts.allowedActions = Property::collect(connection, allowedActions_).atoms();
    facts.desktop = Property::collect(connection, desktop_).cardinal();
    facts.opacity = Property::collect(connection, opacity_).cardinal();
    if (auto pid = Property::collect(connection, pid_).cardinal()) {
        facts.pid = static_cast<std::int32_t>(*pid);
    }
    if (auto parts = Property::collect(connection, wmClass_).strings()) {
        // WM_CLASS holds the instance and then the class; the class becomes the app id, and an
        // empty class gives none.
        if (parts->size() >= 2 && !(*parts)[1].empty()) facts.appID = (*parts)[1];
    }
    auto netName = Property::collect(connection, netName_).string();
    auto name = Property::collect(connection, name_).string();
    // _NET_WM_NAME wins over WM_NAME; with neither, the title is empty.
    facts.title = netName.value_or(name.value_or(""));
    facts.isTransient = Property::collect(connection, transientFor_).window().has_value();
    facts.sizeHints = tilvar::sizeHints(Property::collect(connection, normalHints_));
    return facts;
}

std::optional<xcb_atom_t> windowType(const WindowFacts& facts, const Atoms& atoms) {
    for (xcb_atom_t type : facts.types) {
        // Types the atoms table does not name are passed over, so a list holding only unknown
        // types counts as untyped.
        if (atoms.windowTypeName(type)) return type;
    }
    return std::nullopt;
}

bool isResizable(const WindowFacts& facts, const Atoms& atoms) {
    if (facts.sizeHints) {
        const xcb_size_hints_t& hints = *facts.sizeHints;
        constexpr std::uint32_t bothLimits =
            XCB_ICCCM_SIZE_HINT_P_MIN_SIZE | XCB_ICCCM_SIZE_HINT_P_MAX_SIZE;
        // Equal minimum and maximum on both axes means a fixed size: 400x300 to 400x300 is not
        // resizable, but 400x300 to 800x300 is.
        if ((hints.flags & bothLimits) == bothLimits && hints.min_width == hints.max_width &&
            hints.min_height == hints.max_height) {
            return false;
        }
    }
    // xfwm4 and marco take resizing off a window while it is maximized or
    // full screen; the mover takes those states off before it resizes.
    bool stateBound = facts.hasState(atoms._NET_WM_STATE_MAXIMIZED_VERT) ||
                      facts.hasState(atoms._NET_WM_STATE_MAXIMIZED_HORZ) ||
                      facts.hasState(atoms._NET_WM_STATE_FULLSCREEN);
    // While one of those states is set, the allowed actions are ignored and the window counts as
    // resizable.
    if (facts.allowedActions && !stateBound) {
        const auto& actions = *facts.allowedActions;
        return std::find(actions.begin(), actions.end(), atoms._NET_WM_ACTION_RESIZE) !=
               actions.end();
    }
    // With no fixed size and no allowed actions, the window is taken as resizable.
    return true;
}

std::optional<Size> minimumOuterSize(const WindowFacts& facts) {
    if (!facts.sizeHints || !facts.geometry) return std::nullopt;
    const xcb_size_hints_t& hints = *facts.sizeHints;
    double w = 0, h = 0;
    // The minimum size wins; the base size stands in only when no minimum is given.
    if ((hints.flags & XCB_ICCCM_SIZE_HINT_P_MIN_SIZE) != 0) {
        w = hints.min_width;
        h = hints.min_height;
    } else if ((hints.flags & XCB_ICCCM_SIZE_HINT_BASE_SIZE) != 0) {
        w = hints.base_width;
        h = hints.base_height;
    } else {
        return std::nullopt;
    }
    // Example: a 200x100 minimum with 20x40 of decorations gives 220x140.
    const Size decorations = facts.geometry->decorations();
    // A client's own shadow can be larger than its minimum says (a 1x1
    // minimum): no visible frame is smaller than one pixel.
    return Size{std::max(std::max(w, 0.0) + decorations.w, 1.0),
                std::max(std::max(h, 0.0) + decorations.h, 1.0)};
}

std::optional<SizeSteps> sizeSteps(const WindowFacts& facts) {
    if (!facts.sizeHints || !facts.geometry) return std::nullopt;
    // Steps need both the hints and the decorations, so if either is missing there are none.
    return sizeStepsFromHints(*facts.sizeHints, facts.geometry->decorations());
}

}  // namespace tilvar
