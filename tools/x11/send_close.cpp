// kf_send_close WINDOW: asks an X11 window to close the way a window manager
// does, with a WM_DELETE_WINDOW message. (Destroying the window instead, as
// `xdotool windowclose` does, is not a close request.)
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool failed = false;

int RememberError(Display*, XErrorEvent* error) {
    failed = true;
    std::fprintf(stderr, "kf_send_close: X error %d\n", error->error_code);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kf_send_close WINDOW-ID\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long window = std::strtoul(argv[1], &end, 0);
    if (!end || *end != '\0' || window == 0) {
        std::fprintf(stderr, "kf_send_close: not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "kf_send_close: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(RememberError);

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // The round trip makes a bad window id show up as an error here.
    XSync(display, False);
    XCloseDisplay(display);
    return failed ? 1 : 0;
}
