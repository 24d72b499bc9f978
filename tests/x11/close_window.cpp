// close_window WINDOW: asks an X window to close as a window manager's close
// button does (the WM_DELETE_WINDOW message of the WM_PROTOCOLS protocol).
// WINDOW is a window id as xdotool prints it (decimal).  Exits 0 when the
// message was sent, 1 otherwise.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

} // namespace

int main(int argc, char **argv)
{
    char *end = nullptr;
    const unsigned long window = argc == 2 ? std::strtoul(argv[1], &end, 0) : 0;
    if (argc != 2 || window == 0 || *end != '\0') {
        std::fprintf(stderr, "usage: close_window WINDOW\n");
        return 1;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "close_window: no X server\n");
        xcb_disconnect(c);
        return 1;
    }
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = static_cast<xcb_window_t>(window);
    e.type = atom(c, "WM_PROTOCOLS");
    e.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t sent =
        xcb_send_event_checked(c, 0, e.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&e));
    xcb_generic_error_t *error = xcb_request_check(c, sent);
    const int status = error || e.type == XCB_ATOM_NONE || e.data.data32[0] == XCB_ATOM_NONE ? 1 : 0;
    if (error)
        std::fprintf(stderr, "close_window: no window %s\n", argv[1]);
    std::free(error);
    xcb_disconnect(c);
    return status;
}
