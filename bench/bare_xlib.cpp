// The floor for bench/compare.sh: the least any X11 program can do to show a
// frame. One Xlib connection, a 565 x 381 window (times the scale given as
// its argument) filled green through XPutImage, the same pixel the probe
// looks for as in the game and the baseline; then it waits for events until
// it is closed or killed. No toolkit, no fonts, no input method.
//   kf_bare_xlib [SCALE [X Y]]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const double scale = argc > 1 && std::atof(argv[1]) > 0 ? std::atof(argv[1]) : 1.0;
    const int x = argc > 3 ? std::atoi(argv[2]) : 0;
    const int y = argc > 3 ? std::atoi(argv[3]) : 0;
    const int width = static_cast<int>(std::lround(565 * scale));
    const int height = static_cast<int>(std::lround(381 * scale));
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "kf_bare_xlib: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    if (DefaultDepth(display, screen) != 24 || visual->red_mask != 0xFF0000) {
        std::fprintf(stderr, "kf_bare_xlib: needs a 24-bit true-colour screen\n");
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y,
                                              static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
    XStoreName(display, window, "kf-bare-xlib");
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XSelectInput(display, window, ExposureMask);

    // The frame, drawn once in client memory as a software surface would be.
    auto* pixels = static_cast<char*>(std::malloc(static_cast<std::size_t>(width) * height * 4));
    auto* words = reinterpret_cast<unsigned*>(pixels);
    for (int i = 0; i < width * height; ++i) words[i] = 0x008000;
    XImage* image = XCreateImage(display, visual, 24, ZPixmap, 0, pixels, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 32, 0);
    const GC gc = XCreateGC(display, window, 0, nullptr);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0)
            XPutImage(display, window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
        if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) break;
    }
    XDestroyImage(image);
    XFreeGC(display, gc);
    XCloseDisplay(display);
    return 0;
}
