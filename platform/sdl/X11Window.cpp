// The wait on the X connection and the X error handlers, straight through
// Xlib on the display SDL opened.
#include "X11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

struct X11Handle {
    Display* display = nullptr;
    Window window = 0;
    explicit operator bool() const { return display != nullptr; }
};

X11Handle HandleOf(SDL_Window* window) {
    if (!window) return {};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return X11Handle{info.info.x11.display, info.info.x11.window};
}

constexpr int kErrorsReported = 8;
int errorsSeen = 0;

int ReportAndIgnoreError(Display* display, XErrorEvent* error) {
    if (++errorsSeen > kErrorsReported) return 0;
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "%s: X error ignored: %s, request %d.%d, resource 0x%lx%s\n",
                 program_invocation_short_name, text, error->request_code, error->minor_code, error->resourceid,
                 errorsSeen == kErrorsReported ? " (further X errors are not reported)" : "");
    return 0;
}

// The X server went away, and with it the session the program belonged to:
// an end of the program like the system's own end of the session, which the
// program answers with exit code 0. Nothing can be cleaned up any more (every
// further call on the display fails again), and Xlib exits if this returns.
int EndWithTheDisplay(Display*) {
    static const char message[] = "the display has gone away; ending\n";
    const std::string line = std::string(program_invocation_short_name) + ": " + message;
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    _exit(0);
}

}  // namespace

int X11WaitEventTimeout(SDL_Window* window, SDL_Event* event, int timeoutMs) {
    const X11Handle x11 = HandleOf(window);
    if (!x11) return SDL_WaitEventTimeout(event, timeoutMs);
    // The signals SDL turns into a quit (and SIGHUP, passed on as SIGTERM)
    // wait while SDL looks at its queue, and come through only inside
    // ppoll: one that arrives just before the wait still ends it at once.
    sigset_t ending, previous;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &ending, &previous);
    int got = SDL_PollEvent(event);
    if (!got && timeoutMs != 0 && XEventsQueued(x11.display, QueuedAfterFlush) == 0) {
        pollfd connection{ConnectionNumber(x11.display), POLLIN, 0};
        timespec limit{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
        ppoll(&connection, 1, timeoutMs < 0 ? nullptr : &limit, &previous);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // Takes in what woke the wait: X events, or the quit a signal left.
    if (!got) got = SDL_PollEvent(event);
    return got;
}

void X11InstallErrorHandlers() {
    XSetErrorHandler(ReportAndIgnoreError);
    XSetIOErrorHandler(EndWithTheDisplay);
}
