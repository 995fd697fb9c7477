// kf_launch_probe: starts a program and measures the time from its start to
// its first frame, seen from outside: the first moment a window of the given
// name shows the given colour at the given client pixel. Prints
// "PID MILLISECONDS" and leaves the program running.
//   kf_launch_probe NAME RRGGBB X Y PROGRAM [ARG...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A window that vanished or is not yet mapped is not an error here.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

Window FindNamed(Display* display, Window parent, const char* name) {
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title) {
            if (std::strcmp(title, name) == 0) found = children[i];
            XFree(title);
        }
        if (!found) found = FindNamed(display, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: kf_launch_probe NAME RRGGBB X Y PROGRAM [ARG...]\n");
        return 2;
    }
    const char* name = argv[1];
    const unsigned long colour = std::strtoul(argv[2], nullptr, 16);
    const int x = std::atoi(argv[3]);
    const int y = std::atoi(argv[4]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "kf_launch_probe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[5], argv + 5);
        std::perror("kf_launch_probe: exec");
        _exit(127);
    }
    while (NowMs() - start < 10000) {
        if (const Window window = FindNamed(display, DefaultRootWindow(display), name)) {
            if (XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap)) {
                const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
                XDestroyImage(image);
                if (pixel == colour) {
                    std::printf("%d %.1f\n", static_cast<int>(pid), NowMs() - start);
                    return 0;
                }
            }
        }
        usleep(1000);
    }
    std::fprintf(stderr, "kf_launch_probe: no frame of '%s' within 10 s\n", name);
    kill(pid, SIGTERM);
    return 1;
}
