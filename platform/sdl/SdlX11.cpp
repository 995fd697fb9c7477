// Window manager hints, the wait on the X connection and the X error
// handlers, straight through Xlib on the display SDL opened.
#include "SdlX11.h"

#include "SdlScale.h"
#include "SdlSignals.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

Atom AtomNamed(Display* display, const char* name) { return XInternAtom(display, name, False); }

// The Motif window manager hints, as window managers still read them.
constexpr unsigned long kMwmHintsFunctions = 1L << 0;
constexpr unsigned long kMwmHintsDecorations = 1L << 1;
constexpr unsigned long kMwmFuncResize = 1L << 1;
constexpr unsigned long kMwmFuncMove = 1L << 2;
constexpr unsigned long kMwmFuncMinimize = 1L << 3;
constexpr unsigned long kMwmFuncMaximize = 1L << 4;
constexpr unsigned long kMwmFuncClose = 1L << 5;
constexpr unsigned long kMwmDecorBorder = 1L << 1;
constexpr unsigned long kMwmDecorTitle = 1L << 3;
constexpr unsigned long kMwmDecorMenu = 1L << 4;
constexpr unsigned long kMwmDecorMinimize = 1L << 5;
constexpr unsigned long kMwmDecorMaximize = 1L << 6;

// The Motif hints' atom for the window that asked ahead: asked for through
// xcb, which waits for no reply, so that the answer comes with the reply to
// the next request SDL waits for (making the window's pixels) and costs no
// round trip of its own.
Display* askingDisplay = nullptr;
xcb_intern_atom_cookie_t motifCookie{};

// The atom asked for ahead on `display`, or asked for now.
Atom MotifAtom(Display* display) {
    if (display != askingDisplay) return AtomNamed(display, "_MOTIF_WM_HINTS");
    askingDisplay = nullptr;
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(XGetXCBConnection(display), motifCookie, nullptr);
    const Atom atom = reply ? reply->atom : None;
    std::free(reply);
    return atom;
}

void SetMotifHints(const X11Handle& x11, unsigned long functions, unsigned long decorations) {
    const Atom motif = MotifAtom(x11.display);
    if (motif == None) return;
    // flags, functions, decorations, input mode, status: format 32 means longs.
    const long hints[5] = {static_cast<long>(kMwmHintsFunctions | kMwmHintsDecorations),
                           static_cast<long>(functions), static_cast<long>(decorations), 0, 0};
    XChangeProperty(x11.display, x11.window, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

// The fixed border's functions and decorations: everything but resizing.
constexpr unsigned long kFixedBorderFunctions = kMwmFuncMove | kMwmFuncMinimize | kMwmFuncMaximize | kMwmFuncClose;
constexpr unsigned long kFixedBorderDecorations =
    kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu | kMwmDecorMinimize | kMwmDecorMaximize;
// Larger than any screen, and than any drag across one.
constexpr int kUnreachableResizeStep = 32767;

// The window manager's list of what the player may do with the window;
// empty when it keeps none.
std::vector<Atom> AllowedActions(const X11Handle& x11) {
    std::vector<Atom> actions;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x11.display, x11.window, AtomNamed(x11.display, "_NET_WM_ALLOWED_ACTIONS"), 0, 64, False,
                           XA_ATOM, &type, &format, &count, &remaining, &data) == Success &&
        data) {
        if (type == XA_ATOM && format == 32) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            actions.assign(atoms, atoms + count);
        }
        XFree(data);
    }
    return actions;
}

void SetUtf8Property(const X11Handle& x11, const char* property, const std::string& text) {
    XChangeProperty(x11.display, x11.window, AtomNamed(x11.display, property), AtomNamed(x11.display, "UTF8_STRING"),
                    8, PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
}

// Adds `state` to the _NET_WM_STATE list of a window not yet mapped, which
// the window manager reads when it maps the window.
void AddNetWmState(const X11Handle& x11, Atom state) {
    const Atom property = AtomNamed(x11.display, "_NET_WM_STATE");
    std::vector<Atom> states;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x11.display, x11.window, property, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &remaining, &data) == Success &&
        data) {
        if (type == XA_ATOM && format == 32) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            states.assign(atoms, atoms + count);
        }
        XFree(data);
    }
    for (const Atom present : states)
        if (present == state) return;
    states.push_back(state);
    XChangeProperty(x11.display, x11.window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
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

void X11AskAheadForFixedBorder(SDL_Window* window) {
    const X11Handle x11 = HandleOf(window);
    if (!x11 || askingDisplay) return;
    static constexpr char kName[] = "_MOTIF_WM_HINTS";
    motifCookie = xcb_intern_atom(XGetXCBConnection(x11.display), 0, sizeof kName - 1, kName);
    askingDisplay = x11.display;
}

void X11SetFixedBorderWithMaximise(SDL_Window* window) {
    const X11Handle x11 = HandleOf(window);
    if (!x11) return;
    // Without the resize function and the resize handles; SDL's resizable
    // window has no fixed size hints, which would forbid maximising.
    SetMotifHints(x11, kFixedBorderFunctions, kFixedBorderDecorations);
    XFlush(x11.display);
}

bool X11KeepMaximiseOffered(SDL_Window* window) {
    const X11Handle x11 = HandleOf(window);
    // Only a window that is to maximise: a fixed-size box is left alone.
    if (!x11 || !(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE)) return false;
    const std::vector<Atom> actions = AllowedActions(x11);
    if (actions.empty()) return false;  // no window manager, or one that keeps no list
    const Atom maximise = AtomNamed(x11.display, "_NET_WM_ACTION_MAXIMIZE_HORZ");
    const bool offered = std::find(actions.begin(), actions.end(), maximise) != actions.end();
    // The size hints hold the window at least at its size under every
    // window manager: icewm, which offers maximise on the Motif hints
    // alone, would otherwise shrink it to a small screen. Where maximise
    // is not offered (openbox) the window may resize, but only in steps
    // that no drag and no screen can reach, which openbox does not apply
    // to maximising. icewm applies them to maximising too (it then keeps
    // the size): there the minimum alone is given.
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return false;
    hints->flags = PMinSize;
    hints->min_width = width;
    hints->min_height = height;
    if (!offered) {
        hints->flags |= PBaseSize | PResizeInc;
        hints->base_width = width;
        hints->base_height = height;
        hints->width_inc = hints->height_inc = kUnreachableResizeStep;
        SetMotifHints(x11, kFixedBorderFunctions | kMwmFuncResize, kFixedBorderDecorations);
    }
    XSetWMNormalHints(x11.display, x11.window, hints);
    XFree(hints);
    XFlush(x11.display);
    return !offered;
}

void X11SetIconName(SDL_Window* window, const std::string& name) {
    const X11Handle x11 = HandleOf(window);
    if (!x11) return;
    char* list[] = {const_cast<char*>(name.c_str())};
    XTextProperty property{};
    // STRING when Latin-1 holds the name, compound text otherwise.
    if (Xutf8TextListToTextProperty(x11.display, list, 1, XStdICCTextStyle, &property) >= Success) {
        XSetWMIconName(x11.display, x11.window, &property);
        XFree(property.value);
    }
    SetUtf8Property(x11, "_NET_WM_ICON_NAME", name);
    XFlush(x11.display);
}

void X11MarkAsDialog(SDL_Window* dialog, SDL_Window* owner) {
    const X11Handle box = HandleOf(dialog);
    if (!box) return;
    if (const X11Handle main = HandleOf(owner)) {
        XSetTransientForHint(box.display, box.window, main.window);
        AddNetWmState(box, AtomNamed(box.display, "_NET_WM_STATE_MODAL"));
    }
    const Atom type = AtomNamed(box.display, "_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(box.display, box.window, AtomNamed(box.display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
    // A box is confirmed, not resized, minimised or maximised.
    SetMotifHints(box, kMwmFuncMove | kMwmFuncClose, kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu);
    XFlush(box.display);
}

namespace {

// What SDL has already taken in; looking costs no system call.
bool TakeQueued(SDL_Event* event) { return SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1; }

// SDL reports some things a while after the X event that caused them (the
// loss of the focus comes 200 ms after the FocusOut): after events came,
// SDL is asked once more that much later, X events or not.
constexpr std::uint64_t kLateReportsMs = 250;
std::uint64_t askAgainAtMs = 0;

// Lets SDL read and translate what the connection holds, then takes the first.
bool TakeIn(SDL_Event* event, bool eventsCame) {
    SDL_PumpEvents();
    askAgainAtMs = eventsCame ? SDL_GetTicks64() + kLateReportsMs : 0;
    return TakeQueued(event);
}

}  // namespace

int X11WaitEventTimeout(SDL_Window* window, SDL_Event* event, int timeoutMs) {
    const X11Handle x11 = HandleOf(window);
    if (!x11) return SDL_WaitEventTimeout(event, timeoutMs);
    // The signals that end the program (SdlSignals.h) stay blocked while the
    // program runs and come through only inside ppoll: one that arrives just
    // before the wait still ends it at once, and no wait pays for switching
    // the mask back and forth.
    static const sigset_t unblocked = [] {
        const sigset_t ending = EndSignalSet();
        sigset_t previous;
        pthread_sigmask(SIG_BLOCK, &ending, &previous);
        return previous;
    }();
    // One that came before the mask was first set is not waited through.
    if (EndSignalled()) return 0;
    if (TakeQueued(event)) return 1;
    // The connection is read once per wake-up, here: what came since, and
    // what the replies to earlier requests brought along (SDL's own look,
    // a pump, reads it six times over).
    if (XEventsQueued(x11.display, QueuedAfterFlush) != 0) return TakeIn(event, true);
    std::uint64_t now = SDL_GetTicks64();
    if (askAgainAtMs != 0 && now >= askAgainAtMs) return TakeIn(event, false);
    if (timeoutMs == 0) return 0;
    std::int64_t waitMs = timeoutMs;
    if (askAgainAtMs != 0) {
        const auto untilLate = static_cast<std::int64_t>(askAgainAtMs - now);
        waitMs = waitMs < 0 ? untilLate : std::min(waitMs, untilLate);
    }
    pollfd connection{ConnectionNumber(x11.display), POLLIN, 0};
    timespec limit{static_cast<time_t>(waitMs / 1000), static_cast<long>(waitMs % 1000) * 1000000L};
    if (ppoll(&connection, 1, waitMs < 0 ? nullptr : &limit, &unblocked) != 0) return TakeIn(event, true);
    // Nothing came (the time is up): nothing to read, unless SDL is due to
    // report late.
    now = SDL_GetTicks64();
    if (askAgainAtMs != 0 && now >= askAgainAtMs) return TakeIn(event, false);
    return 0;
}

void X11InstallErrorHandlers() {
    XSetErrorHandler(ReportAndIgnoreError);
    XSetIOErrorHandler(EndWithTheDisplay);
}

std::optional<double> X11XftDpi(SDL_Window* window) {
    const X11Handle x11 = HandleOf(window);
    if (!x11) return std::nullopt;
    std::optional<double> dpi;
    // The resources as the server held them when SDL's connection opened
    // (what xrdb merged, or the settings daemon wrote): Xlib fetched them
    // then, so reading them asks the server nothing.
    if (const char* resources = XResourceManagerString(x11.display)) {
        XrmInitialize();
        if (XrmDatabase database = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
                dpi = PositiveNumber(value.addr);
            XrmDestroyDatabase(database);
        }
    }
    return dpi;
}
