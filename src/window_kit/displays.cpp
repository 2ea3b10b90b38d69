#include "window_kit/displays.h"

#include <xcb/randr.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>

#include "window_kit/connection.h"
#include "window_kit/display_selection.h"
#include "window_kit/edid.h"
#include "window_kit/properties.h"
#include "window_kit/struts.h"

namespace tilvar {
namespace {

// EDID base block plus room; the identity lives in the first 128 bytes.
constexpr std::uint32_t edidLongs = 64;

struct Monitor {
    std::uint32_t id = 0;
    bool primary = false;
    Rect frame;
    xcb_get_atom_name_cookie_t nameCookie{};
    std::vector<xcb_randr_get_output_property_cookie_t> edidCookies;
    std::string name;
    std::optional<EdidIdentity> edid;
};

struct StrutCandidate {
    xcb_get_property_cookie_t strutPartial, strut;
    xcb_get_window_attributes_cookie_t attributes;
};

// First round trip: the monitors, the screen size, the windows that may
// reserve space and the window manager's work area.
struct FirstAnswers {
    Reply<xcb_randr_get_monitors_reply_t> monitors;
    Reply<xcb_get_geometry_reply_t> root;
    Reply<xcb_query_tree_reply_t> topLevels;
    Property clients;
    Property workArea;
    Property currentDesktop;
};

FirstAnswers askFirst(Connection& connection) {
    xcb_connection_t* c = connection.xcb();
    const Atoms& atoms = connection.atoms();
    std::optional<xcb_randr_get_monitors_cookie_t> monitors;
    if (connection.hasMonitors()) monitors = xcb_randr_get_monitors(c, connection.root(), 1);
    auto root = xcb_get_geometry(c, connection.root());
    auto tree = xcb_query_tree(c, connection.root());
    auto clients = requestProperty(connection, connection.root(), atoms._NET_CLIENT_LIST);
    auto workArea = requestProperty(connection, connection.root(), atoms._NET_WORKAREA);
    auto desktop = requestProperty(connection, connection.root(), atoms._NET_CURRENT_DESKTOP, 1);
    FirstAnswers answers;
    if (monitors) answers.monitors = waitReply(c, xcb_randr_get_monitors_reply, *monitors);
    answers.root = waitReply(c, xcb_get_geometry_reply, root);
    answers.topLevels = waitReply(c, xcb_query_tree_reply, tree);
    answers.clients = Property::collect(connection, clients);
    answers.workArea = Property::collect(connection, workArea);
    answers.currentDesktop = Property::collect(connection, desktop);
    return answers;
}

// Panels set their struts on the window they map: a root child when nothing
// manages them (override-redirect bars, docks a tiling manager leaves alone),
// else a client inside its frame, listed as a client or not (i3 frames its
// docks but leaves them out of the client list): so the children of every
// top-level window count too.
std::vector<xcb_window_t> strutOwners(Connection& connection, const FirstAnswers& first) {
    std::vector<xcb_window_t> windows =
        first.clients.windows().value_or(std::vector<xcb_window_t>{});
    if (first.topLevels) {
        const xcb_window_t* children = xcb_query_tree_children(first.topLevels.get());
        int count = xcb_query_tree_children_length(first.topLevels.get());
        windows.insert(windows.end(), children, children + count);
        std::vector<xcb_query_tree_cookie_t> trees;
        for (int i = 0; i < count; ++i)
            trees.push_back(xcb_query_tree(connection.xcb(), children[i]));
        for (xcb_query_tree_cookie_t cookie : trees) {
            auto tree = waitReply(connection.xcb(), xcb_query_tree_reply, cookie);
            if (!tree) continue;  // gone meanwhile
            const xcb_window_t* inner = xcb_query_tree_children(tree.get());
            windows.insert(windows.end(), inner,
                           inner + xcb_query_tree_children_length(tree.get()));
        }
    }
    std::sort(windows.begin(), windows.end());
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
    return windows;
}

std::optional<Rect> currentWorkArea(const FirstAnswers& first) {
    auto values = first.workArea.cardinals();
    if (!values) return std::nullopt;
    return workAreaFromValues(*values, first.currentDesktop.cardinal().value_or(0));
}

std::vector<Monitor> requestMonitorDetails(Connection& connection,
                                           const xcb_randr_get_monitors_reply_t& reply) {
    xcb_connection_t* c = connection.xcb();
    std::vector<Monitor> monitors;
    auto it = xcb_randr_get_monitors_monitors_iterator(&reply);
    for (; it.rem > 0; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* info = it.data;
        if (info->width == 0 || info->height == 0) continue;
        Monitor monitor;
        monitor.id = info->name;
        monitor.primary = info->primary != 0;
        monitor.frame =
            Rect{double(info->x), double(info->y), double(info->width), double(info->height)};
        monitor.nameCookie = xcb_get_atom_name(c, info->name);
        const xcb_randr_output_t* outputs = xcb_randr_monitor_info_outputs(info);
        int outputCount = xcb_randr_monitor_info_outputs_length(info);
        for (int i = 0; i < outputCount; ++i) {
            monitor.edidCookies.push_back(xcb_randr_get_output_property(
                c, outputs[i], connection.atoms().EDID, XCB_ATOM_ANY, 0, edidLongs, 0, 0));
        }
        monitors.push_back(std::move(monitor));
    }
    return monitors;
}

std::optional<EdidIdentity> collectEdid(
    xcb_connection_t* c, const std::vector<xcb_randr_get_output_property_cookie_t>& cookies) {
    std::optional<EdidIdentity> first;
    for (auto cookie : cookies) {
        auto reply = waitReply(c, xcb_randr_get_output_property_reply, cookie);
        if (!reply || reply->format != 8 || first) continue;
        int length = xcb_randr_get_output_property_data_length(reply.get());
        const std::uint8_t* data = xcb_randr_get_output_property_data(reply.get());
        if (length > 0) first = parseEdid(std::span(data, static_cast<std::size_t>(length)));
    }
    return first;
}

void collectMonitorDetails(xcb_connection_t* c, std::vector<Monitor>& monitors) {
    for (Monitor& monitor : monitors) {
        auto name = waitReply(c, xcb_get_atom_name_reply, monitor.nameCookie);
        if (name) {
            monitor.name.assign(
                xcb_get_atom_name_name(name.get()),
                static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get())));
        }
        if (monitor.name.empty()) monitor.name = std::to_string(monitor.id);
        monitor.edid = collectEdid(c, monitor.edidCookies);
    }
}

std::vector<StrutCandidate> requestStruts(Connection& connection,
                                          const std::vector<xcb_window_t>& windows) {
    const Atoms& atoms = connection.atoms();
    std::vector<StrutCandidate> candidates;
    candidates.reserve(windows.size());
    for (xcb_window_t window : windows) {
        candidates.push_back(
            StrutCandidate{requestProperty(connection, window, atoms._NET_WM_STRUT_PARTIAL, 12),
                           requestProperty(connection, window, atoms._NET_WM_STRUT, 4),
                           xcb_get_window_attributes(connection.xcb(), window)});
    }
    return candidates;
}

std::vector<Strut> collectStruts(Connection& connection,
                                 const std::vector<StrutCandidate>& candidates, Size screen) {
    std::vector<Strut> struts;
    for (const StrutCandidate& candidate : candidates) {
        auto partial = Property::collect(connection, candidate.strutPartial).cardinals();
        auto whole = Property::collect(connection, candidate.strut).cardinals();
        auto attributes =
            waitReply(connection.xcb(), xcb_get_window_attributes_reply, candidate.attributes);
        // A hidden panel reserves nothing.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        // The partial form wins when a panel sets both, as EWMH asks.
        std::optional<Strut> strut;
        if (partial) strut = strutFromValues(*partial, screen);
        if (!strut && whole) strut = strutFromValues(*whole, screen);
        if (strut) struts.push_back(*strut);
    }
    return struts;
}

struct Reserved {
    std::vector<Strut> struts;
    std::optional<Rect> workArea;
    std::vector<Rect> monitors;
};

DisplayInfo displayOf(const Monitor& monitor, Size screen, const Reserved& reserved) {
    DisplayInfo display;
    display.id = monitor.id;
    display.uuid = monitor.edid ? monitor.edid->identity() : monitor.name;
    display.name =
        monitor.edid && monitor.edid->displayName ? *monitor.edid->displayName : monitor.name;
    display.frame = monitor.frame;
    display.visibleFrame =
        visibleFrame(monitor.frame, screen, reserved.struts, reserved.workArea, reserved.monitors);
    return display;
}

// Without RandR monitors: the whole root window, named after itself.
DisplayInfo rootDisplay(Connection& connection, Size screen, const Reserved& reserved) {
    DisplayInfo display;
    display.id = connection.root();
    display.uuid = std::to_string(display.id);
    display.name = "Screen";
    display.frame = Rect{0, 0, screen.w, screen.h};
    display.visibleFrame =
        visibleFrame(display.frame, screen, reserved.struts, reserved.workArea, {display.frame});
    return display;
}

}  // namespace

std::vector<DisplayInfo> Displays::all(Connection& connection) {
    FirstAnswers first = askFirst(connection);
    if (!first.root) return {};
    Size screen{double(first.root->width), double(first.root->height)};

    std::vector<Monitor> monitors;
    if (first.monitors) monitors = requestMonitorDetails(connection, *first.monitors.get());
    auto candidates = requestStruts(connection, strutOwners(connection, first));
    collectMonitorDetails(connection.xcb(), monitors);
    Reserved reserved{collectStruts(connection, candidates, screen), currentWorkArea(first), {}};
    for (const Monitor& monitor : monitors)
        reserved.monitors.push_back(monitor.frame);

    if (monitors.empty()) return {rootDisplay(connection, screen, reserved)};
    std::stable_partition(monitors.begin(), monitors.end(),
                          [](const Monitor& monitor) { return monitor.primary; });
    std::vector<DisplayInfo> displays;
    std::vector<std::string> names;
    for (const Monitor& monitor : monitors) {
        displays.push_back(displayOf(monitor, screen, reserved));
        names.push_back(monitor.name);
    }
    disambiguateUUIDs(displays, names);
    return displays;
}

std::vector<DisplayInfo> Displays::ordered(Connection& connection) {
    return orderedDisplays(all(connection));
}

std::optional<DisplayInfo> Displays::containing(Connection& connection, const Rect& rect) {
    return displayContaining(all(connection), rect);
}

std::optional<DisplayInfo> Displays::underMouse(Connection& connection) {
    auto displays = all(connection);
    auto point = pointer(connection);
    if (!point) return displays.empty() ? std::nullopt : std::optional(displays.front());
    return displayAt(displays, point->x, point->y);
}

std::optional<Point> Displays::pointer(Connection& connection) {
    auto reply = waitReply(connection.xcb(), xcb_query_pointer_reply,
                           xcb_query_pointer(connection.xcb(), connection.root()));
    if (!reply) return std::nullopt;
    return Point{double(reply->root_x), double(reply->root_y)};
}

}  // namespace tilvar
