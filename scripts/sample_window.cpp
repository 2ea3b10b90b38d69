// A sample application window for demos (scripts/run): a coloured window
// that shows its title and current size, with an optional minimum size in its
// size hints, or marked as a dialog. It runs until it is closed or killed.
//
//   sample-window TITLE WxH+X+Y [--min WxH] [--dialog] [--color RRGGBB]

#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Position and size come from the WxH+X+Y argument. A minimum of 0 means no minimum hint, and
// color is a 24-bit RGB background.
struct Options {
    std::string title;
    int x = 0, y = 0, w = 0, h = 0;
    int minW = 0, minH = 0;
    bool dialog = false;
    std::uint32_t color = 0xDDDDDD;
};

// Exits with status 2 on any malformed command line.
[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: sample-window TITLE WxH+X+Y [--min WxH] [--dialog] [--color RRGGBB]\n");
    std::exit(2);
}

Options parse(int argc, char** argv) {
    if (argc < 3) usage();
    Options o;
    o.title = argv[1];
    // "640x480+100+50" gives w 640, h 480, x 100 and y 50; all four fields must parse.
    if (std::sscanf(argv[2], "%dx%d+%d+%d", &o.w, &o.h, &o.x, &o.y) != 4) usage();
    for (int i = 3; i < argc; ++i) {
        // --min and --color need a following value. Without one, as with any unknown argument,
        // usage ends the program.
        if (std::strcmp(argv[i], "--min") == 0 && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &o.minW, &o.minH) != 2) usage();
        } else if (std::strcmp(argv[i], "--dialog") == 0) {
            o.dialog = true;
        } else if (std::strcmp(argv[i], "--color") == 0 && i + 1 < argc) {
            // Read as hexadecimal with no prefix: "FF8800" gives 0xFF8800. Text that strtoul
            // cannot read gives 0, a black background.
            o.color = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 16));
        } else {
            usage();
        }
    }
    // Offsets may be negative, but the size must be positive.
    if (o.w <= 0 || o.h <= 0) usage();
    return o;
}

xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    // only_if_exists is 0, so the server creates the atom if it does not exist yet. The unique_ptr
    // frees the reply, and a failed request gives XCB_ATOM_NONE.
    auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : XCB_ATOM_NONE;
}

void setText(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
             const std::string& text) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, 8,
                        static_cast<std::uint32_t>(text.size()), text.data());
}

void draw(xcb_connection_t* c, xcb_window_t w, xcb_gcontext_t gc, const Options& o, int width,
          int height) {
    // A width and height of zero clear to the window's edges, so the whole window is cleared.
    xcb_clear_area(c, 0, w, 0, 0, 0, 0);
    std::string lines[] = {o.title, std::to_string(width) + "x" + std::to_string(height)};
    if (o.minW > 0)
        lines[1] += " (min " + std::to_string(o.minW) + "x" + std::to_string(o.minH) + ")";
    // The first baseline is at y 24 and x 12, and each further line sits 18 pixels lower.
    int y = 24;
    for (const std::string& line : lines) {
        xcb_image_text_8(c, static_cast<std::uint8_t>(line.size()), w, gc, 12, std::int16_t(y),
                         line.c_str());
        y += 18;
    }
    xcb_flush(c);
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    int screenNumber = 0;
    // A null display name makes xcb use $DISPLAY and report the default screen number, which the
    // loop below steps to.
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "sample-window: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    xcb_screen_t* screen = screens.data;

    xcb_window_t w = xcb_generate_id(c);
    // Values must follow the bit order of the mask: background pixel, then event mask. Exposure
    // drives redraws, and structure notify reports resizes.
    const std::uint32_t values[] = {o.color,
                                    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, std::int16_t(o.x),
                      std::int16_t(o.y), std::uint16_t(o.w), std::uint16_t(o.h), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);

    const xcb_atom_t utf8 = intern(c, "UTF8_STRING");
    setText(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, o.title);
    setText(c, w, intern(c, "_NET_WM_NAME"), utf8, o.title);
    // The explicit length keeps the embedded NULs, so WM_CLASS holds the instance "sample" and the
    // class "Sample", each NUL-terminated.
    setText(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, std::string("sample\0Sample\0", 14));
    // Sets _NET_WM_PID to this process's id, which the bench windows leave out.
    const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, intern(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL,
                        32, 1, &pid);
    xcb_size_hints_t hints{};
    xcb_icccm_size_hints_set_position(&hints, 1, o.x, o.y);
    xcb_icccm_size_hints_set_size(&hints, 1, o.w, o.h);
    if (o.minW > 0) xcb_icccm_size_hints_set_min_size(&hints, o.minW, o.minH);
    xcb_icccm_set_wm_normal_hints(c, w, &hints);
    // Listing WM_DELETE_WINDOW in WM_PROTOCOLS lets the window manager ask the window to close
    // with a client message, which the loop below handles.
    const xcb_atom_t deleteWindow = intern(c, "WM_DELETE_WINDOW");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, intern(c, "WM_PROTOCOLS"), XCB_ATOM_ATOM, 32,
                        1, &deleteWindow);
    if (o.dialog) {
        const xcb_atom_t type = intern(c, "_NET_WM_WINDOW_TYPE_DIALOG");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, intern(c, "_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &type);
    }

    xcb_font_t font = xcb_generate_id(c);
    xcb_open_font(c, font, 5, "fixed");
    xcb_gcontext_t gc = xcb_generate_id(c);
    // Values in mask order: foreground, background, font. Text is drawn in black on the window's
    // colour.
    const std::uint32_t gcValues[] = {screen->black_pixel, o.color, font};
    xcb_create_gc(c, gc, w, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT, gcValues);
    xcb_map_window(c, w);
    xcb_flush(c);

    int width = o.w, height = o.h;
    // xcb_wait_for_event returns null when the connection fails, which ends the loop.
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        // Masking with 0x7f clears the flag on events sent by another client, so sent and real
        // events match the same types.
        const std::uint8_t type = event->response_type & 0x7f;
        bool quit = false;
        if (type == XCB_EXPOSE) {
            draw(c, w, gc, o, width, height);
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            auto* notify = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            // ConfigureNotify also arrives when the window moves; only a change of size redraws.
            if (notify->width != width || notify->height != height) {
                width = notify->width;
                height = notify->height;
                draw(c, w, gc, o, width, height);
            }
        } else if (type == XCB_CLIENT_MESSAGE) {
            auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            quit = message->data.data32[0] == deleteWindow;
        }
        std::free(event);
        if (quit) break;
    }
    xcb_disconnect(c);
    return 0;
}
