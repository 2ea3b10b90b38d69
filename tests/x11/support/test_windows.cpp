/*
 * Creates test windows the way an ordinary X client would: it writes ICCCM and EWMH properties on
 * a new top-level window, maps it, then polls the window manager's root properties and the window
 * tree until the window counts as managed. Frame geometry comes from _NET_FRAME_EXTENTS when the
 * manager lists that atom in _NET_SUPPORTED, and otherwise from the reparenting frame window found
 * by climbing the tree. Helpers that wait on the manager keep a property-change selection on the
 * root alive until they return. Nearly every query here is a synchronous round trip, so the
 * polling predicates re-read server state on each call.
 */
#include "test_windows.h"

#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstring>

#include "window_kit/client_messages.h"
#include "window_kit/properties.h"
#include "window_kit/reply.h"

namespace tilvar::testing {
namespace {

// The _NET_WM_STATE client-message action code for adding states (EWMH uses 0 to remove, 1 to add,
// 2 to toggle).
constexpr std::uint32_t stateAdd = 1;

// Interns each name with its own round trip, then replaces the property with a 32-bit ATOM list;
// callers skip empty lists rather than write an empty property.
void setAtoms(Connection& c, xcb_window_t window, const std::string& property,
              const std::vector<std::string>& names) {
    std::vector<xcb_atom_t> atoms;
    for (const std::string& name : names)
        atoms.push_back(atom(c, name));
    xcb_change_property(c.xcb(), XCB_PROP_MODE_REPLACE, window, atom(c, property), XCB_ATOM_ATOM,
                        32, static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

// The count passed to the server is the number of 32-bit elements, not bytes.
void setCardinals(Connection& c, xcb_window_t window, xcb_atom_t property,
                  const std::vector<std::uint32_t>& values) {
    xcb_change_property(c.xcb(), XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
}

// Format 8 with the string's byte size as the length, so embedded NUL bytes are written too, which
// WM_CLASS relies on.
void setText(Connection& c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
             const std::string& text) {
    xcb_change_property(c.xcb(), XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<std::uint32_t>(text.size()), text.data());
}

// Position and size are always sent with the user-specified flag (the 1 argument); every other
// hint sets its flag only when the recipe has a value.
void setSizeHints(Connection& c, xcb_window_t window, const WindowRecipe& recipe) {
    xcb_size_hints_t hints{};
    // User-specified position and size: every window manager keeps them.
    xcb_icccm_size_hints_set_position(&hints, 1, int(recipe.client.x), int(recipe.client.y));
    xcb_icccm_size_hints_set_size(&hints, 1, int(recipe.client.w), int(recipe.client.h));
    if (recipe.minSize) {
        xcb_icccm_size_hints_set_min_size(&hints, int(recipe.minSize->w), int(recipe.minSize->h));
    }
    if (recipe.maxSize) {
        xcb_icccm_size_hints_set_max_size(&hints, int(recipe.maxSize->w), int(recipe.maxSize->h));
    }
    if (recipe.gravity)
        xcb_icccm_size_hints_set_win_gravity(&hints, xcb_gravity_t(*recipe.gravity));
    if (recipe.baseSize) {
        xcb_icccm_size_hints_set_base_size(&hints, int(recipe.baseSize->w),
                                           int(recipe.baseSize->h));
    }
    if (recipe.resizeIncrements) {
        xcb_icccm_size_hints_set_resize_inc(&hints, int(recipe.resizeIncrements->w),
                                            int(recipe.resizeIncrements->h));
    }
    if (recipe.aspect) {
        int w = int(recipe.aspect->w), h = int(recipe.aspect->h);
        // Minimum and maximum aspect are equal, so the ratio is fixed: an aspect of 16x9 allows
        // only 16/9.
        xcb_icccm_size_hints_set_aspect(&hints, w, h, w, h);
    }
    xcb_icccm_set_wm_normal_hints(c.xcb(), window, &hints);
}

// Everything is written before the caller maps the window, so the manager sees the full set of
// properties when it first manages it.
void setProperties(Connection& c, xcb_window_t window, const WindowRecipe& recipe) {
    const Atoms& atoms = c.atoms();
    setText(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, recipe.title);
    setText(c, window, atoms._NET_WM_NAME, atoms.UTF8_STRING, recipe.title);
    std::string instance = recipe.appID;
    // WM_CLASS holds the instance then the class, each ending in NUL: appID "TestApp" becomes
    // "testapp\0TestApp\0".
    std::transform(instance.begin(), instance.end(), instance.begin(), ::tolower);
    setText(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, instance + '\0' + recipe.appID + '\0');
    if (recipe.pid) setCardinals(c, window, atoms._NET_WM_PID, {std::uint32_t(*recipe.pid)});
    setSizeHints(c, window, recipe);
    xcb_icccm_wm_hints_t hints{};
    // Input hint true: the client accepts focus from the manager.
    xcb_icccm_wm_hints_set_input(&hints, 1);
    if (recipe.iconic) {
        xcb_icccm_wm_hints_set_iconic(&hints);
    } else {
        xcb_icccm_wm_hints_set_normal(&hints);
    }
    xcb_icccm_set_wm_hints(c.xcb(), window, &hints);
    if (!recipe.types.empty()) setAtoms(c, window, "_NET_WM_WINDOW_TYPE", recipe.types);
    if (!recipe.states.empty()) setAtoms(c, window, "_NET_WM_STATE", recipe.states);
    if (recipe.desktop) setCardinals(c, window, atoms._NET_WM_DESKTOP, {*recipe.desktop});
    if (recipe.opacity) setCardinals(c, window, atoms._NET_WM_WINDOW_OPACITY, {*recipe.opacity});
    // WM_TRANSIENT_FOR is a single 32-bit WINDOW value.
    if (recipe.transientFor) {
        xcb_change_property(c.xcb(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &*recipe.transientFor);
    }
    if (!recipe.strutPartial.empty()) {
        setCardinals(c, window, atoms._NET_WM_STRUT_PARTIAL, recipe.strutPartial);
    }
    if (recipe.ownShadow) {
        const Insets& shadow = *recipe.ownShadow;
        setCardinals(c, window, atoms._GTK_FRAME_EXTENTS,
                     {std::uint32_t(shadow.left), std::uint32_t(shadow.right),
                      std::uint32_t(shadow.top), std::uint32_t(shadow.bottom)});
        // flags: decorations given; decorations: none.
        const std::uint32_t motif[] = {2, 0, 0, 0, 0};
        // The Motif hints property uses its own atom as its type; five 32-bit values, laid out as
        // the comment above says.
        xcb_atom_t motifHints = atom(c, "_MOTIF_WM_HINTS");
        xcb_change_property(c.xcb(), XCB_PROP_MODE_REPLACE, window, motifHints, motifHints, 32, 5,
                            motif);
    }
}

// Whether the window manager publishes frame extents (i3 does not).
bool publishesFrameExtents(Connection& c) {
    // Read again on every call, so each caller pays one round trip per check.
    auto supported = Property::read(c, c.root(), c.atoms()._NET_SUPPORTED).atoms();
    return supported && std::find(supported->begin(), supported->end(),
                                  c.atoms()._NET_FRAME_EXTENTS) != supported->end();
}

// The client's top-level ancestor: the window manager's frame, or the
// client itself when nothing reparents it.
std::optional<xcb_window_t> topLevelOf(Connection& c, xcb_window_t window) {
    // Climbs one parent per QueryTree until the parent is the root or none; a failed query, such
    // as on a destroyed window, gives nullopt.
    for (;;) {
        auto tree = waitReply(c.xcb(), xcb_query_tree_reply, xcb_query_tree(c.xcb(), window));
        if (!tree) return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) return window;
        window = tree->parent;
    }
}

void placeFrameAt(Connection& c, xcb_window_t window, double x, double y) {
    auto frame = outerFrameOf(c, window);
    auto client = waitReply(c.xcb(), xcb_get_geometry_reply, xcb_get_geometry(c.xcb(), window));
    // Sends nothing when the frame already sits at the target; the comparison is exact.
    if (!frame || !client || (frame->x == x && frame->y == y)) return;
    // The size goes along: fluxbox reads a position-only request's size wrong.
    MoveResizeRequest request{std::int32_t(x), std::int32_t(y), client->width, client->height};
    if (!publishesFrameExtents(c)) {
        // i3 puts the client, not its frame, where it is asked to.
        auto position = waitReply(c.xcb(), xcb_translate_coordinates_reply,
                                  xcb_translate_coordinates(c.xcb(), window, c.root(), 0, 0));
        if (!position) return;
        // The manager places the client here, so the client's offset inside its frame is added:
        // frame at (0,0), client at (2,20), target (100,100) gives a request for (102,120).
        request.x += std::int32_t(position->dst_x - frame->x);
        request.y += std::int32_t(position->dst_y - frame->y);
    }
    // _NET_MOVERESIZE_WINDOW when the manager lists it, otherwise a plain ConfigureWindow request.
    auto supported = Property::read(c, c.root(), c.atoms()._NET_SUPPORTED).atoms();
    if (supported &&
        std::count(supported->begin(), supported->end(), c.atoms()._NET_MOVERESIZE_WINDOW) != 0) {
        requestMoveResize(c, window, request, MoveResizeFields::positionAndSize);
    } else {
        requestConfigure(c, window, request);  // awesome takes no other request
    }
    c.flush();
    // A timeout is recorded as a non-fatal test failure and the function returns anyway.
    EXPECT_TRUE(waitUntil(c,
                          [&] {
                              auto now = outerFrameOf(c, window);
                              return now && now->x == x && now->y == y;
                          }))
        << "the window manager kept the window at " << frame->description();
}

// Whether the window manager has put its frame around the window: the frame
// extents are there (and, with awesome, which adds title bars a moment
// later, include one), or, where no extents are published (i3), the frame
// window holds the client.
bool isFramed(Connection& c, xcb_window_t window) {
    // Without extents the window counts as framed when its top-level ancestor is another window,
    // it is viewable, and its root-space origin, as a 1x1 rectangle, lies inside that frame.
    if (!publishesFrameExtents(c)) {
        auto top = topLevelOf(c, window);
        auto attributes = waitReply(c.xcb(), xcb_get_window_attributes_reply,
                                    xcb_get_window_attributes(c.xcb(), window));
        auto frame = outerFrameOf(c, window);
        auto client = waitReply(c.xcb(), xcb_translate_coordinates_reply,
                                xcb_translate_coordinates(c.xcb(), window, c.root(), 0, 0));
        return top && *top != window && attributes &&
               attributes->map_state == XCB_MAP_STATE_VIEWABLE && frame && client &&
               frame->contains(Rect{double(client->dst_x), double(client->dst_y), 1, 1});
    }
    auto extents = Property::read(c, window, c.atoms()._NET_FRAME_EXTENTS).cardinals();
    // Extents are left, right, top, bottom; anything but four values means not framed yet.
    if (!extents || extents->size() != 4) return false;
    // Under awesome the top extent must exceed the left one: (1,1,1,1) is not yet framed,
    // (1,1,20,1) is.
    return testWindowManager() != "awesome" || (*extents)[2] > (*extents)[0];
}

// Looks in _NET_CLIENT_LIST, which managedWindows returns, not the stacking list.
bool isListed(Connection& c, xcb_window_t window) {
    auto stack = managedWindows(c);
    return std::find(stack.begin(), stack.end(), window) != stack.end();
}

bool isManaged(Connection& c, xcb_window_t window, const WindowRecipe& recipe) {
    if (!isListed(c, window)) return false;
    // Docks are only required to be listed and to carry the requested states, since they are not
    // checked for a frame.
    bool isDock = std::find(recipe.types.begin(), recipe.types.end(), "_NET_WM_WINDOW_TYPE_DOCK") !=
                  recipe.types.end();
    if (!isDock && !isFramed(c, window)) return false;
    // A window asked to start iconic must also carry _NET_WM_STATE_HIDDEN.
    if (recipe.iconic && !hasState(c, window, "_NET_WM_STATE_HIDDEN")) return false;
    // Only the states every window manager shows: openbox has no sticky
    // state, and shows maximized under full screen only once that is gone.
    bool fullScreen = std::find(recipe.states.begin(), recipe.states.end(),
                                "_NET_WM_STATE_FULLSCREEN") != recipe.states.end();
    return std::all_of(recipe.states.begin(), recipe.states.end(), [&](const std::string& state) {
        // The rfind at position 0 is a prefix test, so it covers both _NET_WM_STATE_MAXIMIZED_VERT
        // and _HORZ.
        bool shown = state != "_NET_WM_STATE_STICKY" &&
                     !(fullScreen && state.rfind("_NET_WM_STATE_MAXIMIZED", 0) == 0);
        return !shown || hasState(c, window, state);
    });
}

}  // namespace

// Every other field keeps its WindowRecipe default.
WindowRecipe windowAt(const char* title, Rect client) {
    WindowRecipe recipe;
    recipe.title = title;
    recipe.client = client;
    return recipe;
}

// only_if_exists is 0, so an unknown name is created rather than returned as none; NONE comes back
// only when the reply fails.
xcb_atom_t atom(Connection& connection, const std::string& name) {
    auto reply = waitReply(connection.xcb(), xcb_intern_atom_reply,
                           xcb_intern_atom(connection.xcb(), 0,
                                           static_cast<std::uint16_t>(name.size()), name.c_str()));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t createWindow(Connection& c, const WindowRecipe& recipe) {
    auto rootSelection = c.selectInput(c.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    xcb_window_t window = xcb_generate_id(c.xcb());
    // Values follow the bit order of the value mask: background pixel first, then the event mask.
    const std::uint32_t values[] = {
        0xFFFFFF, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(c.xcb(), XCB_COPY_FROM_PARENT, window, c.root(), int16_t(recipe.client.x),
                      int16_t(recipe.client.y), uint16_t(recipe.client.w),
                      uint16_t(recipe.client.h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    setProperties(c, window, recipe);
    xcb_map_window(c.xcb(), window);
    c.flush();
    // On timeout the failure is recorded and the window is still returned and placed no further.
    bool managed = waitUntil(c, [&] { return isManaged(c, window, recipe); });
    EXPECT_TRUE(managed) << "window \"" << recipe.title << "\" was not managed in time";
    // A Static window stays where the window manager put it: openbox takes
    // a request whose numbers are the client's own for no change at all.
    if (managed && recipe.states.empty() && !recipe.iconic && recipe.types.empty() &&
        !recipe.gravity && !windowManagerTiles()) {
        // xfwm4 places new windows on the monitor it prefers; put the frame's
        // corner where the recipe says, as the user would by dragging.
        placeFrameAt(c, window, recipe.client.x, recipe.client.y);
    }
    return window;
}

// Waits until the window has left _NET_CLIENT_LIST, not merely until the server destroyed it.
void destroyWindow(Connection& c, xcb_window_t window) {
    auto rootSelection = c.selectInput(c.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    xcb_destroy_window(c.xcb(), window);
    c.flush();
    EXPECT_TRUE(waitUntil(c, [&] { return !isListed(c, window); }));
}

// A missing property gives an empty list; back() is the topmost window.
std::vector<xcb_window_t> stackingBottomToTop(Connection& c) {
    return Property::read(c, c.root(), c.atoms()._NET_CLIENT_LIST_STACKING)
        .windows()
        .value_or(std::vector<xcb_window_t>{});
}

std::vector<xcb_window_t> managedWindows(Connection& c) {
    return Property::read(c, c.root(), c.atoms()._NET_CLIENT_LIST)
        .windows()
        .value_or(std::vector<xcb_window_t>{});
}

std::optional<xcb_window_t> activeWindow(Connection& c) {
    return Property::read(c, c.root(), c.atoms()._NET_ACTIVE_WINDOW).window();
}

bool hasState(Connection& c, xcb_window_t window, const std::string& state) {
    auto states = Property::read(c, window, c.atoms()._NET_WM_STATE).atoms();
    return states && std::find(states->begin(), states->end(), atom(c, state)) != states->end();
}

bool activate(Connection& c, xcb_window_t window) {
    auto rootSelection = c.selectInput(c.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    // Activation alone may not raise, so an explicit raise follows before the wait.
    requestActivation(c, window);
    // icewm focuses without raising; a raise request is what applications send.
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c.xcb(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    c.flush();
    bool ok = waitUntil(c, [&] {
        auto stack = stackingBottomToTop(c);
        // Succeeds only when the window is both the active one and last in the bottom-to-top
        // stacking list.
        return activeWindow(c) == window && !stack.empty() && stack.back() == window;
    });
    return ok;
}

// The frame is captured first so the wait can see it change; a state that leaves the frame
// unchanged makes this return false after the timeout.
bool addStates(Connection& c, xcb_window_t window, const std::vector<std::string>& states) {
    auto before = outerFrameOf(c, window);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = c.atoms()._NET_WM_STATE;
    message.data.data32[0] = stateAdd;
    // at(0) throws on an empty list; the message carries at most two states.
    message.data.data32[1] = atom(c, states.at(0));
    message.data.data32[2] = states.size() > 1 ? atom(c, states[1]) : xcb_atom_t(XCB_ATOM_NONE);
    // Source indication 2, as a pager or direct user action would send.
    message.data.data32[3] = 2;
    xcb_send_event(c.xcb(), 0, c.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    c.flush();
    // The state property may change before the frame does: wait for both.
    return waitUntil(c, [&] {
        bool all = std::all_of(states.begin(), states.end(), [&](const std::string& state) {
            return hasState(c, window, state);
        });
        return all && outerFrameOf(c, window) != before;
    });
}

// With extents, the outer frame is the client's root origin minus border and left/top extents,
// widened by both borders and extents: client at (110,130), border 0, extents (5,5,25,5), size
// 400x300 gives (105,105,410,330).
std::optional<Rect> outerFrameOf(Connection& c, xcb_window_t window) {
    if (!publishesFrameExtents(c)) {
        // The frame window then is the outer frame.
        auto frame = topLevelOf(c, window);
        if (!frame) return std::nullopt;
        auto geometry =
            waitReply(c.xcb(), xcb_get_geometry_reply, xcb_get_geometry(c.xcb(), *frame));
        if (!geometry) return std::nullopt;
        // The frame window's own border is counted twice, once per side.
        return Rect{double(geometry->x), double(geometry->y),
                    geometry->width + 2.0 * geometry->border_width,
                    geometry->height + 2.0 * geometry->border_width};
    }
    auto geometry = waitReply(c.xcb(), xcb_get_geometry_reply, xcb_get_geometry(c.xcb(), window));
    auto position = waitReply(c.xcb(), xcb_translate_coordinates_reply,
                              xcb_translate_coordinates(c.xcb(), window, c.root(), 0, 0));
    auto extents = Property::read(c, window, c.atoms()._NET_FRAME_EXTENTS).cardinals();
    if (!geometry || !position) return std::nullopt;
    // A missing extents property counts as zero extents; a present one of the wrong length gives
    // nullopt.
    std::vector<std::uint32_t> e = extents.value_or(std::vector<std::uint32_t>{0, 0, 0, 0});
    if (e.size() != 4) return std::nullopt;
    double border = geometry->border_width;
    return Rect{position->dst_x - border - e[0], position->dst_y - border - e[2],
                geometry->width + 2 * border + e[0] + e[1],
                geometry->height + 2 * border + e[2] + e[3]};
}

// Falls back to the outer frame when the client publishes no four-value shadow.
std::optional<Rect> visibleFrameOf(Connection& c, xcb_window_t window) {
    auto outer = outerFrameOf(c, window);
    auto shadow = Property::read(c, window, atom(c, "_GTK_FRAME_EXTENTS")).cardinals();
    if (!outer || !shadow || shadow->size() != 4) return outer;
    const std::vector<std::uint32_t>& e = *shadow;
    // Shadow order is left, right, top, bottom: shadow (10,10,10,10) around an outer 420x320 at
    // (0,0) gives 400x300 at (10,10).
    return Rect{outer->x + e[0], outer->y + e[2], outer->w - e[0] - e[1], outer->h - e[2] - e[3]};
}

// Sequence numbers count requests issued, whether or not they are flushed yet.
unsigned requestsSentBy(Connection& connection, const std::function<void()>& action) {
    unsigned before = xcb_no_operation(connection.xcb()).sequence;
    action();
    unsigned after = xcb_no_operation(connection.xcb()).sequence;
    connection.flush();
    // The second no-op is subtracted: before 10, three requests numbered 11 to 13, after 14 gives
    // 14-10-1 = 3; unsigned subtraction also survives wraparound.
    return after - before - 1;
}

std::optional<xcb_window_t> startXterm(VirtualDesktop& desktop, Connection& c,
                                       const std::string& title, const std::string& geometry,
                                       ChildProcess** process) {
    auto rootSelection = c.selectInput(c.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    ChildProcess* child = desktop.spawn({"xterm", "-T", title, "-geometry", geometry}, "xterm");
    // The process pointer is handed back before the wait, so a caller can stop the xterm even when
    // it never appears.
    if (process != nullptr) *process = child;
    std::optional<xcb_window_t> found;
    bool started = waitUntil(
        c,
        [&] {
            for (xcb_window_t window : managedWindows(c)) {
                // The first listed window with this exact WM_NAME that is also framed wins; 10 s
                // allows for the process to start.
                if (Property::read(c, window, XCB_ATOM_WM_NAME).string() == title &&
                    isFramed(c, window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        10000ms);
    if (!started) return std::nullopt;
    return found;
}

}  // namespace tilvar::testing
